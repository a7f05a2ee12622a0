#include "lattice/shortest/GeneralShortest.h"
#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/ShortestVector.h"
#include "lattice/shortest/WideGreedySpace.h"
#include "lattice/shortest/WideReduction.h"
#include "tests/support/FplllReference.h"
#include "tests/support/Support.h"

#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

using namespace NTL;
using shortest::RoughSpaceShortest;
using shortest::SpaceBasisShortest;
using shortest::SpaceShortest;
using shortest::Verdict;
using shortest::WideSpaceShortest;

namespace {

// floor((2x + d) / 2d), the integer nearest x / d for d > 0.
Wide NearestOf(Wide x, Wide d)
{
   Wide n = 2 * x + d, q = n / (2 * d);
   return q * 2 * d > n ? q - 1 : q;
}

Wide Dot2(const Int* x, const Int* y)
{
   return (Wide) x[0] * y[0] + (Wide) x[1] * y[1];
}

// The rows the plane hands over, built here in Wide divisions: Lagrange's
// reduction of (m, 0), (c, 1), c = -a mod m centred, and (0, c) less the
// rounded combination of u, v nearest to it.  False when an entry reaches
// 2^60, which the machine path never hands over.
bool PlaneRows(Int u[2], Int v[2], Int w[2], Int m, Int a)
{
   Int c = a == 0 ? 0 : m - a;
   if (c > m / 2)
      c -= m;
   u[0] = m, u[1] = 0, v[0] = c, v[1] = 1;
   if (Dot2(u, u) > Dot2(v, v))
      std::swap_ranges(u, u + 2, v);
   for (;;) {
      Wide q = NearestOf(Dot2(u, v), Dot2(u, u));
      if (q == 0)
         break;
      v[0] -= (Int) q * u[0];
      v[1] -= (Int) q * u[1];
      if (Dot2(v, v) >= Dot2(u, u))
         break;
      std::swap_ranges(u, u + 2, v);
   }
   const Int limit = Int(1) << 60;
   for (Int x : {u[0], u[1], v[0], v[1]})
      if (x >= limit || x <= -limit)
         return false;
   Wide sign = (Wide) u[0] * v[1] - (Wide) u[1] * v[0] > 0 ? 1 : -1;
   Wide zu = NearestOf(-(Wide) c * v[0] * sign, m), zv = NearestOf((Wide) c * u[0] * sign, m);
   w[0] = (Int) (-zu * u[0] - zv * v[0]);
   w[1] = (Int) (c - zu * u[1] - zv * v[1]);
   return true;
}

ZZ Big(Wide x)
{
   ZZ z;
   FromUWide(z, (UWide) (x < 0 ? -x : x));
   return x < 0 ? -z : z;
}

template <class E>
ZZ Square(const E* x)
{
   ZZ s(0);
   for (int l = 0; l < 3; l++)
      s += Big(x[l]) * Big(x[l]);
   return s;
}

// Rows of L_3 of determinant +-m, the first of length square, reaching the
// successive minima among small combinations: x b with x_t its last nonzero
// coefficient is no shorter than b_t.
template <class E>
void ExpectReducedBasis(E e[3][3], const ZZ& m, const ZZ& a, const ZZ& square,
                        const std::string& what)
{
   ZZ b[3][3];
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         b[i][l] = Big(e[i][l]);
   for (int i = 0; i < 3; i++)
      EXPECT_EQ((b[i][0] + a * b[i][1] + a * a * b[i][2]) % m, 0) << what << " row " << i;
   ZZ det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
            b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
            b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
   EXPECT_EQ(abs(det), m) << what;
   EXPECT_EQ(Square(e[0]), square) << what;
   for (long x = 0; x < 125; x++) {
      long c[3] = {x % 5 - 2, x / 5 % 5 - 2, x / 25 - 2};
      int t = c[2] ? 2 : c[1] ? 1 : 0;
      if (c[t] == 0)
         continue;
      ZZ s(0);
      for (int l = 0; l < 3; l++) {
         ZZ y = c[0] * b[0][l] + c[1] * b[1][l] + c[2] * b[2][l];
         s += y * y;
      }
      ASSERT_GE(s, Square(e[t])) << what << " " << c[0] << " " << c[1] << " " << c[2];
   }
}

Wide WideOf(const ZZ& z)
{
   return (Wide) ToUWide(abs(z)) * sign(z);
}

// Without a bound and with bounds on both sides of the shortest square, each
// verdict against the general path's.  False when the plane rows are out of
// range, or on the first failure.
bool ExpectAgrees(Int m, Int a, std::mt19937_64& rng, bool fplll = false)
{
   Int u[2], v[2], w[2];
   if (!PlaneRows(u, v, w, m, a))
      return false;
   std::ostringstream text;
   text << "m=" << m << " a=" << a;
   const std::string what = text.str();
   ZZ expect = ExactShortestSquare(ZZ(m), ZZ(a), 3);
   if (fplll) {
      EXPECT_EQ(expect, FplllDualSquare(ZZ(m), ZZ(a), 3)) << what;
   }
   Wide square = 0;
   Int basis[3][3];
   EXPECT_EQ(SpaceShortest(square, basis, u, v, w, -1), Verdict::Settled) << what;
   EXPECT_EQ(Big(square), expect) << what;
   ExpectReducedBasis(basis, ZZ(m), ZZ(a), expect, what);
   // the rough rounds first, as the machine path takes them
   EXPECT_EQ(RoughSpaceShortest(square, basis, u, v, w, -1), Verdict::Settled) << what;
   EXPECT_EQ(Big(square), expect) << what;
   ExpectReducedBasis(basis, ZZ(m), ZZ(a), expect, what);
   // the same rows from the wide entry, which narrows them at once
   const Wide wu[2] = {u[0], u[1]}, wv[2] = {v[0], v[1]}, ww[2] = {w[0], w[1]};
   Wide wideBasis[3][3];
   EXPECT_EQ(WideSpaceShortest(square, wideBasis, wu, wv, ww, -1), Verdict::Settled) << what;
   EXPECT_EQ(Big(square), expect) << what;
   ExpectReducedBasis(wideBasis, ZZ(m), ZZ(a), expect, what);

   ZZ above = expect + 1 + RandomBelow(rng, expect);
   for (const ZZ& bound : {ZZ(-5), expect - 1, RandomBelow(rng, expect), expect, above}) {
      ZZ got;
      bool within =
         ExactShortestSquareAbove(got, ZZ(m), ZZ(a), 3, bound) == ShortestVerdict::WithinBound;
      for (int rough = 0; rough < 2; rough++) {
         Verdict o = rough ? RoughSpaceShortest(square, basis, u, v, w, WideOf(bound))
                           : SpaceShortest(square, basis, u, v, w, WideOf(bound));
         EXPECT_EQ(o, within ? Verdict::Rejected : Verdict::Settled)
            << what << " bound " << bound << " rough " << rough;
         if (o == Verdict::Settled) {
            EXPECT_EQ(Big(square), got) << what << " bound " << bound;
         }
      }
   }
   return !::testing::Test::HasFailure();
}

}   // namespace

TEST(SpaceShortest, AgreesWithTheGeneralPathAtEverySize)
{
   std::mt19937_64 rng(3);
   // around 2^31 - 1, the Int span's edge near 2^58, and up to 2^62; the
   // lattice of 2^62 of the MCGs modulo 2^64, of odd multipliers (5 mod 8
   // for 32-bit ones, half the time)
   const long bits[] = {20, 31, 32, 40, 57, 58, 59, 61, 62};
   const Int moduli[] = {2147483647, 2147483629, 4294967291, (Int(1) << 61) - 1, Int(1) << 62};
   for (int n = 0; n < 4000; n++) {
      Int m = n % 2 ? moduli[n / 2 % 5] : conv<long>(RandomBits(rng, bits[n / 2 % 9]));
      Int a = conv<long>(RandomBelow(rng, ZZ(m)));
      if (m == Int(1) << 62)
         a = n % 4 == 1 ? 8 * conv<long>(RandomBits(rng, 29)) + 5 : a | 1;
      ASSERT_TRUE(ExpectAgrees(m, a, rng, n % 10 == 0)) << m << " " << a;
   }
}

TEST(SpaceShortest, EveryMultiplierOfSmallModuli)
{
   std::mt19937_64 rng(5);
   for (Int m = 1; m <= 70; m++)
      for (Int a = 0; a < m; a++)
         ASSERT_TRUE(ExpectAgrees(m, a, rng)) << m << " " << a;
}

// Multipliers whose plane or space holds a very short vector: long rows
// beside short ones, and the Wide reduction for small moduli.
TEST(SpaceShortest, DegenerateMultipliers)
{
   std::mt19937_64 rng(7);
   const Int moduli[] = {1000003, 2147483647, Int(1) << 40, (Int(1) << 61) - 1,
                         (Int(1) << 62) - 57};
   for (Int m : moduli) {
      Int root = (Int) std::sqrt((double) m), cube = (Int) std::cbrt((double) m);
      // (1, 2) for (m - 1) / 2, (0, -a, 1) for a near sqrt m, (a, -1, 0) for a small
      const Int multipliers[] = {0,           1,     2,    3,        m - 1, m - 2,
                                 (m - 1) / 2, m / 3, root, root + 1, cube,  cube * cube};
      long done = 0;
      for (Int a : multipliers)
         done += ExpectAgrees(m, a % m, rng);
      EXPECT_GE(done, 4) << m;
   }
}

namespace {

// The rows of a modulus from 2^62 on as the wide plane hands them over, the
// verdicts without a bound and with bounds about the shortest square against
// the general path's, every tenth case against fplll too.  False when the
// plane does not hand over, or on the first failure.
bool ExpectWideAgrees(const ZZ& m, const ZZ& a, std::mt19937_64& rng, bool fplll = false)
{
   thread_local shortest::WideReduction r;
   UWide plane;
   Verdict o = StartWideReduction(plane, r, WideOf(m), WideOf(a), QuadOf(-1));
   if (o != Verdict::Settled || !r.fit)
      return false;
   const Wide u[2] = {r.B.b[0][0], r.B.b[0][1]}, v[2] = {r.B.b[1][0], r.B.b[1][1]},
              w[2] = {r.B.b[2][0], r.B.b[2][1]};
   std::ostringstream text;
   text << "m=" << m << " a=" << a;
   const std::string what = text.str();
   ZZ expect;
   EXPECT_EQ(shortest::GeneralShortest(expect, m, a, 3, nullptr), ShortestVerdict::Above) << what;
   if (fplll) {
      EXPECT_EQ(expect, FplllDualSquare(m, a, 3)) << what;
   }
   Wide square = 0, basis[3][3];
   EXPECT_EQ(WideSpaceShortest(square, basis, u, v, w, -1), Verdict::Settled) << what;
   EXPECT_EQ(Big(square), expect) << what;
   ExpectReducedBasis(basis, m, a, expect, what);
   // the exact rounds alone, in Quad from the start
   const Wide rows[3][3] = {{u[0], u[1], 0}, {v[0], v[1], 0}, {w[0], w[1], 1}};
   EXPECT_EQ(SpaceBasisShortest(square, basis, rows, -1), Verdict::Settled) << what;
   EXPECT_EQ(Big(square), expect) << what;
   ExpectReducedBasis(basis, m, a, expect, what);

   ZZ above = expect + 1 + RandomBelow(rng, expect);
   for (const ZZ& bound : {ZZ(-5), expect - 1, RandomBelow(rng, expect), expect, above}) {
      ZZ got;
      bool within = shortest::GeneralShortest(got, m, a, 3, &bound) == ShortestVerdict::WithinBound;
      for (int exact = 0; exact < 2; exact++) {
         o = exact ? SpaceBasisShortest(square, basis, rows, WideOf(bound))
                   : WideSpaceShortest(square, basis, u, v, w, WideOf(bound));
         EXPECT_EQ(o, within ? Verdict::Rejected : Verdict::Settled)
            << what << " bound " << bound << " exact " << exact;
         if (o == Verdict::Settled) {
            EXPECT_EQ(Big(square), got) << what << " bound " << bound;
         }
      }
   }
   return !::testing::Test::HasFailure();
}

}   // namespace

TEST(WideSpaceShortest, AgreesWithTheGeneralPathFrom63To127Bits)
{
   std::mt19937_64 rng(11);
   const ZZ moduli[] = {power2_ZZ(127) - 1, power2_ZZ(64) - 59, power2_ZZ(89) - 1,
                        power2_ZZ(62) + 1};
   long done = 0;
   for (int n = 0; n < 2000; n++) {
      const long bits = 63 + n / 4 % 65;
      ZZ m = n % 4 == 0   ? moduli[n / 4 % 4]
             : n % 4 == 1 ? NextPrime(RandomBits(rng, bits - 1))
                          : RandomBits(rng, bits) | 1;
      if (NumBits(m) > 127)
         continue;
      ZZ a = RandomBelow(rng, m);
      bool handed = ExpectWideAgrees(m, a, rng, n % 10 == 0);
      ASSERT_FALSE(::testing::Test::HasFailure()) << m << " " << a;
      done += handed;
   }
   // the plane keeps its rows only for the rare multipliers with a very
   // short plane vector
   EXPECT_GE(done, 1990);
}

// Multipliers whose plane or space holds a very short vector: rows far apart
// in length, whose quotients pass a word, where the plane hands them over.
TEST(WideSpaceShortest, DegenerateMultipliers)
{
   std::mt19937_64 rng(13);
   const ZZ moduli[] = {power2_ZZ(62) + 1, power2_ZZ(64) - 59, power2_ZZ(89) - 1,
                        power2_ZZ(100) - 15, power2_ZZ(127) - 1};
   for (const ZZ& m : moduli) {
      ZZ root = SqrRoot(m), cube = conv<ZZ>(std::cbrt(conv<double>(m)));
      const ZZ multipliers[] = {ZZ(0), ZZ(1),       ZZ(2),    ZZ(3),        m - 1,
                                m - 2, (m - 1) / 2, m / 3,    root,         root + 1,
                                cube,  cube * cube, cube + 1, power2_ZZ(31)};
      long done = 0;
      for (const ZZ& a : multipliers) {
         done += ExpectWideAgrees(m, a % m, rng);
         ASSERT_FALSE(::testing::Test::HasFailure()) << m << " " << a;
      }
      EXPECT_GE(done, 4) << m;
   }
}

// Any basis: (m, 0, 0), (-a mod m, 1, 0), (-a^2 mod m, 0, 1), its rows as
// long as m, mixed by a few random unimodular steps: the exact rounds from
// Quad down, and for multipliers with a very short vector, quotients far
// beyond a word.
TEST(SpaceBasisShortest, AnyBasisUpTo99Bits)
{
   std::mt19937_64 rng(17);
   const ZZ limit = power2_ZZ(99);
   for (int n = 0; n < 600; n++) {
      const ZZ m = RandomBits(rng, 2 + n % 98);
      const ZZ small[] = {ZZ(1), ZZ(2), m - 1, m - 3, m / 2};
      const ZZ a = n % 3 ? RandomBelow(rng, m) : small[n / 3 % 5] % m;
      ZZ b[3][3] = {
         {m, ZZ(0), ZZ(0)}, {(m - a) % m, ZZ(1), ZZ(0)}, {(m - a * a % m) % m, ZZ(0), ZZ(1)}};
      for (int step = 0; step < 4; step++) {
         const int i = rng() % 3, j = (i + 1 + rng() % 2) % 3;
         const long c = (long) (rng() % 7) - 3;
         ZZ row[3];
         bool fits = true;
         for (int l = 0; l < 3; l++) {
            row[l] = b[i][l] + c * b[j][l];
            fits = fits && abs(row[l]) < limit;
         }
         if (fits)
            std::copy(row, row + 3, b[i]);
      }
      Wide rows[3][3];
      Int narrow[3][3];
      bool word = true;
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++) {
            rows[i][l] = WideOf(b[i][l]);
            word = word && NumBits(b[i][l]) < 63;
            narrow[i][l] = word ? conv<long>(b[i][l]) : 0;
         }
      std::ostringstream text;
      text << "m=" << m << " a=" << a;
      const std::string what = text.str();
      ZZ expect;
      ASSERT_EQ(shortest::GeneralShortest(expect, m, a, 3, nullptr), ShortestVerdict::Above)
         << what;
      for (int wide = word ? 0 : 1; wide < 2; wide++) {
         Wide square = 0, basis[3][3];
         Verdict o = wide ? SpaceBasisShortest(square, basis, rows, -1)
                          : SpaceBasisShortest(square, basis, narrow, -1);
         ASSERT_EQ(o, Verdict::Settled) << what << " wide " << wide;
         EXPECT_EQ(Big(square), expect) << what;
         ExpectReducedBasis(basis, m, a, expect, what);
         o = wide ? SpaceBasisShortest(square, basis, rows, WideOf(expect - 1))
                  : SpaceBasisShortest(square, basis, narrow, WideOf(expect - 1));
         EXPECT_EQ(o, Verdict::Settled) << what;
         o = wide ? SpaceBasisShortest(square, basis, rows, WideOf(expect))
                  : SpaceBasisShortest(square, basis, narrow, WideOf(expect));
         EXPECT_EQ(o, Verdict::Rejected) << what;
      }
      ASSERT_FALSE(::testing::Test::HasFailure());
   }
}
