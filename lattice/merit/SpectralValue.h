// The normalized spectral value of one dimension of the lattice (m, a),
// computed afresh: from the LLL estimate or from the true shortest vector.
// A run over several dimensions takes the profile instead (Profile.h).
#ifndef GRID_LATTICE_MERIT_SPECTRALVALUE_H
#define GRID_LATTICE_MERIT_SPECTRALVALUE_H

#include "lattice/merit/NormTables.h"

#include <NTL/ZZ.h>

// sqrt(ReducedShortestSquare(DualBasis(m, a, t))) * factor.
double SpectralValue(const NTL::ZZ& m, const NTL::ZZ& a, long t, double factor);

// The same value with the factor of dimension t from a table, for a modulus
// of any size (SquareValue.h): where the square or the factor leave the
// range of a double, the value is taken in reals.
double SpectralValue(const NTL::ZZ& m, const NTL::ZZ& a, long t, const NormTable& norm);

// value = sqrt(to_double(ExactShortestSquare(m, a, t))) * factor.  False,
// value untouched, when the shortest vector cannot be computed.
bool ExactSpectralValue(double& value, const NTL::ZZ& m, const NTL::ZZ& a, long t, double factor);

// The same with the factor of dimension t from a table, for any modulus.
bool ExactSpectralValue(double& value, const NTL::ZZ& m, const NTL::ZZ& a, long t,
                        const NormTable& norm);

#endif
