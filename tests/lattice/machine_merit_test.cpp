#include "tests/support/Support.h"

#include "lattice/merit/FigureOfMerit.h"
#include "lattice/merit/MachineMerit.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SquareValue.h"
#include "lattice/shortest/ShortestVector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace NTL;

namespace {

struct Reference {
   double merit = 1.0;
   std::vector<double> values;   // the dimensions computed, from 2 on
};

// The merit by definition, from each dimension's shortest vector computed
// afresh: abandoned (merit = bound) once a square is within the bound's,
// stopped once the least value is at or below it.
Reference Defined(const ZZ& m, const ZZ& a, const MeritRule& rule, double bound, bool bounded)
{
   Reference r;
   for (long t = 2; t <= rule.dims; t++) {
      const ZZ square = ExactShortestSquare(m, a, t);
      EXPECT_FALSE(IsZero(square)) << m << " " << a << " t=" << t;
      if (bounded && square <= SquareBound(bound, *rule.norm, t)) {
         r.merit = bound;
         return r;
      }
      const double value = ValueOfSquare(square, *rule.norm, t);
      r.values.push_back(value);
      r.merit = std::min(r.merit, value);
      if (bounded && r.merit <= bound)
         break;
   }
   return r;
}

}   // namespace

// The machine merit against the definition on random moduli of 3 to 62
// bits, multipliers (0, 1 and m - 1 among them), dimensions and bounds, the
// bounds at random, just around the merit and at one of its values exactly;
// with and without values, whose absence lets the enumerations look below
// the least value alone; from a plane reduced in lanes under a lower bound;
// and FigureOfMerit(Above), which take it, the same.
TEST(MachineMerit, MatchesTheFreshShortestVectors)
{
   std::mt19937_64 rng(2027);
   const long bitsCases[] = {3, 8, 20, 31, 31, 40, 53, 54, 61, 62};
   const long dimsCases[] = {2, 3, 4, 5, 6, 8, 12, 20, 32};
   long machine = 0, cases = 0;
   for (long bits : bitsCases)
      for (int trial = 0; trial < 24; trial++) {
         ZZ m = RandomBits_ZZ(bits);
         SetBit(m, bits - 1);
         if (m < 3)
            m = 3;
         ZZ a = trial == 0 ? ZZ(0) : trial == 1 ? ZZ(1) : trial == 2 ? m - 1 : RandomBnd(m);
         MeritRule rule;
         rule.dims = dimsCases[rng() % 9];
         rule.exact = true;
         NormTable norm;
         HuntNormTable(norm, m, NormKind::Standard, rule.dims);
         rule.norm = &norm;
         const Reference full = Defined(m, a, rule, 0, false);
         double bound;
         switch (trial % 4) {
         case 0:
            bound = full.merit;
            break;
         case 1:
            bound = full.values[rng() % full.values.size()];
            break;
         case 2:
            bound = full.merit * (0.999 + 0.002 * (double) (rng() % 1000) / 1000);
            break;
         default:
            bound = (double) (rng() % 1000) / 1000;
            break;
         }
         const Reference bounded = Defined(m, a, rule, bound, true);
         std::vector<double> values(rule.dims, -1);
         double merit = -1;
         SquareBounds cache;
         cases++;
         if (MachineMerit(merit, m, a, rule, bound, &cache, values.data())) {
            machine++;
            EXPECT_EQ(merit, bounded.merit) << m << " " << a << " dims " << rule.dims;
            for (size_t i = 0; i < bounded.values.size(); i++)
               EXPECT_EQ(values[i], bounded.values[i]) << m << " " << a << " t=" << i + 2;
         }
         // without values, each enumeration below the least value so far
         SquareBounds alone;
         if (MachineMerit(merit, m, a, rule, bound, &alone, nullptr)) {
            EXPECT_EQ(merit, bounded.merit) << m << " " << a << " dims " << rule.dims;
         }
         if (MachineMerit(merit, m, a, rule, 0, nullptr, nullptr)) {
            EXPECT_EQ(merit, full.merit) << m << " " << a << " dims " << rule.dims;
         }
         if (MachineMerit(merit, m, a, rule, 0, nullptr, values.data())) {
            EXPECT_EQ(merit, full.merit) << m << " " << a << " dims " << rule.dims;
            for (size_t i = 0; i < full.values.size(); i++)
               EXPECT_EQ(values[i], full.values[i]) << m << " " << a << " t=" << i + 2;
         }
         // from a plane reduced under a lower bound, as the scan hands it over
         std::vector<shortest::MachinePlane> planes;
         SquareBounds lower;
         if (MachineMeritPlanes(planes, m, &a, 1, rule, bound * (trial % 3) / 2, lower)) {
            // the same from the multiplier in a word
            std::vector<shortest::MachinePlane> fromWord;
            const long word = to_long(a);
            ASSERT_TRUE(
               MachineMeritPlanes(fromWord, m, &word, 1, rule, bound * (trial % 3) / 2, lower));
            EXPECT_EQ(fromWord[0].verdict, planes[0].verdict) << m << " " << a;
            EXPECT_EQ(fromWord[0].square, planes[0].square) << m << " " << a;
            ASSERT_TRUE(
               PlannedMeritAbove(merit, m, a, rule, bound, cache, values.data(), planes[0]));
            EXPECT_EQ(merit, bound >= 1.0 ? 1.0 : bounded.merit) << m << " " << a;
            if (merit > bound) {
               for (size_t i = 0; i < bounded.values.size(); i++)
                  EXPECT_EQ(values[i], bounded.values[i]) << m << " " << a << " t=" << i + 2;
            }
         }
         // the callers' entries, whichever path they take
         SquareBounds fresh;
         ASSERT_TRUE(FigureOfMeritAbove(merit, m, a, rule, bound, fresh, values.data()));
         EXPECT_EQ(merit, bound >= 1.0 ? 1.0 : bounded.merit) << m << " " << a;
         ASSERT_TRUE(FigureOfMerit(merit, m, a, rule, values.data()));
         EXPECT_EQ(merit, full.merit) << m << " " << a;
         for (size_t i = 0; i < full.values.size(); i++)
            EXPECT_EQ(values[i], full.values[i]) << m << " " << a << " t=" << i + 2;
      }
   // every modulus below 2^60 fits the machine rows
   EXPECT_GE(machine, cases * 8 / 10);
}
