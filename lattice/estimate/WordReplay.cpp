#include "lattice/estimate/WordReplay.h"

#include <cmath>
#include <utility>

// The library's steps (DualReduction.cpp) on the state of the dimension
// before, as the limb replay takes them (LimbReduction.h): the new row is
// (-(a^(t-1) mod m), 0, ..., 0, 1), which differs from the library's by a
// vector of the older rows' lattice and reduces to the same row unless a
// quotient meets a tie, whose rounding looks at the sign; there, unless the
// power is below m, this refuses.
//
// Words: every d_i is at most m^2 < 2^62 (each only falls, from m^2).  The
// rows are kept modulo 2^64: they change only by b_k -= r b_l and by swaps,
// and are read only where the basis is reduced (the new row's coefficients
// from the dimension before, the squares at the end), when every row is
// within m sqrt((t+3)/4) < 2^32 (LimbBounds.cpp), so they are exact then.
// The coefficients are Wides, and every product and difference of them is
// checked: one that leaves the Wides, or a quotient whose double is not below
// 2^50, refuses, and the limbs take the dimension.  Size-reduced
// coefficients are within d_j / 2 < 2^61, so the swap tests, on those alone,
// compare values below 2^127, unsigned.

namespace {

inline bool MulTo(Wide& r, Wide x, Wide y)
{
   return !__builtin_mul_overflow(x, y, &r);
}

inline bool SubTo(Wide& r, Wide x, Wide y)
{
   return !__builtin_sub_overflow(x, y, &r);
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

// The library's rounding of lambda / d, d > 0: the floor, then up where the
// remainder passes d / 2, or is d / 2 and the floor is negative; lambda
// becomes the remainder, r the quotient.  The library leaves lambda where
// |2 lambda| <= d.  False where the quotient's double is not below 2^50, or
// at a tie unless tiesOk.
inline bool RoundQuotient(Int& r, Wide& lambda, Int d, bool tiesOk)
{
   if (lambda == -WideMax - 1)   // no magnitude in a Wide
      return false;
   const Wide half = lambda < 0 ? -lambda : lambda;
   if (half <= d && half + half <= d) {
      r = 0;
      return tiesOk || half + half != d;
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
   if (rem == d - rem && !tiesOk)
      return false;
   if (rem > d - rem || (rem == d - rem && r < 0)) {
      r++;
      rem -= d;
   }
   lambda = rem;
   return true;
}

// Row k size-reduced against row l, whose coefficients are size-reduced.
inline bool Reduce(WordReplayState& s, long k, long l, bool tiesOk)
{
   Int r;
   if (!RoundQuotient(r, s.lambda[k][l], s.d[l], tiesOk))
      return false;
   if (r == 0)
      return true;
   for (long i = 0; i < s.t; i++)
      s.b[k][i] -= (uint64_t) r * s.b[l][i];
   for (long j = 1; j < l; j++) {
      Wide p;
      if (!MulTo(p, r, s.lambda[l][j]) || !SubTo(s.lambda[k][j], s.lambda[k][j], p))
         return false;
   }
   return true;
}

// 3 d_(k-1)^2 > 4 (d_k d_(k-2) + lambda_k,k-1^2), lambda size-reduced.
inline bool SwapTest(const WordReplayState& s, long k)
{
   const Wide l = s.lambda[k][k - 1];
   const UWide mu = (UWide) (l < 0 ? -l : l);
   const UWide left = 3 * ((UWide) s.d[k - 1] * (UWide) s.d[k - 1]);
   const UWide right = 4 * ((UWide) s.d[k] * (UWide) s.d[k - 2] + mu * mu);
   return left > right;
}

// The library's swap at k: lambda_k,k-1 stays, the rows below take
// (lambda_ik-1, lambda_ik) = ((mu l1 + d_(k-2) l2), (d_k l1 - mu l2)) /
// d_(k-1), and d_(k-1) = (d_k d_(k-2) + mu^2) / d_(k-1).
inline bool Swap(WordReplayState& s, long k)
{
   for (long i = 0; i < s.t; i++)
      std::swap(s.b[k - 1][i], s.b[k][i]);
   for (long j = 1; j <= k - 2; j++)
      std::swap(s.lambda[k - 1][j], s.lambda[k][j]);
   const Wide mu = s.lambda[k][k - 1];
   const Int dk = s.d[k], d2 = s.d[k - 2], d1 = s.d[k - 1];
   for (long i = k + 1; i <= s.t; i++) {
      const Wide l1 = s.lambda[i][k - 1], l2 = s.lambda[i][k];
      Wide x, y, u, v;
      if (!MulTo(x, mu, l1) || !MulTo(y, d2, l2) || __builtin_add_overflow(x, y, &x) ||
          !MulTo(u, dk, l1) || !MulTo(v, mu, l2) || !SubTo(u, u, v))
         return false;
      s.lambda[i][k - 1] = ExactQuotient(x, d1);
      s.lambda[i][k] = ExactQuotient(u, d1);
   }
   const UWide mu2 = (UWide) (mu * mu);
   s.d[k - 1] = (Int) ExactQuotient((Wide) ((UWide) dk * (UWide) d2 + mu2), d1);
   return true;
}

}   // namespace

void StartWordReplay(WordReplayState& s, unsigned long m, unsigned long a,
                     const PlaneReplayState& plane)
{
   s.t = 2;
   s.d[0] = 1;
   s.d[1] = plane.d1;
   s.d[2] = (Int) m * (Int) m;
   s.b[1][0] = (uint64_t) plane.x1;
   s.b[1][1] = (uint64_t) plane.y1;
   s.b[2][0] = (uint64_t) plane.x2;
   s.b[2][1] = (uint64_t) plane.y2;
   s.lambda[2][1] = plane.lambda;
   s.power = a;
   s.exact = true;
}

WordOutcome ExtendWordReplay(double& square, WordReplayState& n, const WordReplayState& s,
                             unsigned long m, unsigned long a, double stop)
{
   const long t = s.t + 1;
   if (t > WordReplayDims)
      return WordOutcome::Refused;
   // the state so far, each older row with its zero column
   n.t = t;
   for (long i = 0; i < t; i++)
      n.d[i] = s.d[i];
   for (long i = 1; i < t; i++) {
      for (long j = 0; j < t - 1; j++)
         n.b[i][j] = s.b[i][j];
      n.b[i][t - 1] = 0;
      for (long j = 1; j < i; j++)
         n.lambda[i][j] = s.lambda[i][j];
   }
   // the new row, -(a^(t-1) mod m) e_0 + e_(t-1)
   const uint64_t next = s.power * a;   // below 2^62
   n.exact = s.exact && next < m;
   n.power = next % m;
   const Int p = (Int) n.power;
   n.b[t][0] = (uint64_t) -p;
   for (long j = 1; j < t; j++)
      n.b[t][j] = j == t - 1 ? 1 : 0;
   // its Gram-Schmidt coefficients by the library's recurrence, from <b_t,
   // b_j> = -p b_j0 (the older rows have no column t - 1); |b_t*| = 1, as the
   // older rows span the first t - 1 axes, so d_t = d_(t-1)
   for (long j = 1; j < t; j++) {
      Wide u = (Wide) -p * (Int) n.b[j][0];   // |b_j0| < 2^32 in a reduced row
      for (long i = 1; i < j; i++) {
         Wide x, y;
         if (!MulTo(x, n.d[i], u) || !MulTo(y, n.lambda[t][i], n.lambda[j][i]) || !SubTo(x, x, y))
            return WordOutcome::Refused;
         u = ExactQuotient(x, n.d[i - 1]);
      }
      n.lambda[t][j] = u;
   }
   n.d[t] = n.d[t - 1];
   const Int stopSquare = !(stop >= 0)     ? -1
                          : stop >= 0x1p62 ? Int(1) << 62
                                           : (Int) std::floor(stop);

   // The new row reduced, then the library's loop from k = t.
   for (long j = t - 1; j >= 1; j--)
      if (!Reduce(n, t, j, n.exact))
         return WordOutcome::Refused;
   long k = t;
   for (;;) {
      bool reduce;
      if (SwapTest(n, k)) {
         if (!Swap(n, k))
            return WordOutcome::Refused;
         // d_1 = |b_1|^2 only falls, and the final b_1 is a row of the
         // result (LimbReduction.cpp).
         if (k == 2 && n.d[1] <= stopSquare) {
            square = stop;
            return WordOutcome::Stopped;
         }
         reduce = false;
         k--;
      }
      else {
         reduce = true;
         k++;
      }
      if (k > t)
         break;
      if (k == 1) {
         reduce = true;
         k = 2;
      }
      if (reduce)
         for (long j = k - 1; j >= 1; j--)
            if (!Reduce(n, k, j, true))
               return WordOutcome::Refused;
   }

   // below 2^53: |b_1|^2 <= (4/3)^((t-1)/2) m^(2/t) for the reduced basis
   Wide best = -1;
   for (long i = 1; i <= t; i++) {
      Wide x = 0;
      for (long j = 0; j < t; j++) {
         const Int e = (Int) n.b[i][j];
         x += (Wide) e * e;
      }
      if (best < 0 || x < best)
         best = x;
   }
   square = (double) (Int) best;
   return WordOutcome::Done;
}
