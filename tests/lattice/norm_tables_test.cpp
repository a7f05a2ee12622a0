/*
 * Compares the normalization factors that the table builders write with values worked out
 * independently. The slot for dimension t is factor[t - 1]. The first three tests hold the density
 * and Hermite tables against closed forms built from gamma_t^t, within small tolerances. The last
 * one recomputes each slot in RR and demands the identical double.
 */
#include "tests/support/Support.h"

#include "lattice/merit/NormTables.h"
#include "lattice/merit/PackingConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace NTL;

namespace {

// gamma_t^t for t = 2 .. 8: Hermite's constants, known exactly.
const long double GammaPower[] = {4.0L / 3, 2, 4, 8, 64.0L / 3, 64, 256};

// Takes the 2t-th root of gamma_t^t, which leaves gamma_t^(-1/2). The table starts at dimension 2,
// so t must lie in 2 .. 8.
long double InverseRootGamma(int t)
{
   return 1.0L / std::pow(GammaPower[t - 2], 1.0L / (2 * t));
}

}   // namespace

TEST(NormTables, ModulusOneGivesTheHermiteConstants)
{
   NormTable density, hermite;
   DensityNormTable(density, ZZ(1));
   HermiteNormTable(hermite, ZZ(1));
   for (int t = 2; t <= HermiteDims; t++) {
      EXPECT_NEAR(density.factor[t - 1], InverseRootGamma(t), 1e-15) << "t=" << t;
      EXPECT_NEAR(hermite.factor[t - 1], InverseRootGamma(t), 1e-15) << "t=" << t;
   }
   // The two ends in closed form, independent of the helper: (4/3)^(-1/4) = (3/4)^(1/4) for t = 2,
   // and 256^(-1/16) = 2^(-1/2) for t = 8.
   EXPECT_NEAR(hermite.factor[1], std::pow(0.75L, 0.25L), 1e-15);
   EXPECT_NEAR(hermite.factor[7], 1 / std::sqrt(2.0L), 1e-15);
}

TEST(NormTables, TablesAgreeInDimensionsTwoToEight)
{
   const char* moduli[] = {"1", Prime7.m, Mersenne31.m, Mersenne61.m, Mersenne127.m};
   for (const char* text : moduli) {
      ZZ m = conv<ZZ>(text);
      NormTable density, hermite;
      DensityNormTable(density, m);
      HermiteNormTable(hermite, m);
      long double lm = std::strtold(text, nullptr);
      for (int t = 2; t <= HermiteDims; t++) {
         // Ratios keep the tolerance relative: for the 127-bit modulus the factor of dimension 2
         // is near 2^-63.5, and an absolute 1e-14 would accept any tiny value.
         EXPECT_NEAR(density.factor[t - 1] / hermite.factor[t - 1], 1.0, 1e-14)
            << text << " t=" << t;
         long double expect = InverseRootGamma(t) / std::pow(lm, 1.0L / t);
         EXPECT_NEAR(hermite.factor[t - 1] / expect, 1.0L, 1e-14) << text << " t=" << t;
      }
   }
}

TEST(NormTables, DensityFactorOfDimensionFour)
{
   NormTable density;
   DensityNormTable(density, ZZ(2147483647));
   long double expect = 1 / (std::pow(2.0L, 0.25L) * std::pow(2147483647.0L, 0.25L));
   EXPECT_NEAR(density.factor[3] / expect, 1.0L, 1e-15);
   // With gamma_4 = sqrt(2) the factor is (2m)^(-1/4). Here 2m = 2^32 - 2, so it exceeds 2^-8 by
   // about 1.2e-10 of itself.
   EXPECT_GT(density.factor[3], 1.0 / 256);
   EXPECT_LT(density.factor[3], 1.0 / 256 * (1 + 1e-9));
}

// The tables' density slots, whose doubles come by MPFR below 900 bits of
// determinant, against the RR computation they replace: random moduli of 1
// to 1000 bits, every dimension, each kind, orders 1 to 3.  The real of a
// slot is its factor there and the RR value above.
TEST(NormTables, DensitySlotsAsTheRealComputation)
{
   std::mt19937_64 rng(900);
   const NormKind kinds[] = {NormKind::Standard, NormKind::Rogers, NormKind::BestLattice,
                             NormKind::Upper};
   const double* densities[] = {RogersDensity, RogersDensity, BestLatticeDensity, UpperDensity};
   for (int n = 0; n < 40; n++) {
      // The last ten moduli may reach 1000 bits, so that determinants fall on both sides of the
      // 900-bit limit.
      const ZZ m = RandomBits(rng, 1 + rng() % (n < 30 ? 300 : 1000)) + 1;
      const long order = n % 4 == 3 ? 2 + rng() % 2 : 1;
      for (long k = 0; k < 4; k++) {
         NormTable norm;
         MeterNormTable(norm, m, kinds[k], MaxDims, order);
         for (long t = 2; t <= MaxDims; t++) {
            const double delta = kinds[k] == NormKind::Standard && t <= HermiteDims
                                    ? DensityTable[t - 1]
                                    : densities[k][t - 1];
            // The exponent is capped by the dimension: order 3 gives m^2 in dimension 2 and m^3
            // from dimension 3 on.
            const ZZ d = power(m, std::min(order, t));
            const RR real = RealDensityFactor(d, delta, t);
            ASSERT_EQ(norm.factor[t - 1], to_double(real))
               << "m=" << m << " order=" << order << " kind=" << k << " t=" << t;
            // The determinant's size decides, not the modulus's: 400 bits at order 3 give a
            // rounded double in dimension 2 (800 bits) but the full RR value in dimension 3 (1200
            // bits).
            ASSERT_EQ(norm.real[t - 1], NumBits(d) < 900 ? conv<RR>(to_double(real)) : real)
               << "m=" << m << " order=" << order << " kind=" << k << " t=" << t;
         }
      }
   }
}
