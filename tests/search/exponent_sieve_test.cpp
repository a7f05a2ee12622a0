#include "tests/support/Support.h"

#include "search/ExponentSieve.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace NTL;

TEST(IsPrime64, AgreesWithTrialDivisionAndKnownCases)
{
   for (unsigned long n = 0; n < 20000; n++) {
      bool prime = n >= 2;
      for (unsigned long d = 2; d * d <= n && prime; d++)
         prime = n % d != 0;
      ASSERT_EQ(IsPrime64(n), prime) << n;
   }
   // Primes, and composites that fool Miller-Rabin for some of the bases:
   // 3215031751 is a strong pseudoprime to 2, 3, 5, 7; 3825123056546413051
   // to every prime base up to 23; 561 and 41041 are Carmichael numbers.
   for (unsigned long p :
        {2147483647UL, 2305843009213693951UL, 18446744073709551557UL, 5594472617641UL, 1000003UL})
      EXPECT_TRUE(IsPrime64(p)) << p;
   for (unsigned long c : {3215031751UL, 3825123056546413051UL, 561UL, 41041UL, 2147483647UL * 3,
                           4294967297UL, 18446744073709551615UL})
      EXPECT_FALSE(IsPrime64(c)) << c;
}

// The sieve marks exactly the exponents coprime to m - 1, whatever list it
// was given: complete, incomplete, with composites, repeats or non-divisors.
TEST(SieveExponents, MatchesTheGcd)
{
   struct Case {
      unsigned long m1;
      std::vector<const char*> listed;
      bool usable;
   };
   const Case cases[] = {
      {2147483646, Mersenne31.primes, true},
      {2147483646, {"331", "2", "151", "3", "31", "7", "11", "2"}, true},
      {2147483646, {"2", "3", "7", "11", "31", "151"}, true},      // 331 is the cofactor
      {2147483646, {"2", "3", "7"}, false},                        // cofactor 11*31*151*331
      {2147483646, {"6", "7", "11", "31", "151", "331"}, false},   // a composite entry
      {2147483646, {"2", "3", "7", "11", "31", "151", "331", "5"}, true},   // 5 divides nothing
      {1000002, Prime1000003.primes, true},
      {18446744073709551556UL, Prime64.primes, true},
      {6, Prime7.primes, true},
      {1, {"2"}, true},
   };
   std::mt19937_64 rng(9);
   for (const Case& c : cases) {
      Vec<ZZ> factors = Factors(c.listed);
      AdmissibleSieve sieve;
      PrepareSieve(sieve, c.m1, factors);
      EXPECT_EQ(sieve.usable, c.usable) << c.m1;
      for (int trial = 0; trial < 20; trial++) {
         unsigned long start = trial == 0 ? 0 : trial == 1 ? 1 : rng() % (1UL << 40);
         long length = 1 + (long) (rng() % 3000);
         std::vector<char> admissible;
         SieveExponents(admissible, sieve, start, length);
         ASSERT_EQ((long) admissible.size(), length);
         for (long i = 0; i < length; i++)
            ASSERT_EQ(admissible[i] != 0, std::gcd(start + i, c.m1) == 1)
               << "m-1=" << c.m1 << " e=" << start + i;
      }
   }
}

// m - 1 beyond a word, exponents within one: primes above 2^64 need not be
// sieved, but must be accounted for.
TEST(SieveExponents, LargeModuliMatchTheGcd)
{
   const ZZ big = conv<ZZ>("170141183460469231731687303715884105727");   // prime, 127 bits
   struct Case {
      ZZ m1;
      Vec<ZZ> listed;
      bool usable;
   };
   const Case cases[] = {
      {Mersenne127.Modulus() - 1, Mersenne127.Primes(), true},
      {Mersenne89.Modulus() - 1, Mersenne89.Primes(), true},
      {2 * 3 * big, Factors({"2", "3", "170141183460469231731687303715884105727"}), true},
      {2 * 3 * big, Factors({"2", "3"}), true},          // the cofactor is the large prime
      {2 * 5 * big * big, Factors({"2", "5"}), false},   // a composite cofactor
      {2 * 5 * big * big, Factors({"2", "5", "170141183460469231731687303715884105727"}), true},
      {2 * 3 * big, Factors({"6", "170141183460469231731687303715884105727"}), false},
   };
   std::mt19937_64 rng(10);
   for (const Case& c : cases) {
      AdmissibleSieve sieve;
      PrepareSieve(sieve, c.m1, c.listed);
      EXPECT_EQ(sieve.usable, c.usable) << c.m1;
      if (!sieve.usable)
         continue;
      for (int trial = 0; trial < 10; trial++) {
         unsigned long start = trial == 0 ? 0 : rng() >> 1;
         long length = 1 + (long) (rng() % 3000);
         std::vector<char> admissible;
         SieveExponents(admissible, sieve, start, length);
         for (long i = 0; i < length; i++)
            ASSERT_EQ(admissible[i] != 0, GCD(conv<ZZ>(start) + i, c.m1) == 1)
               << "m-1=" << c.m1 << " e=" << start + i;
      }
   }
}
