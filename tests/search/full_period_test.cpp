#include "tests/support/Support.h"

#include "search/FullPeriod.h"
#include "search/MachinePeriod.h"

#include <NTL/ZZ_pX.h>
#include <NTL/ZZ_pXFactoring.h>
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

using namespace NTL;

namespace {

bool IsSmallPrime(long n)
{
   if (n < 2)
      return false;
   for (long d = 2; d * d <= n; d++)
      if (n % d == 0)
         return false;
   return true;
}

long Totient(long n)
{
   long phi = n;
   for (long p = 2; p * p <= n; p++)
      if (n % p == 0) {
         while (n % p == 0)
            n /= p;
         phi -= phi / p;
      }
   return n > 1 ? phi - phi / n : phi;
}

// The period of x(n) = a_1 x(n-1) + ... + a_k x(n-k) mod m from the state
// (1, 0, ..., 0), run as the recurrence; 0 when it does not come back
// within m^k steps.
long RecurrencePeriod(long m, const std::vector<long>& a)
{
   const long k = a.size();
   long states = 1;
   for (long i = 0; i < k; i++)
      states *= m;
   std::vector<long> s(k, 0), start;   // s[i] = x(n-1-i)
   s[0] = 1;
   start = s;
   for (long n = 1; n <= states; n++) {
      long next = 0;
      for (long i = 0; i < k; i++)
         next = (next + a[i] * s[i]) % m;
      for (long i = k - 1; i > 0; i--)
         s[i] = s[i - 1];
      s[0] = next;
      if (s == start)
         return n;
   }
   return 0;
}

PeriodPrimes Primes(const ZZ& m, long k)
{
   PeriodPrimes p;
   std::string why;
   EXPECT_TRUE(FindPeriodPrimes(p, m, k, Vec<ZZ>(), why)) << why;
   return p;
}

// The definition, another way: x has order m^k - 1 in (Z_m[x]/f)^*, tried
// on m^k - 1 and its quotients by every prime of m - 1 and of r, which
// together are the primes of m^k - 1.
bool OrderOfXIsFull(const PeriodPrimes& p, const std::vector<ZZ>& a)
{
   ZZ_pPush push(p.m);
   const long k = a.size();
   ZZ_pX f;
   SetCoeff(f, k);
   for (long i = 0; i < k; i++)
      SetCoeff(f, k - 1 - i, -conv<ZZ_p>(a[i]));
   const ZZ_pXModulus F(f);
   const ZZ n = power(p.m, k) - 1;
   ZZ_pX h;
   PowerXMod(h, n, F);
   if (!IsOne(h))
      return false;
   for (const Vec<ZZ>* primes : {&p.ofMMinus1, &p.ofR})
      for (long i = 0; i < primes->length(); i++) {
         PowerXMod(h, n / (*primes)[i], F);
         if (IsOne(h))
            return false;
      }
   return true;
}

std::vector<ZZ> Coefficients(const std::vector<long>& a)
{
   return std::vector<ZZ>(a.begin(), a.end());
}

}   // namespace

// Every prime below 50, orders 1 and 2 whole, order 3 whole to 13 and a
// random 150 vectors above, each vector shifted by random multiples of m:
// the test agrees with the period of the recurrence itself, and a whole
// order counts phi(m^k - 1)/k primitive polynomials.
TEST(HasFullPeriod, AgreesWithTheRecurrencesPeriod)
{
   std::mt19937_64 rng(20261231);
   for (long m = 2; m < 50; m++) {
      if (!IsSmallPrime(m))
         continue;
      for (long k = 1; k <= 3; k++) {
         const PeriodPrimes p = Primes(ZZ(m), k);
         long states = 1;
         for (long i = 0; i < k; i++)
            states *= m;
         const bool whole = k < 3 || m <= 13;
         const long vectors = whole ? states : 150;
         long full = 0;
         for (long v = 0; v < vectors; v++) {
            std::vector<long> a(k);
            for (long i = 0, rest = v; i < k; i++, rest /= m)
               a[i] = whole ? rest % m : (long) (rng() % m);
            std::vector<ZZ> shifted = Coefficients(a);
            for (ZZ& c : shifted)
               c += ZZ(m) * ((long) (rng() % 7) - 3);
            const bool expected = RecurrencePeriod(m, a) == states - 1;
            ASSERT_EQ(HasFullPeriod(p, shifted), expected) << "m=" << m << " v=" << v;
            ASSERT_EQ(NtlFullPeriod(p, shifted), expected) << "m=" << m << " v=" << v;
            full += expected;
         }
         if (whole) {
            EXPECT_EQ(full, Totient(states - 1) / k) << "m=" << m << " k=" << k;
         }
      }
   }
}

// The components of MRG32k3a and MRG31k3p, and each with one coefficient
// changed by one (some of them still primitive), or set so that f(1) = 0 (f
// then has the factor x - 1): the test agrees with the order of x, and the
// reducible ones fail NTL's irreducibility test too.
TEST(HasFullPeriod, PublishedComponentsAndNearMisses)
{
   struct Case {
      const char* m;
      std::vector<long> a;
      bool full;
   };
   const long m1 = 4294967087, m2 = 4294944443;
   const Case cases[] = {
      {"4294967087", {0, 1403580, -810728}, true},   // MRG32k3a
      {"4294944443", {527612, 0, -1370589}, true},
      {"2147483647", {0, 1L << 22, 129}, true},   // MRG31k3p
      {"2147462579", {1L << 15, 0, (1L << 15) + 1}, true},
      {"4294967087", {0, 1403580, -810727}, false},
      {"4294967087", {0, 1403581, -810728}, true},   // a_3 kept: one in three is primitive
      {"4294967087", {1, 1403580, -810728}, true},
      {"4294944443", {527613, 0, -1370589}, false},
      {"2147483647", {0, 1L << 22, 130}, false},
      {"2147462579", {1L << 15, 0, (1L << 15) + 2}, false},
      {"4294967087", {1 - 1403580 + 810728 + m1, 1403580, -810728}, false},   // f(1) = 0
      {"4294944443", {1 + 1370589 - 2 * m2, 0, -1370589}, false},
   };
   for (const Case& c : cases) {
      const PeriodPrimes p = Primes(conv<ZZ>(c.m), 3);
      const std::vector<ZZ> a = Coefficients(c.a);
      EXPECT_EQ(HasFullPeriod(p, a), c.full) << c.m << " " << c.a[0] << " " << c.a[2];
      EXPECT_EQ(OrderOfXIsFull(p, a), c.full) << c.m << " " << c.a[0] << " " << c.a[2];
      const long m = conv<long>(p.m);
      if (((c.a[0] + c.a[1] + c.a[2]) % m + m) % m == 1) {
         ZZ_pPush push(p.m);
         ZZ_pX f;
         SetCoeff(f, 3);
         for (long i = 0; i < 3; i++)
            SetCoeff(f, 2 - i, -conv<ZZ_p>(c.a[i]));
         EXPECT_FALSE(DetIrredTest(f)) << c.m;
      }
   }
   // The wrong number of coefficients is no generator of that order.
   EXPECT_FALSE(HasFullPeriod(Primes(ZZ(4294967087), 3), Coefficients({0, 1403580})));
}

// Random coefficients at 31, 61, 63 and 64 bits, orders 2..6, against the
// order of x: the three conditions decide as the definition does.
TEST(HasFullPeriod, AgreesWithTheOrderOfXAtRandom)
{
   struct Case {
      const char* m;
      long k;
   };
   const Case cases[] = {{"2147483647", 2},           {"2147483647", 4},
                         {"2147483647", 6},           {"2305843009213693951", 3},
                         {"9223372036854775783", 3},  {"9223372036854775783", 4},
                         {"18446744073709551557", 3}, {"18446744073709551557", 6}};
   std::mt19937_64 rng(7);
   long full = 0;
   for (const Case& c : cases) {
      const PeriodPrimes p = Primes(conv<ZZ>(c.m), c.k);
      for (long n = 0; n < 60; n++) {
         std::vector<ZZ> a(c.k);
         for (ZZ& x : a)
            x = RandomBelow(rng, p.m);
         const bool expected = OrderOfXIsFull(p, a);
         ASSERT_EQ(HasFullPeriod(p, a), expected) << c.m << " k=" << c.k << " n=" << n;
         full += expected;
      }
   }
   EXPECT_GT(full, 10);   // some 1 in 2k draws is primitive
}

// The machine words against NTL's arithmetic, at random: primes of 2 to 63
// bits (2^63-25 the largest below 2^63), orders 1 to 8 and 32, a third of
// the vectors drawn among the primitive ones; beyond the words (64 bits, order
// 33, m = 2) HasFullPeriod is NtlFullPeriod.
TEST(HasFullPeriod, MachineWordsAgreeWithNtl)
{
   struct Case {
      const char* m;
      std::vector<long> orders;
   };
   const Case cases[] = {
      {"3", {1, 2, 3, 5, 8, 32}},
      {"5", {2, 3, 4}},
      {"101", {2, 3, 6}},
      {"1000003", {1, 2, 3, 4, 5}},
      {"2147483647", {2, 3, 4, 5, 6, 8}},
      {"4294967087", {3}},
      {"2305843009213693951", {2, 3, 4}},
      {"4611686018427387847", {3}},   // 2^62 - 57
      {"9223372036854775783", {1, 2, 3, 4, 6}},
   };
   std::mt19937_64 rng(11);
   for (const Case& c : cases)
      for (long k : c.orders) {
         const PeriodPrimes p = Primes(conv<ZZ>(c.m), k);
         ASSERT_TRUE(FitsMachinePeriod(p)) << c.m;
         long full = 0;
         for (long n = 0; n < 60; n++) {
            std::vector<ZZ> a(k);
            for (long tries = 0; tries < 200; tries++) {
               for (ZZ& x : a)
                  x = RandomBelow(rng, 3 * p.m) - p.m;
               if (n % 3 || NtlFullPeriod(p, a))
                  break;
            }
            const bool expected = NtlFullPeriod(p, a);
            ASSERT_EQ(MachineFullPeriod(p, a), expected) << c.m << " k=" << k << " n=" << n;
            full += expected;
         }
         EXPECT_GE(full, 15) << c.m << " k=" << k;
      }
   for (const PeriodPrimes& p : {Primes(conv<ZZ>("18446744073709551557"), 3), Primes(ZZ(3), 33),
                                 Primes(ZZ(2), 5), Primes(ZZ(4294967087), 3)})
      EXPECT_EQ(FitsMachinePeriod(p), p.m == 4294967087) << p.m << " k=" << p.k;
}

// Threads that each switch between moduli decide as one thread does: every
// call sets its own modulus.
TEST(HasFullPeriod, SeveralThreadsAtOnce)
{
   const PeriodPrimes ps[] = {Primes(ZZ(4294967087), 3), Primes(ZZ(4294944443), 3),
                              Primes(ZZ(2147483647), 4), Primes(ZZ(101), 2)};
   std::mt19937_64 rng(3);
   std::vector<std::pair<const PeriodPrimes*, std::vector<ZZ>>> calls;
   for (long n = 0; n < 400; n++) {
      const PeriodPrimes& p = ps[n % 4];
      std::vector<ZZ> a(p.k);
      for (ZZ& x : a)
         x = RandomBelow(rng, p.m);
      calls.push_back({&p, a});
   }
   std::vector<char> serial;
   for (const auto& c : calls)
      serial.push_back(HasFullPeriod(*c.first, c.second));
   std::vector<std::vector<char>> parallel(4);
   std::vector<std::thread> threads;
   for (long t = 0; t < 4; t++)
      threads.emplace_back([&, t] {
         for (size_t i = 0; i < calls.size(); i++) {
            const auto& c = calls[(i + 97 * t) % calls.size()];
            parallel[t].push_back(HasFullPeriod(*c.first, c.second));
         }
      });
   for (std::thread& t : threads)
      t.join();
   for (long t = 0; t < 4; t++)
      for (size_t i = 0; i < calls.size(); i++)
         ASSERT_EQ(parallel[t][i], serial[(i + 97 * t) % calls.size()]) << t << " " << i;
}

namespace {

// The period of the lag-1 MWC x(n) = (a x(n-1) + c(n-1)) mod b, c(n) the
// carry, from (x, c) = (1, 0), run as the recurrence; 0 if it does not come
// back within its a b states.
long MwcPeriod(long a, long b)
{
   long x = 1, c = 0;
   for (long n = 1; n <= a * b; n++) {
      const long t = a * x + c;
      x = t % b;
      c = t / b;
      if (x == 1 && c == 0)
         return n;
   }
   return 0;
}

}   // namespace

TEST(IsSafeMwcModulus, KnownModuli)
{
   struct Case {
      ZZ m;
      bool safe;
   };
   // MWC128X: 0xff6da236274e252e 2^64 - 1
   const ZZ vigna = conv<ZZ>("18405545605604451630") * power2_ZZ(64) - 1;
   const Case cases[] = {
      {vigna, true},
      {vigna + power2_ZZ(64), false},               // the multiplier one more: m composite
      {ZZ(4294957665) * power2_ZZ(32) - 1, true},   // Numerical Recipes' MWC, b = 2^32
      {ZZ(2147483647), false},                      // prime, (m-1)/2 = 3^2 7 11 31 151 331
      {ZZ(1000003), false},                         // prime, (m-1)/2 = 3 166667
      {ZZ(1000037), false},                         // prime, (m-1)/2 = 2 250009
      {ZZ(47), true},
      {ZZ(7), true},
      {ZZ(5), true},
      {ZZ(3), false},   // (m-1)/2 = 1
      {ZZ(2), false},
      {ZZ(0), false},
      {ZZ(-7), false},
      {ZZ(2047), false},   // 23 89, though 1023 = 3 11 31
   };
   for (const Case& c : cases)
      EXPECT_EQ(IsSafeMwcModulus(c.m), c.safe) << c.m;
}

// What the condition buys, on the generator itself: for every a of a small
// b whose m = a b - 1 is a safe prime, the MWC's period is (m - 1)/2 when b
// is a square mod m, m - 1 when it is not.
TEST(IsSafeMwcModulus, PeriodOfSmallMwcs)
{
   long safe = 0;
   for (long b : {10, 16, 27, 64, 100, 256})
      for (long a = 2; a < b; a++) {
         const long m = a * b - 1;
         if (!IsSafeMwcModulus(ZZ(m)))
            continue;
         const long expected = Jacobi(ZZ(b), ZZ(m)) == 1 ? (m - 1) / 2 : m - 1;
         EXPECT_EQ(MwcPeriod(a, b), expected) << "a=" << a << " b=" << b;
         safe++;
      }
   EXPECT_GT(safe, 10);
}
