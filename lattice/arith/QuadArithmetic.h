// Signed 256-bit integers for the machine path of moduli up to 2^127: exact
// products of two Wide values and their sums, which is all the plane and the
// Gram matrix of 128-bit rows need.  Arithmetic is mod 2^256, two's
// complement, as for the machine's own integers; callers bound their values.
#ifndef GRID_LATTICE_ARITH_QUADARITHMETIC_H
#define GRID_LATTICE_ARITH_QUADARITHMETIC_H

#include "lattice/arith/WordArithmetic.h"

#include <NTL/ZZ.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// hi 2^128 + lo, hi taken as signed.
struct Quad {
   UWide lo;
   UWide hi;
};

inline Quad QuadOf(Wide x)
{
   return Quad{(UWide) x, x < 0 ? ~(UWide) 0 : 0};
}

inline bool IsNegative(const Quad& x)
{
   return (Wide) x.hi < 0;
}

inline Quad operator+(const Quad& x, const Quad& y)
{
   UWide lo = x.lo + y.lo;
   return Quad{lo, x.hi + y.hi + (lo < x.lo)};
}

inline Quad operator-(const Quad& x)
{
   UWide lo = ~x.lo + 1;
   return Quad{lo, ~x.hi + (lo == 0)};
}

inline Quad operator-(const Quad& x, const Quad& y)
{
   return x + -y;
}

inline bool operator<(const Quad& x, const Quad& y)
{
   if (x.hi != y.hi)
      return (Wide) x.hi < (Wide) y.hi;
   return x.lo < y.lo;
}

inline bool operator<=(const Quad& x, const Quad& y)
{
   return !(y < x);
}

inline UWide Mul64(uint64_t x, uint64_t y)
{
   return (UWide) x * y;
}

// The full product of two unsigned 128-bit values.
inline Quad UnsignedProduct(UWide x, UWide y)
{
   const uint64_t x0 = (uint64_t) x, x1 = (uint64_t) (x >> 64);
   const uint64_t y0 = (uint64_t) y, y1 = (uint64_t) (y >> 64);
   UWide p00 = Mul64(x0, y0), p01 = Mul64(x0, y1), p10 = Mul64(x1, y0), p11 = Mul64(x1, y1);
   // the middle sum of three values below 2^64 each fits 2^66
   UWide middle = (p00 >> 64) + (uint64_t) p01 + (uint64_t) p10;
   return Quad{(middle << 64) | (uint64_t) p00, p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64)};
}

// x y exactly: |x y| <= 2^254.  Rows of the wide stages soon have entries
// within Int, whose product one instruction gives.
inline Quad Product(Wide x, Wide y)
{
   if ((Int) x == x && (Int) y == y)
      return QuadOf((Wide) (Int) x * (Int) y);
   UWide ux = x < 0 ? -(UWide) x : (UWide) x, uy = y < 0 ? -(UWide) y : (UWide) y;
   Quad p = UnsignedProduct(ux, uy);
   return (x < 0) != (y < 0) ? -p : p;
}

// x y mod 2^256: the exact product whenever it lies within +-2^255.
inline Quad LowProduct(const Quad& x, Wide y)
{
   UWide yhi = y < 0 ? ~(UWide) 0 : 0;
   Quad p = UnsignedProduct(x.lo, (UWide) y);
   p.hi += x.lo * yhi + x.hi * (UWide) y;
   return p;
}

// 0 <= x < 2^256, rounded to nearest: the leading 64 bits, the last of them
// set when any bit below is, round as the whole value does (the 11 bits under
// a double's 53 decide it), and scaling by a power of two is exact.
inline double MagnitudeToDouble(const Quad& x)
{
   const uint64_t w[4] = {(uint64_t) x.lo, (uint64_t) (x.lo >> 64), (uint64_t) x.hi,
                          (uint64_t) (x.hi >> 64)};
   int i = 3;
   while (i > 0 && w[i] == 0)
      i--;
   if (i == 0)
      return (double) w[0];
   const int n = __builtin_clzll(w[i]);
   uint64_t top = w[i], below = w[i - 1];
   if (n) {
      top = top << n | below >> (64 - n);
      below <<= n;
   }
   for (int j = 0; j < i - 1; j++)
      below |= w[j];
   top |= below != 0;
   uint64_t bits = (uint64_t) (1023 + 64 * i - n) << 52;
   double scale;
   std::memcpy(&scale, &bits, sizeof scale);
   return (double) top * scale;
}

inline double ToDouble(const Quad& x)
{
   return IsNegative(x) ? -MagnitudeToDouble(-x) : MagnitudeToDouble(x);
}

// Rounded to nearest, so within 2^-53: RoughDouble of the other two types,
// for code written for inner products of any of the three.
inline double RoughDouble(const Quad& x)
{
   return ToDouble(x);
}

// 0 <= x < 2^256.
inline void FromQuad(NTL::ZZ& z, const Quad& x)
{
   NTL::ZZ high;
   FromUWide(high, x.hi);
   FromUWide(z, x.lo);
   NTL::LeftShift(high, high, 128);
   z += high;
}

// The integer nearest x / d for d > 0 and |x / d| < 2^127 (1 - 2^-50),
// either neighbour of a tie: the double estimates, within 2^-51 of the
// quotient they stand for, and the quotient itself then fit a Wide (the
// estimate's plane of a 127-bit modulus meets quotients of 2^126.5).  The double estimate carries a
// relative error of about 2^-51: below 2^50 it is off by less than one, and one exact step finishes
// it; larger quotients take a second round, each leaving a remainder about 2^-51 of the quotient it
// removed.
inline Wide NearestQuotient(Quad x, const Quad& d)
{
   const double dd = ToDouble(d);
   double f = ToDouble(x) / dd;
   Wide q = 0;
   if (std::fabs(f) < 0x1p50) {   // rounded as std::nearbyint rounds, without its call
      q = RoundToInt(f);
      x = x - LowProduct(d, q);
   }
   else {
      f = std::nearbyint(f);
      for (int round = 0; round < 3 && f != 0; round++) {
         x = x - LowProduct(d, (Wide) f);
         q += (Wide) f;
         f = std::nearbyint(ToDouble(x) / dd);
      }
   }
   Quad x2 = x + x;
   while (d < x2) {
      x2 = x2 - d - d;
      q++;
   }
   while (x2 < -d) {
      x2 = x2 + d + d;
      q--;
   }
   return q;
}

#endif
