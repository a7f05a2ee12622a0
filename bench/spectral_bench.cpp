// SpectralValue per dimension on moduli of 31, 64 and 127 bits.
#include "lattice/Generator.h"
#include "lattice/estimate/DualReduction.h"
#include "lattice/estimate/EstimateSeries.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/estimate/LimbReduction.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SpectralValue.h"
#include "tests/support/KnownModuli.h"

#include <memory>

#include <benchmark/benchmark.h>

using namespace NTL;

namespace {

struct BenchLattice {
   const KnownPrime& m;
   const char* a;
};

const BenchLattice Generators[] = {
   {Mersenne31, "742938285"},
   {Prime64, "2862933555777941757"},
   {Mersenne127, "40002068597966290418735011137609306427"},
};

void BM_SpectralValue(benchmark::State& state)
{
   const BenchLattice& g = Generators[state.range(0)];
   ZZ m = g.m.Modulus(), a = conv<ZZ>(g.a);
   long t = state.range(1);
   NormTable norm;
   DensityNormTable(norm, m);
   for (auto _ : state)
      benchmark::DoNotOptimize(SpectralValue(m, a, t, norm.factor[t - 1]));
   state.SetLabel(std::to_string(NumBits(m)) + "-bit modulus");
}

void Dimensions(benchmark::internal::Benchmark* b)
{
   for (int g = 0; g < 3; g++)
      for (int t = 2; t <= 24; t++)
         b->Args({g, t});
}

}   // namespace

BENCHMARK(BM_SpectralValue)->Apply(Dimensions)->ArgNames({"modulus", "t"});

// Dimension 2 of a 31-bit generator, the library's reduction against its
// replay in machine integers.
void BM_Dimension2(benchmark::State& state)
{
   unsigned long m = to_ulong(Mersenne31.Modulus()), a = 742938285;
   bool small = state.range(0) != 0;
   for (auto _ : state) {
      a = a * 48271 % m;   // a new multiplier every time
      if (small)
         benchmark::DoNotOptimize(ReducedShortestSquare2(m, a));
      else {
         Mat<ZZ> B = DualBasis(conv<ZZ>(m), conv<ZZ>(a), 2);
         benchmark::DoNotOptimize(ReducedShortestSquare(B));
      }
   }
   state.SetLabel(small ? "128-bit replay" : "library LLL");
}

BENCHMARK(BM_Dimension2)->Arg(0)->Arg(1)->ArgName("replay");

// Dimensions 2 .. 8 of one candidate as the search's estimates take them, a
// new multiplier each time: the estimate series (the plane and limb replays,
// handing over where they must) or the replay in NTL's integers alone.
void BM_EstimateChain(benchmark::State& state)
{
   const BenchLattice& g = Generators[state.range(0)];
   const bool series = state.range(1) != 0;
   const ZZ m = g.m.Modulus(), step = conv<ZZ>(g.a);
   ZZ a = step;
   auto estimates = std::make_unique<EstimateSeries>();
   auto general = std::make_unique<DualReduction>();
   for (auto _ : state) {
      MulMod(a, a, step, m);
      if (series)
         StartEstimateSeries(*estimates, m, a);
      else
         StartDualReduction(*general, m, a);
      for (long t = 2; t <= 8; t++) {
         double s;
         if (series)
            s = NextEstimateSquare(*estimates);
         else
            ExtendDualReduction(s, *general);
         benchmark::DoNotOptimize(s);
      }
   }
   state.SetLabel(std::to_string(NumBits(m)) + "-bit modulus, " +
                  (series ? "estimate series" : "NTL integers"));
}

BENCHMARK(BM_EstimateChain)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"modulus", "series"});

BENCHMARK_MAIN();
