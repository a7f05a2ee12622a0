// The distinct primes of an integer, within a fixed effort: trial division,
// then the elliptic curve method of GMP-ECM on what is left.
#ifndef GRID_SEARCH_FACTORING_H
#define GRID_SEARCH_FACTORING_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

// The effort: EcmCurves[i] curves of stage-1 bound EcmBounds[i] (stage 2 at
// GMP-ECM's default bound), tried in turn on each composite left.  The
// bounds are GMP-ECM's for factors of 15, 20 and 25 digits; the first two
// levels run its expected number of curves, so each finds a factor of its
// size with probability about 1 - 1/e and the smaller ones almost surely,
// and the last about a quarter of it, a 25-digit factor with probability
// about 1/4.  A composite that resists all 175 curves costs some 4.5 s at
// 200 bits and 6 to 7 s at 330, the size of Phi_7(m) for a 64-bit m
// (docs/performance.md).  The curves' parameters are fixed (Suyama's sigma
// = 7, 8, ..., one per curve), so every run splits a number the same way.
const long FactorLevels = 3;
const double EcmBounds[FactorLevels] = {2000, 11000, 50000};
const long EcmCurves[FactorLevels] = {25, 90, 60};

// Appends to primes the distinct primes of n >= 1 (those already listed
// are not repeated) that the trial division below 2^16 and the fixed ECM
// effort find, each composite piece proved composite and each prime piece a
// probable prime of PrimeTestRounds rounds; rest = the product of the pieces
// left unsplit, 1 when n is factored.
void FactorWithin(NTL::Vec<NTL::ZZ>& primes, NTL::ZZ& rest, const NTL::ZZ& n);

// The appending of a prime unless already listed.
void AddPrime(NTL::Vec<NTL::ZZ>& primes, const NTL::ZZ& p);

#endif
