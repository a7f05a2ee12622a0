#include "search/HuntSetup.h"

#include "run/Text.h"
#include "search/PrimitiveRoot.h"

#include <cmath>

using namespace NTL;

namespace {

// The part of m - 1 that the listed primes leave: 1 when they are complete.
ZZ Unfactored(const ZZ& m, const Vec<ZZ>& primes)
{
   ZZ rest = m - 1, q, r;
   for (long i = 0; i < primes.length(); i++)
      for (;;) {
         DivRem(q, r, rest, primes[i]);
         if (!IsZero(r))
            break;
         rest = q;
      }
   return rest;
}

} // namespace

bool PrepareHunt(HuntSetup& s, const ZZ& m, const Vec<ZZ>& factors, std::string& error)
{
   s.m = m;
   s.factors = factors;
   if (m < 3) {
      error = "the modulus " + Text(m) + " is too small: it must be a prime of 3 or more";
      return false;
   }
   if (!ProbPrime(m, PrimeTestRounds)) {
      error = "the modulus " + Text(m) + " is not prime";
      return false;
   }
   for (long i = 0; i < factors.length(); i++) {
      const ZZ& p = factors[i];
      if (p < 2 || !ProbPrime(p, PrimeTestRounds)) {
         error = "the factor " + Text(p) + " is not prime";
         return false;
      }
      if (!IsZero((m - 1) % p)) {
         error = "the factor " + Text(p) + " does not divide m-1";
         return false;
      }
   }
   ZZ rest = Unfactored(m, factors);
   if (!IsOne(rest)) {
      error = "the factors leave " + Text(rest) + " of m-1 unfactored";
      return false;
   }
   // With a complete list this cannot fail; the bound of the root's loop
   // stays as a last guard.
   s.g = FindPrimitiveRoot(m, factors);
   if (IsZero(s.g)) {
      error = "no primitive root of " + Text(m) + " passes the listed factors";
      return false;
   }
   HermiteNormTable(s.norm, m);
   // Every value is at least its factor, which falls fastest in dimension 2:
   // as long as that one is a normal double, so is every merit.
   if (!std::isnormal(s.norm.factor[1])) {
      error = "the modulus has " + Text(NumBits(m)) +
              " bits: merits could fall below the range of a double, so the search takes "
              "moduli of at most 2043 bits";
      return false;
   }
   return true;
}
