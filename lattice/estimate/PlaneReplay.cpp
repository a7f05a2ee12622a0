#include "lattice/estimate/PlaneReplay.h"

#include "lattice/arith/WordArithmetic.h"

#include <cmath>

// The library's integral LLL (delta = 3/4) keeps d1 = |b1*|^2, d2 = det^2 =
// m^2 and lambda = <b2, b1>, and makes exactly these moves on a basis of full
// rank: size-reduce b2 by the nearest integer to lambda / d1 (ties towards
// zero), then swap when 3 d1^2 > 4 (d2 + lambda^2), after which d1 becomes
// (d2 + lambda^2) / d1 and b2 is reduced again.
//
// Bounds for m <= 2^31, 0 <= a < m: d1 <= m^2 <= 2^62 and falls at every
// swap; |lambda| <= a m < 2^62 before the first reduction and <= d1 / 2 after
// it; so 3 d1^2 < 2^126, 4 (d2 + lambda^2) < 2^125, and m^2 (a^2 + 1) < 2^125.
// Rows stay within the lengths of the initial ones, far below 2^63.

namespace {

// n / d for n < 2^128 and 0 < d < 2^64 whose quotient is below 2^64 (the
// division is exact where the replay takes it): one 128-by-64 division
// instruction on x86-64, where the library's 128-bit division is a call.
inline unsigned long QuotientBelow64(UWide n, unsigned long d)
{
#if defined(__x86_64__) && defined(__GNUC__)
   unsigned long q, r;
   __asm__("divq %4"
           : "=a"(q), "=d"(r)
           : "a"((unsigned long) n), "d"((unsigned long) (n >> 64)), "rm"(d));
   return q;
#else
   return (unsigned long) (n / d);
#endif
}

}   // namespace

// lambda and d1 fit Int, so the rounding takes one word division; the new d1
// is below 3/4 of the old one, so its quotient fits a word.
double ReducedShortestSquare2(unsigned long m, unsigned long a, PlaneReplayState* state)
{
   Wide b1x = (Wide) m, b1y = 0;
   Wide b2x = -(Wide) a, b2y = 1;
   const Wide d2 = (Wide) m * (Wide) m;
   Wide d1 = d2;
   Wide lambda = -(Wide) a * (Wide) m;

   for (;;) {
      if (lambda + lambda > d1 || -(lambda + lambda) > d1) {
         Wide r = NearestQuotientTiesToZero((Int) lambda, (Int) d1);
         b2x -= r * b1x;
         b2y -= r * b1y;
         lambda -= r * d1;
      }
      if (3 * d1 * d1 > 4 * (d2 + lambda * lambda)) {
         Wide tx = b1x, ty = b1y;
         b1x = b2x;
         b1y = b2y;
         b2x = tx;
         b2y = ty;
         d1 = (Wide) QuotientBelow64((UWide) (d2 + lambda * lambda), (unsigned long) d1);
      }
      else
         break;
   }

   if (state)
      *state =
         PlaneReplayState{(long) b1x, (long) b1y, (long) b2x, (long) b2y, (long) d1, (long) lambda};
   Wide s1 = b1x * b1x + b1y * b1y;
   Wide s2 = b2x * b2x + b2y * b2y;
   // Both are below 2^53 (|b1|^2 <= 2 lambda_1^2 <= 2.31 m), so exact.
   return (double) (s2 < s1 ? s2 : s1);
}

// The same moves in terms of the rows (PlaneReplayLanes.cpp): with b_1 = u,
// b_2 = v, d_1 = |u|^2 and lambda = <v, u>, the size reduction makes w = v -
// q u, q the nearest integer to lambda / d_1 (ties towards zero), the swap
// test is 3 |u|^2 > 4 |w|^2, and the swap makes (u, v) = (w, u).  For m <
// 2^63 every row stays within the longer of the first two, below 2^63, so
// rows computed modulo 2^64 are exact, and their squares and products are
// below 2^126: their sums fit a Wide, 3 |u|^2 and 4 |w|^2 an unsigned one.
// The quotient, within |v| / |u| < 2^63, comes from the doubles where they
// place it within 2^-20 and from a Wide division elsewhere; lambda - q d_1,
// within d_1, is exact modulo 2^128.
double ReducedShortestSquare2Wide(unsigned long m, unsigned long a, WidePlaneReplayState& state)
{
   Int u0 = (Int) m, u1 = 0, v0 = -(Int) a, v1 = 1;
   Wide nu = (Wide) m * (Wide) m;
   for (;;) {
      const Wide p = (Wide) u0 * v0 + (Wide) u1 * v1;
      Int q = 0;
      if (p + p > nu || -(p + p) > nu) {
         const double x = RoughDouble(p) / RoughDouble(nu);
         if (std::fabs(x) < 0x1p40) {
            q = (Int) x;   // within one of the floor
            Wide r = (Wide) ((UWide) p - (UWide) q * (UWide) nu);
            while (r < 0) {
               q--;
               r += nu;
            }
            while (r >= nu) {
               q++;
               r -= nu;
            }
            if (r > nu - r || (r == nu - r && q < 0))
               q++;
         }
         else
            q = (Int) NearestQuotientTiesToZero(p, nu);
      }
      const Int w0 = (Int) ((uint64_t) v0 - (uint64_t) q * (uint64_t) u0);
      const Int w1 = (Int) ((uint64_t) v1 - (uint64_t) q * (uint64_t) u1);
      const Wide nw = (Wide) w0 * w0 + (Wide) w1 * w1;
      if (!(3 * (UWide) nu > 4 * (UWide) nw)) {
         state =
            WidePlaneReplayState{u0, u1, w0, w1, nu, (Wide) ((UWide) p - (UWide) q * (UWide) nu)};
         return (double) (UWide) (nw < nu ? nw : nu);
      }
      v0 = u0;
      v1 = u1;
      u0 = w0;
      u1 = w1;
      nu = nw;
   }
}
