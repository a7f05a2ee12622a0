#include "tests/support/Support.h"

#include "run/Text.h"
#include "search/Factoring.h"
#include "search/FullPeriod.h"
#include "search/HuntSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace NTL;

namespace {

// n with every listed prime divided out as often as it divides: 1 when
// the list holds every prime of n.
ZZ Cofactor(const ZZ& n, const Vec<ZZ>& primes)
{
   ZZ rest = n;
   for (long i = 0; i < primes.length(); i++)
      while (divide(rest, rest, primes[i])) {
      }
   return rest;
}

// Distinct, increasing probable primes, each dividing n.
void ExpectPrimesOf(const Vec<ZZ>& primes, const ZZ& n)
{
   for (long i = 0; i < primes.length(); i++) {
      EXPECT_TRUE(ProbPrime(primes[i], PrimeTestRounds)) << primes[i];
      EXPECT_TRUE(divide(n, primes[i])) << primes[i] << " of " << n;
      if (i > 0) {
         EXPECT_LT(primes[i - 1], primes[i]);
      }
   }
   EXPECT_EQ(Cofactor(n, primes), 1) << n;
}

// The distinct primes of n >= 1, increasing, by trial division.
Vec<ZZ> PrimesOf(long n)
{
   Vec<ZZ> primes;
   for (long p = 2; p * p <= n; p++)
      if (n % p == 0) {
         primes.append(ZZ(p));
         while (n % p == 0)
            n /= p;
      }
   if (n > 1)
      primes.append(ZZ(n));
   return primes;
}

ZZ R(const ZZ& m, long k)
{
   return (power(m, k) - 1) / (m - 1);
}

// What two of the tests cannot factor: p q, 30-digit primes that the effort's
// curves miss.
const char* const P30 = "100000000000000000000000000319";
const char* const Q30 = "300000000000000000000000000007";
const char* const PQ = "30000000000000000000000000096400000000000000000000000002233";

}   // namespace

// The moduli of MRG32k3a, MRG31k3p, 2^61-1, 2^63-25 and 2^64-59, orders 1
// to 8 where the effort suffices: the primes multiply back, with their
// multiplicities, to m - 1 and r; the small moduli, every order to 6 below
// 300, agree with trial division.
TEST(FindPeriodPrimes, PrimesMultiplyBack)
{
   struct Case {
      const char* m;
      std::vector<long> orders;
   };
   const Case cases[] = {
      {"2147483647", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"4294967087", {2, 3, 4, 5, 6, 7, 8}},
      {"4294944443", {3, 6, 7, 8}},
      {"2147462579", {3, 5, 7}},
      {"2305843009213693951", {3, 4, 6, 7, 8}},
      {"9223372036854775783", {2, 3, 4, 6, 8}},
      {"18446744073709551557", {2, 3, 4, 5, 6}},
   };
   for (const Case& c : cases)
      for (long k : c.orders) {
         const ZZ m = conv<ZZ>(c.m);
         PeriodPrimes p;
         std::string why;
         ASSERT_TRUE(FindPeriodPrimes(p, m, k, Vec<ZZ>(), why)) << c.m << " k=" << k << ": " << why;
         EXPECT_EQ(p.m, m);
         EXPECT_EQ(p.k, k);
         ExpectPrimesOf(p.ofMMinus1, m - 1);
         ExpectPrimesOf(p.ofR, R(m, k));
      }
   for (long m = 2; m < 300; m++) {
      if (!ProbPrime(m))
         continue;
      for (long k = 1; k <= 6; k++) {
         PeriodPrimes p;
         std::string why;
         ASSERT_TRUE(FindPeriodPrimes(p, ZZ(m), k, Vec<ZZ>(), why)) << why;
         EXPECT_EQ(p.ofR, PrimesOf(conv<long>(R(ZZ(m), k)))) << "m=" << m << " k=" << k;
         EXPECT_EQ(p.ofMMinus1, PrimesOf(m - 1)) << "m=" << m;
      }
   }
}

// Listed primes: checked, used where they divide, completed where they do
// not suffice; the results of a list that is accepted are those of none.
TEST(FindPeriodPrimes, GivenLists)
{
   struct Case {
      const char* m;
      long k;
      std::vector<const char*> given;
      const char* why;   // empty when accepted
   };
   const Case cases[] = {
      {"2147483647", 3, {}, ""},
      {"2147483647", 3, {"2", "3", "7"}, ""},                               // completed
      {"2147483647", 3, {"2903110321", "331", "2", "331", "3", "3"}, ""},   // repeats
      {"2147483647", 3, {"5", "1073731289"}, ""},   // dividing neither is for GivenPrimesUsed
      {"2147483647", 1, {"529510939"}, ""},         // a prime of r, unused at order 1
      {"23", 2, {"4"}, "the factor 4 is not prime"},
      {"23", 2, {"1"}, "the factor 1 is not prime"},
      {"23", 2, {"0"}, "the factor 0 is not prime"},
      {"23", 2, {"-11"}, "the factor -11 is not prime"},
      {"2147483647", 3, {"2", "1000036000099"}, "the factor 1000036000099 is not prime"},
      {"561", 2, {}, "the modulus 561 is not prime"},
      {"1", 2, {}, "the modulus 1 is not prime"},
      {"23", 0, {}, "the order 0 is not at least 1"},
   };
   for (const Case& c : cases) {
      PeriodPrimes p;
      std::string why;
      const bool ok = FindPeriodPrimes(p, conv<ZZ>(c.m), c.k, Factors(c.given), why);
      EXPECT_EQ(why, c.why) << c.m << " k=" << c.k;
      EXPECT_EQ(ok, *c.why == 0) << c.m << " k=" << c.k;
      if (ok) {
         PeriodPrimes alone;
         ASSERT_TRUE(FindPeriodPrimes(alone, conv<ZZ>(c.m), c.k, Vec<ZZ>(), why));
         EXPECT_EQ(p.ofMMinus1, alone.ofMMinus1) << c.m << " k=" << c.k;
         EXPECT_EQ(p.ofR, alone.ofR) << c.m << " k=" << c.k;
      }
   }
}

// A product of two 30-digit primes in m - 1 defeats the effort: the reason
// names it; one of its primes listed, the rest is prime and the test goes on.
TEST(FindPeriodPrimes, BeyondTheEffortInMMinus1)
{
   const ZZ m = 270 * conv<ZZ>(PQ) + 1;   // 2 135 p q + 1, prime
   PeriodPrimes p;
   std::string why;
   EXPECT_FALSE(FindPeriodPrimes(p, m, 1, Vec<ZZ>(), why));
   EXPECT_EQ(why, "the primes found leave " + std::string(PQ) + " of m-1 unfactored, for m = " +
                     Text(m) + ": give its primes with --period-primes");
   ASSERT_TRUE(FindPeriodPrimes(p, m, 1, Factors({Q30}), why)) << why;
   EXPECT_EQ(p.ofMMinus1, Factors({"2", "3", "5", P30, Q30}));
}

TEST(FindPeriodPrimes, BeyondTheEffortInR)
{
   const ZZ m = 84 * conv<ZZ>(PQ) - 1;   // r = m + 1 = 2^2 3 7 p q
   PeriodPrimes p;
   std::string why;
   EXPECT_FALSE(FindPeriodPrimes(p, m, 2, Vec<ZZ>(), why));
   EXPECT_EQ(why, "the primes found leave " + std::string(PQ) +
                     " of r = (m^2-1)/(m-1) unfactored, for m = " + Text(m) +
                     ": give its primes with --period-primes");
   ASSERT_TRUE(FindPeriodPrimes(p, m, 2, Factors({P30, Q30}), why)) << why;
   EXPECT_EQ(p.ofR, Factors({"2", "3", "7", P30, Q30}));
}

// Each listed prime must divide m - 1 or r of some component: MRG31k3p's
// components share 2 and 3, and 1073731289 divides the second's m - 1 alone.
TEST(GivenPrimesUsed, AnyComponentWillDo)
{
   PeriodPrimes first, second;
   std::string why;
   ASSERT_TRUE(FindPeriodPrimes(first, ZZ(2147483647), 3, Vec<ZZ>(), why));
   ASSERT_TRUE(FindPeriodPrimes(second, ZZ(2147462579), 3, Vec<ZZ>(), why));
   struct Case {
      std::vector<PeriodPrimes> ps;
      std::vector<const char*> given;
      const char* why;
   };
   const Case cases[] = {
      {{first}, {"2", "3", "7", "529510939", "2903110321"}, ""},
      {{first}, {}, ""},
      {{first, second}, {"1073731289", "331", "4611595530352793821"}, ""},
      {{second, first}, {"1073731289", "331", "1073731289"}, ""},
      {{first},
       {"331", "1073731289"},
       "the factor 1073731289 divides neither m-1 nor r of any component"},
      {{first, second}, {"5", "13"}, "the factor 5 divides neither m-1 nor r of any component"},
      {{}, {"2"}, "the factor 2 divides neither m-1 nor r of any component"},
   };
   for (const Case& c : cases) {
      why.clear();
      EXPECT_EQ(GivenPrimesUsed(c.ps, Factors(c.given), why), *c.why == 0) << c.why;
      EXPECT_EQ(why, c.why);
   }
}

// The factoring alone: repeated and squared primes, a perfect power of a
// composite, and the split of a 25-digit prime from a 20-digit one.
TEST(FactorWithin, PowersAndLargePrimes)
{
   struct Case {
      ZZ n;
      std::vector<const char*> primes;   // increasing
   };
   const ZZ p20 = conv<ZZ>("10000000000000000051"), p25 = conv<ZZ>("1000000000000000000000007");
   const ZZ big = conv<ZZ>("1000000000000000000000000000057");   // prime
   const Case cases[] = {
      {ZZ(1), {}},
      {ZZ(2), {"2"}},
      {ZZ(65537) * 65537 * 65539, {"65537", "65539"}},
      {power(p20 * p25, 3), {"10000000000000000051", "1000000000000000000000007"}},
      {power(ZZ(65537) * p20, 4) * 12, {"2", "3", "65537", "10000000000000000051"}},
      {big, {"1000000000000000000000000000057"}},
   };
   for (const Case& c : cases) {
      Vec<ZZ> primes;
      ZZ rest;
      FactorWithin(primes, rest, c.n);
      std::sort(primes.begin(), primes.end());
      EXPECT_EQ(primes, Factors(c.primes)) << c.n;
      EXPECT_EQ(rest, 1) << c.n;
   }
   // Primes already listed are not repeated.
   Vec<ZZ> primes = Factors({"3", "65537"});
   ZZ rest;
   FactorWithin(primes, rest, ZZ(65537) * 6);
   EXPECT_EQ(primes, Factors({"3", "65537", "2"}));
}
