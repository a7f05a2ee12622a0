#include "lattice/estimate/PlaneReplay.h"

#include "lattice/arith/WordArithmetic.h"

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
