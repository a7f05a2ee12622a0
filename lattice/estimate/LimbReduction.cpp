#include "lattice/estimate/LimbReduction.h"

#include "lattice/estimate/DualReduction.h"
#include "lattice/estimate/LimbBounds.h"
#include "lattice/estimate/LimbSteps.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/estimate/QuadPlaneReplay.h"
#include "lattice/estimate/WordReplay.h"

#include <algorithm>
#include <cmath>

using namespace NTL;
using namespace limbs;

// Why the widths suffice: LimbBounds.cpp.  Every stored value lies within
// its bound, so it fits its width; products and sums in between wrap, and
// quotients use only the dividend's low limbs.  The swap test, which
// compares, is exact: a double filter decides unless the sides agree to
// 2^-40, when full products do.

namespace {

// The widths' room in dimension t, false if something might not fit: the
// new row's coefficients before its reduction in V limbs, the rest in W,
// within 2^(loop + g.lambda) in the loop (LoopBound).  In the plane every
// vector met is within m: the reduced b_2 has |b_2|^2 <= m^2 / |b_1|^2 +
// |b_1|^2 / 4 <= m^2 + 1/4 as 1 <= |b_1|^2 = d_1 <= m^2; so entries and
// quotients stay within m and lambda = <b_2, b_1> within m^2, and no
// division happens (d_1 = |b_1|^2).
template <int V, int R, int D, int W, int T>
bool Fits(LimbState<R, D, W, T>& s, long bits, long t, double loop, int& spareNew)
{
   s.spareD = (int) (64 * (D + 1) - 1 - 2 * bits);
   if (t > T)
      return false;
   if (t == 2) {
      s.spare = spareNew = 0;
      return bits + 1 <= 64 * R && 2 * bits + 1 <= 64 * W && 2 * bits + 1 <= 64 * V;
   }
   const Growth& g = GrowthAt(t);
   const long lambdaBits = (long) std::ceil(3 * bits + g.lambda);
   const long loopBits = std::min(lambdaBits, (long) std::ceil(loop + g.lambda));
   if (bits + g.row + 1 > 64 * R || bits + g.quotient + 1 > 64 * R || 2 * bits + 1 > 64 * D ||
       lambdaBits + 1 > 64 * V || loopBits + 1 > 64 * W)
      return false;
   s.spare = (int) (64 * W - 1 - loopBits);
   spareNew = (int) (64 * V - 1 - lambdaBits);
   return true;
}

// The loop's coefficients from the values of s, of s.t rows, before row t =
// s.t + 1 joins.  Once that row is size-reduced, before the loop, every row
// is: |b_i|^2 <= |b_i*|^2 + (i - 1) G / 4 for G the largest |b_j*|^2
// (|b_t*|^2 = 1 <= d_1), and adding row t changes none of b_1* .. b_(t-1)*
// nor d_0 .. d_(t-1).  A swap at k makes the new |b_(k-1)*| < |b_(k-1)*| and
// the new |b_k*| <= |b_(k-1)*|, and lowers d_(k-1) alone: neither G nor P,
// the largest d_(j-1) d_j for j < t, grows in the loop.  So LimbBounds.cpp's
// argument holds with sqrt(G) for m in rho and in |b_i*| <= m, and with
// sqrt(P) for m^2 in lambda_ij = sqrt(d_(j-1) d_j) c_j: lambdas within
// sqrt(P G) 2^(g.lambda - log2 sqrt((t+3)/4)) <= 2^(loop + g.lambda), rows
// and quotients within the old bounds (G <= m^2).  P and G come from the
// da, within 2^-52 each; the margin covers that and the roundings.
template <int R, int D, int W, int T>
double LoopBound(const LimbState<R, D, W, T>& s)
{
   double g = 1, p = 1;
   for (long i = 1; i <= s.t; i++) {
      g = std::fmax(g, s.da[i] / s.da[i - 1]);
      p = std::fmax(p, s.da[i] * s.da[i - 1]);
   }
   return 0.5 * (std::log2(g) + std::log2(p)) + 0x1p-20;
}

// The state of s.t rows in the general replay's form, its loop at k = t + 1.
template <int R, int D, int W, int T>
void HandOver(DualReduction& g, const LimbReduction& c, const LimbState<R, D, W, T>& s)
{
   const long t = s.t;
   g.a = c.a;
   power(g.power, c.a, t - 1);
   g.t = t;
   g.k = t + 1;
   g.maxK = t;
   for (long i = 0; i <= t; i++)
      ToZZ(g.d[i], s.d[i]);
   for (long i = 1; i <= t; i++) {
      for (long j = 0; j < t; j++)
         ToZZ(g.b[i][j], s.b[i][j]);
      for (long j = 1; j < i; j++)
         ToZZ(g.lambda[i][j], s.lambda[i][j]);
   }
}

template <int V = 0, int R, int D, int W, int T>
bool Extend(double& shortest, LimbReduction& c, LimbState<R, D, W, T>& s, DualReduction& general,
            double loop = 1e9)
{
   constexpr int N = V ? V : W;   // the new row's coefficients before reduction
   const long t = s.t + 1;
   // Rows outside a reduction within sqrt(G (t+3)/4), G the largest
   // |b_i*|^2 (LoopBound; t = 2 has no rows above a swap).
   double g = 1;
   for (long i = 1; i <= s.t; i++)
      g = std::fmax(g, s.da[i] / s.da[i - 1]);
   s.rowBits = 0.5 * std::log2(g * (t + 3) / 4) + 0x1p-20;
   int spareNew;
   // The recurrence's u after step i is d_i <e_0', b_j'> for projections of
   // e_0 and b_j: within d_i |b_j| < 2^(Exponent(da_i) + 2 + rowBits), W
   // limbs where that leaves room.
   double e = 0;
   for (long i = 1; i + 2 <= t; i++)
      e = std::fmax(e, Exponent(s.da[i]) + 2);
   const long eBits = (long) (e + s.rowBits) + 1;
   const bool narrowE0 = W < N && eBits + 1 <= 64 * W;
   if (!Fits<N>(s, c.bits, t, loop, spareNew) ||
       !(narrowE0 ? CoefficientsOfE0<W>(s, t, (int) (64 * W - 1 - eBits))
                  : CoefficientsOfE0<N>(s, t, spareNew))) {
      HandOver(general, c, s);
      return false;
   }
   // power = a^(t-1) mod m, the new row's first column with the sign changed.
   ZZ& next = c.scratch[0];
   mul(next, c.power, c.a);
   const bool exact = c.exactPower && next < c.m;
   if (exact)
      c.power = next;
   else
      rem(c.power, next, c.m);
   Limbs<R> p;
   FromZZ(p, c.power);
   NegateIf(p, p, ~(Limb) 0);

   for (long i = 1; i < t; i++)
      SetWord(s.b[i][t - 1], 0);
   s.b[t][0] = p;
   for (long i = 1; i < t; i++)
      SetWord(s.b[t][i], i == t - 1 ? 1 : 0);
   Limbs<N> fresh[T + 1];
   for (long j = 1; j < t; j++)
      MulLow(fresh[j], p, s.e0[j]);
   s.d[t] = s.d[t - 1];   // |b_t*| = 1: the older rows span the first t-1 axes
   s.da[t] = s.da[t - 1];
   s.t = t;

   // The library's loop, resumed at k = t with the reduction due.
   for (long j = t - 1; j >= 1; j--)
      if (!ReduceRow(s, fresh, t, j, !exact)) {
         s.t = t - 1;   // only row t has changed
         HandOver(general, c, s);
         return false;
      }
   for (long j = 1; j < t; j++)
      Resize(s.lambda[t][j], fresh[j]);   // size-reduced: within d_j / 2 < 2^(2L)
   c.exactPower = exact;
   long k = t;
   for (;;) {
      bool reduce;
      if (SwapTest(s, k, c.slowPaths)) {
         Swap(c, s, k);
         // d_1 = |b_1|^2 changes only here and only falls, and the final
         // b_1 is a row of the reduced basis: its shortest row is at or
         // below d_1 from now on.  da_1 is within a relative 2^-52 of d_1.
         if (k == 2 && s.da[1] * (1 + 0x1p-40) <= c.stop) {
            c.stopped = true;
            shortest = c.stop;
            return true;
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
            Reduce(s, k, j, false);
   }

   // |b|^2 <= rho^2 < 2^(2L + 4) fits 2R limbs; to_double is monotone.
   Limbs<2 * R> best;
   SquaredLength(best, s.b[1], t);
   for (long i = 2; i <= t; i++) {
      Limbs<2 * R> square;
      SquaredLength(square, s.b[i], t);
      if (CompareUnsigned(square, best) < 0)
         best = square;
   }
   shortest = RoundedDouble(best);
   return true;
}

// The plane's state in the wider state of the dimensions after it.
template <int R, int D, int W, int T, int R2, int W2>
void Widen(LimbState<R, D, W, T>& s, const LimbState<R2, D, W2, 2>& plane)
{
   s.t = 2;
   for (long i = 0; i <= 2; i++) {
      s.d[i] = plane.d[i];
      s.da[i] = plane.da[i];
   }
   for (long i = 1; i <= 2; i++)
      for (long j = 0; j < 2; j++)
         Resize(s.b[i][j], plane.b[i][j]);
   Resize(s.lambda[2][1], plane.lambda[2][1]);
}

// The state of from's rows in to, whose widths hold its values (all rows
// size-reduced: lambdas within m^2 / 2).
template <int R, int D, int W, int T, int W2>
void Move(LimbState<R, D, W, T>& to, const LimbState<R, D, W2, T>& from)
{
   const long t = from.t;
   to.t = t;
   for (long i = 0; i <= t; i++) {
      to.d[i] = from.d[i];
      to.da[i] = from.da[i];
   }
   for (long i = 1; i <= t; i++) {
      for (long j = 0; j < t; j++)
         to.b[i][j] = from.b[i][j];
      for (long j = 1; j < i; j++)
         Resize(to.lambda[i][j], from.lambda[i][j]);
   }
}

// Past the plane, a dimension whose loop coefficients fit narrow's widths
// in narrow, others in wide; the new row's in NV limbs in narrow (wide's
// widths unless given), in wide's in wide.
template <int NV = 0, int R, int D, int W, int W2, int T>
bool ExtendSplit(double& shortest, LimbReduction& c, LimbState<R, D, W, T>& wide,
                 LimbState<R, D, W2, T>& narrow, DualReduction& general)
{
   constexpr int V = NV ? NV : W;
   const double loop = c.narrow ? LoopBound(narrow) : LoopBound(wide);
   const long t = (c.narrow ? narrow.t : wide.t) + 1;
   int spareNew;
   const bool fits = t >= 3 && Fits<V>(narrow, c.bits, t, loop, spareNew);
   if (fits != c.narrow) {
      if (fits)
         Move(narrow, wide);
      else
         Move(wide, narrow);
      c.narrow = fits;
   }
   return fits ? Extend<V>(shortest, c, narrow, general, loop)
               : Extend(shortest, c, wide, general, loop);
}

// Dimension 2 in the plane's narrower widths, later ones in the state's.
template <int R, int D, int W, int T, int R2, int W2>
bool ExtendFromPlane(double& shortest, LimbReduction& c, LimbState<R, D, W, T>& s,
                     LimbState<R2, D, W2, 2>& plane, DualReduction& general)
{
   if (s.t != 1)
      return Extend(shortest, c, s, general);
   if (!Extend(shortest, c, plane, general))
      return false;
   Widen(s, plane);
   return true;
}

// The width for a modulus of this many bits.
int WidthFor(long bits)
{
   return bits <= 31 ? 1 : bits <= 63 ? 2 : bits <= 95 ? 3 : bits <= 127 ? 4 : bits <= 159 ? 5 : 0;
}

template <int R, int D, int W, int T>
void Start(LimbState<R, D, W, T>& s, const LimbReduction& c)
{
   s.t = 1;
   FromZZ(s.b[1][0], c.m);
   SetWord(s.d[0], 1);
   Limbs<2 * R> m2;
   MulFull(m2, s.b[1][0], s.b[1][0]);
   Resize(s.d[1], m2);
   s.da[0] = 1;
   s.da[1] = Approximate(s.d[1]);
}

template <int R, int D, int W, int T>
void Start2(LimbState<R, D, W, T>& s, const LimbReduction& c, const PlaneReplayState& x)
{
   Start(s, c);
   s.t = 2;
   SetWord(s.b[1][0], x.x1);
   SetWord(s.b[1][1], x.y1);
   SetWord(s.b[2][0], x.x2);
   SetWord(s.b[2][1], x.y2);
   s.d[2] = s.d[1];
   s.da[2] = s.da[1];
   SetWord(s.d[1], x.d1);
   s.da[1] = Approximate(s.d[1]);
   SetWord(s.lambda[2][1], x.lambda);
}

// x in N limbs, sign-extended or truncated: the caller's value fits.
template <int N>
void SetQuad(Limbs<N>& r, const Quad& x)
{
   const Limb w[4] = {(Limb) x.lo, (Limb) (x.lo >> 64), (Limb) x.hi, (Limb) (x.hi >> 64)};
   for (int i = 0; i < N; i++)
      r.w[i] = i < 4 ? w[i] : IsNegative(x) ? ~(Limb) 0 : 0;
}

template <int N>
void SetWide(Limbs<N>& r, Wide x)
{
   SetQuad(r, QuadOf(x));
}

// Rows within m, d_1 within m^2 and |lambda| <= d_1 / 2 (QuadPlaneReplay.cpp),
// which the widths of m hold.
template <int R, int D, int W, int T>
void Start2(LimbState<R, D, W, T>& s, const LimbReduction& c, const QuadPlaneReplayState& x)
{
   Start(s, c);
   s.t = 2;
   SetWide(s.b[1][0], x.x1);
   SetWide(s.b[1][1], x.y1);
   SetWide(s.b[2][0], x.x2);
   SetWide(s.b[2][1], x.y2);
   s.d[2] = s.d[1];
   s.da[2] = s.da[1];
   SetQuad(s.d[1], x.d1);
   s.da[1] = Approximate(s.d[1]);
   SetQuad(s.lambda[2][1], x.lambda);
}

bool Setup(LimbReduction& s, const ZZ& m, const ZZ& a)
{
   s.width = 0;
   if (sign(m) <= 0 || sign(a) < 0 || a >= m || WidthFor(NumBits(m)) == 0)
      return false;
   s.bits = NumBits(m);
   s.width = WidthFor(s.bits);
   s.m = m;
   s.a = a;
   s.exactPower = true;
   s.narrow = false;
   s.stop = -1;
   s.stopped = false;
   return true;
}

}   // namespace

bool StartLimbReduction(LimbReduction& s, const ZZ& m, const ZZ& a)
{
   if (!Setup(s, m, a))
      return false;
   set(s.power);
   if (s.width == 1)
      Start(s.small, s);
   else if (s.width == 2) {
      Start(s.middle, s);
      Start(s.middlePlane, s);
   }
   else if (s.width == 3) {
      Start(s.wide, s);
      Start(s.widePlane, s);
   }
   else if (s.width == 4) {
      Start(s.large, s);
      Start(s.largePlane, s);
   }
   else {
      Start(s.huge, s);
      Start(s.hugePlane, s);
   }
   return true;
}

bool StartLimbReduction2(LimbReduction& s, const ZZ& m, const ZZ& a, const PlaneReplayState& state)
{
   if (!Setup(s, m, a))
      return false;
   s.power = a;
   if (s.width == 1)
      Start2(s.small, s, state);
   else if (s.width == 2)
      Start2(s.middle, s, state);
   else if (s.width == 3)
      Start2(s.wide, s, state);
   else if (s.width == 4)
      Start2(s.large, s, state);
   else
      Start2(s.huge, s, state);
   return true;
}

bool StartLimbReduction2(LimbReduction& s, const ZZ& m, const ZZ& a, const WidePlaneReplayState& x)
{
   if (!Setup(s, m, a) || s.width != 2)
      return false;
   s.power = a;
   LimbState<2, 2, 4>& r = s.middle;
   Start(r, s);
   r.t = 2;
   SetWord(r.b[1][0], x.x1);
   SetWord(r.b[1][1], x.y1);
   SetWord(r.b[2][0], x.x2);
   SetWord(r.b[2][1], x.y2);
   r.d[2] = r.d[1];
   r.da[2] = r.da[1];
   // d_1 < 2^126 and |lambda| <= d_1 / 2 in two's complement
   r.d[1].w[0] = (Limb) (UWide) x.d1;
   r.d[1].w[1] = (Limb) ((UWide) x.d1 >> 64);
   r.da[1] = Approximate(r.d[1]);
   Limbs<4>& l = r.lambda[2][1];
   l.w[0] = (Limb) (UWide) x.lambda;
   l.w[1] = (Limb) ((UWide) x.lambda >> 64);
   l.w[2] = l.w[3] = x.lambda < 0 ? ~(Limb) 0 : 0;
   return true;
}

bool StartLimbReduction2(LimbReduction& s, const ZZ& m, const ZZ& a, const QuadPlaneReplayState& x)
{
   if (!Setup(s, m, a) || s.width < 3 || s.width > 4)
      return false;
   s.power = a;
   if (s.width == 3)
      Start2(s.wide, s, x);
   else
      Start2(s.large, s, x);
   return true;
}

bool StartLimbReduction(LimbReduction& s, const ZZ& m, const ZZ& a, const WordReplayState& x)
{
   if (!Setup(s, m, a) || s.width != 1)
      return false;
   conv(s.power, (unsigned long) x.power);
   s.exactPower = x.exact;
   LimbState<1, 1, 2>& r = s.small;
   Start(r, s);
   r.t = x.t;
   for (long i = 0; i <= x.t; i++) {
      SetWord(r.d[i], x.d[i]);
      r.da[i] = Approximate(r.d[i]);
   }
   // a finished reduction: rows within 2^32, coefficients within d_j / 2
   for (long i = 1; i <= x.t; i++) {
      for (long j = 0; j < x.t; j++)
         SetWord(r.b[i][j], (long) x.b[i][j]);
      for (long j = 1; j < i; j++)
         SetWord(r.lambda[i][j], (long) x.lambda[i][j]);
   }
   return true;
}

bool ExtendLimbReduction(double& shortest, LimbReduction& s, DualReduction& general)
{
   if (s.width == 1)
      return Extend(shortest, s, s.small, general);
   if (s.width == 2) {
      if (!s.narrow && s.middle.t == 1)
         return ExtendFromPlane(shortest, s, s.middle, s.middlePlane, general);
      return ExtendSplit(shortest, s, s.middle, s.middleNarrow, general);
   }
   if (s.width == 3) {
      // Below 2^84 or so the new row's coefficients, within 2^(3L + g.lambda),
      // fit 4 limbs as well.
      if (!s.narrow && s.wide.t == 1)
         return ExtendFromPlane(shortest, s, s.wide, s.widePlane, general);
      return ExtendSplit<4>(shortest, s, s.wide, s.wideNarrow, general);
   }
   if (s.width == 4) {
      if (!s.narrow && s.large.t == 1)
         return ExtendFromPlane(shortest, s, s.large, s.largePlane, general);
      return ExtendSplit(shortest, s, s.large, s.largeNarrow, general);
   }
   if (!s.narrow && s.huge.t == 1)
      return ExtendFromPlane(shortest, s, s.huge, s.hugePlane, general);
   return ExtendSplit(shortest, s, s.huge, s.hugeNarrow, general);
}

void HandOverLimbReduction(DualReduction& general, const LimbReduction& s)
{
   if (s.width == 1)
      HandOver(general, s, s.small);
   else if (s.width == 2 && s.narrow)
      HandOver(general, s, s.middleNarrow);
   else if (s.width == 2)
      HandOver(general, s, s.middle);
   else if (s.width == 3 && s.narrow)
      HandOver(general, s, s.wideNarrow);
   else if (s.width == 3)
      HandOver(general, s, s.wide);
   else if (s.width == 4 && s.narrow)
      HandOver(general, s, s.largeNarrow);
   else if (s.width == 4)
      HandOver(general, s, s.large);
   else if (s.narrow)
      HandOver(general, s, s.hugeNarrow);
   else
      HandOver(general, s, s.huge);
}
