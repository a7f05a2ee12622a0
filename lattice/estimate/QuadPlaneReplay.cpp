#include "lattice/estimate/QuadPlaneReplay.h"

// The moves of ReducedShortestSquare2Wide (PlaneReplay.cpp): with b_1 = u,
// b_2 = v, d_1 = |u|^2 and lambda = <v, u>, size reduction makes w = v - q u
// for q the nearest integer to lambda / d_1, ties towards zero; the swap
// test 3 d_1^2 > 4 (d_2 + lambda^2) is 3 |u|^2 > 4 |w|^2, and the swap makes
// (u, v) = (w, u).
//
// Bounds for m < 2^127, 0 <= a < m: the first rows have |u| = m and |v|^2 =
// a^2 + 1 <= m^2.  A size-reduced w = v - q u has |w| <= |v| (its part along
// u is at most half of u's, and at most v's when q != 0), and a swap keeps
// the rows, so every row is within m < 2^127 and computed modulo 2^128 it is
// exact.  Squares and inner products are within m^2 < 2^254, so they and
// lambda - q d_1 fit a signed Quad, and 3 |u|^2 and 4 |w|^2 an unsigned one.
// The quotient is within |v| / |u| + 1 < 2^127.

namespace {

bool UnsignedLess(const Quad& x, const Quad& y)
{
   if (x.hi != y.hi)
      return x.hi < y.hi;
   return x.lo < y.lo;
}

Quad Twice(const Quad& x)
{
   return Quad{x.lo << 1, x.hi << 1 | x.lo >> 127};
}

Quad Dot(Wide x0, Wide x1, Wide y0, Wide y1)
{
   return Product(x0, y0) + Product(x1, y1);
}

// x0^2 + x1^2: squares of magnitudes, three word products each.
Quad SquaredLength(Wide x0, Wide x1)
{
   Quad sum{0, 0};
   for (const Wide x : {x0, x1}) {
      const UWide u = x < 0 ? -(UWide) x : (UWide) x;
      const uint64_t lo = (uint64_t) u, hi = (uint64_t) (u >> 64);
      const UWide low = (UWide) lo * lo, middle = (UWide) lo * hi;
      // u^2 = hi^2 2^128 + 2 lo hi 2^64 + lo^2, below 2^254
      const UWide low2 = low + (middle << 65);
      sum = sum + Quad{low2, (UWide) hi * hi + (middle >> 63) + (low2 < low)};
   }
   return sum;
}

// The integer nearest p / d for d > 0, ties towards zero, and p - q d; dd
// is d rounded to a double.
Wide NearestTiesToZero(Quad& r, const Quad& p, const Quad& d, double dd)
{
   Wide q;
   const double x = ToDouble(p) / dd;
   if (x > -0x1p40 && x < 0x1p40)
      q = (Int) x;   // within one of the floor
   else
      q = NearestQuotient(p, d);   // within one of the nearest
   r = p - LowProduct(d, q);
   while (IsNegative(r)) {
      q--;
      r = r + d;
   }
   while (d <= r) {
      q++;
      r = r - d;
   }
   // q is the floor now and 0 <= r < d
   const Quad rest = d - r;
   if (rest < r || (!(r < rest) && q < 0)) {
      q++;
      r = r - d;
   }
   return q;
}

}   // namespace

double ReducedShortestSquare2Quad(UWide m, UWide a, QuadPlaneReplayState& state, double stop,
                                  bool& stopped)
{
   stopped = false;
   Wide u0 = (Wide) m, u1 = 0, v0 = -(Wide) a, v1 = 1;
   Quad nu = Product(u0, u0);
   double dnu = MagnitudeToDouble(nu);
   for (;;) {
      const Quad p = Dot(u0, u1, v0, v1);
      Wide q = 0;
      Quad lambda = p;
      const Quad p2 = Twice(p);
      if (nu < p2 || nu < -p2)
         q = NearestTiesToZero(lambda, p, nu, dnu);
      const Wide w0 = (Wide) ((UWide) v0 - (UWide) q * (UWide) u0);
      const Wide w1 = (Wide) ((UWide) v1 - (UWide) q * (UWide) u1);
      const Quad nw = SquaredLength(w0, w1);
      if (!UnsignedLess(Twice(Twice(nw)), Twice(nu) + nu)) {
         state = QuadPlaneReplayState{u0, u1, w0, w1, nu, lambda};
         return MagnitudeToDouble(nw < nu ? nw : nu);
      }
      v0 = u0;
      v1 = u1;
      u0 = w0;
      u1 = w1;
      nu = nw;
      dnu = MagnitudeToDouble(nu);
      // d_1 falls only here, and the final b_1 is a row of the result; dnu
      // is within 2^-53 of d_1.
      if (stop >= 0 && dnu * (1 + 0x1p-40) <= stop) {
         stopped = true;
         return stop;
      }
   }
}
