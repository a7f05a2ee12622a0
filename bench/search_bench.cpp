// The default search (exponents 1..10000, dimensions 2..8), computing every
// dimension of every candidate against abandoning hopeless ones.
#include "lattice/merit/NormTables.h"
#include "search/Exponents.h"
#include "search/FullPeriod.h"
#include "search/HuntSetup.h"
#include "search/Scan.h"
#include "tests/support/KnownModuli.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace NTL;

namespace {

const KnownPrime* const Primes[] = {&Mersenne31, &Mersenne61, &Mersenne127};

// One search: its setup, its candidates and the scan's description.
struct Search {
   HuntSetup setup;
   ExponentSource source;
   ScanPlan plan;
};

void Prepare(Search& s, const KnownPrime& p, long last, long dims, bool exact, bool abandon)
{
   const Vec<ZZ> factors = p.Primes();
   std::string error;
   PrepareHunt(s.setup, p.Modulus(), factors, error);
   PrepareExponents(s.source, s.setup.m, s.setup.g, factors, ZZ(1), ZZ(last));
   s.plan.source = &s.source;
   s.plan.first = 1;
   s.plan.last = last;
   s.plan.merit.dims = dims;
   s.plan.merit.norm = &s.setup.norm;
   s.plan.merit.exact = exact;
   s.plan.abandon = abandon;
}

long Admissible(const Search& s)
{
   long n = 0;
   for (ZZ e = s.plan.first; e <= s.plan.last; e++)
      n += GCD(e, s.setup.m - 1) == 1;
   return n;
}

void Run(const Search& s)
{
   BestRecord best;
   ScanEvents events;
   events.improved = [](const BestRecord&) {};
   events.progress = [](const ZZ&) {};
   ScanCandidates(best, s.plan, events);
   benchmark::DoNotOptimize(best.merit);
}

void BM_DefaultSearch(benchmark::State& state)
{
   const KnownPrime& p = *Primes[state.range(0)];
   Search s;
   Prepare(s, p, 10000, HermiteDims, false, state.range(1) != 0);
   for (auto _ : state)
      Run(s);
   state.SetLabel(std::string(p.name) + (s.plan.abandon ? " abandoning" : " full"));
}

}   // namespace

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
   struct Range {
      int prime;
      long last;
      long dims;
   };
   const Range ranges[] = {{0, 10000, 8}, {0, 1000000, 8}, {1, 300000, 8}};
   const Range& r = ranges[state.range(0)];
   Search s;
   Prepare(s, *Primes[r.prime], r.last, r.dims, state.range(1) != 0, true);
   long candidates = Admissible(s);
   for (auto _ : state)
      Run(s);
   state.counters["us_per_candidate"] =
      benchmark::Counter((double) candidates * state.iterations() * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
   state.SetLabel(std::string(Primes[r.prime]->name) + " 1.." + std::to_string(r.last) +
                  (s.plan.merit.exact ? " exact" : " estimate") + ", " +
                  std::to_string(candidates) + " candidates");
}

BENCHMARK(BM_LongRange)
   ->ArgsProduct({{0, 1, 2}, {0, 1}})
   ->ArgNames({"range", "exact"})
   ->Unit(benchmark::kMillisecond)
   ->MeasureProcessCPUTime()
   ->Iterations(1)
   ->Repetitions(3)
   ->ReportAggregatesOnly(true);

namespace {

// The order-3 MRG moduli of the full-period benchmarks: 2^31-1 and 2^63-25.
const long PeriodModuli[] = {2147483647, 9223372036854775783};

PeriodPrimes PeriodPrimesOf(long m)
{
   PeriodPrimes p;
   std::string why;
   FindPeriodPrimes(p, ZZ(m), 3, Vec<ZZ>(), why);
   return p;
}

}   // namespace

// One full-period test of order 3: on uniform coefficients (0), most of
// which fail a condition early, and on primitive ones (1), which pass all;
// in machine words (ntl 0) or by NTL's ZZ_pX (ntl 1).
void BM_HasFullPeriod(benchmark::State& state)
{
   const long m = PeriodModuli[state.range(0)];
   const bool primitive = state.range(1) != 0;
   const bool ntl = state.range(2) != 0;
   const PeriodPrimes p = PeriodPrimesOf(m);
   std::mt19937_64 rng(1);
   std::vector<std::vector<ZZ>> draws;
   while (draws.size() < 256) {
      std::vector<ZZ> a(3);
      for (ZZ& x : a)
         x = ZZ((long) (rng() % (unsigned long) m));
      if (!primitive || HasFullPeriod(p, a))
         draws.push_back(a);
   }
   size_t i = 0;
   for (auto _ : state) {
      const std::vector<ZZ>& a = draws[i++ % draws.size()];
      benchmark::DoNotOptimize(ntl ? NtlFullPeriod(p, a) : HasFullPeriod(p, a));
   }
   state.SetLabel(std::string(state.range(0) ? "2^63-25" : "2^31-1") +
                  (primitive ? " primitive" : " uniform") + (ntl ? ", ZZ_pX" : ", words"));
}

BENCHMARK(BM_HasFullPeriod)
   ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
   ->ArgNames({"modulus", "primitive", "ntl"})
   ->Unit(benchmark::kMicrosecond)
   ->Repetitions(3)
   ->ReportAggregatesOnly(true);

// The primes of m - 1 and r for order 3, none listed.
void BM_FindPeriodPrimes(benchmark::State& state)
{
   const long m = PeriodModuli[state.range(0)];
   for (auto _ : state)
      benchmark::DoNotOptimize(PeriodPrimesOf(m).ofR.length());
   state.SetLabel(state.range(0) ? "2^63-25, k = 3" : "2^31-1, k = 3");
}

BENCHMARK(BM_FindPeriodPrimes)
   ->Arg(0)
   ->Arg(1)
   ->ArgName("modulus")
   ->Unit(benchmark::kMillisecond)
   ->Repetitions(3)
   ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
