// The dual lattice of x(n+1) = a*x(n) mod m in dimension t, its LLL reduction
// and the normalized spectral value derived from the shortest reduced row.
#ifndef GRID_LATTICE_MERIT_SPECTRALVALUE_H
#define GRID_LATTICE_MERIT_SPECTRALVALUE_H

#include "lattice/merit/NormTables.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

// Rows: (m, 0, ..., 0) and, for j = 1 .. t-1, -(a^j) in column 0 and 1 in
// column j.  The powers are exact and unreduced: the reduction below depends
// on the very basis it starts from.
NTL::Mat<NTL::ZZ> DualBasis(const NTL::ZZ& m, const NTL::ZZ& a, long t);

// Reduces B in place with the exact-integer LLL (delta 3/4) and returns the
// smallest squared row length, converted to double.
double ReducedShortestSquare(NTL::Mat<NTL::ZZ>& B);

// sqrt(ReducedShortestSquare(DualBasis(m, a, t))) * factor.
double SpectralValue(const NTL::ZZ& m, const NTL::ZZ& a, long t, double factor);

// The same smallest squared length, exactly.
void ReducedShortestSquare(NTL::ZZ& square, NTL::Mat<NTL::ZZ>& B);

// The same value with the factor of dimension t from a table, for a modulus
// of any size (ExactValue.h): where the square or the factor leave the range
// of a double, the value is taken in reals.
double SpectralValue(const NTL::ZZ& m, const NTL::ZZ& a, long t, const NormTable& norm);

#endif
