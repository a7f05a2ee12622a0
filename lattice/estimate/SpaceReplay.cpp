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
// coefficients are Wides: a quotient whose double is not below 2^50
// refuses, and a swap takes its values from the rows (Swap).  Size-reduced
// coefficients are within d_j / 2 < 2^61, and the swap tests compare values
// below 2^127, unsigned.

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
   r = (Int) x;   // the floor, or one above it
   r -= (double) r > x;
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

// <x, y> of two rows whose entries fit an Int, and |x|^2.
inline Wide Dot(const uint64_t* x, const uint64_t* y)
{
   return (Wide) (Int) x[0] * (Int) y[0] + (Wide) (Int) x[1] * (Int) y[1] +
          (Wide) (Int) x[2] * (Int) y[2];
}

// 3 d_(k-1)^2 > 4 (d_k d_(k-2) + lambda_k,k-1^2), lambda size-reduced.  At
// k = 2, where d_0 = 1 and d_1 |b_2|^2 = d_2 + lambda_21^2, it is 3 d_1 > 4
// |b_2|^2, on the rows.
inline bool SwapTest(const Space& s, long k)
{
   if (k == 2)
      return 3 * (Wide) s.d[1] > 4 * Dot(s.b[2], s.b[2]);
   const UWide mu = (UWide) (s.lambda[k][k - 1] < 0 ? -s.lambda[k][k - 1] : s.lambda[k][k - 1]);
   const UWide left = 3 * ((UWide) s.d[k - 1] * (UWide) s.d[k - 1]);
   const UWide right = 4 * ((UWide) s.d[k] * (UWide) s.d[k - 2] + mu * mu);
   return left > right;
}

// The library's swap at k, its values from the rows, which are then
// outside any size reduction and exact: at k = 2 the new d_1 is |b_1|^2,
// lambda_31 = <b_3, b_1> and lambda_32 = d_1 <b_3, b_2> - lambda_31
// lambda_21, the Gram-Schmidt recurrence, whose products may pass 2^127 but
// whose value, within 2^94, comes out exact modulo 2^128; at k = 3 the new
// d_2 is d_1 |b_2|^2 - lambda_21^2, the Gram determinant of b_1 and b_2
// (below 2^125 and 2^122).  lambda_k,k-1 stays as it is.
inline void Swap(Space& s, long k)
{
   for (long i = 0; i < 3; i++)
      std::swap(s.b[k - 1][i], s.b[k][i]);
   if (k == 2) {
      s.d[1] = (Int) Dot(s.b[1], s.b[1]);
      s.lambda[3][1] = Dot(s.b[3], s.b[1]);
      s.lambda[3][2] = (Wide) ((UWide) s.d[1] * (UWide) Dot(s.b[3], s.b[2]) -
                               (UWide) s.lambda[3][1] * (UWide) s.lambda[2][1]);
   }
   else {
      std::swap(s.lambda[2][1], s.lambda[3][1]);
      const Wide l = s.lambda[2][1];
      s.d[2] = (Int) ((UWide) s.d[1] * (UWide) Dot(s.b[2], s.b[2]) - (UWide) (l * l));
   }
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
         Swap(s, k);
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
