#include "lattice/Generator.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SpectralValue.h"
#include "lattice/shortest/GeneralShortest.h"
#include "lattice/shortest/ShortestSeries.h"
#include "lattice/shortest/ShortestVector.h"
#include "tests/support/FplllReference.h"
#include "tests/support/Support.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace NTL;

namespace {

ZZ Z(const char* text)
{
   return conv<ZZ>(text);
}

std::string Case(const ZZ& m, const ZZ& a, long t)
{
   std::ostringstream s;
   s << "m=" << m << " a=" << a << " t=" << t;
   return s.str();
}

// Minimum over every nonzero lattice vector in the box |x_i| <= r.
long BoxMinimum(long m, long a, long t, long r)
{
   long best = 0;
   std::vector<long> x(t, -r), power(t, 1);
   for (long j = 1; j < t; j++)
      power[j] = power[j - 1] * a % m;
   // x_1 .. x_(t-1) run over the box; x_0 = -(sum a^j x_j) mod m, shifted
   for (;;) {
      long s = 0, n = 0;
      for (long j = 1; j < t; j++) {
         s = (s + power[j] * (x[j] + m * r)) % m;
         n += x[j] * x[j];
      }
      long x0 = (m - s) % m - m * ((r + m) / m);
      for (; x0 <= r; x0 += m)
         if (x0 >= -r && (n > 0 || x0 != 0)) {
            long len = n + x0 * x0;
            if (best == 0 || len < best)
               best = len;
         }
      long j = 1;
      while (j < t && x[j] == r)
         x[j++] = -r;
      if (j == t)
         return best;
      x[j]++;
   }
}

// Exhaustive search: a first box of half-width floor(m^(1/t)) + 1 already
// holds a nonzero lattice vector (Minkowski); its squared length U then
// bounds every coordinate of a shortest vector by sqrt(U).
long BruteSquare(long m, long a, long t)
{
   long r = (long) std::pow((double) m, 1.0 / t) + 1;
   long U = BoxMinimum(m, a, t, r);
   if (U == 0)
      U = m * m;
   return BoxMinimum(m, a, t, (long) std::sqrt((double) U) + 1);
}

// Moduli of all sizes, the edges of the machine paths among them.
ZZ RandomModulus(std::mt19937_64& rng)
{
   static const char* edges[] = {
      "1",
      "2",
      "3",
      "3037000499",
      "3037000500",
      "2147483647",
      "2147483648",
      "2305843009213693951",
      "4611686018427387903",
      "4611686018427387904",
      "9223372036854775807",
      "9223372036854775808",
      "18446744073709551557",
      "170141183460469231731687303715884105727",
   };
   static const long bits[] = {2,  5,  9,  16,  24,  31,  32,  40,  61, 62,
                               63, 64, 80, 100, 127, 128, 129, 200, 600};
   if (rng() % 5 == 0)
      return Z(edges[rng() % (sizeof edges / sizeof *edges)]);
   return RandomBits(rng, bits[rng() % (sizeof bits / sizeof *bits)]);
}

}   // namespace

// Verdicts by name in failure messages.
void PrintTo(ShortestVerdict v, std::ostream* os)
{
   *os << (v == ShortestVerdict::Above         ? "Above"
           : v == ShortestVerdict::WithinBound ? "WithinBound"
                                               : "Failed");
}

TEST(ExactShortestSquare, PublishedFigures)
{
   ZZ m = power2_ZZ(31) - 1;
   const long minstd[] = {282475250, 408197, 21682, 4439, 895};
   for (long t = 2; t <= 6; t++)
      EXPECT_EQ(ExactShortestSquare(m, ZZ(16807), t), minstd[t - 2]) << t;

   EXPECT_EQ(ExactShortestSquare(power2_ZZ(31), ZZ(65539), 3), 118);

   NormTable norm;
   DensityNormTable(norm, m);
   const double value[] = {0.8673, 0.8607, 0.8627, 0.8320, 0.8342};
   for (long t = 2; t <= 6; t++) {
      ZZ square = ExactShortestSquare(m, ZZ(742938285), t);
      EXPECT_NEAR(std::sqrt(to_double(square)) * norm.factor[t - 1], value[t - 2], 1e-4) << t;
   }
}

TEST(ExactShortestSquare, DegenerateMultipliers)
{
   // m = 1 gives Z^t; a = 0 puts e_1 in the lattice; a = 1 puts (1, -1, 0 ...)
   // and a = -1 puts (1, 1, 0 ...), and nothing shorter once m > 2.
   struct {
      const char* m;
      long a;
      long t;
      long square;
   } table[] = {
      {"1", 5, 2, 1},
      {"1", -3, 24, 1},
      {"97", 0, 5, 1},
      {"97", 1, 4, 2},
      {"2305843009213693951", 1, 3, 2},
      {"2305843009213693951", 0, 24, 1},
      {"170141183460469231731687303715884105727", -1, 2, 2},
      {"170141183460469231731687303715884105727", 1, 17, 2},
   };
   for (const auto& c : table)
      EXPECT_EQ(ExactShortestSquare(Z(c.m), ZZ(c.a), c.t), c.square) << Case(Z(c.m), ZZ(c.a), c.t);
}

TEST(ExactShortestSquare, AgreesWithFplllProvedEnumeration)
{
   std::mt19937_64 rng(20240611);
   for (int n = 0; n < 3000; n++) {
      ZZ m = RandomModulus(rng);
      ZZ a = RandomBelow(rng, m);
      long t = 2 + rng() % 11;
      ZZ expect = FplllDualSquare(m, a, t);
      ASSERT_EQ(ExactShortestSquare(m, a, t), expect) << Case(m, a, t);
   }
}

// Dimensions 13 .. 48: the machine LLL up to 32, BKZ and the general
// enumeration above, each with and without a bound.
TEST(ExactShortestSquare, HighDimensionsAgreeWithFplll)
{
   std::mt19937_64 rng(20261231);
   for (int n = 0; n < 80; n++) {
      ZZ m = RandomBits(rng, 2 + rng() % 130);
      ZZ a = RandomBelow(rng, m);
      long t = 13 + rng() % 36;
      ZZ expect = FplllDualSquare(m, a, t), got;
      ASSERT_EQ(ExactShortestSquare(m, a, t), expect) << Case(m, a, t);
      ASSERT_EQ(ExactShortestSquareAbove(got, m, a, t, expect - 1), ShortestVerdict::Above)
         << Case(m, a, t);
      ASSERT_EQ(got, expect) << Case(m, a, t);
      ASSERT_EQ(ExactShortestSquareAbove(got, m, a, t, expect), ShortestVerdict::WithinBound)
         << Case(m, a, t);
   }
}

// A series of dimensions 2 .. T, each reduction going on from the last,
// against each dimension computed afresh, with and without bounds.
TEST(ShortestSeries, AgreesWithEachDimensionAfresh)
{
   std::mt19937_64 rng(31);
   for (int n = 0; n < 400; n++) {
      ZZ m = RandomModulus(rng);
      if (NumBits(m) > 140)
         m = RandomBits(rng, 2 + rng() % 130);
      ZZ a = RandomBelow(rng, m);
      const long dims = 3 + rng() % 30;
      const bool bounded = rng() % 2;
      ShortestSeries series;
      StartShortestSeries(series, m, a);
      for (long t = 2; t <= dims; t++) {
         ZZ got, want, bound;
         std::string what = Case(m, a, t);
         if (!bounded) {
            ASSERT_EQ(NextShortestSquare(got, series, nullptr), ShortestVerdict::Above) << what;
            ASSERT_EQ(got, ExactShortestSquare(m, a, t)) << what;
            continue;
         }
         // Around the true value, so that both verdicts occur.
         ZZ exact = ExactShortestSquare(m, a, t);
         bound = rng() % 4 ? exact - 1 - RandomBelow(rng, exact) : exact + RandomBelow(rng, exact);
         ShortestVerdict v = NextShortestSquare(got, series, &bound);
         ASSERT_EQ(v, ExactShortestSquareAbove(want, m, a, t, bound)) << what << " " << bound;
         if (v != ShortestVerdict::Above)
            break;
         ASSERT_EQ(got, want) << what;
      }
   }
}

// The series modulo powers of two and their neighbours, where the machine
// rows take the lattice of an MCG modulo 2^64 (2^62) and the moduli of 63
// bits in Int, and the moduli 2^127 .. 2^128 in Wide from the plane's first
// step, against the general path (NTL's LLL and its own enumeration), with
// and without bounds, and the single calls without.  The
// multipliers are of the kinds the searches draw, and the edges of the first
// step: centred residues near 4 and near 2^126, and a = m / 2.
TEST(ShortestSeries, PowersOfTwoAgreeWithTheGeneralPath)
{
   struct Kind {
      const char* m;        // a power of two 2^k as "2^k", or decimal
      long bits;            // of the multipliers drawn, 0 for any below m
      long residue, step;   // a = residue mod step, step 0 for any
   };
   const Kind kinds[] = {
      {"2^62", 0, 0, 0},
      {"2^62", 32, 5, 8},
      {"2^63", 0, 0, 0},
      {"2^64", 32, 1, 4},
      {"2^64", 64, 5, 8},
      {"2^64", 0, 1, 4},
      {"2^126", 64, 5, 8},
      {"2^126", 0, 0, 0},
      {"2^127", 0, 1, 4},
      {"2^128", 64, 1, 4},
      {"2^128", 0, 1, 4},
      {"2^128", 0, 5, 8},
      {"2^128", 100, 0, 0},
      {"2^128", 126, 1, 2},
      {"340282366920938463463374607431768211297", 0, 0, 0},
      {"170141183460469231731687303715884105729", 64, 0, 0},
      {"9223372036854775783", 0, 0, 0},
      // the primes of the exponent searches, whose stages take the same rows
      {"2147483647", 0, 0, 0},
      {"2305843009213693951", 0, 0, 0},
      {"170141183460469231731687303715884105727", 0, 0, 0},
   };
   std::mt19937_64 rng(64);
   for (const Kind& c : kinds) {
      const std::string text = c.m;
      const ZZ m = text.rfind("2^", 0) == 0 ? power2_ZZ(std::stol(text.substr(2))) : Z(c.m);
      long machine = 0;   // unbounded series that went on in machine rows from the plane
      for (int n = 0; n < 60; n++) {
         ZZ a = c.bits ? RandomBits(rng, c.bits) : RandomBelow(rng, m);
         if (c.step)
            a += c.residue - a % c.step;
         if (n == 0)
            a = m / 2;
         else if (n < 5)   // centred -a mod m of 2, 3, 4, 5 and their negatives
            a = n % 2 ? m - (n + 1) : ZZ(n + 1);
         else if (n < 9)
            a = (power2_ZZ(126) - 2 + n - 5) % m;
         a %= m;
         const long dims = 3 + rng() % (n % 10 ? 8 : 20);
         const bool bounded = n % 2;
         ShortestSeries series;
         StartShortestSeries(series, m, a);
         for (long t = 2; t <= dims; t++) {
            ZZ got, want, bound, exact;
            const std::string what = Case(m, a, t);
            ASSERT_EQ(shortest::GeneralShortest(exact, m, a, t, nullptr), ShortestVerdict::Above);
            // around the true value, so that both verdicts occur
            bound =
               rng() % 3 ? exact - 1 - RandomBelow(rng, exact) : exact + RandomBelow(rng, exact);
            const ShortestVerdict v = NextShortestSquare(got, series, bounded ? &bound : nullptr);
            if (t == 2 && !bounded)
               machine += series.path == ShortestSeries::Path::Machine ||
                          series.path == ShortestSeries::Path::Wide;
            if (!bounded) {
               ASSERT_EQ(v, ShortestVerdict::Above) << what;
               ASSERT_EQ(got, exact) << what;
               ASSERT_EQ(ExactShortestSquare(m, a, t), exact) << what;   // the single call
               continue;
            }
            ASSERT_EQ(v, shortest::GeneralShortest(want, m, a, t, &bound)) << what << " " << bound;
            if (v != ShortestVerdict::Above)
               break;
            ASSERT_EQ(got, want) << what;
         }
      }
      EXPECT_GE(machine, 20) << c.m;
   }
}

// Moduli 2^63 .. 2^64 go on in Int rows from the plane's first step where
// the centred c = -a mod m has 16 <= |c| < 2^60 (StartLongMachineReduction),
// in Wide rows elsewhere: the series against the general path, with and
// without bounds, over multipliers of the kinds the searches draw and the
// edges of |c| on both sides, to dimension 34 where the Int rows hand over
// to ZZ.
TEST(ShortestSeries, LongModuliInIntRowsAgreeWithTheGeneralPath)
{
   const char* moduli[] = {"9223372036854775808", "9223372036854775837", "18446744073709551557",
                           "18446744073709551616"};
   const ZZ edges[] = {
      ZZ(15),        ZZ(16),           ZZ(17), power2_ZZ(32) - 1, power2_ZZ(60) - 1,
      power2_ZZ(60), power2_ZZ(60) + 1};
   std::mt19937_64 rng(65);
   for (const char* text : moduli) {
      const ZZ m = Z(text);
      long intRows = 0;
      for (int n = 0; n < 48; n++) {
         // c = -a centred: |c| an edge, a multiplier of 32 or 60 bits, or any
         ZZ a = n < 14       ? edges[n / 2]
                : n % 3 == 0 ? RandomBits(rng, 32)
                : n % 3 == 1 ? RandomBits(rng, 60)
                             : RandomBelow(rng, m);
         if (n % 2)
            a = m - a;
         ZZ c;
         CenteredNegativeMod(c, a, m);
         const bool small = abs(c) >= 16 && abs(c) < power2_ZZ(60);
         const long dims = n % 8 == 5 ? 34 : 3 + rng() % 10;
         const bool bounded = n % 4 >= 2;
         ShortestSeries series;
         StartShortestSeries(series, m, a);
         for (long t = 2; t <= dims; t++) {
            ZZ got, want, bound, exact;
            const std::string what = Case(m, a, t);
            ASSERT_EQ(shortest::GeneralShortest(exact, m, a, t, nullptr), ShortestVerdict::Above);
            bound =
               rng() % 3 ? exact - 1 - RandomBelow(rng, exact) : exact + RandomBelow(rng, exact);
            const ShortestVerdict v = NextShortestSquare(got, series, bounded ? &bound : nullptr);
            if (t == 2 && !bounded) {
               EXPECT_EQ(series.path == ShortestSeries::Path::Machine, small) << what;
               intRows += series.path == ShortestSeries::Path::Machine;
            }
            if (!bounded) {
               ASSERT_EQ(v, ShortestVerdict::Above) << what;
               ASSERT_EQ(got, exact) << what;
               continue;
            }
            ASSERT_EQ(v, shortest::GeneralShortest(want, m, a, t, &bound)) << what << " " << bound;
            if (v != ShortestVerdict::Above)
               break;
            ASSERT_EQ(got, want) << what;
         }
      }
      EXPECT_GE(intRows, 10) << text;
   }
}

TEST(ExactShortestSquare, AgreesWithExhaustiveSearch)
{
   // every multiplier of every modulus up to 40, then random ones up to 400
   for (long m = 1; m <= 40; m++)
      for (long a = 0; a < m; a++)
         for (long t = 2; t <= 4; t++)
            ASSERT_EQ(ExactShortestSquare(ZZ(m), ZZ(a), t), BruteSquare(m, a, t))
               << Case(ZZ(m), ZZ(a), t);
   std::mt19937_64 rng(77);
   for (int n = 0; n < 600; n++) {
      long m = 41 + rng() % 360, a = rng() % m, t = 2 + rng() % 3;
      ASSERT_EQ(ExactShortestSquare(ZZ(m), ZZ(a), t), BruteSquare(m, a, t))
         << Case(ZZ(m), ZZ(a), t);
   }
}

TEST(ExactShortestSquare, NeverAboveTheLLLEstimate)
{
   std::mt19937_64 rng(5);
   const long bits[] = {8, 31, 61, 64, 127};
   for (int n = 0; n < 400; n++) {
      ZZ m = RandomBits(rng, bits[n % 5]);
      ZZ a = RandomBelow(rng, m);
      long t = 2 + rng() % 9;
      Mat<ZZ> B = DualBasis(m, a, t);
      double estimate = ReducedShortestSquare(B);
      EXPECT_LE(to_double(ExactShortestSquare(m, a, t)), estimate) << Case(m, a, t);
   }
}

TEST(ExactShortestSquare, MultiplierAndInverseAgree)
{
   // mod a prime, a^-1 gives the lattice of a with coordinates reversed
   const char* primes[] = {"251",
                           "1000003",
                           "2147483647",
                           "2305843009213693951",
                           "18446744073709551557",
                           "170141183460469231731687303715884105727"};
   std::mt19937_64 rng(11);
   for (const char* p : primes) {
      ZZ m = Z(p);
      for (int n = 0; n < 6; n++) {
         ZZ a = 1 + RandomBelow(rng, m - 1), inverse = InvMod(a, m);
         for (long t = 2; t <= 12; t++)
            EXPECT_EQ(ExactShortestSquare(m, a, t), ExactShortestSquare(m, inverse, t))
               << Case(m, a, t);
      }
   }
}

TEST(ExactShortestSquare, OnlyTheResidueOfTheMultiplierMatters)
{
   std::mt19937_64 rng(13);
   for (int n = 0; n < 300; n++) {
      ZZ m = RandomModulus(rng);
      ZZ a = RandomBelow(rng, m);
      long t = 2 + rng() % 8;
      ZZ square = ExactShortestSquare(m, a, t);
      EXPECT_EQ(ExactShortestSquare(m, a + m, t), square) << Case(m, a, t);
      EXPECT_EQ(ExactShortestSquare(m, a - m, t), square) << Case(m, a, t);
      EXPECT_EQ(ExactShortestSquare(m, a - 5 * m * m, t), square) << Case(m, a, t);
   }
}

TEST(ExactShortestSquareAbove, AgreesWithTheUnboundedForm)
{
   std::mt19937_64 rng(17);
   for (int n = 0; n < 1500; n++) {
      ZZ m = RandomModulus(rng);
      ZZ a = RandomBelow(rng, m);
      long t = 2 + rng() % 12;
      ZZ square = ExactShortestSquare(m, a, t), got;
      std::string what = Case(m, a, t);
      // below the value: settled with the same value; at or above: rejected
      ZZ below[] = {square - 1, RandomBelow(rng, square), ZZ(-1), ZZ(-1000)};
      for (const ZZ& bound : below) {
         clear(got);
         ASSERT_EQ(ExactShortestSquareAbove(got, m, a, t, bound), ShortestVerdict::Above)
            << what << " " << bound;
         ASSERT_EQ(got, square) << what << " " << bound;
      }
      ZZ above[] = {square, square + 1 + RandomBelow(rng, square), m * m * m};
      for (const ZZ& bound : above)
         ASSERT_EQ(ExactShortestSquareAbove(got, m, a, t, bound), ShortestVerdict::WithinBound)
            << what << " " << bound;
   }
}

TEST(ExactShortestSquare, ArgumentsOutOfRangeFailWithoutEndingTheProcess)
{
   const ZZ m = power2_ZZ(31) - 1, a(16807);
   struct {
      ZZ m;
      long t;
   } table[] = {
      {m, 1}, {m, MaxDims + 1}, {ZZ(0), 3}, {m, 0}, {ZZ(-7), 2},
   };
   for (const auto& c : table) {
      EXPECT_EQ(ExactShortestSquare(c.m, a, c.t), 0) << Case(c.m, a, c.t);
      for (const ZZ& bound : {ZZ(-1), ZZ(0), ZZ(100)}) {
         ZZ square(5);
         EXPECT_EQ(ExactShortestSquareAbove(square, c.m, a, c.t, bound), ShortestVerdict::Failed)
            << Case(c.m, a, c.t) << " " << bound;
         EXPECT_EQ(square, 0) << Case(c.m, a, c.t) << " " << bound;
      }
   }
   // the limits themselves are in range
   EXPECT_EQ(ExactShortestSquare(m, a, 2), 282475250);
   EXPECT_GT(ExactShortestSquare(m, a, MaxDims), 0);
}
