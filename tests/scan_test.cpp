// The scan with worker threads, exponent ranges and merit dimensions, against
// a plain loop over the definition.
#include "ExactValue.h"
#include "FatalError.h"
#include "NormTables.h"
#include "PrimitiveRoot.h"
#include "Search.h"
#include "SpectralValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace NTL;

namespace {

// m is decimal text because the largest modulus does not fit in a machine word. primes lists each
// prime divisor of m - 1 once, whatever its power: 2147483646 is divisible by 9, but P31 has a
// single 3.
struct Prime { const char* m; std::vector<long> primes; };

const Prime P7 = {"7", {2, 3}};
const Prime P1000003 = {"1000003", {2, 3, 166667}};
const Prime P31 = {"2147483647", {2, 3, 7, 11, 31, 151, 331}};
const Prime P61 = {"2305843009213693951", {2, 3, 5, 7, 11, 13, 31, 41, 61, 151, 331, 1321}};
const Prime P64 = {"18446744073709551557", {2, 11, 137, 547, 5594472617641}};
const Prime P89 = {"618970019642690137449562111",
                   {2, 3, 5, 17, 23, 89, 353, 397, 683, 2113, 2931542417}};

// Merits are compared with no tolerance, so the scan must arrive at the very same double as the
// reference loop.
struct Line {
   ZZ e, a;
   double merit;
   bool operator==(const Line& o) const { return e == o.e && a == o.a && merit == o.merit; }
};

// The records in the order they were logged, and the progress reports as distances from the first
// exponent.
struct Outcome {
   std::vector<Line> lines;
   std::vector<ZZ> progress;
};

// The entry for dimension t is factor[t - 1].
struct Searched {
   ZZ m, g;
   Vec<ZZ> factors;
   double factor[HermiteDims];
};

Searched Prepare(const Prime& p)
{
   Searched s;
   s.m = conv<ZZ>(p.m);
   for (long q : p.primes) s.factors.append(ZZ(q));
   s.g = FindPrimitiveRoot(s.m, s.factors);
   HermiteNormTable(s.factor, s.m);
   return s;
}

// Runs ScanExponents on a prepared modulus and collects what its two callbacks report. With
// abandon false, every candidate is computed in full.
Outcome Scan(const Searched& s, long first, long last, long dims, long jobs, bool abandon,
             bool exact = false)
{
   SearchRun run;
   run.m = s.m;
   run.g = s.g;
   run.factors = s.factors;
   run.first = first;
   run.last = last;
   run.dims = dims;
   // Only the address of the array is handed over, so s has to outlive the scan.
   run.factor = s.factor;
   run.jobs = jobs;
   run.abandon = abandon;
   run.exact = exact;
   Outcome o;
   BestRecord best;
   // Both callbacks append to o without a lock, so they rely on being called one at a time,
   // however many jobs run.
   ScanExponents(best, run, [&](const BestRecord& b) {
      o.lines.push_back(Line{b.exponent, b.multiplier, b.merit});
   }, [&](const ZZ& d) { o.progress.push_back(d); });
   return o;
}

// The definition, one exponent after another: PowerMod, GCD, every dimension.
Outcome Reference(const Searched& s, long first, long last, long dims)
{
   Outcome o;
   double best = 0;
   ZZ threshold(10);
   for (long e = first; e <= last; e++) {
      // Only an exponent coprime to m - 1 turns the primitive root g into another primitive root.
      if (GCD(ZZ(e), s.m - 1) == 1) {
         ZZ a = PowerMod(s.g, ZZ(e), s.m);
         // Starting at 1.0 caps the merit there, even if every dimension gives a larger value.
         double merit = 1.0;
         for (long t = 2; t <= dims; t++)
            merit = std::min(merit, SpectralValue(s.m, a, t, s.factor[t - 1]));
         // The comparison is strict, so of equal merits only the earliest exponent is logged.
         if (merit > best) {
            best = merit;
            o.lines.push_back(Line{ZZ(e), a, merit});
         }
      }
      // This stands outside the coprimality test, so skipped exponents count towards progress too.
      // From first = 500 the reports fall at e = 510, 600 and 1500, with the distances 10, 100 and
      // 1000.
      if (ZZ(e - first) >= threshold) {
         o.progress.push_back(ZZ(e - first));
         threshold *= 10;
      }
   }
   return o;
}

} // namespace

TEST(ScanExponents, RangesAndDimensionsMatchTheDefinition)
{
   struct Case { const Prime* p; long first, last, dims; };
   // For P7 the range runs far past m - 1 = 6, so the same multipliers come round again and must
   // not be logged twice. Other ranges start well above 1, and the moduli reach from one digit to
   // beyond 64 bits.
   const Case cases[] = {
      {&P7, 1, 200, 8},          {&P1000003, 1, 4000, 8},    {&P1000003, 777, 2500, 3},
      {&P31, 1, 3000, 6},        {&P31, 100000, 102500, 2},  {&P31, 5000000, 5001500, 8},
      {&P61, 1, 800, 5},         {&P64, 40, 700, 8},         {&P89, 1, 300, 4},
   };
   for (const Case& c : cases) {
      Searched s = Prepare(*c.p);
      Outcome want = Reference(s, c.first, c.last, c.dims);
      for (long jobs : {1L, 3L}) {
         Outcome got = Scan(s, c.first, c.last, c.dims, jobs, true);
         EXPECT_EQ(got.lines, want.lines) << c.p->m << " " << c.first << ".." << c.last
                                          << " dims " << c.dims << " jobs " << jobs;
         EXPECT_EQ(got.progress, want.progress) << c.p->m;
      }
   }
}

// Every number of workers logs the same lines as one; so does the full
// computation without abandoning.
TEST(ScanExponents, DeterministicForEveryNumberOfJobs)
{
   struct Case { const Prime* p; long first, last, dims; };
   const Case cases[] = {
      {&P31, 1, 40000, 8}, {&P31, 123456, 150000, 6}, {&P61, 1, 6000, 8},
      {&P1000003, 1, 20000, 4}, {&P7, 1, 50, 8},
   };
   for (const Case& c : cases) {
      Searched s = Prepare(*c.p);
      Outcome one = Scan(s, c.first, c.last, c.dims, 1, true);
      // The full computation is slow, so only the short ranges get it: here 1 .. 6000 of P61 and 1
      // .. 50 of P7.
      if (c.last - c.first < 10000) {
         EXPECT_EQ(Scan(s, c.first, c.last, c.dims, 1, false).lines, one.lines);
      }
      // 200 jobs are more than the 50 exponents of the P7 case, so some workers may find nothing
      // to do.
      for (long jobs : {2L, 5L, 16L, 200L}) {
         Outcome many = Scan(s, c.first, c.last, c.dims, jobs, true);
         EXPECT_EQ(many.lines, one.lines) << c.p->m << " jobs " << jobs;
         EXPECT_EQ(many.progress, one.progress) << c.p->m << " jobs " << jobs;
      }
   }
}

TEST(ScanExponents, ProgressCountsFromTheFirstExponent)
{
   Searched s = Prepare(P1000003);
   Outcome o = Scan(s, 500, 1500, 8, 4, true);
   EXPECT_EQ(o.progress, std::vector<ZZ>({ZZ(10), ZZ(100), ZZ(1000)}));
   // The last distance is 9 - 3 = 6, short of the first report at 10. The exponent 4 is even like
   // 1000002, which leaves 5 as the first candidate, and its merit has only to beat 0.
   o = Scan(s, 3, 9, 8, 4, true);
   EXPECT_TRUE(o.progress.empty());
   ASSERT_FALSE(o.lines.empty());
   EXPECT_EQ(o.lines[0].e, 5);   // 3 and 9 share a factor with 1000002
}

// The library's error hooks are per thread: a worker that installs them ends
// the process with the message and status 1, as the main thread would.
TEST(FatalErrorDeathTest, LibraryErrorInAWorkerThread)
{
   EXPECT_EXIT({
      InstallErrorHandler("gridhunt");
      std::thread worker([] {
         // The hooks set in the main thread do not reach this one, so the worker installs them
         // before its first library call.
         InstallErrorHandler(nullptr);
         ZZ x = conv<ZZ>("not a number");
      });
      worker.join();
   }, testing::ExitedWithCode(1), "^gridhunt: bad conversion from char\\*\n$");
}

// The exact merit, abandoned through squared-length bounds and spread over
// threads, against every dimension computed in full.
TEST(ScanExponents, ExactMeritsMatchTheDefinition)
{
   struct Case { const Prime* p; long first, last, dims; };
   const Case cases[] = {
      {&P31, 1, 4000, 8}, {&P31, 7777777, 7790000, 6}, {&P1000003, 1, 3000, 5},
      {&P61, 1, 1500, 8}, {&P89, 1, 200, 6}, {&P7, 1, 100, 8},
   };
   for (const Case& c : cases) {
      Searched s = Prepare(*c.p);
      // Only the lines of want are filled in, and only they are compared below. The loop is that
      // of Reference with ExactSpectralValue in place of SpectralValue, and the same strict rule
      // for records.
      Outcome want;
      double best = 0;
      for (long e = c.first; e <= c.last; e++) {
         if (GCD(ZZ(e), s.m - 1) != 1) continue;
         ZZ a = PowerMod(s.g, ZZ(e), s.m);
         double merit = 1.0;
         for (long t = 2; t <= c.dims; t++)
            merit = std::min(merit, ExactSpectralValue(s.m, a, t, s.factor[t - 1]));
         if (merit > best) {
            best = merit;
            want.lines.push_back(Line{ZZ(e), a, merit});
         }
      }
      // The two true arguments turn on abandoning and the exact merit, so cutting a candidate
      // short must not change a record on one thread or on four.
      for (long jobs : {1L, 4L})
         EXPECT_EQ(Scan(s, c.first, c.last, c.dims, jobs, true, true).lines, want.lines)
            << c.p->m << " jobs " << jobs;
   }
}
