// The exact shortest nonzero vector of the dual lattice of x(n+1) = a*x(n)
// mod m in dimension t, { x in Z^t : x0 + a x1 + ... + a^(t-1) x(t-1) = 0
// mod m }, the lattice of DualBasis(m, a, t).
#ifndef GRID_SHORTEST_VECTOR_H
#define GRID_SHORTEST_VECTOR_H

#include <NTL/ZZ.h>

// Largest dimension accepted.
const long ShortestDims = 24;

// The squared Euclidean length of a shortest nonzero vector, exactly, for
// m >= 1 and 2 <= t <= ShortestDims.  Any integer a: only a mod m matters.
NTL::ZZ ExactShortestSquare(const NTL::ZZ& m, const NTL::ZZ& a, long t);

// The same with early rejection, for a search: returns false as soon as some
// nonzero vector of squared length <= bound turns up (square then holds
// nothing of use), otherwise true with square set to the exact shortest
// squared length, which is then > bound.  A negative bound rejects nothing.
bool ExactShortestSquareAbove(NTL::ZZ& square, const NTL::ZZ& m,
                              const NTL::ZZ& a, long t, const NTL::ZZ& bound);

#endif
