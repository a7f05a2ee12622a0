// gridhunt's report lines: written and read back through the one module that
// knows them.
#include "Support.h"

#include "format/HuntReport.h"

#include <gtest/gtest.h>

using namespace NTL;

TEST(HuntReport, EchoLineRoundTrips)
{
   const Vec<ZZ> listed[] = {Factors({"11", "2"}), Mersenne127.Primes()};
   const ZZ moduli[] = {ZZ(23), Mersenne127.Modulus()};
   const char* written[] = {"23 11 2", "170141183460469231731687303715884105727 2 3 7 19 43 73 "
                                       "127 337 5419 92737 649657 77158673929"};
   for (int i = 0; i < 2; i++) {
      EXPECT_EQ(EchoLine(moduli[i], listed[i]), written[i]);
      ZZ m;
      Vec<ZZ> factors;
      ASSERT_TRUE(ParseEchoLine(m, factors, written[i])) << written[i];
      EXPECT_EQ(m, moduli[i]);
      EXPECT_EQ(factors, listed[i]);
   }
   for (const char* bad : {"", "23", "23 ", "23  2", "x 2", "23 2 +3", "23\t2"}) {
      ZZ m;
      Vec<ZZ> factors;
      EXPECT_FALSE(ParseEchoLine(m, factors, bad)) << "'" << bad << "'";
   }
}

TEST(HuntReport, ImprovementAndSummaryLinesRoundTrip)
{
   const std::string improvement = ImprovementLine(ZZ(3), ZZ(5), ZZ(16807), 0.337513);
   EXPECT_EQ(improvement, "time\t3\tn\t5\tl\t16807\t0.337513");
   HuntLine h = ParseHuntLine(improvement);
   EXPECT_EQ(h.kind, HuntLine::Improvement);
   EXPECT_EQ(h.seconds, 3);
   EXPECT_EQ(h.position, 5);
   EXPECT_EQ(h.multiplier, 16807);
   EXPECT_EQ(h.merit, "0.337513");

   const ZZ a = Mersenne127.Modulus() - 2;
   const std::string summary = SummaryLine(ZZ(0), a, 1.0 / 3);
   EXPECT_EQ(summary, "time\t0\tl\t170141183460469231731687303715884105725\t0.333333");
   h = ParseHuntLine(summary);
   EXPECT_EQ(h.kind, HuntLine::Summary);
   EXPECT_EQ(h.seconds, 0);
   EXPECT_EQ(h.multiplier, a);
   EXPECT_EQ(h.merit, "0.333333");
}

TEST(HuntReport, MalformedLinesAreUnknown)
{
   const char* lines[] = {
      "",
      "2147483647 2 3 7 11 31 151 331",         // an echo line
      "time\t0\tn\tseven\tl\t7\t0.5",           // a position that is no number
      "time\t0\tn\t5\tl\t7",                    // a field short
      "time\t0\tn\t5\tl\t7\t0.5\t",             // a field over
      "time\t-1\tn\t5\tl\t7\t0.5",              // negative seconds
      "time\t9223372036854775808\tl\t7\t0.5",   // seconds beyond 62 bits
      "time\t0\tx\t5\tl\t7\t0.5",
      "time 0 l 7 0.5",
      "Time\t0\tl\t7\t0.5",
   };
   for (const char* line : lines)
      EXPECT_EQ(ParseHuntLine(line).kind, HuntLine::Unknown) << "'" << line << "'";
}
