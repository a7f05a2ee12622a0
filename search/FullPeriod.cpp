#include "search/FullPeriod.h"

#include "run/Fatal.h"
#include "run/Text.h"
#include "search/Factoring.h"
#include "search/HuntSetup.h"
#include "search/MachinePeriod.h"

#include <NTL/ZZ_pX.h>

#include <algorithm>

using namespace NTL;

namespace {

// r = (m^k - 1)/(m - 1) = 1 + m + ... + m^(k-1).
ZZ PeriodQuotient(const ZZ& m, long k)
{
   ZZ r(0);
   for (long i = 0; i < k; i++)
      r = r * m + 1;
   return r;
}

// The Moebius function of d >= 1.
long Moebius(long d)
{
   long mu = 1;
   for (long p = 2; p * p <= d; p++)
      if (d % p == 0) {
         d /= p;
         if (d % p == 0)
            return 0;
         mu = -mu;
      }
   return d > 1 ? -mu : mu;
}

// The cyclotomic value Phi_d(m) = prod over e | d of (m^e - 1)^mu(d/e).
ZZ Cyclotomic(long d, const ZZ& m)
{
   ZZ up(1), down(1);
   for (long e = 1; e <= d; e++)
      if (d % e == 0) {
         const long mu = Moebius(d / e);
         if (mu)
            (mu > 0 ? up : down) *= power(m, e) - 1;
      }
   return up / down;
}

// The primes of n >= 1: the listed ones that divide it, then FactorWithin on
// what they leave; rest = what is left unfactored.
void CompletePrimes(Vec<ZZ>& primes, ZZ& rest, const ZZ& n, const Vec<ZZ>& given)
{
   ZZ left = n;
   for (long i = 0; i < given.length(); i++)
      if (divide(left, given[i])) {
         AddPrime(primes, given[i]);
         while (divide(left, left, given[i])) {
         }
      }
   FactorWithin(primes, rest, left);
}

void SortPrimes(Vec<ZZ>& primes)
{
   std::sort(primes.begin(), primes.end());
}

std::string Unfactored(const ZZ& rest, const std::string& what, const ZZ& m)
{
   return "the primes found leave " + Text(rest) + " of " + what +
          " unfactored, for m = " + Text(m) + ": give its primes with --period-primes";
}

// The ZZ_p context of m, kept per thread for the modulus of the last call.
const ZZ_pContext& ContextOf(const ZZ& m)
{
   thread_local ZZ last(0);
   thread_local ZZ_pContext context;
   if (last != m) {
      context = ZZ_pContext(m);
      last = m;
   }
   return context;
}

}   // namespace

bool FindPeriodPrimes(PeriodPrimes& p, const ZZ& m, long k, const Vec<ZZ>& given, std::string& why)
{
   p = PeriodPrimes();
   p.m = m;
   p.k = k;
   if (k < 1)
      return Fail(why, "the order " + Text(k) + " is not at least 1");
   if (m < 2 || !ProbPrime(m, PrimeTestRounds))
      return Fail(why, "the modulus " + Text(m) + " is not prime");
   for (long i = 0; i < given.length(); i++)
      if (given[i] < 2 || !ProbPrime(given[i], PrimeTestRounds))
         return Fail(why, "the factor " + Text(given[i]) + " is not prime");
   ZZ rest;
   CompletePrimes(p.ofMMinus1, rest, m - 1, given);
   if (!IsOne(rest))
      return Fail(why, Unfactored(rest, "m-1", m));
   // r = prod over d | k, d > 1, of Phi_d(m): each value is factored
   // alone, far smaller than r.
   ZZ left(1);
   for (long d = 2; d <= k; d++)
      if (k % d == 0) {
         CompletePrimes(p.ofR, rest, Cyclotomic(d, m), given);
         left *= rest;
      }
   if (!IsOne(left))
      return Fail(why, Unfactored(left, "r = (m^" + Text(k) + "-1)/(m-1)", m));
   SortPrimes(p.ofMMinus1);
   SortPrimes(p.ofR);
   return true;
}

bool GivenPrimesUsed(const std::vector<PeriodPrimes>& ps, const Vec<ZZ>& given, std::string& why)
{
   for (long i = 0; i < given.length(); i++) {
      bool used = false;
      for (const PeriodPrimes& p : ps)
         used = used || divide(p.m - 1, given[i]) || divide(PeriodQuotient(p.m, p.k), given[i]);
      if (!used)
         return Fail(why, "the factor " + Text(given[i]) +
                             " divides neither m-1 nor r of any component");
   }
   return true;
}

bool HasFullPeriod(const PeriodPrimes& p, const std::vector<ZZ>& a)
{
   return FitsMachinePeriod(p) ? MachineFullPeriod(p, a) : NtlFullPeriod(p, a);
}

bool NtlFullPeriod(const PeriodPrimes& p, const std::vector<ZZ>& a)
{
   const long k = p.k;
   const ZZ& m = p.m;
   if ((long) a.size() != k || k < 1)
      return false;
   // a0 = (-1)^(k+1) a_k in 0 .. m-1 (NTL's % takes the sign of m).
   ZZ a0 = a[k - 1] % m;
   if (k % 2 == 0)
      a0 = (m - a0) % m;
   if (IsZero(a0))
      return false;
   for (long i = 0; i < p.ofMMinus1.length(); i++)
      if (IsOne(PowerMod(a0, (m - 1) / p.ofMMinus1[i], m)))
         return false;
   if (k == 1)
      return true;   // x mod (x - a_1) is a_1 = a0, and r = 1 has no prime
   ZZ_pPush push(ContextOf(m));
   ZZ_pX f;
   SetCoeff(f, k);
   for (long i = 0; i < k; i++)
      SetCoeff(f, k - 1 - i, -conv<ZZ_p>(a[i]));
   const ZZ_pXModulus F(f);
   const ZZ r = PeriodQuotient(m, k);
   ZZ_pX h;
   PowerXMod(h, r, F);
   if (deg(h) > 0 || rep(ConstTerm(h)) != a0)
      return false;
   for (long i = 0; i < p.ofR.length(); i++) {
      PowerXMod(h, r / p.ofR[i], F);
      if (deg(h) <= 0)
         return false;
   }
   return true;
}

bool IsSafeMwcModulus(const ZZ& m)
{
   return m > 2 && ProbPrime(m, PrimeTestRounds) && ProbPrime((m - 1) / 2, PrimeTestRounds);
}
