// The suites' own support: the table of known primes, the random integers and
// the masking of CPU seconds.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace NTL;

// Every table entry is what the searches take it for: m prime, and the
// listed primes exactly the distinct primes of m - 1, increasing.
TEST(KnownPrimes, ListTheDistinctPrimesOfModulusMinusOne)
{
   for (const KnownPrime* p : KnownPrimes) {
      ZZ m = p->Modulus();
      EXPECT_TRUE(ProbPrime(m)) << p->m;
      // Dividing every listed prime out of rest, with its multiplicity, must leave 1; a larger
      // remainder means a prime is missing from the list. For m = 7 with 2 and 3, rest goes 6, 3,
      // 1.
      ZZ rest = m - 1;
      Vec<ZZ> primes = p->Primes();
      for (long i = 0; i < primes.length(); i++) {
         EXPECT_TRUE(ProbPrime(primes[i])) << p->m << ": " << primes[i];
         if (i > 0) {
            EXPECT_LT(primes[i - 1], primes[i]) << p->m;
         }
         // The loop below would pass silently over a prime that divides nothing, so divisibility
         // is checked first. The loop ends with rest unchanged by the failed division.
         EXPECT_TRUE(divide(rest, primes[i])) << p->m << ": " << primes[i];
         while (divide(rest, rest, primes[i]))
            continue;
      }
      EXPECT_EQ(rest, 1) << p->m;
   }
}

TEST(RandomIntegers, StayWithinTheirBits)
{
   std::mt19937_64 rng(3);
   // The range crosses the word boundaries at 64 and 128 bits.
   for (long bits = 1; bits <= 130; bits++)
      for (int i = 0; i < 20; i++) {
         EXPECT_EQ(NumBits(RandomBits(rng, bits)), bits);
         ZZ x = RandomUpToBits(rng, bits);
         EXPECT_GE(x, 0);
         // NumBits ignores the sign, which is why x is also checked against 0.
         EXPECT_LE(NumBits(x), bits);
         // n has exactly this many bits, so it is at least 1 and the range below it is never
         // empty. For one bit n is 1 and y can only be 0.
         ZZ n = RandomBits(rng, bits);
         ZZ y = RandomBelow(rng, n);
         EXPECT_GE(y, 0);
         EXPECT_LT(y, n);
      }
   EXPECT_EQ(RandomUpToBits(rng, 0), 0);
}

TEST(WithoutSeconds, BlanksTheChosenFieldsOnly)
{
   const std::string hunt = "time\t12\tn\t5\tl\t16807\t0.33\ntime\t3\tl\t16807\t0.33\n";
   const std::string console = "primitive root 7\n10\t4\n100\t15\ntotal time elapsed\t16\n";
   // The row "2\t0.83" has the same shape as a console row such as "10\t4", yet it must survive
   // even when all the masks are on.
   const std::string meter = "2\t0.83\n\nTime [s]:\t7\n";
   struct Case {
      std::string text;
      unsigned fields;
      std::string masked;
   };
   // Each text is masked under its own flag and must come back unchanged under the flags of the
   // other two. The last case joins the three texts, so that a rule spilling over into a
   // neighbour's lines would show.
   const Case cases[] = {
      {hunt, HuntReportSeconds, "time\t-\tn\t5\tl\t16807\t0.33\ntime\t-\tl\t16807\t0.33\n"},
      {hunt, ConsoleSeconds | MeterReportSeconds, hunt},
      {console, ConsoleSeconds, "primitive root 7\n10\t-\n100\t-\ntotal time elapsed\t-\n"},
      {console, HuntReportSeconds | MeterReportSeconds, console},
      {meter, MeterReportSeconds, "2\t0.83\n\nTime [s]:\t-\n"},
      {meter, HuntReportSeconds, meter},
      {hunt + console + meter, AllSeconds,
       "time\t-\tn\t5\tl\t16807\t0.33\ntime\t-\tl\t16807\t0.33\n"
       "primitive root 7\n10\t-\n100\t-\ntotal time elapsed\t-\n2\t0.83\n\nTime [s]:\t-\n"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(WithoutSeconds(c.text, c.fields), c.masked) << c.fields << "\n" << c.text;
}
