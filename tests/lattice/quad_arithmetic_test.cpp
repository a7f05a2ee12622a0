// The 256-bit arithmetic of the wide machine rows against NTL's integers.
#include "lattice/arith/QuadArithmetic.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace NTL;

namespace {

ZZ ZZOf(const Quad& x)
{
   ZZ z;
   if (!IsNegative(x)) {
      FromQuad(z, x);
      return z;
   }
   FromQuad(z, -x);
   return -z;
}

Wide WideOf(const ZZ& z)
{
   UWide u = ToUWide(abs(z));
   return sign(z) < 0 ? -(Wide) u : (Wide) u;
}

// Signed, of up to bits bits, zero and the extremes included now and then.
ZZ RandomSigned(std::mt19937_64& rng, long bits)
{
   ZZ z = rng() % 8 == 0 ? power2_ZZ(bits) - 1 : RandomUpToBits(rng, bits);
   return rng() % 2 ? -z : z;
}

}   // namespace

TEST(QuadArithmetic, ProductsSumsAndOrderAgreeWithZZ)
{
   std::mt19937_64 rng(256);
   for (int n = 0; n < 20000; n++) {
      ZZ x = RandomSigned(rng, 1 + rng() % 127), y = RandomSigned(rng, 1 + rng() % 127);
      Quad p = Product(WideOf(x), WideOf(y));
      ASSERT_EQ(ZZOf(p), x * y) << x << " " << y;
      ZZ z = RandomSigned(rng, 1 + rng() % 127);
      Quad q = Product(WideOf(z), WideOf(y));
      ASSERT_EQ(ZZOf(p + q), x * y + z * y);
      ASSERT_EQ(ZZOf(p - q), x * y - z * y);
      ASSERT_EQ(p < q, x * y < z * y);
      ASSERT_EQ(p <= q, x * y <= z * y);
      // the product reduced mod 2^256 into the signed range, as the rows use it
      ZZ low = (x * y * z) % power2_ZZ(256);
      if (low >= power2_ZZ(255))
         low -= power2_ZZ(256);
      ASSERT_EQ(ZZOf(LowProduct(p, WideOf(z))), low);
   }
}

// Rounded to nearest: no double lies closer to the value.
TEST(QuadArithmetic, ToDoubleRoundsToNearest)
{
   std::mt19937_64 rng(53);
   for (int n = 0; n < 20000; n++) {
      long bits = 1 + rng() % 127;
      ZZ x = RandomSigned(rng, bits), y = RandomSigned(rng, 1 + rng() % 127);
      ZZ exact = x * y;
      // near ties: 53 bits, then a half, then a few bits past the first 64
      if (n % 4 == 0) {
         long s = 1 + rng() % 180;
         exact = (((power2_ZZ(52) + RandomUpToBits(rng, 52)) << 11) + 1024) << s;
         exact += 1 + RandomUpToBits(rng, s) % (power2_ZZ(s) - 1);
      }
      ZZ high, low;
      RightShift(high, abs(exact), 128);
      trunc(low, abs(exact), 128);
      Quad v{ToUWide(low), ToUWide(high)};
      if (sign(exact) < 0)
         v = -v;
      double d = ToDouble(v);
      ZZ err = abs(conv<ZZ>(d) - exact);
      for (double other : {std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)})
         ASSERT_LE(err, abs(conv<ZZ>(other) - exact)) << exact;
   }
}

// The conversion of a Wide without the library's call, bit for bit the
// library's: every magnitude, the signed extremes, and exact ties after 53
// bits (ties to even) and values a unit beside them, whose only trace below
// the leading 64 bits is the sticky bit.
TEST(WordArithmetic, NearestDoubleAsTheLibrarysConversion)
{
   std::mt19937_64 rng(128);
   std::vector<Wide> cases = {0,
                              1,
                              -1,
                              WideMax,
                              -WideMax,
                              -WideMax - 1,
                              Wide(1) << 63,
                              -(Wide(1) << 63),
                              (Wide(1) << 64) - 1,
                              Wide(1) << 64};
   for (int n = 0; n < 200000; n++) {
      const int bits = 1 + (int) (rng() % 127);
      Wide x = (Wide) (((UWide) rng() << 64 | rng()) >> (128 - bits));
      if (n % 3 == 0) {   // a tie at the 53rd bit of the top, or one unit beside it
         const int s = (int) (rng() % 74);
         x = ((Wide(1) << 52 | (Wide) (rng() >> 12)) << 1 | 1) << s;
         x += s > 0 ? (Wide) (rng() % 3) - 1 : 0;
      }
      cases.push_back(rng() % 2 ? -x : x);
   }
   for (const Wide x : cases) {
      const double d = NearestDouble(x), e = (double) x;
      ASSERT_EQ(std::memcmp(&d, &e, sizeof d), 0) << (double) x;
   }
}

TEST(QuadArithmetic, NearestQuotientAgreesWithZZ)
{
   std::mt19937_64 rng(126);
   for (int n = 0; n < 20000; n++) {
      // quotients of every size up to 2^125, divisors up to 2^129
      ZZ d = RandomBits(rng, 1 + rng() % 129);
      ZZ q = RandomSigned(rng, rng() % 126);
      ZZ x = q * d + RandomSigned(rng, NumBits(d)) / 2;
      ZZ high, low;
      auto quad = [&](const ZZ& z) {
         RightShift(high, abs(z), 128);
         trunc(low, abs(z), 128);
         Quad v{ToUWide(low), ToUWide(high)};
         return sign(z) < 0 ? -v : v;
      };
      Wide got = NearestQuotient(quad(x), quad(d));
      // nearest: |x - got d| <= d / 2
      ZZ r = x - d * ZZOf(QuadOf(got));
      ASSERT_LE(2 * abs(r), d) << x << " / " << d;
   }
}

// The words of a ZZ from its limbs and back, against the library's shifts:
// 0 .. 2^128 - 1 at the limbs' edges and at random, into a ZZ that held a
// longer or a negative value before.
TEST(WordArithmetic, WordsFromLimbsAsFromShifts)
{
   std::mt19937_64 rng(128);
   std::vector<ZZ> values = {ZZ(0),          ZZ(1),
                             power2_ZZ(63),  power2_ZZ(64) - 1,
                             power2_ZZ(64),  power2_ZZ(64) + 1,
                             power2_ZZ(127), power2_ZZ(128) - 1};
   for (int n = 0; n < 2000; n++)
      values.push_back(RandomUpToBits(rng, rng() % 129));
   ZZ back = -power2_ZZ(200);
   for (const ZZ& z : values) {
      const UWide u = ToUWide(z);
      ASSERT_EQ(conv<ZZ>((unsigned long) (u >> 64)), z >> 64) << z;
      ASSERT_EQ(conv<ZZ>((unsigned long) u), trunc_ZZ(z, 64)) << z;
      FromUWide(back, u);
      ASSERT_EQ(back, z);
   }
}
