#include "lattice/estimate/SpaceReplay.h"

#include "lattice/arith/WordArithmetic.h"

#include <cmath>

// The library's loop over three rows (DualReduction.cpp), from the plane's
// state and the new row b_3.  As the limb replay does, the new row is
// (-(a^2 mod m), 0, 1): it differs from the library's (-a^2, 0, 1) by a
// vector of the plane's lattice and reduces to the same row unless a
// quotient meets a tie, whose rounding looks at the sign; there, unless a^2
// < m, this refuses.  Its coefficients come from those of e_0: lambda_31 =
// -p x_1, lambda_32 = -p (d_1 x_2 - lambda_21 x_1), and |d_1 x_2 - lambda_21
// x_1| = d_1 |<e_0, b_2*>| <= sqrt(d_1 d_2) <= m^2, so |lambda_32| < 2^93.
//
// Words: every d_i is at most m^2 < 2^62 (each only falls, from m^2).  The
// rows are kept modulo 2^64: they change only by b_k -= r b_l and by swaps,
// and are read only at the end, when the basis is reduced and every row is
// within m sqrt(6/4) < 2^32 (LimbBounds.cpp), so they are then exact.  The
// coefficients are Wides, their values checked where the bounds are not
// proved: a quotient whose double is not below 2^50 refuses, and so does a
// swap at k = 2 whose row-3 coefficients are not below 2^62 (then every
// product in it is below 2^124).  Size-reduced coefficients are within d_j /
// 2 < 2^61: the swap tests compare values below 2^127, unsigned, and the
// swap at k = 3 divides a numerator below 2^125 by d_2 to a quotient below
// d_2.

namespace {

struct Space {
   uint64_t b[4][3];   // modulo 2^64
   Int d[4];
   Wide lambda[4][3];
};

// The library's rounding of lambda / d, d > 0: the floor, then up where the
// remainder passes d / 2, or is d / 2 and the floor is negative; lambda
// becomes the remainder, r the quotient.  The library leaves lambda where
// |2 lambda| <= d.  False where the quotient's double is not below 2^50, or
// at a tie unless tiesOk.
inline bool RoundQuotient(Int& r, Wide& lambda, Int d, bool tiesOk)
{
   const Wide twice = lambda + lambda;
   if (twice <= d && -twice <= d) {
      r = 0;
      return tiesOk || (twice != d && -twice != d);
   }
   const double x = RoughDouble(lambda) / (double) d;
   if (!(std::fabs(x) < 0x1p50))
      return false;
   r = (Int) std::floor(x);
   Wide rem = lambda - (Wide) r * d;
   while (rem < 0) {
      r--;
      rem += d;
   }
   while (rem >= d) {
      r++;
      rem -= d;
   }
   const Wide r2 = rem + rem;
   if (r2 == d && !tiesOk)
      return false;
   if (r2 > d || (r2 == d && r < 0)) {
      r++;
      rem -= d;
   }
   lambda = rem;
   return true;
}

// n / d, exactly divisible, d > 0: one word division where the quotient fits.
inline Wide ExactQuotient(Wide n, Int d)
{
   const bool negative = n < 0;
   const UWide u = negative ? -(UWide) n : (UWide) n;
   if ((uint64_t) (u >> 64) < (uint64_t) d) {
#if defined(__x86_64__) && defined(__GNUC__)
      uint64_t q, r;
      __asm__("divq %4"
              : "=a"(q), "=d"(r)
              : "a"((uint64_t) u), "d"((uint64_t) (u >> 64)), "rm"((uint64_t) d));
#else
      const uint64_t q = (uint64_t) (u / (UWide) d);
#endif
      return negative ? -(Wide) q : (Wide) q;
   }
   return n / d;
}

// Row k size-reduced against row l.
inline bool Reduce(Space& s, long k, long l, bool tiesOk)
{
   Int r;
   if (!RoundQuotient(r, s.lambda[k][l], s.d[l], tiesOk))
      return false;
   if (r == 0)
      return true;
   for (long i = 0; i < 3; i++)
      s.b[k][i] -= (uint64_t) r * s.b[l][i];
   for (long j = 1; j < l; j++)
      s.lambda[k][j] -= (Wide) r * s.lambda[l][j];
   return true;
}

// 3 d_(k-1)^2 > 4 (d_k d_(k-2) + lambda_k,k-1^2), lambda size-reduced.
inline bool SwapTest(const Space& s, long k)
{
   const UWide mu = (UWide) (s.lambda[k][k - 1] < 0 ? -s.lambda[k][k - 1] : s.lambda[k][k - 1]);
   const UWide left = 3 * ((UWide) s.d[k - 1] * (UWide) s.d[k - 1]);
   const UWide right = 4 * ((UWide) s.d[k] * (UWide) s.d[k - 2] + mu * mu);
   return left > right;
}

inline bool Swap(Space& s, long k)
{
   for (long i = 0; i < 3; i++)
      std::swap(s.b[k - 1][i], s.b[k][i]);
   for (long j = 1; j <= k - 2; j++)
      std::swap(s.lambda[k - 1][j], s.lambda[k][j]);
   const Wide mu = s.lambda[k][k - 1];
   if (k == 2) {   // row 3's coefficients against rows 1 and 2
      const Wide l1 = s.lambda[3][1], l2 = s.lambda[3][2];
      const Wide limit = (Wide) 1 << 62;
      if (!(l1 < limit && -l1 < limit && l2 < limit && -l2 < limit))
         return false;
      s.lambda[3][1] = ExactQuotient(mu * l1 + l2, s.d[1]);
      s.lambda[3][2] = ExactQuotient(s.d[2] * l1 - mu * l2, s.d[1]);
   }
   const UWide mu2 = (UWide) (mu * mu);
   s.d[k - 1] = (Int) ExactQuotient((Wide) ((UWide) s.d[k] * (UWide) s.d[k - 2] + mu2), s.d[k - 1]);
   return true;
}

}   // namespace

SpaceOutcome ReplaySpace(double& square, SpaceReplayState& state, unsigned long m, unsigned long a,
                         const PlaneReplayState& plane, double stop)
{
   const uint64_t power = (uint64_t) a * a;   // below 2^62
   const bool exact = power < m;
   const Int p = (Int) (power % m);
   Space s;
   s.d[0] = 1;
   s.d[1] = plane.d1;
   s.d[2] = s.d[3] = (Int) m * (Int) m;
   s.b[1][0] = (uint64_t) plane.x1;
   s.b[1][1] = (uint64_t) plane.y1;
   s.b[1][2] = 0;
   s.b[2][0] = (uint64_t) plane.x2;
   s.b[2][1] = (uint64_t) plane.y2;
   s.b[2][2] = 0;
   s.b[3][0] = (uint64_t) -p;
   s.b[3][1] = 0;
   s.b[3][2] = 1;
   s.lambda[2][1] = plane.lambda;
   s.lambda[3][1] = (Wide) -p * plane.x1;
   s.lambda[3][2] = (Wide) -p * ((Wide) plane.d1 * plane.x2 - (Wide) plane.lambda * plane.x1);
   // The integer part of the stop: d_1 is at or below the stop exactly when
   // it is at or below this.
   const Int stopSquare = !(stop >= 0)     ? -1
                          : stop >= 0x1p62 ? Int(1) << 62
                                           : (Int) std::floor(stop);

   // The new row reduced, then the library's loop from k = 3.
   if (!Reduce(s, 3, 2, exact) || !Reduce(s, 3, 1, exact))
      return SpaceOutcome::Refused;
   long k = 3;
   for (;;) {
      bool reduce;
      if (SwapTest(s, k)) {
         if (!Swap(s, k))
            return SpaceOutcome::Refused;
         // d_1 = |b_1|^2 only falls, and the final b_1 is a row of the
         // result (LimbReduction.cpp).
         if (k == 2 && s.d[1] <= stopSquare) {
            square = stop;
            return SpaceOutcome::Stopped;
         }
         reduce = false;
         k--;
      }
      else {
         reduce = true;
         k++;
      }
      if (k > 3)
         break;
      if (k == 1) {
         reduce = true;
         k = 2;
      }
      if (reduce)
         for (long j = k - 1; j >= 1; j--)
            if (!Reduce(s, k, j, true))
               return SpaceOutcome::Refused;
   }

   Wide best = -1;
   for (long i = 1; i <= 3; i++) {
      Wide n = 0;
      for (long j = 0; j < 3; j++) {
         const Int x = (Int) s.b[i][j];
         n += (Wide) x * x;
      }
      if (best < 0 || n < best)
         best = n;
      for (long j = 0; j < 3; j++)
         state.b[i][j] = (long) s.b[i][j];
      for (long j = 1; j < i; j++)
         state.lambda[i][j] = (long) s.lambda[i][j];
   }
   state.d[0] = 1;
   state.d[1] = (long) s.d[1];
   state.d[2] = (long) s.d[2];
   // below 2^53: |b_1|^2 <= (4/3) m^(2/3) for the reduced basis
   square = (double) (Int) best;
   return SpaceOutcome::Done;
}
