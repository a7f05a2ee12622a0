#include "search/PrimitiveRoot.h"

#include "run/Text.h"

#include <algorithm>
#include <climits>
#include <vector>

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

namespace {

// Rho serves numbers of up to RhoBits bits, for RhoSteps steps of one
// TrialFactors call before it falls back on trial division alone.  Where it
// fails it costs some 3 million instructions at 128 bits, a third of the
// division that then runs anyway; where it succeeds it saves nearly all of
// that division.  Above 128 bits a step costs more and the division
// relatively less.
const long RhoBits = 128;
const long RhoSteps = 4096;

// x^2 + c mod n.
void RhoStep(ZZ& x, const ZZ& n, long c)
{
   SqrMod(x, x, n);
   x += c;
   if (x >= n)
      x -= n;
}

// A divisor d of the composite n, 1 < d < n, by Pollard's rho with Brent's
// cycle finding, x -> x^2 + c, the differences multiplied in batches of 64
// between gcds; false once steps (shared across calls) runs out, or when
// the cycle closes mod n itself.
bool RhoDivisor(ZZ& d, const ZZ& n, long c, long& steps)
{
   ZZ x, y(2), ys, q(1), diff;
   for (long r = 1; steps > 0; r *= 2) {
      x = y;
      for (long i = 0; i < r; i++)
         RhoStep(y, n, c);
      for (long k = 0; k < r && steps > 0;) {
         ys = y;
         const long batch = std::min(64L, r - k);
         for (long i = 0; i < batch; i++) {
            RhoStep(y, n, c);
            sub(diff, x, y);
            MulMod(q, q, abs(diff), n);
         }
         steps -= batch;
         k += batch;
         GCD(d, q, n);
         if (d == n) {   // the batch passed the divisor: one step at a time
            do {
               RhoStep(ys, n, c);
               sub(diff, x, ys);
               GCD(d, abs(diff), n);
            } while (d == 1);
            return d != n;
         }
         if (d != 1)
            return true;
      }
   }
   return false;
}

// Every prime of n >= 2 with its multiplicity, increasing: the primes below
// 2^10 by division, the rest split by rho until each piece is a probable
// prime; false when the steps run out.
bool RhoPrimes(std::vector<ZZ>& out, const ZZ& n)
{
   ZZ rest = n;
   PrimeSeq seq;
   for (long p = seq.next(); p < 1024; p = seq.next())
      while (rem(rest, p) == 0) {
         out.push_back(ZZ(p));
         rest /= p;
      }
   std::vector<ZZ> open;
   if (rest > 1)
      open.push_back(rest);
   long steps = RhoSteps;
   while (!open.empty()) {
      const ZZ c = open.back();
      open.pop_back();
      if (ProbPrime(c)) {
         out.push_back(c);
         continue;
      }
      ZZ d;
      bool found = false;
      for (long k = 1; k <= 4 && !found && steps > 0; k++)
         found = RhoDivisor(d, c, k, steps);
      if (!found)
         return false;
      open.push_back(d);
      open.push_back(c / d);
   }
   std::sort(out.begin(), out.end());
   return true;
}

// What trial division below bound <= 2^20 makes of n >= 2 whose primes p_1
// < ... < p_r (with multiplicity, increasing) are known.  It reaches each
// p_i, i < r, while p_i < bound, since then p_i^2 < p_i p_r <= the rest,
// and divides it out; p_r only if it is repeated (p_r^2 <= the rest) and
// below bound.  What is left is then 1 or p_r, a prime; it is composite as
// soon as some p_i, i < r, is bound or more, or p_r is, repeated.  The list
// holds what it divided out, as the trial division's does.
bool TrialVerdict(Vec<ZZ>& primes, const std::vector<ZZ>& all, long bound)
{
   primes.SetLength(0);
   const ZZ& last = all.back();
   const bool repeated = all.size() >= 2 && all[all.size() - 2] == last;
   bool composite = repeated && last >= bound;
   for (const ZZ& p : all) {
      if (p == last)
         break;
      if (p >= bound) {
         composite = true;
         break;
      }
      if (primes.length() == 0 || primes[primes.length() - 1] != p)
         primes.append(p);
   }
   if (!composite)
      primes.append(last);   // divided out, or left over as a prime
   return !composite;
}

}   // namespace

bool TrialFactors(Vec<ZZ>& primes, const ZZ& n, long bound)
{
   // The fast path: n's primes by rho, and the verdict of trial division
   // from them.
   std::vector<ZZ> all;
   if (n >= 2 && NumBits(n) <= RhoBits && bound <= (1L << 20) && RhoPrimes(all, n))
      return TrialVerdict(primes, all, bound);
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
