// Moduli beyond the range of a double: the values stay finite and right,
// checked against a plane reduction and real arithmetic of the test's own.
#include "tests/support/Support.h"

#include <NTL/RR.h>
#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

using namespace NTL;

namespace {

// The squared length of a shortest nonzero vector of { x : x0 + a x1 = 0
// mod m }, by Gauss-Lagrange reduction of (m, 0), (-a, 1).
ZZ PlaneShortestSquare(const ZZ& m, const ZZ& a)
{
   ZZ u0 = m, u1(0), v0 = -(a % m), v1(1);
   auto norm = [](const ZZ& x, const ZZ& y) { return x * x + y * y; };
   if (norm(u0, u1) > norm(v0, v1)) {
      swap(u0, v0);
      swap(u1, v1);
   }
   for (;;) {
      ZZ nu = norm(u0, u1), p = u0 * v0 + u1 * v1, q;
      // nearest integer to p / nu
      q = (2 * p + nu) / (2 * nu);
      v0 -= q * u0;
      v1 -= q * u1;
      if (norm(v0, v1) >= nu)
         return nu;
      swap(u0, v0);
      swap(u1, v1);
   }
}

// Relative agreement to the six digits a report carries.
void ExpectSixDigits(const RR& got, const RR& want, const std::string& what)
{
   ASSERT_TRUE(got > 0) << what << ": " << got;
   EXPECT_NEAR(to_double(got / want), 1.0, 1e-5) << what << ": " << got << " against " << want;
}

// The values of a report, read as reals: they may lie below the range of a
// double.
std::vector<RR> Values(const std::string& report)
{
   std::vector<RR> v;
   std::regex line("\n[0-9]+\t([^\n]+)");
   for (std::sregex_iterator i(report.begin(), report.end(), line), end; i != end; ++i)
      v.push_back(conv<RR>((*i)[1].str().c_str()));
   return v;
}

}   // namespace

TEST(ModuliBeyondDoubles, GridmeterValuesAreFiniteAndRight)
{
   RR::SetPrecision(300);
   const ZZ m = power2_ZZ(1279) - 1;   // squares and factors far outside doubles
   const ZZ a = power(ZZ(3), 700) % m;
   std::string dir = MakeTempDir();
   ProgramRun exact = Meter(dir, {"--exact", "x.txt", "4", "3^700", "2^1279-1"});
   ProgramRun estimate = Meter(dir, {"e.txt", "4", "3^700", "2^1279-1"});
   ASSERT_EQ(exact.status, 0) << exact.err;
   ASSERT_EQ(estimate.status, 0) << estimate.err;
   std::vector<RR> x = Values(ReadFile(dir + "/x.txt"));
   std::vector<RR> e = Values(ReadFile(dir + "/e.txt"));
   ASSERT_EQ(x.size(), 3u);
   ASSERT_EQ(e.size(), 3u);

   // Dimension 2: sqrt(square) / (2 sqrt(delta_2 m)), delta_2 = 1 / (2 sqrt 3).
   RR delta2 = 1 / (2 * SqrRoot(to_RR(3)));
   RR want = SqrRoot(to_RR(PlaneShortestSquare(m, a))) / (2 * SqrRoot(delta2 * to_RR(m)));
   ExpectSixDigits(x[0], want, "exact t=2");
   for (size_t i = 0; i < 3; i++) {
      EXPECT_TRUE(x[i] > 0 && x[i] <= 1) << "t=" << i + 2;
      EXPECT_GE(e[i], x[i] * (1 - 1e-5)) << "an estimate below the true value, t=" << i + 2;
   }

   // A modulus of 4501 bits and a = -118 mod m, whose value lies far below
   // the range of a double: 5.28655e-676 in dimension 2.
   const ZZ big = power2_ZZ(4500) + 59;
   want = SqrRoot(to_RR(PlaneShortestSquare(big, big - 118))) / (2 * SqrRoot(delta2 * to_RR(big)));
   for (const char* mode : {"--exact", "--"}) {
      ProgramRun run = Meter(dir, {mode, "b.txt", "3", "2^4500-0x3b", "2^4500+0x3b"});
      ASSERT_EQ(run.status, 0) << run.err;
      std::vector<RR> v = Values(ReadFile(dir + "/b.txt"));
      ASSERT_EQ(v.size(), 2u);
      ExpectSixDigits(v[0], want, mode);
      EXPECT_TRUE(v[1] > 0) << mode;
   }
   RR::SetPrecision(150);
}

// The exact search of a 1111-bit prime, m = 553 2^1100 + 1.  Its smallest
// primitive root is 3, so the first candidate is a = 3, whose shortest dual
// vector is (-3, 1) in every dimension: the merit is S_2 = sqrt(10) /
// ((4/3)^(1/4) m^(1/2)), which is about 3e-167.
TEST(ModuliBeyondDoubles, GridhuntExactSearch)
{
   RR::SetPrecision(300);
   const ZZ m = 553 * power2_ZZ(1100) + 1;
   std::string dir = MakeTempDir();
   std::ostringstream text;
   text << m;
   ProgramRun run =
      Hunt(dir, {"--exact", "--dims", "4", "--last", "30", "r.txt", text.str(), "2", "7", "79"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "primitive root 3");
   std::vector<std::string> lines = Lines(ReadFile(dir + "/r.txt"));
   ASSERT_GE(lines.size(), 4u);
   EXPECT_EQ(lines[1], "settings\tfirst\t1\tlast\t30\tdims\t4\tmode\texact");
   std::smatch f;
   ASSERT_TRUE(std::regex_match(lines[2], f, std::regex("time\t[0-9]+\tn\t1\tl\t3\t(.+)")))
      << lines[2];
   RR want = SqrRoot(to_RR(10)) / (pow(to_RR(4) / 3, to_RR(0.25)) * SqrRoot(to_RR(m)));
   ExpectSixDigits(conv<RR>(f[1].str().c_str()), want, "merit of 3");
   for (size_t i = 2; i < lines.size(); i++) {
      std::string merit = lines[i].substr(lines[i].rfind('\t') + 1);
      EXPECT_TRUE(std::isfinite(std::stod(merit))) << lines[i];
   }
   RR::SetPrecision(150);
}
