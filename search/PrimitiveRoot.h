// The smallest primitive root of a prime modulus, from the primes of m - 1.
#ifndef GRID_SEARCH_PRIMITIVEROOT_H
#define GRID_SEARCH_PRIMITIVEROOT_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

// The smallest g in 2 .. m-1 with g^((m-1)/p) mod m != 1 for every listed p,
// the factors tried in list order; 0 when no such g exists (m below 3, or a
// factor list no g satisfies).  Every listed p must lie in 2 .. m-1.
NTL::ZZ FindPrimitiveRoot(const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors);

// a^((m-1)/p) mod m != 1 for every listed p, with a in 1 .. m-1: with the
// complete list of the primes of m - 1, whether a is a primitive root.
bool IsPrimitiveRoot(const NTL::ZZ& a, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors);

#endif
