// The digits of the values against a reference of the test's own: fplll's
// shortest vector and 320-bit reals from the exact Hermite constants,
// gamma_t^t = 4/3, 2, 4, 8, 64/3, 64, 256 for t = 2 .. 8.  gridmeter's values
// are within a few units in the last place; gridhunt's classic Hermite
// factors take the exponent 1/t rounded to a double, which the manual bounds
// by 1.9e-17 ln m more.
#include "tests/support/FplllReference.h"
#include "tests/support/Support.h"

#include <NTL/RR.h>
#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace NTL;

namespace {

// S_t = sqrt(square) / (gamma_t^(1/2) m^(1/t)), in reals of 320 bits.
double ReferenceValue(const ZZ& square, const ZZ& m, long t)
{
   RR::SetPrecision(320);
   const long num[] = {0, 0, 4, 2, 4, 8, 64, 64, 256}, den[] = {0, 0, 3, 1, 1, 1, 3, 1, 1};
   RR gammaT = to_RR(num[t]) / to_RR(den[t]);   // gamma_t^t
   RR value = SqrRoot(to_RR(square)) / pow(gammaT * sqr(to_RR(m)), to_RR(1) / to_RR(2 * t));
   const double d = to_double(value);
   RR::SetPrecision(150);
   return d;
}

std::vector<std::string> Fields(const std::string& line)
{
   std::vector<std::string> f;
   std::stringstream in(line);
   for (std::string x; std::getline(in, x, '\t');)
      f.push_back(x);
   return f;
}

TEST(ValueAccuracy, TablesAgainstARealReferenceModuloTwoToThe512)
{
   const std::string dir = MakeTempDir();
   const ZZ m = power2_ZZ(512);
   // An LCG multiplier of 1 mod 4 with no structure of its own.
   const ZZ a =
      conv<ZZ>("82864810153348939889075272517326116644572808778969901253507478010329121241819"
               "34735572335005532987901856694870697621088413914768940958605061563703415234101");
   std::stringstream hex;
   hex << a;
   ProgramRun meter = Meter(dir, {"--exact", "--table", "m.tsv", "r.txt", "8", hex.str(), "2^512"});
   ASSERT_EQ(meter.status, 0) << meter.err;
   ProgramRun hunt = Hunt(dir, {"--exact", "--min-multiplier", hex.str(), "--max-multiplier",
                                hex.str(), "--table", "h.tsv", "--top", "1", "h.txt", "2^512"});
   ASSERT_EQ(hunt.status, 0) << hunt.err;
   const std::vector<std::string> meterRows = Lines(ReadFile(dir + "/m.tsv"));
   const std::vector<std::string> huntRows = Lines(ReadFile(dir + "/h.tsv"));
   ASSERT_EQ(meterRows.size(), 8u);
   ASSERT_EQ(huntRows.size(), 2u);
   const std::vector<std::string> huntRow = Fields(huntRows[1]);
   ASSERT_EQ(huntRow.size(), 12u);
   const double ulp = std::ldexp(1.0, -52);
   const double classic = 1.9e-17 * std::log(2.0) * 512;
   for (long t = 2; t <= 8; t++) {
      const std::vector<std::string> row = Fields(meterRows[t - 1]);
      ASSERT_EQ(row.size(), 4u);
      const ZZ square = conv<ZZ>(row[1].c_str());
      ASSERT_EQ(square, FplllDualSquare(m, a, t)) << "t=" << t;
      const double reference = ReferenceValue(square, m, t);
      EXPECT_NEAR(std::stod(row[2]), reference, 4 * ulp * reference) << "gridmeter, t=" << t;
      EXPECT_NEAR(std::stod(huntRow[5 + t - 2]), reference, (classic + 4 * ulp) * reference)
         << "gridhunt, t=" << t;
   }
}

}   // namespace
