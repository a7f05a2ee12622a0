// Whether a multiple recursive generator modulo a prime has the full period
// m^k - 1, from the primes of m - 1 and of r = (m^k - 1)/(m - 1); and the
// primality conditions of a multiply-with-carry generator's modulus.
#ifndef GRID_SEARCH_FULLPERIOD_H
#define GRID_SEARCH_FULLPERIOD_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>
#include <vector>

// The primes that the full-period test of an MRG of order k modulo a prime m needs.
struct PeriodPrimes {
   NTL::ZZ m;
   long k = 1;
   NTL::Vec<NTL::ZZ> ofMMinus1;   // the distinct primes of m - 1
   NTL::Vec<NTL::ZZ> ofR;         // the distinct primes of r = (m^k - 1)/(m - 1)
};

// Finds the primes of m - 1 and r for a prime m and order k >= 1, from the
// primes the user gave (any order, repeats allowed, one list for every
// component of a search: a listed prime that divides neither m - 1 nor r of
// this component is fine if it divides another component's, so the caller
// passes `given` and checks separately, through GivenPrimesUsed below, that
// each listed prime was used by some component), completing them by
// factoring what is left within the fixed effort of FactorWithin.  Every
// listed number is checked: prime (PrimeTestRounds), and the cofactor left at
// the end must be 1.  False with a one-line reason when a listed number is
// not prime, or when what is left cannot be factored within the effort: the
// reason then names the number left (decimal) and says to give its primes
// with --period-primes.
bool FindPeriodPrimes(PeriodPrimes& p, const NTL::ZZ& m, long k, const NTL::Vec<NTL::ZZ>& given,
                      std::string& why);

// Whether every number of given divides m - 1 or r of one of these; false
// with a reason naming the first that divides none.
bool GivenPrimesUsed(const std::vector<PeriodPrimes>& ps, const NTL::Vec<NTL::ZZ>& given,
                     std::string& why);

// Whether x^k - a_1 x^(k-1) - ... - a_k is primitive modulo p.m, i.e. the
// MRG with coefficients a (a[0] = a_1 .. a[k-1] = a_k, any integers, taken
// mod m) has the full period m^k - 1.  Knuth, TAOCP vol. 2, 3.2.2, and
// L'Ecuyer (1990): with a0 = (-1)^(k+1) a_k, the product of the roots,
// (1) a0^((m-1)/q) != 1 mod m for each prime q of m - 1 (a0 is a primitive
//     root mod m);
// (2) x^r mod (f, m) is the constant a0;
// (3) x^(r/q) mod (f, m) has positive degree for each prime q of r.
// False when a has not k entries.  Safe to call from several threads at once.
// In machine words (MachinePeriod.h) for an odd m below 2^63 and k <= 32,
// else NtlFullPeriod.
bool HasFullPeriod(const PeriodPrimes& p, const std::vector<NTL::ZZ>& a);

// The same for every m and k, by NTL's ZZ_pX arithmetic (PowerXMod), each
// call in a ZZ_p context of its own.
bool NtlFullPeriod(const PeriodPrimes& p, const std::vector<NTL::ZZ>& a);

// A multiply-with-carry generator's lattice modulus m = a b^r - 1: whether m
// and (m - 1)/2 are both prime (PrimeTestRounds rounds).  The MWC's period is
// the order of b mod m (Couture and L'Ecuyer 1997: its states run through
// those of the MCG x(n+1) = b^-1 x(n) mod m).  For a safe prime m = 2q + 1
// that order divides 2q, and is q or 2q for any b other than 0, 1, -1 mod m:
// q = (m - 1)/2 when b is a quadratic residue, as every even power of two is
// (Marsaglia's b = 2^32, 2^64), 2q = m - 1 otherwise.  So the condition buys
// a period of at least (m - 1)/2, and exactly (m - 1)/2 for b = 2^64.
bool IsSafeMwcModulus(const NTL::ZZ& m);

#endif
