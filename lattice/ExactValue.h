// Normalized spectral values from the true shortest vector, and the squared
// lengths that correspond to a bound on them.
#ifndef GRID_EXACT_VALUE_H
#define GRID_EXACT_VALUE_H

#include <NTL/ZZ.h>

// value = sqrt(to_double(ExactShortestSquare(m, a, t))) * factor.  False,
// value untouched, when the shortest vector cannot be computed.
bool ExactSpectralValue(double& value, const NTL::ZZ& m, const NTL::ZZ& a, long t, double factor);

// The value a squared length gives: sqrt(to_double(square)) * factor.
double ValueOfSquare(const NTL::ZZ& square, double factor);

// The largest K >= 0 with ValueOfSquare(K, factor) <= bound, for bound >= 0
// and factor > 0: a squared length is at most K exactly when its value is at
// most bound, whatever the rounding of the conversion to double.
NTL::ZZ SquareBound(double bound, double factor);

#endif
