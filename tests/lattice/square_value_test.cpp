#include "tests/support/Support.h"

#include "lattice/merit/NormTables.h"
#include "lattice/merit/SpectralValue.h"
#include "lattice/merit/SquareValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace NTL;

// The squared-length bound of a merit bound is sharp on both sides, also
// The bound of a table's dimension, found in machine words where the answer
// lies below 2^126, against the definition and against the bound of the bare
// factor, which takes ZZ: random bounds, the values of random squares of up
// to 130 bits, and of squares at the edges of the doubles' integers (2^52,
// 2^53) and of the words (2^62 .. 2^64, 2^125, 2^126).
TEST(SquareBound, InWordsAsInZZ)
{
   std::mt19937_64 rng(53);
   const ZZ two(2);
   const ZZ moduli[] = {power(two, 31) - 1, power(two, 61) - 1, power(two, 64), power(two, 128)};
   const ZZ edges[] = {ZZ(0),
                       ZZ(1),
                       power(two, 52) - 1,
                       power(two, 52),
                       power(two, 53) - 2,
                       power(two, 53) - 1,
                       power(two, 53),
                       power(two, 53) + 1,
                       power(two, 62) - 1,
                       power(two, 62),
                       power(two, 63) - 1,
                       power(two, 63),
                       power(two, 64) - 1,
                       power(two, 64),
                       power(two, 64) + 1,
                       power(two, 125) - 1,
                       power(two, 125),
                       power(two, 126) - 1,
                       power(two, 126),
                       power(two, 126) + power(two, 80)};
   const long nEdges = sizeof edges / sizeof edges[0];
   for (const ZZ& m : moduli) {
      NormTable norm;
      HuntNormTable(norm, m, NormKind::Standard, 12);
      for (int i = 0; i < 500; i++) {
         const long t = 2 + (long) (rng() % 11);
         const double factor = norm.factor[t - 1];
         double bound = (rng() % 1000001) / 1e6;
         if (i < 4 * nEdges) {   // an edge's value, or just below or above it
            bound = ValueOfSquare(edges[i / 4], factor);
            bound = i % 4 == 1   ? std::nextafter(bound, 0)
                    : i % 4 == 2 ? std::nextafter(bound, HUGE_VAL)
                                 : bound;
         }
         else if (i % 3 == 0)   // the value of a random square of up to 130 bits
            bound = ValueOfSquare(RandomBits_ZZ(1 + rng() % 130), factor);
         const ZZ k = SquareBound(bound, norm, t);
         EXPECT_EQ(k, SquareBound(bound, factor)) << m << " t=" << t << " " << bound;
         EXPECT_LE(ValueOfSquare(k, norm, t), bound) << m << " t=" << t;
         EXPECT_GT(ValueOfSquare(k + 1, norm, t), bound) << m << " t=" << t;
      }
   }
}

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
