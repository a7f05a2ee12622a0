/*
 * Checks three tables of centre densities, best lattice, upper bound and Rogers' bound, against
 * one another and against known figures. Entry t - 1 belongs to dimension t in each. The tests
 * first fix the order of the tables, then the dimensions with exact constants, then selected
 * printed values and bounds. Small helpers convert between centre density, Hermite constant and
 * density, so that each figure is compared in the form in which it is given.
 */
#include "lattice/merit/PackingConstants.h"

#include "lattice/merit/NormTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// gamma_t = 4 delta_t^(2/t).
long double Gamma(const double* density, int t)
{
   // The cast comes before the power so that the root is taken in long double. A density of 1 in
   // dimension 24 gives 4, and 1/16 in dimension 16 gives 4 / sqrt(2) = 2.82843.
   return 4 * std::pow((long double) density[t - 1], 2.0L / t);
}

// V_t = pi^(t/2) / Gamma(t/2 + 1), the volume of the unit ball.
long double BallVolume(int t)
{
   const long double pi = 3.141592653589793238462643383279502884L;
   // Works in logarithms, so the power and the gamma function are never formed separately; for t =
   // 2 it is exp(log(pi) - 0) = pi.
   return std::exp(t / 2.0L * std::log(pi) - std::lgamma(t / 2.0L + 1));
}

// Conway and Sloane's approximation to Rogers' bound, as a centre density.
double RogersApproximation(int t)
{
   const double pi = 3.14159265358979323846, e = 2.71828182845904523536;
   double n = t;
   // l is the base-2 logarithm of the centre density, hence the exp2 on return.
   double l = n / 2 * std::log2(n / (4 * pi * e)) + 1.5 * std::log2(n) -
              std::log2(e / std::sqrt(pi)) + 5.25 / (n + 2.5);
   return std::exp2(l);
}

// Rounds to five significant digits, not five decimals, so entries of very different size are
// compared with equal relative precision.
std::string FiveDigits(double x)
{
   char text[32];
   std::snprintf(text, sizeof text, "%.5g", x);
   return text;
}

}   // namespace

TEST(PackingConstants, BestBelowUpperBelowRogers)
{
   for (int t = 1; t <= PackingDims; t++) {
      EXPECT_GT(BestLatticeDensity[t - 1], 0.0) << "t=" << t;
      // Equality is allowed because the tables coincide where the best lattice is known to be
      // optimal, as in dimension 24.
      EXPECT_LE(BestLatticeDensity[t - 1], UpperDensity[t - 1]) << "t=" << t;
      EXPECT_LE(UpperDensity[t - 1], RogersDensity[t - 1]) << "t=" << t;
   }
}

TEST(PackingConstants, HermiteConstantsWhereProven)
{
   // gamma_t^t for t = 2 .. 8.
   const long double power[] = {4.0L / 3, 2, 4, 8, 64.0L / 3, 64, 256};
   for (int t = 2; t <= 8; t++) {
      // Raising gamma_t to the power t gives the rational constants above, and dividing by them
      // makes the tolerance relative: 256 in dimension 8 is held as tightly as 4/3 in dimension 2.
      EXPECT_NEAR(std::pow(Gamma(BestLatticeDensity, t), t) / power[t - 2], 1, 1e-14) << t;
      EXPECT_EQ(UpperDensity[t - 1], BestLatticeDensity[t - 1]) << "t=" << t;
   }
   EXPECT_EQ(BestLatticeDensity[23], 1.0);
   EXPECT_EQ(UpperDensity[23], 1.0);
}

TEST(PackingConstants, PublishedFigures)
{
   // Conway-Sloane Table 1.2 and Cohn-Elkies Table 3, as printed.
   struct Case {
      const double* density;
      int t;
      // A zero marks the figure that is absent. A tolerance of 0 requires the table entry to be
      // the same double as the literal.
      double gamma, delta, tolerance;   // one of gamma, delta is given
   };
   const Case cases[] = {
      {BestLatticeDensity, 12, 0, 0.03704, 5e-6},   // K12, 1/27
      {BestLatticeDensity, 16, 2.82843, 0, 5e-6},   // Barnes-Wall
      {BestLatticeDensity, 24, 4, 0, 1e-15},        // Leech
      {BestLatticeDensity, 32, 0, 2.5658, 5e-5},  {BestLatticeDensity, 36, 0, 4.4394, 5e-5},
      {RogersDensity, 4, 0, 0.13127, 0},          {RogersDensity, 9, 0, 0.06007, 0},
      {RogersDensity, 24, 0, 1.27241, 0},         {RogersDensity, 36, 0, 398.25, 0},
   };
   for (const Case& c : cases) {
      if (c.gamma)
         EXPECT_NEAR(Gamma(c.density, c.t), c.gamma, c.tolerance) << "t=" << c.t;
      else
         EXPECT_NEAR(c.density[c.t - 1], c.delta, c.tolerance) << "t=" << c.t;
   }
}

TEST(PackingConstants, UpperBelowCohnElkiesBound)
{
   // Cohn-Elkies Table 3, "New Upper Bound"; later bounds are a little lower.
   const struct {
      int t;
      double bound;
   } cases[] = {{9, 0.05900}, {12, 0.06279}, {16, 0.10738}, {24, 1.01998}, {36, 258.54994}};
   for (const auto& c : cases) {
      EXPECT_LE(UpperDensity[c.t - 1], c.bound) << "t=" << c.t;
      // The lower limit catches an entry that is far too small, which the bound alone would
      // accept. In dimension 24 the entry 1 is about 0.98 of 1.01998, well inside.
      EXPECT_GT(UpperDensity[c.t - 1], 0.89 * c.bound) << "t=" << c.t;
   }
}

TEST(PackingConstants, UpperIsCohnsDensityBoundRoundedUp)
{
   // Cohn's table bounds the density Delta_t; the centre density is Delta_t / V_t.
   const struct {
      int t;
      long double density;
   } cases[] = {{9, 0.1911204152968963L},
                {16, 0.0249944093845237L},
                {31, 0.0001817083813917L},
                {46, 0.0000009295151556L},
                {48, 0.0000004529067791L}};
   for (const auto& c : cases) {
      long double delta = c.density / BallVolume(c.t);
      // An entry below the converted bound would claim more than the bound proves, so rounding may
      // only go up, by at most 1e-5 of the value.
      EXPECT_GE(UpperDensity[c.t - 1], delta) << "t=" << c.t;
      EXPECT_LE(UpperDensity[c.t - 1], delta * (1 + 1e-5L)) << "t=" << c.t;
   }
}

TEST(PackingConstants, RogersFromTwentyFiveIsTheApproximation)
{
   // The comparison is on printed text, so an entry passes when it and the formula round to the
   // same five digits, even if their doubles differ.
   for (int t = 25; t <= PackingDims; t++)
      EXPECT_EQ(FiveDigits(RogersDensity[t - 1]), FiveDigits(RogersApproximation(t))) << "t=" << t;
}
