#include "tests/support/Support.h"

#include "lattice/merit/NormTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NTL;

namespace {

// gamma_t^t for t = 2 .. 8: Hermite's constants, known exactly.
const long double GammaPower[] = {4.0L / 3, 2, 4, 8, 64.0L / 3, 64, 256};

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
   EXPECT_GT(density.factor[3], 1.0 / 256);
   EXPECT_LT(density.factor[3], 1.0 / 256 * (1 + 1e-9));
}
