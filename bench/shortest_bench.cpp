// The exact shortest vector: dimension 3 by the greedy reduction against the
// stages, the search's bounded calls and the unbounded ones per dimension,
// and fplll for comparison.
#include "lattice/merit/NormTables.h"
#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/ShortestVector.h"
#include "lattice/shortest/SpaceLanes.h"
#include "lattice/shortest/WidePlanes.h"
#include "lattice/shortest/WideReduction.h"
#include "tests/support/KnownModuli.h"

#include <NTL/ZZ.h>

#include <benchmark/benchmark.h>
#include <fplll.h>

#include <cmath>
#include <random>
#include <vector>

using namespace NTL;

namespace {

const long Multipliers = 4096;

std::vector<ZZ> RandomMultipliers(const ZZ& m)
{
   std::mt19937_64 rng(1);
   std::vector<ZZ> a(Multipliers);
   for (ZZ& x : a) {
      ZZ r(0);
      for (int i = 0; i < 4; i++) {
         r <<= 64;
         r += conv<ZZ>((unsigned long) rng());
      }
      x = r % m;
   }
   return a;
}

// The squared length of normalized value 0.8: what a search rejects below.
ZZ SearchBound(const ZZ& m, long t)
{
   NormTable norm;
   DensityNormTable(norm, m);
   double length = 0.8 / norm.factor[t - 1];
   return conv<ZZ>(std::floor(length * length));
}

void BM_Bounded(benchmark::State& state, const ZZ& m)
{
   long t = state.range(0);
   std::vector<ZZ> a = RandomMultipliers(m);
   ZZ bound = SearchBound(m, t), square;
   long i = 0, kept = 0, calls = 0;
   for (auto _ : state) {
      bool above = ExactShortestSquareAbove(square, m, a[i], t, bound) == ShortestVerdict::Above;
      benchmark::DoNotOptimize(above);
      kept += above;
      calls++;
      i = (i + 1) % Multipliers;
   }
   state.counters["kept"] = calls ? (double) kept / calls : 0;
}

void BM_Unbounded(benchmark::State& state, const ZZ& m)
{
   long t = state.range(0);
   std::vector<ZZ> a = RandomMultipliers(m);
   long i = 0;
   for (auto _ : state) {
      ZZ square = ExactShortestSquare(m, a[i], t);
      benchmark::DoNotOptimize(square);
      i = (i + 1) % Multipliers;
   }
}

// Every dimension 2 .. 24 of one multiplier.
void BM_AllDimensions(benchmark::State& state, const ZZ& m)
{
   std::vector<ZZ> a = RandomMultipliers(m);
   long i = 0;
   for (auto _ : state) {
      for (long t = 2; t <= MaxDims; t++) {
         ZZ square = ExactShortestSquare(m, a[i], t);
         benchmark::DoNotOptimize(square);
      }
      i = (i + 1) % Multipliers;
   }
}

// Dimension 3 of 2^31-1 and 2^61-1 in Int rows, from the multiplier: the
// machine LLL and enumeration (the stages: StartMachineReduction, then
// ExtendMachineReduction to 3) against the library's path, the greedy
// reduction (MachineShortest, which falls back to the stages where the
// greedy rounds cannot tell), over the same multipliers, with the search's
// bound (range 1) or none (0).
template <class Path>
void BM_Dimension3(benchmark::State& state, const ZZ& m, Path path)
{
   std::vector<ZZ> multipliers = RandomMultipliers(m);
   std::vector<Int> a;
   for (const ZZ& x : multipliers)
      a.push_back(conv<long>(x));
   const Int mm = conv<long>(m);
   const Wide bound = state.range(0) ? (Wide) conv<long>(SearchBound(m, 3)) : shortest::NoBound;
   long i = 0, kept = 0, calls = 0;
   for (auto _ : state) {
      Wide square = 0;
      shortest::Verdict o = path(square, mm, a[i], bound);
      benchmark::DoNotOptimize(square);
      kept += o == shortest::Verdict::Settled;
      calls++;
      i = (i + 1) % Multipliers;
   }
   state.counters["kept"] = calls ? (double) kept / calls : 0;
}

// Out of line, as the Wide paths below, so that callgrind counts each call.
__attribute__((noinline)) shortest::Verdict Stages3(Wide& square, Int m, Int a, Wide bound)
{
   using namespace shortest;
   thread_local MachineReduction r;
   Verdict o = StartMachineReduction(square, r, m, a, bound);
   if (o == Verdict::Rejected)
      return o;
   if (!r.fit)
      return Verdict::Unsettled;
   return ExtendMachineReduction(square, r, 3, bound);
}

__attribute__((noinline)) shortest::Verdict Greedy3(Wide& square, Int m, Int a, Wide bound)
{
   return shortest::MachineShortest(square, m, a, 3, bound);
}

// Dimension 3 of moduli up to 2^127 in Wide rows: the Wide stages
// (StartWideReduction, then ExtendWideReduction to 3) against the library's
// path, the greedy reduction (WideShortest, falling back to the stages).
__attribute__((noinline)) shortest::Verdict WideStages3(Wide& square, Wide m, Wide a, Wide bound)
{
   using namespace shortest;
   thread_local WideReduction r;
   thread_local MachineReduction to;
   UWide plane;
   Verdict o = StartWideReduction(plane, r, m, a, QuadOf(bound));
   if (o != Verdict::Settled)
      return o;
   if (!r.fit)
      return Verdict::Unsettled;
   bool narrowed;
   return ExtendWideReduction(square, r, to, narrowed, 3, bound);
}

__attribute__((noinline)) shortest::Verdict WideGreedy3(Wide& square, Wide m, Wide a, Wide bound)
{
   return shortest::WideShortest(square, m, a, 3, bound);
}

template <class Path>
void BM_WideDimension3(benchmark::State& state, const ZZ& m, Path path)
{
   std::vector<ZZ> multipliers = RandomMultipliers(m);
   std::vector<Wide> a;
   for (const ZZ& x : multipliers)
      a.push_back(shortest::ToWide(x));
   const Wide mm = shortest::ToWide(m);
   const Wide bound = state.range(0) ? shortest::ToWide(SearchBound(m, 3)) : shortest::NoBound;
   long i = 0, kept = 0, calls = 0;
   for (auto _ : state) {
      Wide square = 0;
      shortest::Verdict o = path(square, mm, a[i], bound);
      benchmark::DoNotOptimize(square);
      kept += o == shortest::Verdict::Settled;
      calls++;
      i = (i + 1) % Multipliers;
   }
   state.counters["kept"] = calls ? (double) kept / calls : 0;
}

// Dimension 3 of a search's batch of 512 planes, per candidate, without a
// bound: one by one (range 0: the plane's rows, then the greedy rounds,
// rough first where the rows call for them) or begun in the lanes of
// AVX-512 for the batch and finished one by one (range 1).  Int moduli
// below 2^63: their planes in lanes first, outside the timing of neither.
void BM_SpaceBatch(benchmark::State& state, const ZZ& m, long bits)
{
   using namespace shortest;
   const long n = 512;
   std::mt19937_64 rng(3);
   std::vector<Int> a(n);
   const Int mm = conv<long>(m);
   for (Int& x : a)
      x = bits < 63 ? (Int) ((rng() >> (64 - bits)) | 1) % mm : (Int) (rng() % (uint64_t) mm);
   std::vector<MachinePlane> planes(n);
   MachinePlanes(planes.data(), mm, a.data(), n, NoBound);
   const bool lanes = state.range(0) != 0;
   thread_local MachineReduction r;
   long settled = 0;
   for (auto _ : state) {
      if (lanes)
         MachineSpaces(planes.data(), mm, a.data(), n, NoBound, true);
      for (long i = 0; i < n; i++) {
         Wide square = 0;
         if (LoadMachinePlane(square, r, planes[i], mm, a[i], NoBound) != Verdict::Settled ||
             !r.fit)
            continue;
         const Verdict o = planes[i].rough ? LoadRoughSpace(square, r, planes[i], NoBound)
                                           : SpaceMachineReduction(square, r, NoBound);
         settled += o == Verdict::Settled;
         benchmark::DoNotOptimize(square);
      }
      for (MachinePlane& p : planes)
         p.kept = p.rough = false;
   }
   state.SetItemsProcessed(state.iterations() * n);
   state.counters["settled"] = (double) settled / (double) (state.iterations() * n);
}

// The same for the lattice of 2^126 of the MCGs modulo 2^128 (64-bit
// multipliers): the planes one by one in both (WidePlanes), then dimension
// 3 one by one from the rows (range 0) or begun in lanes (range 1).
void BM_WideSpaceBatch(benchmark::State& state)
{
   using namespace shortest;
   const long n = 512;
   const ZZ m = power2_ZZ(126);
   std::mt19937_64 rng(4);
   std::vector<ZZ> a(n);
   for (ZZ& x : a)
      x = conv<ZZ>((unsigned long) (rng() | 5) & ~(unsigned long) 2);
   std::vector<WidePlane> planes(n);
   const bool lanes = state.range(0) != 0;
   thread_local WideReduction r;
   long settled = 0;
   for (auto _ : state) {
      WidePlanes(planes.data(), m, a.data(), n, QuadOf(NoBound), lanes, NoBound);
      for (long i = 0; i < n; i++) {
         UWide plane = 0;
         Wide square = 0;
         if (LoadWidePlane(plane, r, planes[i], m, QuadOf(NoBound)) != Verdict::Settled || !r.fit)
            continue;
         const Verdict o = planes[i].rough ? LoadRoughWideSpace(square, r, planes[i], NoBound)
                                           : SpaceWideReduction(square, r, NoBound);
         settled += o == Verdict::Settled;
         benchmark::DoNotOptimize(square);
      }
   }
   state.SetItemsProcessed(state.iterations() * n);
   state.counters["settled"] = (double) settled / (double) (state.iterations() * n);
}

const ZZ M31 = Mersenne31.Modulus();
const ZZ M61 = Mersenne61.Modulus();
const ZZ M64 = Prime64.Modulus();
const ZZ M127 = Mersenne127.Modulus();

}   // namespace

// The general library for comparison: fplll's LLL and proved SVP
// enumeration per call on the same lattices of 2^31-1 (column 0 reduced mod
// m, the same lattice), without a bound.
void BM_Fplll31(benchmark::State& state)
{
   const ZZ& m = M31;
   const long t = state.range(0);
   std::vector<ZZ> a = RandomMultipliers(m);
   long i = 0;
   for (auto _ : state) {
      const ZZ& x = a[i++ % Multipliers];
      fplll::ZZ_mat<mpz_t> B(t, t);
      ZZ power(1);
      mpz_set_ui(B[0][0].get_data(), to_ulong(m));
      for (long j = 1; j < t; j++) {
         power = power * x % m;
         mpz_set_si(B[j][0].get_data(), -conv<long>(power));
         mpz_set_ui(B[j][j].get_data(), 1);
      }
      fplll::lll_reduction(B);
      std::vector<fplll::Z_NR<mpz_t>> sol;
      fplll::shortest_vector(B, sol, fplll::SVPM_PROVED);
      benchmark::DoNotOptimize(sol.data());
   }
}

BENCHMARK_CAPTURE(BM_Dimension3, Stages31, M31, Stages3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Dimension3, Greedy31, M31, Greedy3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Dimension3, Stages61, M61, Stages3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Dimension3, Greedy61, M61, Greedy3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_WideDimension3, Stages127, M127, WideStages3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_WideDimension3, Greedy127, M127, WideGreedy3)->Arg(0)->Arg(1);
BENCHMARK(BM_Fplll31)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bounded, 31, M31)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Unbounded, 31, M31)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bounded, 61, M61)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Unbounded, 61, M61)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Unbounded, 64, M64)->DenseRange(2, 24)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Unbounded, 127, M127)->DenseRange(2, 24)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AllDimensions, 64, M64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllDimensions, 127, M127)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_SpaceBatch, 31, Mersenne31.Modulus(), 63)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_SpaceBatch, 62, power2_ZZ(62), 32)->Arg(0)->Arg(1);
BENCHMARK(BM_WideSpaceBatch)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
