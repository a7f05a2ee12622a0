// The steps of the library's integral LLL on a LimbState: size reduction,
// the swap test and the swap, and the coefficients of e_0 that the new row
// takes its own from.  Internal to LimbReduction.cpp.
#ifndef GRID_LATTICE_ESTIMATE_LIMBSTEPS_H
#define GRID_LATTICE_ESTIMATE_LIMBSTEPS_H

#include "lattice/estimate/LimbReduction.h"

#include <cmath>
#include <utility>

namespace limbs {

// Where rem = lambda - q d for a quotient q near the floor one, the steps
// that make it the floor: rem in [0, d).
template <int W, int D>
int64_t ToFloor(Limbs<W>& rem, const Limbs<D>& d)
{
   int64_t steps = 0;
   while (IsNegative(rem)) {
      steps--;
      AddExtended(rem, d);
   }
   while (AtLeast(rem, d)) {
      steps++;
      SubExtended(rem, d);
   }
   return steps;
}

// Reduce below for a quotient beyond a double's integers: its leading bits
// first, in R limbs (the quotients' bound).
template <int V, int R, int D, int W, int T>
__attribute__((noinline)) bool ReduceLarge(LimbState<R, D, W, T>& s, Limbs<V>* row, long k, long l,
                                           bool ties)
{
   Limbs<V>& lambda = row[l];
   const Limbs<D>& d = s.d[l];
   Limbs<V> rem = lambda, p;
   Limbs<R> r, step;
   SetWord(r, 0);
   double q = Approximate(rem) / s.da[l];
   while (!(std::fabs(q) < 0x1p52)) {
      FromDouble(step, std::trunc(q));
      Add(r, r, step);
      MulLow(p, step, d);
      Sub(rem, rem, p);
      q = Approximate(rem) / s.da[l];
   }
   SetWord(step, (int64_t) std::floor(q));
   Add(r, r, step);
   SubMulWord(rem, d, step.w[0]);
   SetWord(step, ToFloor(rem, d));
   Add(r, r, step);
   const int c = CompareTwiceMagnitude(rem, d);
   if (ties && c == 0)
      return false;
   if (c > 0 || (c == 0 && IsNegative(r))) {
      SetWord(step, 1);
      Add(r, r, step);
      SubExtended(rem, d);
   }
   for (long i = 0; i < s.t; i++) {
      Limbs<R> x;
      MulLow(x, r, s.b[l][i]);
      Sub(s.b[k][i], s.b[k][i], x);
   }
   for (long j = 1; j < l; j++) {
      MulLow(p, r, s.lambda[l][j]);
      Sub(row[j], row[j], p);
   }
   lambda = rem;
   return true;
}

// Row k, its coefficients in row (s.lambda[k], or the new row's wider ones),
// against row l: false, with nothing changed, where ties are looked for and
// lambda_kl / d_l is halfway between integers.
template <int V, int R, int D, int W, int T>
bool ReduceRow(LimbState<R, D, W, T>& s, Limbs<V>* row, long k, long l, bool ties)
{
   Limbs<V>& lambda = row[l];
   const Limbs<D>& d = s.d[l];
   int c = CompareTwiceMagnitude(lambda, d);
   if (c <= 0)
      return !(ties && c == 0);

   // The library's rounding of lambda / d: the floor quotient, then up where
   // the remainder passes d/2, or is d/2 and the floor negative.  A double
   // gets the quotient to within a few units.
   const double q = Approximate(lambda) / s.da[l];
   if (!(std::fabs(q) < 0x1p52))
      return ReduceLarge(s, row, k, l, ties);
   int64_t r = (int64_t) q;
   r -= (double) r > q;
   Limbs<V> rem = lambda;
   SubMulWord(rem, d, r);
   r += ToFloor(rem, d);
   c = CompareTwiceMagnitude(rem, d);
   if (ties && c == 0)
      return false;
   if (c > 0 || (c == 0 && r < 0)) {
      r++;
      SubExtended(rem, d);
   }
   for (long i = 0; i < s.t; i++)
      SubMulWord(s.b[k][i], s.b[l][i], r);
   for (long j = 1; j < l; j++) {
      Limbs<D> x;   // row l is size-reduced: |lambda_lj| <= d_j / 2
      Resize(x, s.lambda[l][j]);
      SubMulWord(row[j], x, r);
   }
   lambda = rem;
   return true;
}

template <int R, int D, int W, int T>
bool Reduce(LimbState<R, D, W, T>& s, long k, long l, bool ties)
{
   return ReduceRow(s, s.lambda[k], k, l, ties);
}

// |b|^2 of a row of t entries, in N limbs; below 2^(2L + 4) for the rows of
// the replay, and below m^2 for row 1, whose square is d_1.
template <int N, int R>
void SquaredLength(Limbs<N>& square, const Limbs<R>* b, long t)
{
   Limbs<2 * R> sum;
   SetWord(sum, 0);
   LimbPair low = 0;   // most entries fit a limb: their squares apart, below 2^192
   Limb high = 0;
   for (long j = 0; j < t; j++) {
      Limbs<R> a;
      NegateIf(a, b[j], SignMask(b[j]));
      bool word = true;
      for (int i = 1; i < R; i++)
         word &= a.w[i] == 0;
      if (word) {
         const LimbPair p = (LimbPair) a.w[0] * a.w[0];
         low += p;
         high += low < p;
      }
      else {
         Limbs<2 * R> x;
         MulFull(x, a, a);
         Add(sum, sum, x);
      }
   }
   Limbs<2 * R> x;   // mod 2^(128R), as sum
   SetWord(x, 0);
   x.w[0] = (Limb) low;
   x.w[1] = (Limb) (low >> 64);
   if (2 * R > 2)
      x.w[2 * R > 2 ? 2 : 0] = high;   // (the index in range for R = 1 too)
   Add(sum, sum, x);
   Resize(square, sum);
}

// 3 d_(k-1)^2 > 4 (d_k d_(k-2) + lambda_k,k-1^2).
template <int R, int D, int W, int T>
bool SwapTest(const LimbState<R, D, W, T>& s, long k, bool exact)
{
   const Limbs<D>&d1 = s.d[k - 1], &dk = s.d[k], &d2 = s.d[k - 2];
   Limbs<D> mu;
   Resize(mu, s.lambda[k][k - 1]);   // |mu| <= d_(k-1) / 2
   NegateIf(mu, mu, SignMask(mu));
   if (D > 1 && !exact) {
      // Each side is within a relative 2^-49 of its double.
      const double a = s.da[k - 1], m = Approximate(mu);
      const double left = 3 * a * a, right = 4 * (s.da[k] * s.da[k - 2] + m * m);
      if (left > right * (1 + 0x1p-40))
         return true;
      if (left < right * (1 - 0x1p-40))
         return false;
   }
   // d_i <= m^2 < 2^(64D - 2) (2L + 1 <= 64D): both sides below 2^(128D).
   Limbs<2 * D> left, right, x;
   MulFull(x, d1, d1);
   Add(left, x, x);
   Add(left, left, x);
   MulFull(right, dk, d2);
   MulFull(x, mu, mu);
   Add(right, right, x);
   Add(right, right, right);
   Add(right, right, right);
   return CompareUnsigned(left, right) > 0;
}

// The swap's updates in NTL's integers: for a divisor whose trailing zeros
// leave the 2-adic quotient too few bits, and for tests.
template <int R, int D, int W, int T>
void SlowUpdates(LimbReduction& c, LimbState<R, D, W, T>& s, long k)
{
   NTL::ZZ &mu = c.scratch[0], &d1 = c.scratch[1], &dk = c.scratch[2], &d2 = c.scratch[3];
   NTL::ZZ &l1 = c.scratch[4], &l2 = c.scratch[5], &x = c.scratch[6], &y = c.scratch[7];
   ToZZ(mu, s.lambda[k][k - 1]);
   ToZZ(d1, s.d[k - 1]);
   ToZZ(dk, s.d[k]);
   ToZZ(d2, s.d[k - 2]);
   for (long i = k + 1; i <= s.t; i++) {
      ToZZ(l1, s.lambda[i][k - 1]);
      ToZZ(l2, s.lambda[i][k]);
      x = (mu * l1 + d2 * l2) / d1;
      y = (dk * l1 - mu * l2) / d1;
      FromZZ(s.lambda[i][k - 1], x);
      FromZZ(s.lambda[i][k], y);
   }
   x = (dk * d2 + mu * mu) / d1;
   FromZZ(s.d[k - 1], x);
}

// The rows above k's new coefficients in N <= W limbs, each quotient known
// to fit: products mod 2^(64N) need only the lambdas' low N limbs, and the
// quotients only those products (ExactQuotient).
template <int N, int R, int D, int W, int T>
void RowUpdates(LimbState<R, D, W, T>& s, long k, const ExactDivisor<D>& d1, const Limbs<D>& mu)
{
   const Limbs<D>&dk = s.d[k], &d2 = s.d[k - 2];
   for (long i = k + 1; i <= s.t; i++) {
      // (lambda_ik-1, lambda_ik) = (mu l1 + d_(k-2) l2, d_k l1 - mu l2) / d_(k-1)
      Limbs<N> l1, l2, x, y, p;
      Resize(l1, s.lambda[i][k - 1]);
      Resize(l2, s.lambda[i][k]);
      MulLow(x, mu, l1);
      MulLow(p, d2, l2);
      Add(x, x, p);
      MulLow(y, dk, l1);
      MulLow(p, mu, l2);
      Sub(y, y, p);
      ExactQuotient(x, x, d1);
      ExactQuotient(y, y, d1);
      Resize(s.lambda[i][k - 1], x);
      Resize(s.lambda[i][k], y);
   }
}

// d = (d_k d_(k-2) + mu^2) / d_(k-1) in N limbs, the quotient known to fit.
template <int N, int D>
void NewDeterminant(Limbs<D>& d, const Limbs<D>& dk, const Limbs<D>& d2, const Limbs<D>& mu,
                    const ExactDivisor<D>& d1)
{
   Limbs<N> x, p;
   MulLow(x, dk, d2);
   MulLow(p, mu, mu);
   Add(x, x, p);
   ExactQuotient(x, x, d1);
   Resize(d, x);
}

// floor(log2 x) for a normal x > 0.
inline int Exponent(double x)
{
   uint64_t bits;
   __builtin_memcpy(&bits, &x, sizeof bits);
   return (int) (bits >> 52) - 1023;
}

// The swap's coefficient and Gram determinant updates.
template <int R, int D, int W, int T>
void SwapUpdates(LimbReduction& c, LimbState<R, D, W, T>& s, long k)
{
   // Rows above k take their new coefficients by exact division by d_(k-1),
   // and so does d_(k-1) itself, except at k = 2: d_1 = |b_1|^2.
   const Limbs<D>&dk = s.d[k], &d2 = s.d[k - 2];
   const bool rows = k < s.t;
   if (c.slowPaths)
      return SlowUpdates(c, s, k);
   if (k == 2 && !rows)
      return SquaredLength(s.d[1], s.b[1], s.t);
   ExactDivisor<D> d1;
   SetDivisor(d1, s.d[k - 1]);
   if (d1.twos > (rows ? s.spare : s.spareD) || (k > 2 && d1.twos > s.spareD))
      return SlowUpdates(c, s, k);
   Limbs<D> mu;
   Resize(mu, s.lambda[k][k - 1]);
   // The new lambda_i,k-1 and lambda_ik are within sqrt(d_(k-2) d_(k-1)) |b_i|
   // and sqrt(d_(k-1) d_k) |b_i| (old d's; a swap lowers d_(k-1)), rows
   // i > k within 2^rowBits; Exponent(x) + 1 > log2 x, one more for the da's
   // error.  Quotients below 2^(64N - twos - 1) fit N limbs.
   const int need =
      (int) (0.5 * (Exponent(std::fmax(s.da[k - 2], s.da[k]) * s.da[k - 1]) + 2) + s.rowBits) + 2 +
      d1.twos;
   if (W > 2 && need <= 128)
      RowUpdates<(W > 2 ? 2 : W)>(s, k, d1, mu);
   else if (W > 3 && need <= 192)
      RowUpdates<(W > 3 ? 3 : W)>(s, k, d1, mu);
   else if (W > 4 && need <= 256)
      RowUpdates<(W > 4 ? 4 : W)>(s, k, d1, mu);
   else
      RowUpdates<W>(s, k, d1, mu);
   if (k == 2)
      return SquaredLength(s.d[1], s.b[1], s.t);
   // d_(k-1) = (d_k d_(k-2) + mu^2) / d_(k-1) < 2^(2L): D + 1 limbs leave
   // room; fewer where the old d_(k-1), which the swap lowers, is below
   // 2^(Exponent + 2), and the quotient below 2^(64N - twos - 1).
   const int needD = Exponent(s.da[k - 1]) + 3 + d1.twos;
   if (D + 1 > 2 && needD <= 128)
      NewDeterminant<(D + 1 > 2 ? 2 : D + 1)>(s.d[k - 1], dk, d2, mu, d1);
   else if (D + 1 > 3 && needD <= 192)
      NewDeterminant<(D + 1 > 3 ? 3 : D + 1)>(s.d[k - 1], dk, d2, mu, d1);
   else if (D + 1 > 4 && needD <= 256)
      NewDeterminant<(D + 1 > 4 ? 4 : D + 1)>(s.d[k - 1], dk, d2, mu, d1);
   else
      NewDeterminant<D + 1>(s.d[k - 1], dk, d2, mu, d1);
}

template <int R, int D, int W, int T>
void Swap(LimbReduction& c, LimbState<R, D, W, T>& s, long k)
{
   for (long i = 0; i < s.t; i++)
      std::swap(s.b[k - 1][i], s.b[k][i]);
   for (long j = 1; j <= k - 2; j++)
      std::swap(s.lambda[k - 1][j], s.lambda[k][j]);
   SwapUpdates(c, s, k);
   s.da[k - 1] = Approximate(s.d[k - 1]);
}

// lambda_j of e_0 against rows 1 .. t-1, by the library's Gram-Schmidt
// recurrence: u = <e_0, b_j> = b_j0, then u = (d_i u - lambda_i(e_0)
// lambda_ji) / d_(i-1).  Each u is d_i times a component of b_j, within the
// bound Extend sizes V by (divisors with at most spare trailing zeros).
// False if a divisor has too many trailing zeros.
template <int V, int R, int D, int W, int T>
bool CoefficientsOfE0(LimbState<R, D, W, T>& s, long t, int spare)
{
   for (long i = 1; i + 3 <= t; i++) {
      SetDivisor(s.divisor[i], s.d[i]);
      if (s.divisor[i].twos > spare)
         return false;
   }
   for (long j = 1; j < t; j++) {
      Limbs<V> u, x, p;
      Resize(u, s.b[j][0]);
      for (long i = 1; i < j; i++) {
         MulLow(x, s.d[i], u);
         MulLow(p, s.e0[i], s.lambda[j][i]);
         Sub(x, x, p);
         if (i == 1)
            u = x;
         else
            ExactQuotient(u, x, s.divisor[i - 1]);
      }
      Resize(s.e0[j], u);
   }
   return true;
}

}   // namespace limbs

#endif
