// The search among MRGs: the box and its --fast sets against brute force,
// the generator of a vector against MrgGenerator's, and the abandoning scan
// of boxes and samples, on one and four threads, against every candidate
// scored in full from gridmeter's profile.
#include "tests/search/ScanRun.h"
#include "tests/support/Support.h"

#include "lattice/merit/Profile.h"
#include "lattice/merit/Projections.h"
#include "search/HuntSetup.h"
#include "search/MrgSearch.h"
#include "search/MrgSpace.h"
#include "search/Record.h"
#include "search/Scan.h"
#include "search/Space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace NTL;

namespace {

// Every integer of lo .. hi that the item admits, by its definition.
std::vector<long> Admitted(const std::string& item, long m, long bits, bool fast, bool last)
{
   const long limit = bits ? 1L << bits : m;
   std::vector<long> out;
   for (long a = -(m - 1); a <= m - 1; a++) {
      bool in;
      if (item == "+")
         in = a > 0 && a < limit;
      else if (item == "-")
         in = a < 0 && -a < limit;
      else if (item == "*")
         in = a != 0 && std::labs(a) < limit;
      else if (item.find("..") != std::string::npos)
         in = a >= std::stol(item) && a <= std::stol(item.substr(item.find("..") + 2));
      else
         in = a == std::stol(item);
      const long b = std::labs(a);
      if (fast && b > 0 && b * (m % b) >= m)
         in = false;
      if (last && a == 0)
         in = false;
      if (in)
         out.push_back(a);
   }
   return out;
}

}   // namespace

// Each item's set, under --coefficient-bits and --fast, is the brute-force
// one, in increasing order, and the box numbers its vectors in mixed radix.
TEST(MrgSpace, SetsAndNumbersAreTheDefinitions)
{
   const long m = 10007;   // sqrt 100.03: --fast cuts above 100
   const std::string items[] = {"+", "-", "*", "0", "17", "-3000..5000", "9000..10006"};
   for (bool fast : {false, true})
      for (long bits : {0L, 12L})
         for (const std::string& item : items)
            for (bool last : {false, true}) {
               if (last && item == "0")
                  continue;
               const std::string pattern = last ? "1," + item : item + ",1";
               MrgSpace space;
               std::string why;
               ASSERT_TRUE(StartMrgSpace(space, {pattern}, {ZZ(m)}, bits, fast, why))
                  << pattern << ": " << why;
               const std::vector<long> want = Admitted(item, m, bits, fast, last);
               ASSERT_EQ(space.size, (long) want.size()) << pattern << " fast " << fast;
               std::vector<std::vector<ZZ>> a;
               for (size_t n = 1; n <= want.size(); n++) {
                  MrgVectors(a, space, ZZ(n));
                  EXPECT_EQ(a[0][last ? 1 : 0], want[n - 1]);
                  EXPECT_EQ(a[0][last ? 0 : 1], 1);
               }
            }
   // Below sqrt(m) every multiplier is of the fast kind (16807 and 48271 mod
   // 2^31 - 1), above it those near m/q: (2^31 - 2)/2 leaves 1.  MRG32k3a's
   // are not: it multiplies in doubles, its coefficients below 2^21.
   const ZZ m31 = power2_ZZ(31) - 1;
   for (long a : {16807L, 48271L, -48271L, 1073741823L})
      EXPECT_TRUE(FastCoefficient(ZZ(a), m31)) << a;
   for (long a : {1403580L, 810728L})
      EXPECT_FALSE(FastCoefficient(ZZ(a), power2_ZZ(32) - 209)) << a;
   EXPECT_FALSE(FastCoefficient(ZZ(5000), ZZ(10007)));   // 5000 * 7 >= 10007
}

TEST(MrgSpace, RefusesWhatIsNoSpace)
{
   const ZZ m(10007);
   const struct {
      std::vector<std::string> patterns;
      std::vector<ZZ> moduli;
   } cases[] = {
      {{"+"}, {m}},                         // order 1
      {{"+,0"}, {m}},                       // the last can only be 0
      {{"+,x"}, {m}},                       // no item
      {{"+,20000"}, {m}},                   // beyond m
      {{"+,+"}, {ZZ(10009 * 3)}},           // no prime
      {{"+,+", "+,+"}, {m, m}},             // one modulus twice
      {{"+,+", "+,+,+"}, {m, ZZ(10009)}},   // orders differ
      {{"5000,1"}, {m}},                    // nothing that --fast admits (below)
   };
   for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
      MrgSpace space;
      std::string why;
      EXPECT_FALSE(StartMrgSpace(space, cases[i].patterns, cases[i].moduli, 0, i == 7, why)) << i;
      EXPECT_FALSE(why.empty());
   }
}

// The generator of a vector is MrgGenerator's, for one component and two.
TEST(MrgSpace, GeneratorIsMrgGenerators)
{
   std::mt19937_64 rng(7);
   const ZZ m1 = power2_ZZ(32) - 209, m2 = power2_ZZ(32) - 22853;
   for (const std::vector<std::string>& patterns :
        {std::vector<std::string>{"*,*,*"}, std::vector<std::string>{"0,+,-", "+,0,-"}}) {
      MrgSpace space;
      std::string why;
      std::vector<ZZ> moduli = {m1, m2};
      moduli.resize(patterns.size());
      ASSERT_TRUE(StartMrgSpace(space, patterns, moduli, 0, false, why)) << why;
      for (int i = 0; i < 50; i++) {
         const ZZ n = RandomBelow(rng, space.size) + 1;
         std::vector<std::vector<ZZ>> a;
         MrgVectors(a, space, n);
         std::vector<MrgComponent> components;
         for (size_t c = 0; c < a.size(); c++)
            components.push_back({moduli[c], a[c]});
         Generator want, got;
         ASSERT_TRUE(MrgGenerator(want, components, why)) << why;
         MrgSpaceGenerator(got, space, a);
         EXPECT_EQ(got.kind, want.kind);
         EXPECT_EQ(got.modulus, want.modulus);
         EXPECT_EQ(got.order, want.order);
         EXPECT_EQ(got.coefficients, want.coefficients);
      }
   }
}

namespace {

Scanned Scan(const HuntSetup& setup, const HuntSettings& s, long jobs, bool abandon)
{
   std::unique_ptr<CandidateSource> source = MakeSource(setup, s, s.first, s.last);
   return ScanSource(*source, s.first, s.last, SearchMeritRule(setup, s), jobs, abandon,
                     SearchTableRule(setup, s));
}

}   // namespace

// Boxes and samples, one MRG and a combination, by the minimum, G_T and
// over sets, estimated and exact: the abandoning scan on one and four
// threads, with full period tested first or last, logs and keeps what the
// scan in full does, and every merit is the one gridmeter's profile of
// MrgGenerator's generator gives.
TEST(MrgScan, AbandoningMatchesEveryCandidateInFull)
{
   const ZZ m1(1000003), m2(999983);
   struct Case {
      std::vector<std::string> patterns;
      long bits;
      bool fast, sample, exact, geometric, sets;
      long dims;
   };
   const Case cases[] = {
      {{"*,0,+"}, 9, false, false, true, false, false, 10},
      {{"+,-,*"}, 0, true, true, false, false, false, 8},
      {{"0,+,-", "+,0,-"}, 8, false, true, true, false, false, 12},
      {{"+,*"}, 0, false, true, true, true, false, 8},
      {{"+,+,-"}, 6, true, false, true, false, true, 8},
   };
   for (const Case& c : cases) {
      HuntSettings s;
      s.patterns = c.patterns;
      s.moduli = {m1, m2};
      s.moduli.resize(c.patterns.size());
      s.coefficientBits = c.bits;
      s.fast = c.fast;
      s.exact = c.exact;
      s.geometric = c.geometric;
      s.dims = c.dims;
      if (c.sets)
         s.projections = {8, 6, 4};
      s.space = c.sample ? HuntSpace::Sample : HuntSpace::Range;
      s.seeds = {ZZ(5)};
      s.top = 12;
      HuntSetup setup;
      std::string why;
      ASSERT_TRUE(PrepareHunt(setup, s.moduli[0], Vec<ZZ>(), s, why)) << why;
      s.first = 1;
      s.last = c.sample ? ZZ(1500) : std::min(setup.count, ZZ(1500));
      const Scanned full = Scan(setup, s, 1, false);
      ASSERT_FALSE(full.lines.empty());
      for (long jobs : {1, 4}) {
         const Scanned run = Scan(setup, s, jobs, true);
         EXPECT_EQ(run.lines, full.lines) << c.patterns[0] << " jobs " << jobs;
         ASSERT_EQ(run.table.size(), full.table.size());
         for (size_t i = 0; i < run.table.size(); i++) {
            EXPECT_EQ(run.table[i].position, full.table[i].position);
            EXPECT_EQ(run.table[i].values, full.table[i].values);
         }
      }
      // Full period tested before the merit: the same scan.
      HuntSetup first = setup;
      first.periodFirst = true;
      const Scanned early = Scan(first, s, 4, true);
      EXPECT_EQ(early.lines, full.lines);
      EXPECT_EQ(early.table.size(), full.table.size());
      if (c.geometric || c.sets)
         continue;
      // The record's merit from the profile of MrgGenerator's generator.
      const Logged& top = full.lines.back();
      std::vector<std::vector<ZZ>> a;
      MrgVectors(a, setup.mrg, top.multiplier);
      std::vector<MrgComponent> components;
      for (size_t k = 0; k < a.size(); k++)
         components.push_back({s.moduli[k], a[k]});
      Generator g;
      ASSERT_TRUE(MrgGenerator(g, components, why));
      std::vector<DimensionValue> profile;
      ASSERT_TRUE(GeneratorProfile(profile, g, c.dims, setup.norm, c.exact));
      double merit = 1;
      for (const DimensionValue& v : profile)
         if (v.t > g.order)
            merit = std::min(merit, v.value);
      EXPECT_EQ(top.merit, merit);
   }
}

// The record of a whole box mod 101 of order 2 is the best of the vectors
// whose recurrence, run from (1, 0), comes back only after 101^2 - 1 steps,
// ties to the first: the test of full period, asked lazily, against the
// period itself.
TEST(MrgScan, RecordHasFullPeriod)
{
   const long m = 101;
   HuntSettings s;
   s.patterns = {"*,*"};
   s.moduli = {ZZ(m)};
   s.exact = true;
   s.dims = 6;
   s.space = HuntSpace::Range;
   HuntSetup setup;
   std::string why;
   ASSERT_TRUE(PrepareHunt(setup, ZZ(m), Vec<ZZ>(), s, why)) << why;
   s.first = 1;
   s.last = setup.count;
   ASSERT_EQ(setup.count, 200 * 200);
   const Scanned run = Scan(setup, s, 4, true);
   ASSERT_FALSE(run.lines.empty());
   double best = 0;
   ZZ at;
   long full = 0;
   std::vector<std::vector<ZZ>> a;
   for (long n = 1; n <= 200 * 200; n++) {
      MrgVectors(a, setup.mrg, ZZ(n));
      const long a1 = conv<long>(a[0][0]), a2 = conv<long>(a[0][1]);
      long x = 1, y = 0, steps = 0;   // (x(n-1), x(n-2))
      do {
         const long next = (((a1 * x + a2 * y) % m) + m) % m;
         y = x;
         x = next;
         steps++;
      } while (!(x == 1 && y == 0) && steps <= m * m);
      if (steps != m * m - 1)
         continue;
      full++;
      double merit;
      ASSERT_TRUE(MeritOf(merit, setup, s, ZZ(n)));
      if (merit > best) {
         best = merit;
         at = n;
      }
   }
   EXPECT_GT(full, 0);
   EXPECT_LT(full, 200 * 200 / 4);
   EXPECT_EQ(run.lines.back().position, at);
   EXPECT_EQ(run.lines.back().merit, best);
}

// MWC multipliers of base 2^32 and lags 1 and 2, by the minimum and by G_T,
// estimated and exact: the abandoning scan on one and four threads against
// the scan in full, and the record against every multiplier's merit from
// its own Hermite table and the profile of MwcGenerator's generator, among
// those whose a b^r - 1 and (a b^r - 2)/2 are prime.
TEST(MwcScan, AbandoningMatchesEveryCandidateInFull)
{
   const struct {
      long lag;
      const char* min;
      long count;
      bool exact, geometric, sample;
   } cases[] = {
      {1, "4000000000", 3000, true, true, false},
      {1, "3000000000", 2000, false, false, true},
      {2, "2000000000", 2000, true, false, false},
   };
   // This thread judges an MRG of order 3 first, as a thread of one search
   // never would: its generator and series must not carry over.
   {
      HuntSettings s;
      s.patterns = {"+,0,-"};
      s.moduli = {ZZ(1000003)};
      s.exact = true;
      s.space = HuntSpace::Range;
      HuntSetup setup;
      std::string why;
      ASSERT_TRUE(PrepareHunt(setup, s.moduli[0], Vec<ZZ>(), s, why)) << why;
      s.first = 1;
      s.last = 300;
      EXPECT_FALSE(Scan(setup, s, 1, true).lines.empty());
   }
   for (const auto& c : cases) {
      HuntSettings s;
      s.mwcBase = power2_ZZ(32);
      s.mwcLag = c.lag;
      s.space = c.sample ? HuntSpace::Sample : HuntSpace::Range;
      s.seeds = {ZZ(9)};
      s.min = conv<ZZ>(c.min);
      s.max = s.min + c.count - 1;
      s.exact = c.exact;
      s.geometric = c.geometric;
      s.dims = 8;
      s.top = 6;
      HuntSetup setup;
      std::string why;
      ASSERT_TRUE(PrepareHunt(setup, s.mwcBase, Vec<ZZ>(), s, why)) << why;
      s.first = 1;
      s.last = c.count;
      const Scanned full = Scan(setup, s, 1, false);
      ASSERT_FALSE(full.lines.empty());
      for (long jobs : {1, 4}) {
         const Scanned run = Scan(setup, s, jobs, true);
         EXPECT_EQ(run.lines, full.lines) << c.min << " jobs " << jobs;
         ASSERT_EQ(run.table.size(), full.table.size());
         for (size_t i = 0; i < run.table.size(); i++)
            EXPECT_EQ(run.table[i].multiplier, full.table[i].multiplier);
      }
      if (c.sample)
         continue;
      double best = 0;
      ZZ at;
      for (ZZ a = s.min; a <= s.max; a++) {
         const ZZ m = a * power(s.mwcBase, c.lag) - 1;
         if (!ProbPrime(m) || !ProbPrime((m - 1) / 2))
            continue;
         Generator g;
         ASSERT_TRUE(MwcGenerator(g, a, s.mwcBase, c.lag, why));
         NormTable norm;
         HuntNormTable(norm, m, NormKind::Standard, 8);
         std::vector<DimensionValue> profile;
         ASSERT_TRUE(GeneratorProfile(profile, g, 8, norm, c.exact));
         std::vector<double> values;
         for (const DimensionValue& v : profile)
            values.push_back(v.value);
         const double merit =
            c.geometric ? GeometricScore(values) : *std::min_element(values.begin(), values.end());
         if (merit > best * (1 + 1e-12)) {
            best = merit;
            at = a;
         }
      }
      EXPECT_EQ(full.lines.back().multiplier, at);
      EXPECT_NEAR(full.lines.back().merit, best, 1e-13 * best);
   }
}
