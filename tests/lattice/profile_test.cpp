// The estimate series and the profile against each dimension computed afresh:
// the library's LLL of the dual basis, and the exact shortest vector.
#include "lattice/Generator.h"
#include "lattice/estimate/EstimateSeries.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/merit/EstimatePlanes.h"
#include "lattice/merit/FigureOfMerit.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/Profile.h"
#include "lattice/merit/SpectralValue.h"
#include "lattice/merit/SquareValue.h"
#include "lattice/shortest/ShortestVector.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace NTL;

namespace {

// Every path of the series (the machine plane, the limbs of each width, the
// hand-over to NTL's integers, multipliers outside [0, m)) gives the fresh
// reduction's square in every dimension, as a double and exactly.
TEST(EstimateSeries, EveryDimensionIsTheFreshReduction)
{
   std::mt19937_64 rng(23);
   auto series = std::make_unique<EstimateSeries>();
   for (long bits : {12L, 31L, 32L, 47L, 63L, 64L, 95L, 126L, 127L, 200L}) {
      for (int trial = 0; trial < 3; trial++) {
         const ZZ m = RandomBits(rng, bits);
         ZZ a = RandomBelow(rng, m);
         if (trial == 1)
            a += m * RandomBits(rng, 5);   // as a user may give it
         if (trial == 2)
            a = -a;
         const long dims = bits <= 64 ? 20 : 12;
         StartEstimateSeries(*series, m, a);
         for (long t = 2; t <= dims; t++) {
            Mat<ZZ> B = DualBasis(m, a, t);
            ZZ fresh, square;
            ReducedShortestSquare(fresh, B);
            ASSERT_EQ(NextEstimateSquare(*series), to_double(fresh))
               << "m=" << m << " a=" << a << " t=" << t;
            EstimateSquare(square, *series);
            ASSERT_EQ(square, fresh) << "m=" << m << " a=" << a << " t=" << t;
         }
      }
   }
}

// Above order 1 the series resumes the library's LLL row by row too: the
// fresh reduction of DualBasis(g, t) in every dimension, as a double and
// exactly, for MRGs of 31 to 127 bits and orders 2 to 7 (dimensions up to the
// order among them) to 30, MRG32k3a and a combination of three to 48.
TEST(EstimateSeries, AboveOrderOneEveryDimensionIsTheFreshReduction)
{
   std::mt19937_64 rng(29);
   std::vector<Generator> generators;
   for (long bits : {31L, 63L, 127L})
      for (long k : {2L, 3L, 7L}) {
         ZZ m;
         GenPrime(m, bits);
         MrgComponent c{m, {}};
         for (long i = 0; i < k; i++)
            c.a.push_back(RandomBelow(rng, m) - (i % 2 ? m / 2 : ZZ(0)) + 1);
         generators.emplace_back();
         std::string why;
         ASSERT_TRUE(MrgGenerator(generators.back(), {c}, why)) << why;
      }
   const std::vector<std::vector<MrgComponent>> combined = {
      {{power2_ZZ(32) - 209, {ZZ(0), ZZ(1403580), ZZ(-810728)}},
       {power2_ZZ(32) - 22853, {ZZ(527612), ZZ(0), ZZ(-1370589)}}},
      {{ZZ(2147483647), {ZZ(5), ZZ(-7)}},
       {ZZ(2147483629), {ZZ(11), ZZ(13)}},
       {ZZ(2147483587), {ZZ(-3), ZZ(2)}}},
   };
   for (const std::vector<MrgComponent>& c : combined) {
      generators.emplace_back();
      std::string why;
      ASSERT_TRUE(MrgGenerator(generators.back(), c, why)) << why;
   }
   auto series = std::make_unique<EstimateSeries>();
   for (const Generator& g : generators) {
      StartEstimateSeries(*series, g);
      const long dims = g.kind == GeneratorKind::Combined ? MaxDims : 30;
      for (long t = 2; t <= dims; t++) {
         Mat<ZZ> B = DualBasis(g, t);
         ZZ fresh, square;
         ReducedShortestSquare(fresh, B);
         ASSERT_EQ(NextEstimateSquare(*series), to_double(fresh))
            << "m=" << g.modulus << " k=" << g.order << " t=" << t;
         EstimateSquare(square, *series);
         ASSERT_EQ(square, fresh) << "m=" << g.modulus << " k=" << g.order << " t=" << t;
      }
   }
}

// A profile is each dimension's value as the one-dimension functions give
// it, for either kind of generator and either kind of value, up to moduli
// whose values leave the range of a double.
TEST(Profile, EachDimensionAsComputedAlone)
{
   struct Case {
      const char* m;
      const char* a;
      bool mcg;
      long dims;
   };
   const Case cases[] = {
      {"2147483647", "16807", false, 24},
      {"2147483647", "4294967295", false, 12},
      {"4294967296", "2891336453", true, 16},
      {"281474976710656", "25214903917", true, 12},
      {"170141183460469231731687303715884105727", "1234567891011121314151617", false, 10},
   };
   std::vector<DimensionValue> profile;
   for (const Case& c : cases) {
      Generator g;
      std::string why;
      const ZZ m = conv<ZZ>(c.m), a = conv<ZZ>(c.a);
      ASSERT_TRUE(c.mcg ? McgGenerator(g, m, a, why) : LcgGenerator(g, m, a, why)) << why;
      NormTable norm;
      MeterNormTable(norm, g.modulus, NormKind::Standard, c.dims);
      for (bool exact : {false, true}) {
         ASSERT_TRUE(GeneratorProfile(profile, g, c.dims, norm, exact));
         ASSERT_EQ((long) profile.size(), c.dims - 1);
         for (const DimensionValue& v : profile) {
            const long t = v.t;
            ZZ square;
            if (exact)
               square = ExactShortestSquare(g.modulus, g.multiplier, t);
            else {
               Mat<ZZ> B = DualBasis(g, t);
               ReducedShortestSquare(square, B);
            }
            EXPECT_EQ(v.square, square) << c.m << " " << c.a << " t=" << t << " exact=" << exact;
            EXPECT_EQ(v.value, ValueOfSquare(square, norm, t));
            if (!exact) {
               EXPECT_EQ(v.value, SpectralValue(g.modulus, g.multiplier, t, norm));
            }
            EXPECT_STREQ(v.norm, norm.name[t - 1]);
         }
      }
   }
}

// A multiplier far below m^(1/t) has values below the range of a double, for
// a modulus of 3000 bits in dimensions 2 and 3 (16807 / 2^1500 and
// about 2^-985): those come in reals.
TEST(Profile, HugeModuliInReals)
{
   Generator g;
   std::string why;
   const ZZ m = power2_ZZ(3000) - 1;
   ASSERT_TRUE(LcgGenerator(g, m, ZZ(16807), why));
   NormTable norm;
   MeterNormTable(norm, m, NormKind::Standard, 6);
   std::vector<DimensionValue> profile;
   ASSERT_TRUE(GeneratorProfile(profile, g, 6, norm, false));
   ASSERT_FALSE(std::isnormal(profile[0].value));
   for (const DimensionValue& v : profile) {
      if (std::isnormal(v.value))
         continue;
      EXPECT_GT(v.real, 0) << "t=" << v.t;
      EXPECT_EQ(v.real, RealValueOfSquare(v.square, norm, v.t));
   }
}

}   // namespace

namespace {

// The estimate's merit abandoned under a bound, whose series stops within a
// dimension once its reduction proves the value at or below the bound, against
// the full merit: abandoned exactly when the full merit is at or below the
// bound, otherwise the same merit and values.  Bounds are drawn around the
// full merit and around single values, and some are the merit itself.
TEST(EstimateSeries, StopsAsTheFullMeritAbandons)
{
   struct Case {
      const char* name;
      long bits;   // of a random modulus, or 0 for m
      const char* m;
   };
   const Case cases[] = {{"2^31-1", 0, "2147483647"},
                         {"2^61-1", 0, "2305843009213693951"},
                         {"2^127-1", 0, "170141183460469231731687303715884105727"},
                         {"2^64", 0, "18446744073709551616"},
                         {"20 bits", 20, ""},
                         {"100 bits", 100, ""}};
   std::mt19937_64 rng(29);
   for (const Case& c : cases) {
      long abandoned = 0, kept = 0;
      for (int i = 0; i < 200; i++) {
         const ZZ m = c.bits ? RandomBits(rng, c.bits) + 3 : conv<ZZ>(c.m);
         const ZZ a = RandomBelow(rng, m);
         MeritRule rule;
         NormTable norm;
         MeterNormTable(norm, m, NormKind::Standard, rule.dims);
         rule.norm = &norm;
         double full, merit;
         std::vector<double> values(rule.dims - 1), got(rule.dims - 1);
         ASSERT_TRUE(FigureOfMerit(full, m, a, rule, values.data()));
         const double pick = i % 3 == 0 ? full : values[rng() % values.size()];
         const double bound =
            i % 5 == 0 ? pick : pick * (0.9 + 0.2 * (double) (rng() % 1000) / 1000);
         SquareBounds cache;
         ASSERT_TRUE(FigureOfMeritAbove(merit, m, a, rule, bound, cache, got.data()));
         // and from the plane replayed among others under a lower bound, as
         // a search hands it over, where the modulus allows
         std::vector<ReplayedPlane> planes;
         const ZZ others[] = {RandomBelow(rng, m), a, RandomBelow(rng, m)};
         const bool planned =
            EstimateMeritPlanes(planes, m, others, 3, rule, bound * (i % 3) / 2, cache);
         EXPECT_EQ(planned, m <= PlaneReplayMaxModulus) << c.name;
         double fromPlane = merit;
         std::vector<double> planeValues(rule.dims - 1);
         if (planned) {
            ASSERT_TRUE(PlannedEstimateAbove(fromPlane, m, a, rule, bound, cache,
                                             planeValues.data(), planes[1]));
         }
         if (full <= bound) {
            EXPECT_LE(merit, bound) << c.name << " a=" << a;
            EXPECT_LE(fromPlane, bound) << c.name << " a=" << a;
            abandoned++;
            continue;
         }
         kept++;
         EXPECT_EQ(merit, full) << c.name << " m=" << m << " a=" << a << " bound=" << bound;
         EXPECT_EQ(fromPlane, full) << c.name << " m=" << m << " a=" << a << " bound=" << bound;
         for (size_t t = 0; t < values.size(); t++) {
            EXPECT_EQ(got[t], values[t]) << c.name << " a=" << a << " t=" << t + 2;
            if (planned) {
               EXPECT_EQ(planeValues[t], values[t]) << c.name << " a=" << a << " t=" << t + 2;
            }
         }
      }
      EXPECT_GT(abandoned, 0) << c.name;
      EXPECT_GT(kept, 0) << c.name;
   }
}

}   // namespace
