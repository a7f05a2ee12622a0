#include "lattice/shortest/MachineShortest.h"
#include "lattice/merit/NormTables.h"
#include "lattice/shortest/PlaneReduction.h"
#include "lattice/shortest/ShortestVector.h"
#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/WideReduction.h"
#include "lattice/shortest/WideGreedySpace.h"

#include <NTL/ZZ.h>

#include <benchmark/benchmark.h>
#include <fplll.h>

#include <sstream>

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

void Bounded(benchmark::State& state, const ZZ& m)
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

void Unbounded(benchmark::State& state, const ZZ& m)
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
void AllDimensions(benchmark::State& state, const ZZ& m)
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

// Dimension 3 by the greedy reduction, from the plane as MachineShortest
// starts it: Lagrange's reduction of (m, 0), (c, 1), then (0, c, 1) less the
// rounded combination of the plane rows nearest to it.
shortest::Verdict GreedyShortest3(Wide& square, Int m, Int a, Wide bound)
{
   using namespace shortest;
   Int c = CenteredNegativeMod(a, m);
   Int u[2] = {m, 0}, v[2] = {c, 1}, w[2];
   if (PlaneLagrange(square, u, v, m, bound) == Verdict::Rejected)
      return Verdict::Rejected;
   const Int limit = Int(1) << HandOverBits;
   for (Int x : {u[0], u[1], v[0], v[1]})
      if (x >= limit || x <= -limit)
         return Verdict::Unsettled;
   Wide d = (Wide) u[0] * v[1] - (Wide) u[1] * v[0];
   Int zu = NearestQuotientEitherTie(-(Wide) c * v[0] * (d > 0 ? 1 : -1), (Wide) m);
   Int zv = NearestQuotientEitherTie((Wide) c * u[0] * (d > 0 ? 1 : -1), (Wide) m);
   w[0] = (Int) (-(Wide) zu * u[0] - (Wide) zv * v[0]);
   w[1] = (Int) (c - (Wide) zu * u[1] - (Wide) zv * v[1]);
   Int basis[3][3];
   return SpaceShortest(square, basis, u, v, w, bound);
}

// Dimension 3 of 2^31-1 and 2^61-1 in machine words, from the multiplier:
// the machine LLL and enumeration (MachineShortest) against the greedy
// reduction (GreedyShortest3), over the same multipliers, with the search's
// bound (range 1) or none (0).
template <class Path>
void Dimension3(benchmark::State& state, const ZZ& m, Path path)
{
   std::vector<ZZ> multipliers = RandomMultipliers(m);
   std::vector<Int> a;
   for (const ZZ& x : multipliers)
      a.push_back(conv<long>(x));
   const Int mm = conv<long>(m);
   const Wide bound = state.range(0) ? (Wide) conv<long>(SearchBound(m, 3)) : -1;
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

shortest::Verdict Machine3(Wide& square, Int m, Int a, Wide bound)
{
   return shortest::MachineShortest(square, m, a, 3, bound);
}

// Dimension 3 of moduli up to 2^127 in Wide rows, from the plane as
// WideShortest starts it: the Wide stages (LLL and enumeration) against the
// greedy reduction.  Out of line, so that callgrind counts each call.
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
   using namespace shortest;
   thread_local WideReduction r;
   UWide plane;
   Verdict o = StartWideReduction(plane, r, m, a, QuadOf(bound));
   if (o != Verdict::Settled)
      return o;
   if (!r.fit)
      return Verdict::Unsettled;
   const Wide u[2] = {r.B.b[0][0], r.B.b[0][1]}, v[2] = {r.B.b[1][0], r.B.b[1][1]},
              w[2] = {r.B.b[2][0], r.B.b[2][1]};
   Wide basis[3][3];
   return WideSpaceShortest(square, basis, u, v, w, bound);
}

template <class Path>
void WideDimension3(benchmark::State& state, const ZZ& m, Path path)
{
   std::vector<ZZ> multipliers = RandomMultipliers(m);
   std::vector<Wide> a;
   for (const ZZ& x : multipliers)
      a.push_back(shortest::ToWide(x));
   const Wide mm = shortest::ToWide(m);
   const Wide bound = state.range(0) ? shortest::ToWide(SearchBound(m, 3)) : -1;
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

const ZZ Mersenne31 = power2_ZZ(31) - 1;
const ZZ Mersenne61 = power2_ZZ(61) - 1;
const ZZ Prime64 = conv<ZZ>("18446744073709551557");
const ZZ Mersenne127 = power2_ZZ(127) - 1;

}   // namespace

// The general library for comparison: fplll's LLL and proved SVP
// enumeration per call on the same lattices of 2^31-1 (column 0 reduced mod
// m, the same lattice), without a bound.
void BM_Fplll31(benchmark::State& state)
{
   const ZZ m(2147483647);
   const long t = state.range(0);
   std::vector<ZZ> a = RandomMultipliers(m);
   long i = 0;
   for (auto _ : state) {
      const ZZ& x = a[i++ % Multipliers];
      fplll::ZZ_mat<mpz_t> B(t, t);
      ZZ power(1);
      mpz_set_ui(B[0][0].get_data(), 2147483647UL);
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

BENCHMARK_CAPTURE(Dimension3, Machine31, Mersenne31, Machine3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(Dimension3, Greedy31, Mersenne31, GreedyShortest3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(Dimension3, Machine61, Mersenne61, Machine3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(Dimension3, Greedy61, Mersenne61, GreedyShortest3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(WideDimension3, Stages127, Mersenne127, WideStages3)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(WideDimension3, Greedy127, Mersenne127, WideGreedy3)->Arg(0)->Arg(1);
BENCHMARK(BM_Fplll31)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Bounded, 31, Mersenne31)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Unbounded, 31, Mersenne31)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Bounded, 61, Mersenne61)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Unbounded, 61, Mersenne61)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Unbounded, 64, Prime64)->DenseRange(2, 24)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Unbounded, 127, Mersenne127)->DenseRange(2, 24)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AllDimensions, 64, Prime64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllDimensions, 127, Mersenne127)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
