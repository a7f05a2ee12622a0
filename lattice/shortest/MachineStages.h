// The machine LLL of the dual lattice, stage by stage, for rows of Int (the
// moduli below 2^62) and of Wide (up to 2^127).  Internal to the shortest
// vector: MachineShortest.cpp and WideReduction.cpp run it.
#ifndef GRID_LATTICE_SHORTEST_MACHINESTAGES_H
#define GRID_LATTICE_SHORTEST_MACHINESTAGES_H

#include "lattice/shortest/MachineShortest.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace shortest {

// Size reduction leaves |mu| <= SizeEta.  The slack over 1/2 absorbs the
// rounding of mu, so that a coefficient just reduced is not seen above the
// threshold again and the recomputation ends.
const double SizeEta = 0.51;

// A size-reduction quotient must be below 2^61: it converts to Int, and its
// products with entries below 2^61 stay below 2^122, exact in Wide.
const double QuotientLimit = 0x1p61;

// A row whose size reduction took quotients below SmallQuotient alone lost
// fewer than 20 of mu's bits, and keeps the rest (RunStages).
const double SmallQuotient = 0x1p20;

// Each pass over a row recovers about 50 low bits of mu that a large
// quotient lost, and quotients are below 2^61, so a row settles within three
// passes; one still changing after MaxSizePasses is cycling on rounding.
const long MaxSizePasses = 20;

// The swaps allowed per dimension.  Their number grows with the bits of m
// that LLL removes: at most about 70 t were seen for moduli below 2^62 and
// 120 t near 2^100.  The bound only stops a reduction that rounding keeps
// from converging.
const long SwapsPerDimension = 200;

// The Lovasz condition of the Int stages up to LowDeltaDims dimensions.
// The enumeration proves each dimension's shortest vector from whatever
// basis it is given, so the condition trades the stages' swaps against the
// enumeration's tree alone, and up to 8 dimensions the tree stays small on
// a basis reduced with 0.3: the searches of 32-bit multipliers modulo 2^64
// spent 70 % of their time in the swaps, and take a quarter less with it,
// exponent searches at 2^31-1 a tenth.  From 10 dimensions on the tree grows
// faster than the swaps shrink, and the dimensions above 8 reduce with
// ReductionDelta, their first walking every row again
// (ExtendMachineReduction): carried on as it was, the weaker basis of 8
// made the trees of dimensions 9..32 five times as costly.  The Wide rows
// keep ReductionDelta: they hand over to Int rows inside dimension 4 as soon
// as their entries fit.  So do an MRG's rows (ReductionOf::weak false):
// left weak, the rows of a combined MRG near 2^64 overflowed the Int rows in
// dimensions 5..7 for a fifth of the pairs of MRG32k3a's shape, which then
// went on in NTL's LLL.
const long LowDeltaDims = 8;
const double LowDelta = 0.3;

template <class E>
inline double StageDelta(long t, bool weak)
{
   return weak && std::is_same<E, Int>::value && t <= LowDeltaDims ? LowDelta : ReductionDelta;
}

// Wide rows stay below 2^125 (Dot in MachineShortest.h).
const Wide WideEntryLimit = Wide(1) << 125;

template <class E>
E EntryLimitOf(long t);
template <>
inline Int EntryLimitOf<Int>(long t)
{
   return EntryLimit(t);
}
template <>
inline Wide EntryLimitOf<Wide>(long)
{
   return WideEntryLimit;
}

// x -= q y, false when the result would reach the limit.  In Int rows |x|
// is below the limit, at most 2^61: a result below it has |q y| < 2^62, so
// where the product or the difference overflows Int, the result is no
// smaller than the limit either.
inline bool ReduceEntry(Int& x, Int y, Int q, Int limit)
{
   Int p, z;
   if (__builtin_mul_overflow(q, y, &p) || __builtin_sub_overflow(x, p, &z))
      return false;
   if (z >= limit || z <= -limit)
      return false;
   x = z;
   return true;
}

// In Wide rows |x| < 2^125 and |q| < 2^61: for |y| < 2^65 the product is
// below 2^126 and the difference below 2^127, exact; larger y are checked.
inline bool ReduceEntry(Wide& x, Wide y, Int q, Wide limit)
{
   const Wide small = Wide(1) << 65;
   Wide z;
   if (y < small && y > -small) {
      z = x - (Wide) q * y;
   }
   else {
      Wide p;
      if (__builtin_mul_overflow((Wide) q, y, &p) || __builtin_sub_overflow(x, p, &z))
         return false;
   }
   if (z >= limit || z <= -limit)
      return false;
   x = z;
   return true;
}

// The Wide stages hand over to Int rows in the middle of a dimension, whose
// remaining size reductions may lengthen an entry by many bits before its
// row is reduced (a row's entries are bounded by its Gram-Schmidt parts,
// and those of the rows above it by the longer rows below).  From 2^60, one
// bit below EntryLimit, some 900 of 50000 MCGs modulo 2^128 (the lattice of
// 2^126, in dimension 4) overflowed there and went to the general path,
// which then took a fifth of the search; from below 2^50 none was seen to.
const long NarrowBits = 50;

inline bool NarrowEntry(Wide x)
{
   const Wide limit = Wide(1) << NarrowBits;
   return x < limit && x > -limit;
}

// Rows that joined and the row to join next below 2^NarrowBits, where Int
// rows take over; the rows yet to join are zero.
inline bool FitsInt(const BasisOf<Wide>& B, const Wide* joined, long width)
{
   for (long l = 0; l < width; l++)
      if (!NarrowEntry(joined[l]))
         return false;
   for (long i = 0; i < width; i++)
      for (long l = 0; l < width; l++)
         if (!NarrowEntry(B.b[i][l]))
            return false;
   return true;
}

inline bool AtMost(Wide norm, Wide bound)
{
   return norm <= bound;
}

inline bool AtMost(const Quad& norm, Wide bound)
{
   return norm <= QuadOf(bound);
}

// LLL with delta StageDelta, eta SizeEta, floating Gram-Schmidt from
// exact inner products, one dimension at a time.  Rows 0 .. 2 come in exact
// and short; rows 0 .. k-1 of stage k span L_k x {0}, L_k the lattice of
// dimension k.  The row that joins at stage k is the shift (0, w) of the row
// w that joined at stage k-1, taken just after its size reduction: w is
// short and lies in L_k with last coordinate 1, so (0, w) lies in L_(k+1)
// (the congruence of w times a) with last coordinate 1, and with L_k x {0}
// it spans L_(k+1).  No entry of the size of m ever enters.  A size
// reduction by a large quotient loses the low bits of mu, so the row is
// recomputed from the new integers until nothing is left to reduce.
//
// In Int rows two recomputations are spared, nearly two thirds of the
// orthogonalizations: after quotients all below SmallQuotient mu stays as
// the reduction updated it, and a row that a swap moves to k - 1 keeps its
// mu over rows 0 .. k-2, which did not change, as it keeps its size
// reduction against them.  The tests against SizeEta and the Lovasz
// condition need a few of mu's bits, and the result none: the enumeration
// takes its data afresh (EnumerateStages).  The Wide rows, whose entries
// reach 2^125, recompute as before: sparing them there stalled their
// reductions.
//
// |b_i*|^2 is never taken from the inner products: with |b_i|^2 near m and
// |b_i*|^2 = 1 that difference would drown in rounding.  It is exact when
// a row joins (|u|^2, m^2 / |u|^2, then 1: the rows above span the
// coordinates before the last), and a swap updates it by products and
// quotients, which keep the relative error small.  Once a dimension is
// reduced its rows are short and the inner products serve: the data are
// taken afresh from them (EnumerateStages), so that the rounding of
// thousands of swaps does not pile up over the dimensions.
//
// Rejected as soon as a row of squared length <= bound appears; Unsettled
// when an entry would leave the machine range or the reduction does not
// converge.

// Rows 0 .. 2 in place: the state before stage 2.  The plane leaves it to
// the first extension (StartStagesIfDue), since the greedy dimension 3
// usually takes over before and sets its own.
template <class E>
void StartStages(ReductionOf<E>& r)
{
   Orthogonal& G = r.G;
   BasisOf<E>& B = r.B;
   const double m = r.m;
   r.staged = true;
   r.width = 2;
   r.k = 2;
   r.swaps = 0;
   OrthogonalizeRow(G, B, 0, r.width);
   OrthogonalizeRow(G, B, 1, r.width, false);
   G.r[1][1] = m / G.r[0][0] * m;
}

template <class E>
void StartStagesIfDue(ReductionOf<E>& r)
{
   if (!r.staged)
      StartStages(r);
}

// A greedy basis of dimension 3 in place of rows 0 .. 2: the row that joined
// as the plane built it, (w0, w1, 1) (the shift needs only some row of the
// lattice with last coordinate 1, and this one is short), the Gram-Schmidt
// data of rows 0 and 1 from the exact inner products, and the stages set to
// walk the rows again from row 2, so that they go on from an LLL-reduced
// basis whatever the greedy one is.  Row 1 needs no walk: the basis reaches
// the successive minima in order, so |b0| <= |b1| <= |b1 +- b0|, which gives
// |mu_10| <= 1/2 and |b1*|^2 = |b1|^2 - mu_10^2 |b0|^2 >= (1 - mu_10^2)
// |b0|^2, above the Lovasz condition of any delta < 1 by (1 - delta) |b0|^2,
// far beyond the rounding.  Row 2's mu come with its walk, and |b2*|^2 =
// m^2 / (|b0*|^2 |b1*|^2), the basis being of determinant +-m, as the stages
// take it where a plane joins (StartStages).
template <class E>
void LoadGreedyBasis(ReductionOf<E>& r, const E basis[3][3], const E w[2])
{
   BasisOf<E>& B = r.B;
   r.joined[0] = w[0];
   r.joined[1] = w[1];
   r.joined[2] = 1;
   B.t = 3;
   r.G.t = 3;
   for (long i = 0; i < 3; i++)
      for (long l = 0; l < 3; l++)
         B.b[i][l] = basis[i][l];
   OrthogonalizeRow(r.G, B, 0, 3);
   OrthogonalizeRow(r.G, B, 1, 3);
   r.G.r[2][2] = r.m / (r.G.r[0][0] * r.G.r[1][1]) * r.m;
   r.k = 2;
   r.width = 3;
   r.swaps = 0;
   r.staged = true;
   r.fit = true;
}

// The stages up to B.t, from where the last call left them.
template <class E>
Verdict RunStages(ReductionOf<E>& r, Wide bound)
{
   Orthogonal& G = r.G;
   BasisOf<E>& B = r.B;
   const long t = B.t;
   const E limit = EntryLimitOf<E>(t);
   const double delta = StageDelta<E>(t, r.weak);
   // The position in locals, kept in registers, and stored on every way out.
   long k = r.k, width = r.width, swaps = r.swaps;
   E* joined = r.joined;
   struct Store {
      ReductionOf<E>& r;
      const long &k, &width, &swaps;
      ~Store()
      {
         r.k = k;
         r.width = width;
         r.swaps = swaps;
      }
   } store{r, k, width, swaps};
   bool known = false;
   while (k < t) {
      if constexpr (std::is_same<E, Wide>::value)
         if (FitsInt(B, joined, width)) {
            r.narrow = true;
            return Verdict::Unsettled;
         }
      bool fresh = k == width;
      const bool moved = known;   // G's row k came with the row, from a swap
      known = false;
      if (fresh) {
         if (k > 2) {
            B.b[k][0] = 0;
            for (long l = 1; l <= k; l++)
               B.b[k][l] = joined[l - 1];
         }
         width = k + 1;
         G.r[k][k] = 1;
      }
      for (long pass = 0; !moved; pass++) {
         if (pass > MaxSizePasses)
            return Verdict::Unsettled;
         OrthogonalizeRow(G, B, k, width, false);
         bool changed = false, large = false;
         for (long j = k - 1; j >= 0; j--) {
            double f = G.mu[k][j];
            if (std::fabs(f) <= SizeEta)
               continue;
            if (!(std::fabs(f) < QuotientLimit))
               return Verdict::Unsettled;
            Int q = RoundToInt(f);
            for (long l = 0; l < width; l++)
               if (!ReduceEntry(B.b[k][l], B.b[j][l], q, limit))
                  return Verdict::Unsettled;
            for (long i = 0; i < j; i++)
               G.mu[k][i] -= q * G.mu[j][i];
            G.mu[k][j] -= q;
            changed = true;
            large = large || !(std::fabs(f) < SmallQuotient);
         }
         if (!changed)
            break;
         if (!large && std::is_same<E, Int>::value) {   // mu as updated: |b_k|^2 alone is due
            B.norm[k] = Dot(B.b[k], B.b[k], width);
            break;
         }
      }
      if (fresh)
         for (long l = 0; l <= k; l++)
            joined[l] = B.b[k][l];
      if (AtMost(B.norm[k], bound))
         return Verdict::Rejected;
      double f = G.mu[k][k - 1];
      if (G.r[k][k] < (delta - f * f) * G.r[k - 1][k - 1]) {
         if (++swaps > SwapsPerDimension * t)
            return Verdict::Unsettled;
         double joint = G.r[k][k] + f * f * G.r[k - 1][k - 1];
         G.r[k][k] *= G.r[k - 1][k - 1] / joint;
         G.r[k - 1][k - 1] = joint;
         // both rows are zero beyond width
         std::swap_ranges(B.b[k], B.b[k] + width, B.b[k - 1]);
         std::swap(B.norm[k], B.norm[k - 1]);
         if (k == 1) {
            OrthogonalizeRow(G, B, 0, width, false);
         }
         else {
            // the row that moves to k - 1 keeps its mu over rows 0 .. k-2,
            // which are unchanged, and its size reduction against them
            for (long i = 0; i < k - 1; i++)
               G.mu[k - 1][i] = G.mu[k][i];
            k--;
            known = std::is_same<E, Int>::value;
         }
      }
      else {
         k++;
      }
   }
   return Verdict::Settled;
}

}   // namespace shortest

#endif
