#include "lattice/NormTables.h"
#include "lattice/ShortestVector.h"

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
   double factor[MaxDims];
   DensityNormTable(factor, m);
   double length = 0.8 / factor[t - 1];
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
