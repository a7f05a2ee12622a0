#include "tests/support/Support.h"

#include "lattice/Generator.h"
#include "lattice/arith/LimbArithmetic.h"
#include "lattice/estimate/DualReduction.h"
#include "lattice/estimate/EstimateSeries.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/estimate/LimbReduction.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/estimate/QuadPlaneReplay.h"
#include "lattice/estimate/WordReplay.h"
#include "lattice/merit/SpectralValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace NTL;

namespace {

// The signed value of x mod 2^(64N).
ZZ Signed(const ZZ& x, long n)
{
   ZZ r = x % power2_ZZ(64 * n);
   if (NumBits(r) == 64 * n)
      r -= power2_ZZ(64 * n);
   return r;
}

template <int N>
ZZ Value(const Limbs<N>& x)
{
   ZZ z;
   ToZZ(z, x);
   return z;
}

ZZ RandomSigned(std::mt19937_64& rng, long bits)
{
   ZZ x = RandomUpToBits(rng, bits);
   return rng() & 1 ? -x : x;
}

// Each operation against NTL's integers, at widths N and M <= N.
template <int N, int M>
void CheckWidths(std::mt19937_64& rng)
{
   for (int i = 0; i < 2000; i++) {
      const ZZ a = RandomSigned(rng, 1 + rng() % (64 * M - 1));
      const ZZ b = RandomSigned(rng, 1 + rng() % (64 * N - 1));
      Limbs<M> x;
      Limbs<N> y, r;
      FromZZ(x, a);
      FromZZ(y, b);
      ASSERT_EQ(Value(x), a);
      ASSERT_EQ(Value(y), b);

      MulLow(r, x, y);
      ASSERT_EQ(Value(r), Signed(a * b, N));
      const int64_t w = (int64_t) rng() >> (rng() % 64);
      r = y;
      SubMulWord(r, x, w);
      ASSERT_EQ(Value(r), Signed(b - a * w, N));
      r = y;
      AddExtended(r, x);
      ASSERT_EQ(Value(r), Signed(b + a, N));

      // d >= 0 below 2^(64M - 2); x near d / 2 as often as not.
      const ZZ d = RandomUpToBits(rng, 1 + rng() % (64 * M - 2));
      Limbs<M> dl;
      FromZZ(dl, d);
      const ZZ h = i % 2 ? (d + (long) (rng() % 3) - 1) / 2 : b;
      Limbs<N> hl;
      FromZZ(hl, h);
      ASSERT_EQ(CompareTwiceMagnitude(hl, dl), compare(2 * abs(h), d)) << h << " " << d;
      if (sign(h) >= 0) {
         ASSERT_EQ(AtLeast(hl, dl), h >= d);
      }

      if (!IsZero(b)) {
         const double v = Approximate(y);
         ASSERT_LE(std::fabs(v - to_double(b)), std::fabs(to_double(b)) * 0x1p-50) << b;
      }
      Limbs<N> u;
      FromZZ(u, abs(b));
      ASSERT_EQ(RoundedDouble(u), to_double(abs(b))) << b;

      // q = (d q) / d from d q mod 2^(64N), d with trailing zeros.
      const int twos = (int) (rng() % (64 * M - 1));
      ZZ divisor = (RandomUpToBits(rng, 64 * M - 1 - twos) | 1) << twos;
      if (NumBits(divisor) > 64 * M - 1)
         divisor = power2_ZZ(twos);
      const ZZ q = RandomSigned(rng, rng() % (64 * N - 1 - twos));
      Limbs<M> dv;
      FromZZ(dv, divisor);
      ExactDivisor<M> e;
      SetDivisor(e, dv);
      ASSERT_EQ(e.twos, twos);
      Limbs<N> product, quotient;
      FromZZ(product, Signed(q * divisor, N));
      ExactQuotient(quotient, product, e);
      ASSERT_EQ(Value(quotient), q) << q << " " << divisor;
   }
}

// The rows of a replay's state against the library's reduced basis.
void ExpectRows(const DualReduction& r, const Mat<ZZ>& B, long t)
{
   ASSERT_EQ(r.t, t);
   for (long i = 0; i < t; i++)
      for (long j = 0; j < t; j++)
         ASSERT_EQ(r.b[i + 1][j], B[i][j]) << "row " << i + 1 << " column " << j;
}

// The replay as the figure of merit drives it: limbs while they last, then
// the general replay from the dimension handed over; each dimension's value
// and rows those of the library's fresh reduction.  True if handed over.
bool CheckDimensions(LimbReduction& s, DualReduction& general, const ZZ& m, const ZZ& a, long from,
                     long top)
{
   static thread_local DualReduction rows;
   bool limbs = true, handed = false;
   for (long t = from; t <= top; t++) {
      double value;
      if (limbs && !ExtendLimbReduction(value, s, general)) {
         limbs = false;
         handed = true;
      }
      if (!limbs) {
         EXPECT_TRUE(ExtendDualReduction(value, general));
      }
      else
         HandOverLimbReduction(rows, s);
      Mat<ZZ> B = DualBasis(m, a, t);
      EXPECT_EQ(value, ReducedShortestSquare(B)) << "m=" << m << " a=" << a << " t=" << t;
      ExpectRows(limbs ? rows : general, B, t);
      if (::testing::Test::HasFailure()) {
         ADD_FAILURE() << "m=" << m << " a=" << a << " t=" << t;
         return handed;
      }
   }
   return handed;
}

}   // namespace

TEST(LimbArithmetic, MatchesNTLIntegers)
{
   std::mt19937_64 rng(41);
   CheckWidths<1, 1>(rng);
   CheckWidths<2, 1>(rng);
   CheckWidths<2, 2>(rng);
   CheckWidths<4, 2>(rng);
   CheckWidths<5, 4>(rng);
   CheckWidths<7, 4>(rng);
}

TEST(LimbReduction, TakesOnlyWhatItsWidthsHold)
{
   auto s = std::make_unique<LimbReduction>();
   const ZZ top = power2_ZZ(159);
   EXPECT_TRUE(StartLimbReduction(*s, top - 1, top - 2));
   EXPECT_TRUE(StartLimbReduction(*s, power2_ZZ(128), ZZ(5)));
   EXPECT_FALSE(StartLimbReduction(*s, top, ZZ(3)));
   EXPECT_FALSE(StartLimbReduction(*s, ZZ(7), ZZ(7)));
   EXPECT_FALSE(StartLimbReduction(*s, ZZ(7), ZZ(-1)));
   EXPECT_FALSE(StartLimbReduction(*s, ZZ(0), ZZ(0)));
}

// Every dimension as the library's fresh reduction gives it, for moduli of
// every width (the widths' edges most), multipliers with and without exact
// powers, and with the swaps in NTL's integers and the swap tests exact.
TEST(LimbReduction, EveryDimensionMatchesTheLibrary)
{
   std::mt19937_64 rng(2029);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   const long edges[] = {31, 32, 62, 63, 64, 95, 96, 126, 127, 128, 129, 158, 159};
   for (int i = 0; i < 700; i++) {
      const long bits = i % 3 ? 1 + (long) (rng() % 159) : edges[rng() % 13];
      ZZ m = RandomBits(rng, bits);
      if (i % 11 == 0)
         m = power2_ZZ(bits) - 1;
      if (i % 11 == 5)
         m = power2_ZZ(bits - 1);
      if (NumBits(m) > 159)
         m = power2_ZZ(159) - 1;
      ZZ a = RandomBelow(rng, m);
      if (i % 13 == 1)
         a = m - 1;
      if (i % 13 == 2)
         a = RandomBelow(rng, ZZ(50));
      if (i % 13 == 3)
         a = SqrRoot(m) + (long) (rng() % 3);
      a %= m;
      s->slowPaths = i % 4 == 0;
      ASSERT_TRUE(StartLimbReduction(*s, m, a));
      CheckDimensions(*s, *general, m, a, 2, i % 50 == 0 ? 20 : 9);
      if (HasFailure())
         return;
   }
   s->slowPaths = false;
}

// From the machine-integer plane, as the search starts every candidate.
TEST(LimbReduction, ResumesFromThePlaneReplay)
{
   std::mt19937_64 rng(2030);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   for (int i = 0; i < 1500; i++) {
      unsigned long m = 1 + rng() % PlaneReplayMaxModulus;
      if (i % 3 == 0)
         m = 2147483647;
      if (i % 5 == 1)   // 32 bits: on into the wider limbs
         m = PlaneReplayMaxModulus;
      const unsigned long a = rng() % m;
      PlaneReplayState state;
      ReducedShortestSquare2(m, a, &state);
      const ZZ M = conv<ZZ>(m), A = conv<ZZ>(a);
      ASSERT_TRUE(StartLimbReduction2(*s, M, A, state));
      CheckDimensions(*s, *general, M, A, 3, 8);
      if (HasFailure())
         return;
   }
}

// Small moduli meet halfway coefficients often, and past its widths the
// replay hands over too: both ways the general replay goes on exactly.
TEST(LimbReduction, HandsOverExactly)
{
   std::mt19937_64 rng(2031);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   // The first three need the hand-over: their new row's representative
   // meets a halfway coefficient of the other sign than the row itself.
   const long known[][2] = {{165, 51}, {204, 147}, {574, 299}};
   long handed = 0;
   for (int i = 0; i < 400; i++) {
      const ZZ m = conv<ZZ>(i < 3 ? known[i][0] : (long) (2 + rng() % 300));
      const ZZ a = i < 3 ? conv<ZZ>(known[i][1]) : RandomBelow(rng, m);
      ASSERT_TRUE(StartLimbReduction(*s, m, a));
      handed += CheckDimensions(*s, *general, m, a, 2, 8);
      if (HasFailure())
         return;
   }
   EXPECT_GT(handed, 0);
   const ZZ m(2147483647), a(742938285);
   ASSERT_TRUE(StartLimbReduction(*s, m, a));
   EXPECT_TRUE(CheckDimensions(*s, *general, m, a, 2, 32));
}

// Moduli of 32 to 63, 64 to 95, 96 to 127 and 128 to 159 bits, where
// dimensions go to the narrower state once the actual Gram-Schmidt lengths
// allow: every dimension still the library's, the swaps' narrower limbs too.
TEST(LimbReduction, NarrowWidthsMatchTheLibrary)
{
   std::mt19937_64 rng(2032);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   for (const long low : {32, 64, 96, 128}) {
      long narrow = 0;
      for (int i = 0; i < 160; i++) {
         ZZ m = RandomBits(rng, low + (long) (rng() % 32));
         if (i % 7 == 0)
            m = power2_ZZ(low + 31) - 1;
         if (i % 7 == 3)
            m = power2_ZZ(low == 32 ? 62 : low == 64 ? 64 : low == 96 ? 126 : 128);
         ZZ a = RandomBelow(rng, m);
         if (i % 5 == 1)   // a short dual vector in dimension 2 .. 9
            a = SqrRoot(m) >> (rng() % 60);
         if (i % 5 == 2)
            a = power(ZZ(3), 1 + (long) (rng() % 80)) % m;
         ASSERT_TRUE(StartLimbReduction(*s, m, a));
         static thread_local DualReduction rows;
         const long top = i % 10 == 0 ? 24 : 12;
         for (long t = 2; t <= top; t++) {
            double value;
            if (!ExtendLimbReduction(value, *s, *general))
               break;
            narrow += s->narrow;
            HandOverLimbReduction(rows, *s);
            Mat<ZZ> B = DualBasis(m, a, t);
            ASSERT_EQ(value, ReducedShortestSquare(B)) << "m=" << m << " a=" << a << " t=" << t;
            ExpectRows(rows, B, t);
            if (HasFailure())
               return;
         }
      }
      EXPECT_GT(narrow, 0) << low;
   }
}

// The moduli of the searches of powers of two and of the primes next to
// them, with the multipliers those searches take: the estimate series, as a
// search drives it, against the library's fresh reduction of each dimension.
TEST(LimbReduction, SearchModuliMatchTheLibrary)
{
   struct Case {
      const char* name;
      long power;   // m = 2^power - minus
      long minus;
   };
   const Case cases[] = {{"2^61-1", 61, 1},   {"2^62", 62, 0},   {"2^63", 63, 0},
                         {"2^64", 64, 0},     {"2^126", 126, 0}, {"2^127", 127, 0},
                         {"2^127-1", 127, 1}, {"2^128", 128, 0}};
   std::mt19937_64 rng(2033);
   auto series = std::make_unique<EstimateSeries>();
   for (const Case& c : cases)
      for (int i = 0; i < 120; i++) {
         const ZZ m = power2_ZZ(c.power) - c.minus;
         // 32- and 64-bit multipliers, 1 mod 4, 5 mod 8, or any below m.
         const long bits = i % 3 == 0 ? 32 : i % 3 == 1 ? 64 : c.power;
         ZZ a = RandomBits(rng, bits) % m;
         if (i % 4 == 1)
            a += 1 - a % 4;
         if (i % 4 == 2)
            a += 5 - a % 8;
         a %= m;
         StartEstimateSeries(*series, m, a);
         const long top = i % 20 == 0 ? 16 : 8;
         for (long t = 2; t <= top; t++) {
            const double value = NextEstimateSquare(*series);
            Mat<ZZ> B = DualBasis(m, a, t);
            ASSERT_EQ(value, ReducedShortestSquare(B)) << c.name << " a=" << a << " t=" << t;
            ZZ square, expected;
            EstimateSquare(square, *series);
            ShortestRowSquare(expected, B);
            ASSERT_EQ(square, expected) << c.name << " a=" << a << " t=" << t;
         }
      }
}

// A stop ends a dimension only where the library's reduction of it ends at
// or below the stop; elsewhere the series gives every value as without one.
// The stops are drawn around each dimension's own square, so that both
// outcomes come often.
TEST(LimbReduction, StopsOnlyAtOrBelowTheStop)
{
   struct Case {
      const char* name;
      long power;   // m = 2^power - minus, or below it at random
      long minus;
   };
   const Case cases[] = {{"2^31-1", 31, 1},      {"2^32", 32, 0},        {"2^61-1", 61, 1},
                         {"2^64", 64, 0},        {"2^127-1", 127, 1},    {"2^128", 128, 0},
                         {"below 2^20", 20, -1}, {"below 2^90", 90, -1}, {"below 2^120", 120, -1}};
   std::mt19937_64 rng(2034);
   auto series = std::make_unique<EstimateSeries>();
   for (const Case& c : cases) {
      long stopped = 0, went = 0;
      for (int i = 0; i < 300; i++) {
         const ZZ m = c.minus >= 0 ? power2_ZZ(c.power) - c.minus : RandomBits(rng, c.power) + 1;
         const ZZ a = RandomBelow(rng, m);
         StartEstimateSeries(*series, m, a);
         for (long t = 2; t <= 8; t++) {
            Mat<ZZ> B = DualBasis(m, a, t);
            const double expected = ReducedShortestSquare(B);
            // within a factor 2^(+-3) of it, or exactly it
            const double stop = i % 7 == 0 ? expected : std::ldexp(expected, (int) (rng() % 7) - 3);
            const double value = NextEstimateSquare(*series, stop);
            if (series->stopped) {
               ASSERT_LE(expected, stop) << c.name << " m=" << m << " a=" << a << " t=" << t;
               ASSERT_EQ(value, stop);
               stopped++;
               break;
            }
            ASSERT_EQ(value, expected) << c.name << " m=" << m << " a=" << a << " t=" << t;
            went++;
         }
      }
      EXPECT_GT(stopped, 0) << c.name;
      EXPECT_GT(went, 0) << c.name;
   }
}

// The dimensions from 3 on in machine words from the plane: each square and
// all rows the library's fresh reduction's, a stop only at or below the
// stop, and where the words refuse (ties of the reduced power, which small
// moduli meet), the limbs going on from the dimension before.
TEST(WordReplay, AsTheLibraryThenTheLimbsOn)
{
   struct Case {
      const char* name;
      unsigned long m;   // 0: random moduli below 2^bits
      int bits;
      int count;
   };
   const Case cases[] = {{"2^31-1", 2147483647, 0, 3000},
                         {"2^31-2", 2147483646, 0, 300},
                         {"below 2^31", 0, 31, 3000},
                         {"below 2^16", 0, 16, 600},
                         {"below 300", 0, 0, 1500},
                         {"1", 1, 0, 1},
                         {"2", 2, 0, 2},
                         {"3", 3, 0, 3}};
   std::mt19937_64 rng(2035);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   auto word = std::make_unique<WordReplayState[]>(2);
   static thread_local DualReduction rows;
   long done = 0, stopped = 0, refused = 0;
   for (const Case& c : cases)
      for (int i = 0; i < c.count; i++) {
         unsigned long m = c.m;
         if (!m)
            m = 1 + rng() % (c.bits ? 1UL << c.bits : 300);
         unsigned long a = rng() % m;
         const unsigned long r = (unsigned long) std::sqrt((double) m);
         if (i % 7 == 1)
            a = m / 2;
         if (i % 7 == 2)
            a = m - 1;
         if (i % 7 == 3)
            a = (r + rng() % 3) % m;
         if (c.m && c.m <= 3)
            a = (unsigned long) i % m;
         PlaneReplayState plane;
         ReducedShortestSquare2(m, a, &plane);
         const ZZ M = conv<ZZ>(m), A = conv<ZZ>(a);
         int current = 0;
         StartWordReplay(word[0], m, a, plane);
         for (long t = 3; t <= WordReplayDims; t++) {
            Mat<ZZ> B = DualBasis(M, A, t);
            const double expected = ReducedShortestSquare(B);
            const double stop = i % 3 == 0 ? -1 : std::ldexp(expected, (int) (rng() % 9) - 6);
            double square = 0;
            const WordOutcome o =
               ExtendWordReplay(square, word[1 - current], word[current], m, a, stop);
            if (o == WordOutcome::Stopped) {
               ASSERT_LE(expected, stop) << c.name << " m=" << m << " a=" << a << " t=" << t;
               stopped++;
               break;
            }
            if (o == WordOutcome::Refused) {
               refused++;
               ASSERT_TRUE(StartLimbReduction(*s, M, A, word[current]));
               HandOverLimbReduction(rows, *s);
               Mat<ZZ> before = DualBasis(M, A, t - 1);
               ReducedShortestSquare(before);
               ExpectRows(rows, before, t - 1);
               CheckDimensions(*s, *general, M, A, t, 10);
               break;
            }
            done++;
            current = 1 - current;
            ASSERT_EQ(square, expected) << c.name << " m=" << m << " a=" << a << " t=" << t;
            ASSERT_TRUE(StartLimbReduction(*s, M, A, word[current]));
            HandOverLimbReduction(rows, *s);
            ExpectRows(rows, B, t);
            if (t == WordReplayDims)
               CheckDimensions(*s, *general, M, A, t + 1, i % 20 == 0 ? 16 : 10);
            if (HasFailure()) {
               ADD_FAILURE() << c.name << " m=" << m << " a=" << a << " t=" << t;
               return;
            }
         }
      }
   EXPECT_GT(done, 0);
   EXPECT_GT(stopped, 0);
   EXPECT_GT(refused, 0);
}

// The plane of a modulus of 32 to 63 bits on rows in words: its square the
// library's, and the limbs going on from its state as from their own plane.
TEST(ReducedShortestSquare2Wide, AsTheLibraryThenTheLimbsOn)
{
   struct Case {
      const char* name;
      unsigned long m;   // 0: random moduli of 32 to 63 bits
      int count;
   };
   const Case cases[] = {{"2^31+1", (1UL << 31) + 1, 200},  {"2^32", 1UL << 32, 200},
                         {"2^61-1", (1UL << 61) - 1, 1500}, {"2^62", 1UL << 62, 300},
                         {"2^63-1", (1UL << 63) - 1, 600},  {"32 to 63 bits", 0, 1500}};
   std::mt19937_64 rng(2036);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   static thread_local DualReduction rows;
   for (const Case& c : cases)
      for (int i = 0; i < c.count; i++) {
         unsigned long m = c.m;
         if (!m) {
            const int bits = 32 + (int) (rng() % 32);
            m = (rng() >> (64 - bits)) | 1UL << (bits - 1);
            if (m <= PlaneReplayMaxModulus)
               m = PlaneReplayMaxModulus + 1;
         }
         unsigned long a = rng() % m;
         const unsigned long r = (unsigned long) std::sqrt((double) m);
         if (i % 7 == 1)
            a = m / 2;
         if (i % 7 == 2)
            a = m - 1;
         if (i % 7 == 3)
            a = (r + rng() % 3) % m;
         if (i % 7 == 4)
            a = rng() % 1000;
         WidePlaneReplayState plane;
         const double square = ReducedShortestSquare2Wide(m, a, plane);
         const ZZ M = conv<ZZ>(m), A = conv<ZZ>(a);
         Mat<ZZ> B = DualBasis(M, A, 2);
         ASSERT_EQ(square, ReducedShortestSquare(B)) << c.name << " m=" << m << " a=" << a;
         ASSERT_TRUE(StartLimbReduction2(*s, M, A, plane));
         HandOverLimbReduction(rows, *s);
         ExpectRows(rows, B, 2);
         CheckDimensions(*s, *general, M, A, 3, i % 20 == 0 ? 12 : 8);
         if (HasFailure()) {
            ADD_FAILURE() << c.name << " m=" << m << " a=" << a;
            return;
         }
      }
}

// The plane of a modulus of 64 to 127 bits on rows in Wides: its square the
// library's, its state that of the general replay's plane, the limbs and the
// general replay going on from it as from their own plane, and its stop
// only where the library's shortest row is within it.
TEST(ReducedShortestSquare2Quad, AsTheLibraryThenTheLimbsOn)
{
   struct Case {
      const char* name;
      UWide m;   // 0: random moduli of 64 to 127 bits
      int count;
   };
   const UWide one = 1;
   const Case cases[] = {{"2^63", one << 63, 200},           {"2^64", one << 64, 200},
                         {"2^89-1", (one << 89) - 1, 300},   {"2^95-1", (one << 95) - 1, 200},
                         {"2^96+1", (one << 96) + 1, 200},   {"2^126", one << 126, 200},
                         {"2^127-1", (one << 127) - 1, 600}, {"64 to 127 bits", 0, 1500}};
   std::mt19937_64 rng(2037);
   auto s = std::make_unique<LimbReduction>();
   auto general = std::make_unique<DualReduction>();
   auto plain = std::make_unique<DualReduction>();
   static thread_local DualReduction rows;
   int stopped = 0;
   for (const Case& c : cases)
      for (int i = 0; i < c.count; i++) {
         UWide m = c.m;
         if (!m) {
            const int bits = 64 + (int) (rng() % 64);
            m = (((UWide) rng() << 64 | rng()) >> (128 - bits)) | one << (bits - 1);
         }
         UWide a = ((UWide) rng() << 64 | rng()) % m;
         const UWide r = (UWide) std::sqrt((double) m);
         if (i % 9 == 1)
            a = m / 2;
         if (i % 9 == 2)
            a = m - 1;
         if (i % 9 == 3)
            a = (r + rng() % 3) % m;
         if (i % 9 == 4)
            a = rng() % 1000;
         if (i % 9 == 5)
            a = i % 2;
         ZZ M, A;
         FromUWide(M, m);
         FromUWide(A, a);
         QuadPlaneReplayState plane;
         bool stop;
         const double square = ReducedShortestSquare2Quad(m, a, plane, -1, stop);
         ASSERT_FALSE(stop);
         Mat<ZZ> B = DualBasis(M, A, 2);
         const double library = ReducedShortestSquare(B);
         ASSERT_EQ(square, library) << c.name << " m=" << M << " a=" << A;
         // the general replay's plane: the same d_1 and lambda
         double value;
         StartDualReduction(*plain, M, A);
         ASSERT_TRUE(ExtendDualReduction(value, *plain));
         ASSERT_EQ(value, library);
         ASSERT_TRUE(StartLimbReduction2(*s, M, A, plane));
         HandOverLimbReduction(rows, *s);
         ExpectRows(rows, B, 2);
         EXPECT_EQ(rows.d[1], plain->d[1]);
         EXPECT_EQ(rows.d[2], plain->d[2]);
         EXPECT_EQ(rows.lambda[2][1], plain->lambda[2][1]);
         CheckDimensions(*s, *general, M, A, 3, i % 20 == 0 ? 12 : 8);
         // the general replay from the same state
         StartDualReduction2(*general, M, A, plane);
         ExpectRows(*general, B, 2);
         EXPECT_EQ(general->d[1], plain->d[1]);
         EXPECT_EQ(general->lambda[2][1], plain->lambda[2][1]);
         ASSERT_TRUE(ExtendDualReduction(value, *general));
         Mat<ZZ> B3 = DualBasis(M, A, 3);
         EXPECT_EQ(value, ReducedShortestSquare(B3));
         // a stop about the final square: met only at or above it
         const double at = library * std::ldexp(1.0, (int) (rng() % 7) - 3);
         QuadPlaneReplayState other;
         const double got = ReducedShortestSquare2Quad(m, a, other, at, stop);
         if (stop) {
            stopped++;
            EXPECT_EQ(got, at);
            EXPECT_LE(library, at);
         }
         else
            EXPECT_EQ(got, library);
         if (HasFailure()) {
            ADD_FAILURE() << c.name << " m=" << M << " a=" << A;
            return;
         }
      }
   EXPECT_GT(stopped, 0);
}
