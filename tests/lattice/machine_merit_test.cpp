#include "tests/support/Support.h"

#include "lattice/merit/FigureOfMerit.h"
#include "lattice/merit/MachineMerit.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SquareValue.h"
#include "lattice/merit/WideMerit.h"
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

// Each dimension's shortest square computed afresh, from 2 on.
std::vector<ZZ> FreshSquares(const ZZ& m, const ZZ& a, long dims)
{
   std::vector<ZZ> squares;
   for (long t = 2; t <= dims; t++) {
      squares.push_back(ExactShortestSquare(m, a, t));
      EXPECT_FALSE(IsZero(squares.back())) << m << " " << a << " t=" << t;
   }
   return squares;
}

// The merit by definition from the fresh squares: abandoned (merit = bound)
// once a square is within the bound's, stopped once the least value is at or
// below it.
Reference Defined(const std::vector<ZZ>& squares, const MeritRule& rule, double bound, bool bounded)
{
   Reference r;
   for (long t = 2; t <= rule.dims; t++) {
      const ZZ& square = squares[t - 2];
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

// One candidate through every entry of the machine merit, against the
// definition: with and without values, whose absence lets the enumerations
// look below the least value alone; from a plane reduced in lanes under a
// lower bound; and FigureOfMerit(Above), which take it, the same.  The bound
// is at random, just around the merit or at one of its values exactly, by
// trial.  True where the machine path took the candidate.
bool CheckCandidate(const ZZ& m, const ZZ& a, const MeritRule& rule, int trial,
                    std::mt19937_64& rng)
{
   const std::vector<ZZ> squares = FreshSquares(m, a, rule.dims);
   const Reference full = Defined(squares, rule, 0, false);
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
   const Reference bounded = Defined(squares, rule, bound, true);
   std::vector<double> values(rule.dims, -1);
   double merit = -1;
   SquareBounds cache;
   const bool machine = MachineMerit(merit, m, a, rule, bound, &cache, values.data());
   if (machine) {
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
   // from a batch of planes reduced under a lower bound, as the scan hands
   // them over, the candidate among others
   std::vector<shortest::MachinePlane> planes;
   const std::vector<ZZ> batch = {a, (a + 1) % m, a, RandomBnd(m)};
   SquareBounds lower;
   if (MachineMeritPlanes(planes, m, batch.data(), 4, rule, bound * (trial % 3) / 2, lower)) {
      // the same from the multipliers in words, below 2^63
      std::vector<shortest::MachinePlane> fromWord;
      if (NumBits(m) <= 63) {
         const long words[4] = {to_long(batch[0]), to_long(batch[1]), to_long(batch[2]),
                                to_long(batch[3])};
         EXPECT_TRUE(
            MachineMeritPlanes(fromWord, m, words, 4, rule, bound * (trial % 3) / 2, lower));
         EXPECT_EQ(fromWord[0].verdict, planes[0].verdict) << m << " " << a;
         EXPECT_EQ(fromWord[0].square, planes[0].square) << m << " " << a;
      }
      for (long i : {0, 2}) {
         EXPECT_TRUE(PlannedMeritAbove(merit, m, a, rule, bound, cache, values.data(), planes[i]));
         EXPECT_EQ(merit, bound >= 1.0 ? 1.0 : bounded.merit) << m << " " << a;
         if (merit > bound) {
            for (size_t j = 0; j < bounded.values.size(); j++)
               EXPECT_EQ(values[j], bounded.values[j]) << m << " " << a << " t=" << j + 2;
         }
      }
   }
   // beyond the Int rows, from a batch of planes of the Wide rows reduced
   // under a lower bound, the candidate among others
   std::vector<shortest::WidePlane> wide;
   SquareBounds wideCache;
   if (WideMeritPlanes(wide, m, batch.data(), 4, rule, bound * (trial % 3) / 2, wideCache)) {
      for (long i : {0, 2}) {
         EXPECT_TRUE(
            PlannedWideMeritAbove(merit, m, a, rule, bound, cache, values.data(), wide[i]));
         EXPECT_EQ(merit, bound >= 1.0 ? 1.0 : bounded.merit) << m << " " << a;
         if (merit > bound) {
            for (size_t j = 0; j < bounded.values.size(); j++)
               EXPECT_EQ(values[j], bounded.values[j]) << m << " " << a << " t=" << j + 2;
         }
      }
   }
   // the callers' entries, whichever path they take, with values and
   // without, where the general series too looks below the least value
   SquareBounds fresh, none;
   EXPECT_TRUE(FigureOfMeritAbove(merit, m, a, rule, bound, none, nullptr));
   EXPECT_EQ(merit, bound >= 1.0 ? 1.0 : bounded.merit) << m << " " << a;
   EXPECT_TRUE(FigureOfMerit(merit, m, a, rule, nullptr));
   EXPECT_EQ(merit, full.merit) << m << " " << a;
   EXPECT_TRUE(FigureOfMeritAbove(merit, m, a, rule, bound, fresh, values.data()));
   EXPECT_EQ(merit, bound >= 1.0 ? 1.0 : bounded.merit) << m << " " << a;
   EXPECT_TRUE(FigureOfMerit(merit, m, a, rule, values.data()));
   EXPECT_EQ(merit, full.merit) << m << " " << a;
   for (size_t i = 0; i < full.values.size(); i++)
      EXPECT_EQ(values[i], full.values[i]) << m << " " << a << " t=" << i + 2;
   return machine;
}

ZZ RandomModulus(long bits)
{
   ZZ m = RandomBits_ZZ(bits);
   SetBit(m, bits - 1);
   return m < 3 ? ZZ(3) : m;
}

// The exact merit to dims dimensions under the standard normalization of m;
// the rule points to the table kept beside it.
struct ExactRule {
   NormTable norm;
   MeritRule rule;
   ExactRule(const ZZ& m, long dims)
   {
      HuntNormTable(norm, m, NormKind::Standard, dims);
      rule.dims = dims;
      rule.exact = true;
      rule.norm = &norm;
   }
   ExactRule(const ExactRule&) = delete;
};

}   // namespace

// Random moduli of 3 to 62 bits, multipliers (0, 1 and m - 1 among them),
// dimensions up to MachineDims and bounds.
TEST(MachineMerit, MatchesTheFreshShortestVectors)
{
   std::mt19937_64 rng(2027);
   const long bitsCases[] = {3, 8, 20, 31, 31, 40, 53, 54, 61, 62};
   const long dimsCases[] = {2, 3, 4, 5, 6, 8, 12, 20, 32};
   long machine = 0, cases = 0;
   for (long bits : bitsCases)
      for (int trial = 0; trial < 24; trial++) {
         const ZZ m = RandomModulus(bits);
         ZZ a = trial == 0 ? ZZ(0) : trial == 1 ? ZZ(1) : trial == 2 ? m - 1 : RandomBnd(m);
         const ExactRule exact(m, dimsCases[rng() % 9]);
         const MeritRule& rule = exact.rule;
         cases++;
         machine += CheckCandidate(m, a, rule, trial, rng);
         if (HasFailure())
            return;
      }
   // every modulus below 2^60 fits the machine rows
   EXPECT_GE(machine, cases * 8 / 10);
}

// Above MachineDims the machine rows go on in ZZ, each dimension's reduced
// basis carried into the next: to 36, 40 and 48 dimensions on moduli of 8 to
// 62 bits, 0 and 1 among the multipliers, each candidate through every entry;
// and the general series of moduli beyond the machine rows, 2^64 among them,
// below and above MachineDims.
TEST(MachineMerit, AboveMachineDimsAsTheFreshShortestVectors)
{
   std::mt19937_64 rng(48);
   const struct {
      long bits, dims;
   } cases[] = {{8, 48},  {20, 48}, {31, 40}, {31, 48}, {40, 36},  {61, 36},
                {62, 40}, {64, 24}, {64, 36}, {65, 40}, {100, 32}, {127, 34}};
   long machine = 0;
   for (const auto& c : cases)
      for (int trial = 0; trial < 3; trial++) {
         const ZZ m = c.bits == 64 && trial == 0 ? power2_ZZ(64) : RandomModulus(c.bits);
         const ZZ a = c.bits == 8 && trial < 2 ? ZZ(trial) : RandomBnd(m);
         const ExactRule exact(m, c.dims);
         const MeritRule& rule = exact.rule;
         machine += CheckCandidate(m, a, rule, trial + (int) c.dims, rng);
         if (HasFailure())
            return;
      }
   EXPECT_GE(machine, 18);
}

// Moduli 2^63 .. 2^64 in Int rows from the plane's first step, for centred
// residues 16 <= |c| < 2^60 (StartLongMachineReduction): the 32-bit
// multipliers of the searches, 64-bit ones, and the edges of |c| on both
// sides, each through every entry against the definition.
TEST(MachineMerit, LongModuliAsTheFreshShortestVectors)
{
   std::mt19937_64 rng(64);
   const ZZ two(2);
   const ZZ moduli[] = {power(two, 63), power(two, 64) - 59, power(two, 64)};
   const ZZ edges[] = {ZZ(15), ZZ(16), power(two, 60) - 1, power(two, 60)};
   const long dimsCases[] = {2, 3, 4, 6, 8, 12, 32, 34};
   for (const ZZ& m : moduli)
      for (int trial = 0; trial < 16; trial++) {
         ZZ a = trial < 8 ? edges[trial / 2] : RandomBits_ZZ(trial % 4 ? 32 : 64) % m;
         if (trial % 2)
            a = (m - a) % m;
         const ExactRule exact(m, dimsCases[rng() % 8]);
         const MeritRule& rule = exact.rule;
         // the 32-bit multipliers always take the Int rows
         const bool machine = CheckCandidate(m, a, rule, trial, rng);
         if (trial >= 8 && trial % 4) {
            EXPECT_TRUE(machine) << m << " " << a;
         }
         if (HasFailure())
            return;
      }
   // above 2^64 the Int rows decline, whatever the multiplier
   const ZZ above[] = {power(two, 64) + 1, 3 * power(two, 63), power(two, 65)};
   for (const ZZ& m : above) {
      const ExactRule exact(m, 4);
      const MeritRule& rule = exact.rule;
      double merit;
      EXPECT_FALSE(MachineMerit(merit, m, ZZ(2547483649), rule, 0, nullptr, nullptr)) << m;
   }
}

// The lattices of the MCGs modulo powers of two, where the greedy dimension
// 3 hands its basis to the stages of dimension 4: 2^62 (the MCGs modulo
// 2^64, Int rows), 2^63 and 2^64 (from the plane's first step), 2^126 ..
// 2^128 (Wide rows), odd multipliers of 32 and 64 bits, 5 mod 8 half the
// time, to 4 .. 8 dimensions, each through every entry against the
// definition.
TEST(MachineMerit, PowersOfTwoAsTheFreshShortestVectors)
{
   std::mt19937_64 rng(262);
   const struct {
      long exponent, trials;
   } cases[] = {{62, 300}, {63, 60}, {64, 60}, {126, 100}, {127, 60}, {128, 60}};
   for (const auto& c : cases)
      for (int trial = 0; trial < c.trials; trial++) {
         const ZZ m = power2_ZZ(c.exponent);
         ZZ a = RandomBits_ZZ(trial % 3 ? 32 : 64) % m;
         a = trial % 2 ? a | 1 : 8 * (a / 8) + 5;
         const ExactRule exact(m, 4 + (long) (rng() % 5));
         const MeritRule& rule = exact.rule;
         CheckCandidate(m, a, rule, trial, rng);
         if (HasFailure())
            return;
      }
}

// Moduli of the Wide rows beyond 2^64 (random ones of 65 to 128 bits,
// 2^127 - 1 and 2^128), whose planes a search reduces in batches
// (WideMerit.h): each candidate through every entry, from a batch too,
// against the definition, in 2 to 12 dimensions.
TEST(MachineMerit, WideModuliAsTheFreshShortestVectors)
{
   std::mt19937_64 rng(128);
   const long dimsCases[] = {2, 3, 4, 5, 8, 12};
   for (int trial = 0; trial < 60; trial++) {
      const ZZ m = trial < 6    ? power2_ZZ(127) - 1
                   : trial < 12 ? power2_ZZ(128)
                                : RandomModulus(65 + (long) (rng() % 64));
      ZZ a = trial % 6 == 0 ? ZZ(1) : RandomBnd(m);
      if (trial >= 6 && trial < 12)
         a = 4 * (a / 4) + 1;
      const ExactRule exact(m, dimsCases[rng() % 6]);
      const MeritRule& rule = exact.rule;
      CheckCandidate(m, a, rule, trial, rng);
      if (HasFailure())
         return;
   }
}

// One vector of planes for batch after batch, as a thread's scan keeps it,
// under rules of 8, 2, 3 and 8 dimensions in turn: what a batch leaves for
// dimensions 3 and 4 is never taken for a later batch's, whose merits are
// those of each candidate alone.
TEST(MachineMerit, PlanesReusedUnderOtherRules)
{
   std::mt19937_64 rng(88);
   std::vector<shortest::MachinePlane> planes;
   for (const ZZ& m : {power2_ZZ(62), conv<ZZ>(2147483647L), power2_ZZ(64)}) {
      for (long dims : {8, 2, 3, 8, 4}) {
         const ExactRule exact(m, dims);
         const MeritRule& rule = exact.rule;
         std::vector<ZZ> a(40);
         for (ZZ& x : a)
            x = conv<ZZ>((unsigned long) (rng() >> 32) | 5) % m;
         SquareBounds cache;
         ASSERT_TRUE(MachineMeritPlanes(planes, m, a.data(), 40, rule, 0.3, cache));
         for (long i = 0; i < 40; i++) {
            double planned = -1, alone = -1;
            SquareBounds c1, c2;
            ASSERT_TRUE(PlannedMeritAbove(planned, m, a[i], rule, 0.3, c1, nullptr, planes[i]));
            ASSERT_TRUE(FigureOfMeritAbove(alone, m, a[i], rule, 0.3, c2, nullptr));
            EXPECT_EQ(planned, alone) << m << " " << a[i] << " dims " << dims;
         }
      }
   }
}
