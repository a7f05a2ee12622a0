// The scan with worker threads, exponent ranges and merit dimensions, against
// a plain loop over the definition and against itself.
#include "tests/support/Support.h"

#include "lattice/merit/NormTables.h"
#include "lattice/merit/SpectralValue.h"
#include "lattice/merit/SquareValue.h"
#include "search/Exponents.h"
#include "search/PrimitiveRoot.h"
#include "search/Scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

using namespace NTL;

namespace {

struct Outcome {
   std::vector<Logged> lines;
   std::vector<ZZ> progress;
   BestRecord best;
};

// Whether the candidate source is given the primes of m - 1: without them
// its coprimality test takes a gcd per exponent instead of the sieve.
enum Listing { PrimesListed, NoPrimesListed };

struct Searched {
   ZZ m, g;
   Vec<ZZ> factors;   // for the candidate source
   NormTable norm;
};

Searched Prepare(const KnownPrime& p, Listing listing = PrimesListed)
{
   Searched s;
   s.m = p.Modulus();
   s.g = FindPrimitiveRoot(s.m, p.Primes());
   if (listing == PrimesListed)
      s.factors = p.Primes();
   HermiteNormTable(s.norm, s.m);
   return s;
}

// The mirror, when given, leaves out the exponents whose inverse lies in
// mirror .. e - 1; start is the record before first.
Outcome RunScan(const Searched& s, long first, long last, long dims, long jobs, bool abandon,
                bool exact = false, ResultTable* table = nullptr, long mirror = 0,
                const BestRecord* start = nullptr)
{
   ExponentSource source;
   PrepareExponents(source, s.m, s.g, s.factors, ZZ(first), ZZ(last));
   source.mirror = mirror > 0;
   source.mirrorFloor = mirror;
   ScanPlan plan;
   plan.source = &source;
   plan.first = first;
   plan.last = last;
   plan.merit.dims = dims;
   plan.merit.norm = &s.norm;
   plan.merit.exact = exact;
   plan.jobs = jobs;
   plan.abandon = abandon;
   Outcome o;
   if (start)
      o.best = *start;
   ScanEvents events;
   events.improved = [&](const BestRecord& b) {
      o.lines.push_back(Logged{b.position, b.multiplier, b.merit});
   };
   events.progress = [&](const ZZ& d) { o.progress.push_back(d); };
   EXPECT_EQ(ScanCandidates(o.best, plan, events, table), ScanEnd::Finished);
   return o;
}

// The definition, one exponent after another: PowerMod, GCD, every dimension,
// each value estimated or exact.
void Reference(Outcome& o, const Searched& s, long first, long last, long dims, bool exact)
{
   double best = 0;
   ZZ threshold(10);
   for (long e = first; e <= last; e++) {
      if (GCD(ZZ(e), s.m - 1) == 1) {
         ZZ a = PowerMod(s.g, ZZ(e), s.m);
         double merit = 1.0;
         for (long t = 2; t <= dims; t++) {
            double v;
            if (exact) {
               ASSERT_TRUE(ExactSpectralValue(v, s.m, a, t, s.norm.factor[t - 1]));
            }
            else
               v = SpectralValue(s.m, a, t, s.norm.factor[t - 1]);
            merit = std::min(merit, v);
         }
         if (merit > best) {
            best = merit;
            o.lines.push_back(Logged{ZZ(e), a, merit});
         }
      }
      if (ZZ(e - first) >= threshold) {
         o.progress.push_back(ZZ(e - first));
         threshold *= 10;
      }
   }
}

struct Range {
   const KnownPrime* p;
   long first, last, dims;
};

}   // namespace

TEST(ScanExponents, RangesAndDimensionsMatchTheDefinition)
{
   const Range cases[] = {
      {&Prime7, 1, 200, 8},
      {&Prime1000003, 1, 4000, 8},
      {&Prime1000003, 777, 2500, 3},
      {&Mersenne31, 1, 3000, 6},
      {&Mersenne31, 100000, 102500, 2},
      {&Mersenne31, 5000000, 5001500, 8},
      {&Mersenne61, 1, 800, 5},
      {&Prime64, 40, 700, 8},
      {&Mersenne89, 1, 300, 4},
   };
   for (const Range& c : cases) {
      Searched s = Prepare(*c.p);
      Outcome want;
      ASSERT_NO_FATAL_FAILURE(Reference(want, s, c.first, c.last, c.dims, false));
      for (long jobs : {1L, 3L}) {
         Outcome got = RunScan(s, c.first, c.last, c.dims, jobs, true);
         EXPECT_EQ(got.lines, want.lines)
            << c.p->m << " " << c.first << ".." << c.last << " dims " << c.dims << " jobs " << jobs;
         EXPECT_EQ(got.progress, want.progress) << c.p->m;
      }
   }
}

// The exact merit, abandoned through squared-length bounds and spread over
// threads, against every dimension computed in full.
TEST(ScanExponents, ExactMeritsMatchTheDefinition)
{
   const Range cases[] = {
      {&Mersenne31, 1, 4000, 8}, {&Mersenne31, 7777777, 7790000, 6}, {&Prime1000003, 1, 3000, 5},
      {&Mersenne61, 1, 1500, 8}, {&Mersenne89, 1, 200, 6},           {&Prime7, 1, 100, 8},
   };
   for (const Range& c : cases) {
      Searched s = Prepare(*c.p);
      Outcome want;
      ASSERT_NO_FATAL_FAILURE(Reference(want, s, c.first, c.last, c.dims, true));
      for (long jobs : {1L, 4L})
         EXPECT_EQ(RunScan(s, c.first, c.last, c.dims, jobs, true, true).lines, want.lines)
            << c.p->m << " jobs " << jobs;
   }
}

// Leaving out the exponents whose inverses came earlier changes no line:
// whole ranges, a range that starts in the upper half, and a search resumed
// there whose mirrors lie before its first exponent.
TEST(ScanExponents, InversesLeftOutChangeNothing)
{
   struct Case {
      const KnownPrime* p;
      long first, resume, last, dims;
   };
   const Case cases[] = {
      {&Prime1000003, 1, 0, 1000001, 5},
      {&Prime1000003, 300000, 0, 900000, 4},
      {&Prime1000003, 1, 700001, 1000001, 6},
      {&Prime23, 1, 0, 21, 8},
      {&Prime23, 1, 13, 21, 8},
      {&Mersenne31, 2147383647, 0, 2147483646, 6},
   };
   for (const Case& c : cases) {
      Searched s = Prepare(*c.p);
      Outcome want;
      ASSERT_NO_FATAL_FAILURE(Reference(want, s, c.first, c.last, c.dims, true));
      for (long jobs : {1L, 4L}) {
         Outcome got;
         if (c.resume == 0)
            got = RunScan(s, c.first, c.last, c.dims, jobs, true, true, nullptr, c.first);
         else {
            Outcome head =
               RunScan(s, c.first, c.resume - 1, c.dims, jobs, true, true, nullptr, c.first);
            got =
               RunScan(s, c.resume, c.last, c.dims, jobs, true, true, nullptr, c.first, &head.best);
            got.lines.insert(got.lines.begin(), head.lines.begin(), head.lines.end());
         }
         EXPECT_EQ(got.lines, want.lines) << c.p->m << " " << c.first << ".." << c.last;
      }
   }
}

// Every number of workers logs the same lines as one; so does the full
// computation without abandoning.
TEST(ScanExponents, DeterministicForEveryNumberOfJobs)
{
   const Range cases[] = {
      {&Mersenne31, 1, 40000, 8}, {&Mersenne31, 123456, 150000, 6},
      {&Mersenne61, 1, 6000, 8},  {&Prime1000003, 1, 20000, 4},
      {&Prime7, 1, 50, 8},
   };
   for (const Range& c : cases) {
      Searched s = Prepare(*c.p);
      Outcome one = RunScan(s, c.first, c.last, c.dims, 1, true);
      if (c.last - c.first < 10000) {
         EXPECT_EQ(RunScan(s, c.first, c.last, c.dims, 1, false).lines, one.lines);
      }
      for (long jobs : {2L, 5L, 16L, 200L}) {
         Outcome many = RunScan(s, c.first, c.last, c.dims, jobs, true);
         EXPECT_EQ(many.lines, one.lines) << c.p->m << " jobs " << jobs;
         EXPECT_EQ(many.progress, one.progress) << c.p->m << " jobs " << jobs;
      }
   }
}

// Abandoning hopeless candidates must not change a single line, also when
// the coprimality test takes a gcd per exponent.
TEST(ScanExponents, AbandoningMatchesTheFullComputation)
{
   struct Case {
      const KnownPrime* p;
      long last;
   };
   const Case cases[] = {
      {&Prime7, 10000},    {&Prime1000003, 3000}, {&Mersenne31, 3000},
      {&Mersenne61, 1500}, {&Mersenne127, 400},
   };
   for (const Case& c : cases) {
      Searched s = Prepare(*c.p, NoPrimesListed);
      Outcome fast = RunScan(s, 1, c.last, 8, 1, true);
      Outcome full = RunScan(s, 1, c.last, 8, 1, false);
      EXPECT_EQ(fast.lines, full.lines) << c.p->m;
      EXPECT_EQ(fast.progress, full.progress);
   }
}

TEST(ScanExponents, ImprovementsAreAdmissibleAndStrictlyBetter)
{
   Outcome s = RunScan(Prepare(Mersenne31, NoPrimesListed), 1, 10000, 8, 1, true);
   ASSERT_FALSE(s.lines.empty());
   EXPECT_EQ(s.lines[0].position, 1);
   EXPECT_EQ(s.lines[0].multiplier, 7);
   EXPECT_EQ(s.lines[1].multiplier, 16807);   // 7^5, the minimal standard
   const ZZ m = Mersenne31.Modulus();
   for (size_t i = 0; i < s.lines.size(); i++) {
      const Logged& b = s.lines[i];
      EXPECT_EQ(GCD(b.position, m - 1), 1);
      EXPECT_EQ(b.multiplier, PowerMod(ZZ(7), b.position, m));
      EXPECT_GT(b.merit, 0.0);
      EXPECT_LE(b.merit, 1.0);
      if (i > 0) {
         EXPECT_GT(b.position, s.lines[i - 1].position);
         EXPECT_GT(b.merit, s.lines[i - 1].merit);
      }
   }
   EXPECT_EQ(s.best.multiplier, s.lines.back().multiplier);
   EXPECT_EQ(s.best.merit, s.lines.back().merit);
   EXPECT_EQ(s.progress, std::vector<ZZ>({ZZ(10), ZZ(100), ZZ(1000)}));
}

// Modulo 7 the candidates repeat with period 6 (3, 5, 3, 5, ...): every
// repeat ties with its first showing and is never logged.
TEST(ScanExponents, TiesAreNotLogged)
{
   Outcome s = RunScan(Prepare(Prime7, NoPrimesListed), 1, 10000, 8, 1, true);
   ASSERT_GE(s.lines.size(), 1u);
   ASSERT_LE(s.lines.size(), 2u);
   EXPECT_EQ(s.lines[0].position, 1);
   EXPECT_EQ(s.lines[0].multiplier, 3);
   if (s.lines.size() == 2) {
      EXPECT_EQ(s.lines[1].position, 5);
      EXPECT_EQ(s.lines[1].multiplier, 5);
   }
}

TEST(ScanExponents, ProgressCountsFromTheFirstExponent)
{
   Searched s = Prepare(Prime1000003);
   Outcome o = RunScan(s, 500, 1500, 8, 4, true);
   EXPECT_EQ(o.progress, std::vector<ZZ>({ZZ(10), ZZ(100), ZZ(1000)}));
   o = RunScan(s, 3, 9, 8, 4, true);
   EXPECT_TRUE(o.progress.empty());
   ASSERT_FALSE(o.lines.empty());
   EXPECT_EQ(o.lines[0].position, 5);   // 3 and 9 share a factor with 1000002
}

namespace {

// Every candidate of first .. last scored in full over dimensions 2 .. dims.
std::vector<ResultRow> ScoredInFull(const Searched& s, long first, long last, long dims, bool exact)
{
   std::vector<ResultRow> rows;
   for (long e = first; e <= last; e++) {
      if (GCD(ZZ(e), s.m - 1) != 1)
         continue;
      ResultRow row{ZZ(e), PowerMod(s.g, ZZ(e), s.m), 1.0, {}};
      for (long t = 2; t <= dims; t++) {
         double v;
         if (exact)
            EXPECT_TRUE(ExactSpectralValue(v, s.m, row.multiplier, t, s.norm));
         else
            v = SpectralValue(s.m, row.multiplier, t, s.norm);
         row.values.push_back(v);
         row.merit = std::min(row.merit, v);
      }
      rows.push_back(row);
   }
   std::sort(rows.begin(), rows.end(), BetterRow);
   return rows;
}

// The table of the top best or of every merit above a bound that a scan
// keeps, best first; its record lines must be those of the scan without a
// table.
std::vector<ResultRow> ScannedTable(const Searched& s, long first, long last, long dims, bool exact,
                                    long jobs, long top, double above)
{
   TableRule rule;
   rule.top = top;
   rule.above = above;
   rule.dims = dims;
   StartMeritTies(rule.ties, s.m, s.norm, dims);
   ResultTable table;
   StartTable(table, rule);
   Outcome with = RunScan(s, first, last, dims, jobs, true, exact, &table);
   EXPECT_EQ(with.lines, RunScan(s, first, last, dims, jobs, true, exact).lines);
   return BestRows(table);
}

bool SameRows(const std::vector<ResultRow>& x, const std::vector<ResultRow>& y)
{
   if (x.size() != y.size())
      return false;
   for (size_t i = 0; i < x.size(); i++)
      if (x[i].position != y[i].position || x[i].multiplier != y[i].multiplier ||
          x[i].merit != y[i].merit || x[i].values != y[i].values)
         return false;
   return true;
}

}   // namespace

// Tables of the top N and of every merit above X, with dimensions beyond 8
// and the bounds they abandon by, against every candidate scored in full.
TEST(ScanExponents, TablesMatchEveryCandidateScoredInFull)
{
   const struct {
      const KnownPrime* p;
      long last, dims;
      bool exact;
   } cases[] = {
      {&Mersenne31, 3000, 16, true},
      {&Mersenne31, 2000, 24, false},
      {&Mersenne61, 600, 16, true},
      {&Prime1000003, 2000, 12, true},
   };
   for (const auto& c : cases) {
      Searched s = Prepare(*c.p);
      std::vector<ResultRow> all = ScoredInFull(s, 1, c.last, c.dims, c.exact);
      ASSERT_GT(all.size(), 40u);
      const std::vector<ResultRow> top(all.begin(), all.begin() + 12);
      // Every merit equal to the 30th best is in, whatever its position.
      const double x = all[29].merit;
      std::vector<ResultRow> above;
      for (const ResultRow& r : all)
         if (r.merit >= x)
            above.push_back(r);
      for (long jobs : {1L, 4L}) {
         EXPECT_TRUE(SameRows(ScannedTable(s, 1, c.last, c.dims, c.exact, jobs, 12, 0), top))
            << c.p->m << " dims " << c.dims << " jobs " << jobs;
         EXPECT_TRUE(SameRows(ScannedTable(s, 1, c.last, c.dims, c.exact, jobs, 0, x), above))
            << c.p->m << " dims " << c.dims << " jobs " << jobs;
      }
   }
}

// A record that starts at a merit: the lines of the definition above it, and
// the tables of every candidate scored in full above it, for every -j; the
// bound abandons from the first candidate on, exact enumerations included.
TEST(ScanExponents, RecordStartKeepsOnlyMeritsAboveIt)
{
   for (bool exact : {false, true}) {
      Searched s = Prepare(Mersenne31);
      const long last = 3000, dims = 8;
      Outcome every;
      ASSERT_NO_FATAL_FAILURE(Reference(every, s, 1, last, dims, exact));
      const std::vector<ResultRow> all = ScoredInFull(s, 1, last, dims, exact);
      // At a merit the scan reaches, which is then not above the start.
      BestRecord start;
      start.start = all[5].merit;
      std::vector<Logged> lines;
      for (const Logged& l : every.lines)
         if (l.merit > start.start)
            lines.push_back(l);
      ASSERT_GE(lines.size(), 2u);
      std::vector<ResultRow> above;
      for (const ResultRow& r : all)
         if (r.merit > start.start && r.merit >= all[9].merit)
            above.push_back(r);
      ASSERT_EQ(above.size(), 5u);
      for (long jobs : {1L, 4L}) {
         EXPECT_EQ(RunScan(s, 1, last, dims, jobs, true, exact, nullptr, 0, &start).lines, lines)
            << "exact " << exact << " jobs " << jobs;
         for (const std::pair<long, double>& kind :
              {std::make_pair(12L, 0.0), std::make_pair(0L, all[9].merit)}) {
            TableRule rule;
            rule.top = kind.first;
            rule.above = kind.second;
            rule.dims = dims;
            rule.start = start.start;
            StartMeritTies(rule.ties, s.m, s.norm, dims);
            ResultTable table;
            StartTable(table, rule);
            RunScan(s, 1, last, dims, jobs, true, exact, &table, 0, &start);
            std::vector<ResultRow> rows = BestRows(table);
            std::sort(rows.begin(), rows.end(), BetterRow);
            EXPECT_TRUE(SameRows(rows, above)) << "exact " << exact << " jobs " << jobs;
         }
      }
   }
}
