// Which exponents are coprime to m - 1, a stretch at a time, by sieving with
// the primes of m - 1 instead of a gcd per exponent.
#ifndef GRID_SEARCH_EXPONENTSIEVE_H
#define GRID_SEARCH_EXPONENTSIEVE_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <vector>

struct AdmissibleSieve {
   bool usable = false;                 // else a gcd per exponent
   unsigned long m1 = 0;                // m - 1
   std::vector<unsigned long> primes;   // every prime of m - 1, once
};

// Usable only when the listed numbers, all proven prime, account for all of
// m - 1 (a last cofactor may be one prime more): then e is coprime to m - 1
// exactly when no listed prime divides it.
void PrepareSieve(AdmissibleSieve& sieve, unsigned long m1, const NTL::Vec<NTL::ZZ>& factors);

// The same for m - 1 of any size, for exponents below 2^64: a prime of m - 1
// above 2^64 divides none of them, so it need only be prime, by 40
// Miller-Rabin rounds, as the search's own checks of the factors are.  A
// sieve that is not usable here has no gcd to fall back on: the caller keeps
// its own.
void PrepareSieve(AdmissibleSieve& sieve, const NTL::ZZ& m1, const NTL::Vec<NTL::ZZ>& factors);

// admissible[i] = gcd(start + i, m - 1) == 1 for i < length.
void SieveExponents(std::vector<char>& admissible, const AdmissibleSieve& sieve,
                    unsigned long start, long length);

// Deterministic for every 64-bit n (Miller-Rabin with the first twelve
// primes as bases).
bool IsPrime64(unsigned long n);

#endif
