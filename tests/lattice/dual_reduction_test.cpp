#include "tests/support/Support.h"

#include "lattice/Generator.h"
#include "lattice/estimate/DualReduction.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/merit/SpectralValue.h"

#include <gtest/gtest.h>

#include <random>

using namespace NTL;

namespace {

double Library(const ZZ& m, const ZZ& a, long t)
{
   Mat<ZZ> B = DualBasis(m, a, t);
   return ReducedShortestSquare(B);
}

}   // namespace

// Dimension by dimension, the resumed reduction gives the library's fresh
// reduction of every dimension, for any sizes and signs.
TEST(DualReduction, EveryDimensionMatchesTheLibrary)
{
   std::mt19937_64 rng(2027);
   DualReduction s;
   for (int i = 0; i < 500; i++) {
      long bits = 1 + (long) (rng() % 130);
      ZZ m = RandomUpToBits(rng, bits) + 1;
      ZZ a = RandomUpToBits(rng, bits + (long) (rng() % 3) - 1) % m;
      if (i % 5 == 1)
         a = -a;
      if (i % 5 == 2)
         a += m * (long) (rng() % 3 + 1);
      if (i % 7 == 3)
         a = m - 1;
      long top = i % 25 == 0 ? MaxDims : 10;
      StartDualReduction(s, m, a);
      for (long t = 2; t <= top; t++) {
         double shortest;
         ASSERT_TRUE(ExtendDualReduction(shortest, s));
         ASSERT_EQ(shortest, Library(m, a, t)) << "m=" << m << " a=" << a << " t=" << t;
      }
      double ignored;
      if (top == MaxDims) {
         EXPECT_FALSE(ExtendDualReduction(ignored, s));
      }
   }
}

// From the state of the two-dimensional replay in machine integers.
TEST(DualReduction, ResumesFromThePlaneReplay)
{
   std::mt19937_64 rng(2028);
   DualReduction s;
   for (int i = 0; i < 1500; i++) {
      unsigned long m = 1 + rng() % PlaneReplayMaxModulus;
      if (i % 3 == 0)
         m = 2147483647;
      unsigned long a = rng() % m;
      PlaneReplayState state;
      ReducedShortestSquare2(m, a, &state);
      ZZ M = conv<ZZ>(m), A = conv<ZZ>(a);
      StartDualReduction2(s, M, A, state.x1, state.y1, state.x2, state.y2, conv<ZZ>(state.d1),
                          conv<ZZ>(state.lambda));
      for (long t = 3; t <= 8; t++) {
         double shortest;
         ASSERT_TRUE(ExtendDualReduction(shortest, s));
         ASSERT_EQ(shortest, Library(M, A, t)) << "m=" << m << " a=" << a << " t=" << t;
      }
   }
}
