#include "search/PrimitiveRoot.h"

#include "run/Text.h"

#include <climits>

using namespace NTL;

bool IsPrimitiveRoot(const ZZ& a, const ZZ& m, const Vec<ZZ>& factors)
{
   for (long i = 0; i < factors.length(); i++)
      if (PowerMod(a, (m - 1) / factors[i], m) == 1)
         return false;
   return true;
}

ZZ FindPrimitiveRoot(const ZZ& m, const Vec<ZZ>& factors)
{
   // g stops at m: PowerMod wants its base in 0 .. m-1, and past m - 1 the
   // residues repeat, so no later g could pass.
   for (ZZ g(2); g < m; g++)
      if (IsPrimitiveRoot(g, m, factors))
         return g;
   return ZZ(0);
}

bool TrialFactors(Vec<ZZ>& primes, const ZZ& n, long bound)
{
   primes.SetLength(0);
   ZZ rest = n;
   PrimeSeq seq;
   // Every prime below p is divided out, so once p^2 passes what is left,
   // that is a prime.  The root is taken again only when rest changes, and
   // compared as a long (any root of 63 bits or more exceeds every prime of
   // the sequence).  The primes come in groups of product q < 2^62: p
   // divides rest exactly when it divides rest mod q, so one division of
   // rest serves the group.
   auto Root = [](const ZZ& x) {
      const ZZ r = SqrRoot(x);
      return NumBits(r) < 63 ? to_long(r) : LONG_MAX;
   };
   long root = Root(rest);
   long p = seq.next();
   while (p && p < bound && root >= p) {
      long group[16], k = 0;
      long q = 1;
      for (; p && p < bound && k < 16 && q <= (1L << 62) / p; p = seq.next())
         q *= group[k++] = p;
      long r = rem(rest, q);
      for (long i = 0; i < k && root >= group[i]; i++) {
         const long g = group[i];
         if (r % g != 0)
            continue;
         primes.append(ZZ(g));
         while (rem(rest, g) == 0)
            rest /= g;
         root = Root(rest);
         r = rem(rest, q);
      }
   }
   if (rest == 1)
      return true;
   if (!ProbPrime(rest))
      return false;
   primes.append(rest);
   return true;
}

std::string ShortPeriod(const Generator& g)
{
   const std::string head = "the multiplier " + Text(g.a) + " cannot have full period: ";
   const bool lcg = g.kind == GeneratorKind::Lcg || (g.kind == GeneratorKind::Mrg && g.order == 1);
   if (!lcg)
      return "";   // an MCG's multiplier is checked when its lattice is made
   const ZZ& m = g.m;
   const long k = PowerOfTwoExponent(m);
   if (IsZero(g.residue))
      return head + "it is 0 mod " + (k ? "2^" + Text(k) : Text(m));
   if (k >= 2) {
      const long r = conv<long>(g.a % 4);   // NTL's remainder takes the sign of 4
      if (r == 1)
         return "";
      return head + "it is " + Text(r) +
             " mod 4, and an LCG mod 2^k has full period only for 1 mod 4";
   }
   Vec<ZZ> primes;
   if (m < 3 || NumBits(m) > PeriodCheckBits || !ProbPrime(m) ||
       !TrialFactors(primes, m - 1, 1L << 20) || IsPrimitiveRoot(g.residue, m, primes))
      return "";
   // Its order: m - 1 without each prime power that still leaves a^d = 1.
   ZZ d = m - 1;
   for (long i = 0; i < primes.length(); i++)
      while (d % primes[i] == 0 && PowerMod(g.residue, d / primes[i], m) == 1)
         d /= primes[i];
   return head + "it is not a primitive root of the prime " + Text(m) +
          ", and x(n+1) = a*x(n) mod m has period " + Text(d) + ", not m-1";
}

std::string MwcConditions(const Generator& g)
{
   if (g.kind != GeneratorKind::Mwc || NumBits(g.modulus) > PeriodCheckBits)
      return "";
   const ZZ& m = g.modulus;
   const std::string head = "the MWC's modulus m = a*b^r - 1 = " + Text(m);
   const std::string required = ", which MWC designs require";
   if (!ProbPrime(m, 40))
      return head + " is not prime" + required + " (with (m-1)/2 prime)";
   if (!ProbPrime((m - 1) / 2, 40))
      return head + " is prime, but (m-1)/2 is not" + required;
   return head + " is prime and so is (m-1)/2, as MWC designs require";
}
