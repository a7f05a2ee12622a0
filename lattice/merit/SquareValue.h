// Normalized spectral values from squared lengths, and the squared lengths
// that correspond to a bound on them.
#ifndef GRID_LATTICE_MERIT_SQUAREVALUE_H
#define GRID_LATTICE_MERIT_SQUAREVALUE_H

#include "lattice/merit/NormTables.h"

#include <NTL/ZZ.h>

// The value a squared length gives: sqrt(to_double(square)) * factor.
double ValueOfSquare(const NTL::ZZ& square, double factor);

// The same for dimension t of a table.  Where the square and the factor are
// within the range of doubles this is exactly the form above; beyond it the
// square root and the product are taken in reals, so that the value stays
// finite and right for a modulus of any size.
double ValueOfSquare(const NTL::ZZ& square, const NormTable& norm, long t);

// The same value in reals, for values below the range of a double (a value
// is at least the factor, which for moduli beyond 2^2040 is already there).
NTL::RR RealValueOfSquare(const NTL::ZZ& square, const NormTable& norm, long t);

// The largest K >= 0 with ValueOfSquare(K, factor) <= bound, for bound >= 0
// and factor > 0: a squared length is at most K exactly when its value is at
// most bound, whatever the rounding of the conversion to double.
NTL::ZZ SquareBound(double bound, double factor);

// The same for dimension t of a table.
NTL::ZZ SquareBound(double bound, const NormTable& norm, long t);

// A square above every square whose value in dimension t is at most least,
// for the enumeration of a series that keeps no values: a dimension whose
// shortest square reaches it has a value above least.  0, no ceiling, where
// the squares are not that small (2^52).
long ValueCeiling(double least, const NormTable& norm, long t);

#endif
