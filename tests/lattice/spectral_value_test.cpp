#include "tests/support/Support.h"

#include "lattice/Generator.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SpectralValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace NTL;

namespace {

ZZ Z(const char* text)
{
   return conv<ZZ>(text);
}

// x0 + a x1 + ... + a^(t-1) x(t-1) mod m: zero exactly on the dual lattice.
ZZ Residue(const Vec<ZZ>& x, const ZZ& m, const ZZ& a)
{
   ZZ sum(0), power(1);
   for (long j = 0; j < x.length(); j++) {
      sum += power * x[j];
      power *= a;
   }
   return sum % m;
}

}   // namespace

TEST(DualBasis, RowsHoldUnreducedNegatedPowers)
{
   Mat<ZZ> B = DualBasis(ZZ(7), ZZ(-3), 3);
   ASSERT_EQ(B.NumRows(), 3);
   ASSERT_EQ(B.NumCols(), 3);
   long expect[3][3] = {{7, 0, 0}, {3, 1, 0}, {-9, 0, 1}};
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
         EXPECT_EQ(B[i][j], expect[i][j]) << i << "," << j;

   // Above the modulus, nothing is reduced: column 0 of the last row is -(a^5).
   Mat<ZZ> C = DualBasis(ZZ(7), ZZ(100), 6);
   EXPECT_EQ(C[5][0], -power(ZZ(100), 5));
   EXPECT_EQ(C[1][0], -100);
}

// The minimal standard generator and RANDU, as tabulated in the literature
// (Park and Miller 1988; Knuth, TAOCP vol. 2, 3.3.4).
TEST(SpectralValue, PublishedFigures)
{
   const ZZ m = Mersenne31.Modulus();
   const double square[] = {282475250, 408197, 21682, 4439, 895};
   const double normalized[] = {0.3375, 0.4412, 0.5752, 0.7361, 0.6454};
   NormTable norm;
   DensityNormTable(norm, m);
   for (long t = 2; t <= 6; t++) {
      Mat<ZZ> B = DualBasis(m, ZZ(16807), t);
      EXPECT_EQ(ReducedShortestSquare(B), square[t - 2]) << "t=" << t;
      EXPECT_NEAR(SpectralValue(m, ZZ(16807), t, norm.factor[t - 1]), normalized[t - 2], 5e-5)
         << "t=" << t;
   }

   Mat<ZZ> randu = DualBasis(Z("2147483648"), ZZ(65539), 3);
   EXPECT_EQ(ReducedShortestSquare(randu), 118);
   EXPECT_EQ(SpectralValue(Z("2147483648"), ZZ(65539), 3, 1.0), std::sqrt(118.0));
}

TEST(SpectralValue, MultiplierZeroGivesUnitRowsAndTheFactor)
{
   const ZZ m = Mersenne61.Modulus();
   NormTable norm;
   DensityNormTable(norm, m);
   for (long t = 2; t <= MaxDims; t++) {
      Mat<ZZ> B = DualBasis(m, ZZ(0), t);
      EXPECT_EQ(ReducedShortestSquare(B), 1.0) << "t=" << t;
      EXPECT_EQ(SpectralValue(m, ZZ(0), t, norm.factor[t - 1]), norm.factor[t - 1]) << "t=" << t;
   }
}

// Whatever the sizes and signs, the reduced rows stay in the lattice, keep its
// determinant and are never zero.
TEST(ReducedShortestSquare, ReductionKeepsTheLattice)
{
   std::mt19937_64 rng(20261231);
   const char* moduli[] = {"1", "2", "101", Mersenne31.m, Prime64.m, Mersenne127.m};
   for (const char* text : moduli) {
      ZZ m = Z(text);
      for (int trial = 0; trial < 6; trial++) {
         ZZ a = conv<ZZ>((long) (rng() >> 1));
         if (trial % 3 == 1)
            a = -a;
         if (trial % 3 == 2)
            a = a * m + 5;
         long t = 2 + (long) (rng() % 11);
         Mat<ZZ> B = DualBasis(m, a, t);
         double shortest = ReducedShortestSquare(B);
         EXPECT_GE(shortest, 1.0);
         ZZ d;
         determinant(d, B);
         EXPECT_EQ(abs(d), m) << "m=" << m << " a=" << a << " t=" << t;
         double seen = -1;
         for (long i = 0; i < t; i++) {
            EXPECT_EQ(Residue(B[i], m, a), 0) << "row " << i;
            ZZ s;
            InnerProduct(s, B[i], B[i]);
            EXPECT_FALSE(IsZero(s));
            if (seen < 0 || to_double(s) < seen)
               seen = to_double(s);
         }
         EXPECT_EQ(shortest, seen);
      }
   }
}
