// The default search (exponents 1..10000, dimensions 2..8), computing every
// dimension of every candidate against abandoning hopeless ones.
#include "NormTables.h"
#include "PrimitiveRoot.h"
#include "Search.h"

#include <benchmark/benchmark.h>

using namespace NTL;

namespace {

struct Prime { const char* m; std::vector<long> primes; const char* name; };

const Prime Primes[] = {
   {"2147483647", {2, 3, 7, 11, 31, 151, 331}, "2^31-1"},
   {"2305843009213693951", {2, 3, 5, 7, 11, 13, 31, 41, 61, 151, 331, 1321}, "2^61-1"},
   {"170141183460469231731687303715884105727",
    {2, 3, 7, 19, 43, 73, 127, 337, 5419, 92737, 649657, 77158673929}, "2^127-1"},
};

SearchRun Prepare(const Prime& p, double (&factor)[HermiteDims])
{
   SearchRun run;
   run.m = conv<ZZ>(p.m);
   Vec<ZZ> factors;
   for (long q : p.primes) factors.append(ZZ(q));
   run.g = FindPrimitiveRoot(run.m, factors);
   run.factors = factors;
   HermiteNormTable(factor, run.m);
   run.factor = factor;
   return run;
}

long Admissible(const SearchRun& run)
{
   long n = 0;
   for (ZZ e = run.first; e <= run.last; e++)
      n += GCD(e, run.m - 1) == 1;
   return n;
}

void BM_DefaultSearch(benchmark::State& state)
{
   const Prime& p = Primes[state.range(0)];
   double factor[HermiteDims];
   SearchRun run = Prepare(p, factor);
   run.first = 1;
   run.last = 10000;
   run.abandon = state.range(1) != 0;
   for (auto _ : state) {
      BestRecord best;
      ScanExponents(best, run, [](const BestRecord&) {}, [](const ZZ&) {});
      benchmark::DoNotOptimize(best.merit);
   }
   state.SetLabel(std::string(p.name) + (run.abandon ? " abandoning" : " full"));
}

} // namespace

BENCHMARK(BM_DefaultSearch)
   ->ArgsProduct({{0, 1, 2}, {0, 1}})
   ->ArgNames({"modulus", "abandon"})
   ->Unit(benchmark::kMillisecond)
   ->Iterations(1)
   ->Repetitions(3)
   ->ReportAggregatesOnly(true);

// One thread over a long range, estimate (0) against exact (1) merits:
// microseconds per admissible candidate.  Ranges: the default 1..10000 and
// 1..1000000 of 2^31-1, 1..300000 of 2^61-1.
void BM_LongRange(benchmark::State& state)
{
   struct Range { int prime; long last; long dims; };
   const Range ranges[] = {{0, 10000, 8}, {0, 1000000, 8}, {1, 300000, 8}};
   const Range& r = ranges[state.range(0)];
   double factor[HermiteDims];
   SearchRun run = Prepare(Primes[r.prime], factor);
   run.first = 1;
   run.last = r.last;
   run.dims = r.dims;
   run.exact = state.range(1) != 0;
   long candidates = Admissible(run);
   for (auto _ : state) {
      BestRecord best;
      ScanExponents(best, run, [](const BestRecord&) {}, [](const ZZ&) {});
      benchmark::DoNotOptimize(best.merit);
   }
   state.counters["us_per_candidate"] = benchmark::Counter(
      (double) candidates * state.iterations() * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
   state.SetLabel(std::string(Primes[r.prime].name) + " 1.." + std::to_string(r.last) +
                  (run.exact ? " exact" : " estimate") + ", " + std::to_string(candidates) +
                  " candidates");
}

BENCHMARK(BM_LongRange)
   ->ArgsProduct({{0, 1, 2}, {0, 1}})
   ->ArgNames({"range", "exact"})
   ->Unit(benchmark::kMillisecond)
   ->MeasureProcessCPUTime()
   ->Iterations(1)
   ->Repetitions(3)
   ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
