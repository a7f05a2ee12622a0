// Searches over ranges and samples of multipliers, against a plain loop over
// the definition: every candidate scored in full, primitive roots found by
// their order, the lattice of 2^(k-2) for multiplicative generators.
#include "tests/support/Support.h"

#include "lattice/merit/SpectralValue.h"
#include "lattice/merit/SquareValue.h"
#include "search/Draws.h"
#include "search/Scan.h"
#include "search/Space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>

using namespace NTL;

namespace {

std::vector<Logged> RunScan(const HuntSetup& setup, const HuntSettings& s, long jobs, bool abandon)
{
   std::unique_ptr<CandidateSource> source = MakeSource(setup, s, s.first, s.last);
   ScanPlan plan;
   plan.source = source.get();
   plan.first = s.first;
   plan.last = s.last;
   plan.merit.dims = s.dims;
   plan.merit.norm = &setup.norm;
   plan.merit.exact = s.exact;
   plan.jobs = jobs;
   plan.abandon = abandon;
   std::vector<Logged> lines;
   ScanEvents events;
   events.improved = [&](const BestRecord& b) {
      lines.push_back(Logged{b.position, b.multiplier, b.merit});
   };
   BestRecord best;
   EXPECT_EQ(ScanCandidates(best, plan, events), ScanEnd::Finished);
   return lines;
}

// The multiplicative order of a mod m, step by step.
long Order(long a, long m)
{
   long x = a % m, n = 1;
   for (; x != 1; n++)
      x = (long) ((__int128) x * a % m);
   return n;
}

// The definition: the i-th multiplier of the range is the i-th integer of
// min .. max in the residue class of the kind, or the draw's; a prime's
// candidates are its primitive roots; the merit is the least value over
// dimensions 2 .. dims of the lattice of m, or of m / 4 for an MCG.
std::vector<Logged> Reference(const HuntSettings& s, const ZZ& m)
{
   const bool prime = ProbPrime(m);
   const long step = prime ? 1 : s.mcg ? 8 : 4, residue = prime ? 0 : s.mcg ? 5 : 1;
   // The first of the class, found by walking up from min; the i-th after it.
   ZZ first = s.min;
   while (step > 1 && first % step != residue)
      first++;
   const ZZ count = (s.max - first) / step + 1;
   const ZZ lattice = s.mcg ? m / 4 : m;
   NormTable norm;
   HermiteNormTable(norm, lattice, HermiteDims);
   std::vector<Logged> lines;
   double best = 0;
   for (ZZ n = s.first; n <= s.last; n++) {
      const ZZ index = s.space == HuntSpace::Sample ? DrawIndex(s.seeds[0], n, count) : n - 1;
      const ZZ a = first + index * step;
      EXPECT_LE(a, s.max);
      if (prime && Order(conv<long>(a), conv<long>(m)) != conv<long>(m) - 1)
         continue;
      double merit = 1.0;
      for (long t = 2; t <= s.dims; t++) {
         double v;
         if (s.exact)
            EXPECT_TRUE(ExactSpectralValue(v, lattice, a % lattice, t, norm.factor[t - 1]));
         else
            v = SpectralValue(lattice, a % lattice, t, norm.factor[t - 1]);
         merit = std::min(merit, v);
      }
      if (merit > best) {
         best = merit;
         lines.push_back(Logged{n, a, merit});
      }
   }
   return lines;
}

HuntSettings Settings(HuntSpace space, long min, long max, long first, long last, long dims,
                      bool mcg = false, bool exact = false)
{
   HuntSettings s;
   s.space = space;
   s.min = min;
   s.max = max;
   s.first = first;
   s.last = last;
   s.dims = dims;
   s.mcg = mcg;
   s.exact = exact;
   if (space == HuntSpace::Sample)
      s.seeds = {ZZ(12345)};
   return s;
}

}   // namespace

TEST(MultiplierSearch, RangesAndSamplesMatchTheDefinition)
{
   const HuntSpace R = HuntSpace::Range, S = HuntSpace::Sample;
   struct Case {
      const char* m;
      std::vector<const char*> primes;
      HuntSettings s;
   };
   const Case cases[] = {
      // A prime: every integer of the range, only primitive roots kept.
      {"10007", {"2", "5003"}, Settings(R, 2, 10006, 1, 4000, 8)},
      {"10007", {"2", "5003"}, Settings(R, 5000, 7000, 300, 1800, 5, false, true)},
      {"10007", {"2", "5003"}, Settings(S, 1, 10006, 1, 3000, 6)},
      // LCGs mod 2^k: 1 mod 4.
      {"65536", {}, Settings(R, 1, 65535, 6000, 12000, 8)},
      {"4294967296", {}, Settings(R, 60000, 70000, 1, 2500, 6, false, true)},
      {"4294967296", {}, Settings(S, 65536, 1048575, 1, 2000, 8)},
      // MCGs mod 2^k: 5 mod 8, on the lattice of 2^(k-2).
      {"65536", {}, Settings(R, 3, 65535, 1, 5000, 8, true)},
      {"1099511627776", {}, Settings(R, 1000000, 1040000, 1, 5000, 4, true, true)},
      {"1099511627776", {}, Settings(S, 1, 1099511627775, 1, 2000, 8, true)},
   };
   for (const Case& c : cases) {
      HuntSetup setup;
      std::string error;
      ASSERT_TRUE(PrepareHunt(setup, conv<ZZ>(c.m), Factors(c.primes), c.s, error)) << error;
      const std::vector<Logged> want = Reference(c.s, setup.m);
      ASSERT_FALSE(want.empty());
      for (long jobs : {1L, 4L})
         EXPECT_EQ(RunScan(setup, c.s, jobs, true), want)
            << c.m << " " << c.s.min << ".." << c.s.max << " jobs " << jobs;
      EXPECT_EQ(RunScan(setup, c.s, 3, false), want) << c.m << " in full";
   }
}

// Draws are uniform, within their count, and differ from seed to seed.
TEST(MultiplierSearch, DrawsAreUniformAndDifferBySeed)
{
   const long n = 70000, k = 7;
   std::vector<long> counts(k);
   for (long j = 1; j <= n; j++)
      counts[conv<long>(DrawIndex(ZZ(1), ZZ(j), ZZ(k)))]++;
   // Chi-square with 6 degrees of freedom: above 22.46 with probability 0.001.
   double chi = 0;
   for (long c : counts)
      chi += (c - n / k) * (c - n / k) / double(n / k);
   EXPECT_LT(chi, 22.46);

   // Over more than one word: the top bit of draws below 2^64 + 13 is set
   // almost never, bit 63 half the time.
   const ZZ wide = power2_ZZ(64) + 13;
   long high = 0, top = 0;
   for (long j = 1; j <= 4000; j++) {
      ZZ x = DrawIndex(ZZ(99), ZZ(j), wide);
      ASSERT_LT(x, wide);
      high += bit(x, 63);
      top += bit(x, 64);
   }
   EXPECT_NEAR(high, 2000, 200);
   EXPECT_LE(top, 1);

   EXPECT_EQ(DrawIndex(ZZ(5), ZZ(1000), ZZ(1)), 0);
   long same = 0;
   for (long j = 1; j <= 1000; j++)
      same += DrawIndex(ZZ(5), ZZ(j), wide) == DrawIndex(ZZ(6), ZZ(j), wide);
   EXPECT_EQ(same, 0);
}

// Draws in machine words are those in ZZ: counts of 1 to 64 bits (powers of
// two, their neighbours, 2^64 - 1 and random ones), draw numbers from 0 to
// 2^64 - 1, seeds of 64 bits.
TEST(MultiplierSearch, DrawsInWordsAsInZZ)
{
   std::mt19937_64 rng(64);
   const ZZ two(2);
   std::vector<ZZ> counts = {ZZ(1),
                             ZZ(2),
                             ZZ(3),
                             power(two, 32),
                             power(two, 62),
                             power(two, 63) - 1,
                             power(two, 63),
                             power(two, 63) + 1,
                             power(two, 64) - 1};
   for (int i = 0; i < 40; i++)
      counts.push_back(RandomBits_ZZ(1 + i % 64) + 1);
   for (const ZZ& count : counts)
      for (int i = 0; i < 50; i++) {
         const ZZ seed = conv<ZZ>((unsigned long) rng());
         const ZZ j = i == 0 ? ZZ(0) : i == 1 ? power(two, 64) - 1 : RandomBits_ZZ(1 + rng() % 64);
         ASSERT_EQ(DrawIndex(seed, j, count), DrawIndexZZ(seed, j, count))
            << seed << " " << j << " " << count;
      }
}

// What a report's reader finds at a position is what the search examined.
TEST(MultiplierSearch, CandidateAtAgreesWithTheSource)
{
   const HuntSettings s[] = {
      Settings(HuntSpace::Range, 100, 900, 1, 801, 8),
      Settings(HuntSpace::Sample, 1, 10006, 1, 500, 8),
   };
   for (const HuntSettings& settings : s) {
      HuntSetup setup;
      std::string error;
      ASSERT_TRUE(PrepareHunt(setup, ZZ(10007), Factors({"2", "5003"}), settings, error));
      std::unique_ptr<CandidateSource> source = MakeSource(setup, settings, ZZ(1), settings.last);
      CandidateList list;
      source->Stretch(list, ZZ(1), conv<long>(settings.last));
      ASSERT_EQ(list.count, conv<long>(settings.last));
      for (long i = 0; i < list.count; i++) {
         ZZ a;
         bool admissible = CandidateAt(a, setup, settings, ZZ(list.offset[i] + 1));
         EXPECT_EQ(a, list.multiplier[i]);
         EXPECT_EQ(admissible, Order(conv<long>(a), 10007) == 10006) << a;
      }
   }
}
