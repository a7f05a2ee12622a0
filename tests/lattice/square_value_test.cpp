#include "tests/support/Support.h"

#include "lattice/merit/NormTables.h"
#include "lattice/merit/SpectralValue.h"
#include "lattice/merit/SquareValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace NTL;

// The squared-length bound of a merit bound is sharp on both sides, also
// where doubles are coarser than the integers.
TEST(SquareBound, IsTheLargestSquareWithinTheBound)
{
   std::mt19937_64 rng(5);
   const char* moduli[] = {Prime7.m, Mersenne31.m, Mersenne61.m, Mersenne127.m};
   for (const char* text : moduli) {
      NormTable norm;
      HermiteNormTable(norm, conv<ZZ>(text), HermiteDims);
      for (int i = 0; i < 300; i++) {
         long t = 2 + (long) (rng() % 7);
         double bound = (rng() % 1000001) / 1e6;
         if (i % 10 == 0)
            bound = 0;
         ZZ k = SquareBound(bound, norm.factor[t - 1]);
         EXPECT_LE(ValueOfSquare(k, norm.factor[t - 1]), bound) << text << " t=" << t;
         EXPECT_GT(ValueOfSquare(k + 1, norm.factor[t - 1]), bound) << text << " t=" << t;
      }
   }
}

TEST(ExactSpectralValue, MinimalStandardFromPublishedSquares)
{
   const ZZ m = Mersenne31.Modulus();
   NormTable norm;
   DensityNormTable(norm, m);
   const long square[] = {282475250, 408197, 21682, 4439, 895};
   for (long t = 2; t <= 6; t++) {
      double value = 0;
      EXPECT_TRUE(ExactSpectralValue(value, m, ZZ(16807), t, norm.factor[t - 1]));
      EXPECT_EQ(value, std::sqrt((double) square[t - 2]) * norm.factor[t - 1]) << "t=" << t;
   }
}
