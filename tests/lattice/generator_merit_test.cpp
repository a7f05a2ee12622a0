// The figure of merit of a whole generator against gridmeter's way of
// taking it: the minimum and G_T of the profile above the order
// (GeneratorProfile), and M_{t_1,...,t_d} of FigureOverSets; the abandoning
// form against the full one on random MRGs, combined MRGs and LCGs.
#include "tests/support/KnownGenerators.h"

#include "lattice/merit/GeneratorMerit.h"
#include "lattice/merit/Profile.h"
#include "lattice/merit/ProjectionMerit.h"
#include "lattice/merit/Projections.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <random>

using namespace NTL;

namespace {

// The minimum and G_T (weights 1/(t-1)) of dimensions order+1 .. dims.
void FromProfile(double& minimum, double& geometric, const Generator& g, long dims,
                 const NormTable& norm, bool exact)
{
   std::vector<DimensionValue> profile;
   ASSERT_TRUE(GeneratorProfile(profile, g, dims, norm, exact));
   minimum = 1;
   double sum = 0, weights = 0;
   for (const DimensionValue& v : profile)
      if (v.t > g.order) {
         minimum = std::min(minimum, v.value);
         sum += std::log(v.value) / (v.t - 1);
         weights += 1.0 / (v.t - 1);
      }
   geometric = std::fmin(1.0, std::exp(sum / weights));
}

std::vector<Generator> Cases()
{
   std::mt19937_64 rng(20261231);
   std::vector<Generator> cases(1);
   EXPECT_TRUE(Mrg32k3a(cases[0]));
   for (long bits : {31, 63})
      for (long k : {1, 2, 3, 5}) {
         cases.emplace_back();
         EXPECT_TRUE(RandomMrg(cases.back(), rng, bits, k));
      }
   return cases;
}

// Abandoned under each bound: above it the full merit, else at most the bound.
void ExpectAbandonedUnder(const Generator& g, const MeritRule& rule, double full,
                          std::initializer_list<double> bounds)
{
   for (double bound : bounds) {
      SquareBounds cache;
      double merit;
      ASSERT_TRUE(GeneratorMeritAbove(merit, g, rule, bound, cache));
      if (full > bound)
         EXPECT_EQ(merit, full) << bound;
      else
         EXPECT_LE(merit, bound);
   }
}

}   // namespace

// MRG32k3a's exact M_32, as L'Ecuyer (1999) publishes it to his digits
// (0.63359 by the densities' normalization, Hermite's up to 8).
TEST(GeneratorMerit, Mrg32k3aM32)
{
   Generator g;
   ASSERT_TRUE(Mrg32k3a(g));
   NormTable norm;
   HuntNormTable(norm, g.modulus, NormKind::Standard, 32, g.order);
   MeritRule rule;
   rule.dims = 32;
   rule.norm = &norm;
   rule.exact = true;
   double merit;
   ASSERT_TRUE(GeneratorMerit(merit, g, rule));
   EXPECT_NEAR(merit, 0.63359, 5e-6);
}

TEST(GeneratorMerit, MinimumAndGeometricAreTheProfileAboveTheOrder)
{
   for (const Generator& g : Cases())
      for (bool exact : {false, true}) {
         const long dims = 12;
         NormTable norm;
         HuntNormTable(norm, g.modulus, NormKind::Standard, dims, g.order);
         double minimum, geometric;
         FromProfile(minimum, geometric, g, dims, norm, exact);
         MeritRule rule;
         rule.dims = dims;
         rule.norm = &norm;
         rule.exact = exact;
         double merit, values[MaxDims];
         ASSERT_TRUE(GeneratorMerit(merit, g, rule, values));
         EXPECT_EQ(merit, minimum) << g.modulus << " order " << g.order;
         // without values each enumeration looks below the least value alone
         ASSERT_TRUE(GeneratorMerit(merit, g, rule));
         EXPECT_EQ(merit, minimum) << g.modulus << " order " << g.order;
         rule.geometric = true;
         ASSERT_TRUE(GeneratorMerit(merit, g, rule));
         EXPECT_NEAR(merit, geometric, 1e-14 * geometric);
         // Abandoned under a bound: above it the full merit, else at most the bound.
         for (bool geo : {false, true}) {
            rule.geometric = geo;
            double full;
            ASSERT_TRUE(GeneratorMerit(full, g, rule));
            ExpectAbandonedUnder(g, rule, full, {0.0, full * 0.999, full, full * 1.001, 0.99});
         }
      }
}

// To 40 dimensions, above MachineDims too, the exact merit without values
// (each enumeration below the least value so far) is the one with them.
TEST(GeneratorMerit, WithoutValuesAsWithThemTo40)
{
   for (const Generator& g : Cases()) {
      NormTable norm;
      HuntNormTable(norm, g.modulus, NormKind::Standard, 40, g.order);
      MeritRule rule;
      rule.dims = 40;
      rule.norm = &norm;
      rule.exact = true;
      double with, without, values[MaxDims];
      ASSERT_TRUE(GeneratorMerit(with, g, rule, values));
      ASSERT_TRUE(GeneratorMerit(without, g, rule));
      EXPECT_EQ(with, without) << g.modulus << " order " << g.order;
   }
}

// Over sets, the minimum FigureOverSets gives, each family's value and set.
TEST(GeneratorMerit, OverSetsIsFigureOverSets)
{
   for (const Generator& g : Cases())
      for (bool exact : {false, true}) {
         const std::vector<long> t = {8, 6, 4};
         NormTable norm;
         HuntNormTable(norm, g.modulus, NormKind::Standard, 8, g.order);
         std::vector<DimensionValue> profile, above;
         ASSERT_TRUE(GeneratorProfile(profile, g, 8, norm, exact));
         for (const DimensionValue& v : profile)
            if (v.t > g.order)
               above.push_back(v);
         ProjectionNorms norms;
         norms.tool = NormTool::Hunt;
         SetsFigure f;
         std::vector<long> failed;
         ASSERT_TRUE(FigureOverSets(f, g, t, above, norms, exact, failed));
         ProjectionRule sets;
         StartProjectionRule(sets, t);
         MeritRule rule;
         rule.dims = 8;
         rule.norm = &norm;
         rule.exact = exact;
         rule.projections = &sets;
         double merit, values[6];
         ASSERT_TRUE(GeneratorMerit(merit, g, rule, values));
         EXPECT_EQ(merit, f.all.any ? f.all.value : 1.0) << g.modulus << " order " << g.order;
         for (long s = 2; s <= 3; s++)
            if (f.family[s].any) {
               EXPECT_EQ(values[2 * (s - 1)], f.family[s].value);
               EXPECT_EQ(FamilySet(sets, s - 1, (long) values[2 * (s - 1) + 1]), f.family[s].lags);
            }
            else {   // every set fills the grid
               EXPECT_EQ(values[2 * (s - 1)], 1);
               EXPECT_EQ(values[2 * (s - 1) + 1], -1);
            }
         ExpectAbandonedUnder(g, rule, merit, {merit * 0.999, merit});
      }
}

// The exact series of an order above 1 builds the rows c(j, .) of the state
// as its dimensions need them, up to row k at least (the machine rows read
// that one alone): those of StateCoefficients.
TEST(GeneratorMerit, SeriesStateGrowsAsStateCoefficients)
{
   for (const Generator& g : Cases()) {
      if (g.order == 1)
         continue;
      NormTable norm;
      HuntNormTable(norm, g.modulus, NormKind::Standard, 20, g.order);
      auto s = std::make_unique<ProfileSeries>();
      StartProfile(*s, g, norm, true);
      DimensionValue v;
      for (long t = 2; t <= 20; t++)
         ASSERT_EQ(NextDimensionValue(v, *s), ShortestVerdict::Above);
      const std::vector<std::vector<ZZ>>& state = s->shortest.state;
      ASSERT_GE((long) state.size(), g.order + 1);
      ASSERT_LE(state.size(), 20u);
      const std::vector<std::vector<ZZ>> reference = StateCoefficients(g, 20);
      EXPECT_TRUE(std::equal(state.begin(), state.end(), reference.begin()));
   }
}
