#include "lattice/shortest/MrgRows.h"

#include "lattice/arith/QuadArithmetic.h"
#include "lattice/arith/WordArithmetic.h"

using namespace NTL;

namespace shortest {

namespace {

inline Wide SquareOf(Int m)
{
   return (Wide) m * m;
}

inline Quad SquareOf(Wide m)
{
   return Product(m, m);
}

// The rows m e_i, i < k, and w of dimension k + 1 in r, the stages set to
// walk row k.  The rows m e_i are orthogonal, of |b_i*|^2 = m^2, and w's last
// coordinate is 1 where theirs are 0, so |b_k*|^2 = 1: the Gram-Schmidt data
// are exact before the stages walk row k, as after a plane (StartStages).
template <class E>
void LoadMrgRows(ReductionOf<E>& r, E m, const E* w, long k)
{
   BasisOf<E>& B = r.B;
   Orthogonal& G = r.G;
   const long t = k + 1;
   B.t = t;
   G.t = t;
   for (long i = 0; i < t; i++)
      for (long l = 0; l < t; l++)
         B.b[i][l] = i == l && i < k ? m : 0;
   for (long l = 0; l < k; l++)
      B.b[k][l] = w[l];
   B.b[k][k] = 1;
   for (long l = 0; l <= k; l++)
      r.joined[l] = B.b[k][l];
   for (long i = 0; i < k; i++) {
      B.norm[i] = SquareOf(m);
      for (long j = 0; j < i; j++)
         G.mu[i][j] = G.r[i][j] = 0;
      G.r[i][i] = (double) m * (double) m;
   }
   G.r[k][k] = 1;
   r.m = (double) m;
   r.k = k;
   r.width = t;
   r.swaps = 0;
   r.staged = true;
   r.weak = false;
   r.narrow = false;
   r.fit = true;
}

}   // namespace

Verdict StartMrgReduction(Wide& square, MachineReduction& r, Int m, const Int* w, long k,
                          Wide bound, Wide ceiling)
{
   LoadMrgRows(r, m, w, k);
   return ExtendMachineReduction(square, r, k + 1, bound, ceiling);
}

// Entries below 2^120 leave the size reductions' products far inside
// WideEntryLimit.
Verdict StartWideMrgReduction(Wide& square, WideReduction& r, MachineReduction& to, bool& narrowed,
                              Wide m, const Wide* w, long k, Wide bound, Wide ceiling)
{
   narrowed = false;
   LoadMrgRows(r, m, w, k);
   return ExtendWideReduction(square, r, to, narrowed, k + 1, bound, ceiling);
}

}   // namespace shortest

using namespace shortest;

namespace {

// The machine rows of dimension t - 1 in ZZ.
template <class E>
void RowsToZZ(Mat<ZZ>& basis, const BasisOf<E>& B, long t)
{
   basis.SetDims(t - 1, t - 1);
   for (long i = 0; i < t - 1; i++)
      for (long l = 0; l < t - 1; l++) {
         const E x = B.b[i][l];
         FromUWide(basis[i][l], (UWide) (x < 0 ? -x : x));
         if (x < 0)
            NTL::negate(basis[i][l], basis[i][l]);
      }
}

}   // namespace

ShortestVerdict MrgRowsSquare(ZZ& square, ShortestSeries& s, const ZZ* bound, long ceiling)
{
   typedef ShortestSeries::Rows Rows;
   const long t = s.t, k = s.general->order;
   const ZZ& m = s.general->modulus;
   if (t == k + 1) {
      const long bits = NumBits(m);
      s.rows = t > MachineDims        ? Rows::None
               : bits <= HandOverBits ? Rows::Int
               : bits <= WideMrgBits  ? Rows::Wide
                                      : Rows::None;
   }
   if (s.rows == Rows::None)
      return ShortestVerdict::Failed;
   MachineReduction& r = s.reduction;
   if (t > MachineDims) {   // the rows of t - 1 and the ZZ row of t
      if (s.rows == Rows::Int)
         RowsToZZ(s.basis, r.B, t);
      else
         RowsToZZ(s.basis, s.wide.B, t);
      s.rows = Rows::None;
      return ShortestVerdict::Failed;
   }
   const Wide wbound = ClipBound<Wide>(bound, WideMax);
   Wide w = 0;
   Verdict o;
   bool fit;
   if (s.rows == Rows::Int) {
      if (t == k + 1) {
         const Int mm = to_long(m);
         Int row[MaxDims];
         for (long i = 0; i < k; i++)   // -c(k, i), centred
            row[i] = CenteredNegativeMod(to_long(s.state[k][i]), mm);
         o = StartMrgReduction(w, r, mm, row, k, wbound, ceiling);
      }
      else {
         o = ExtendMachineReduction(w, r, t, wbound, ceiling);
      }
      fit = r.fit;
   }
   else {
      bool narrowed = false;
      if (t == k + 1) {
         const Wide mm = (Wide) ToUWide(m);
         Wide row[MaxDims];
         ZZ c;
         for (long i = 0; i < k; i++) {
            CenteredNegativeMod(c, s.state[k][i], m);
            row[i] = (Wide) ToUWide(abs(c));
            if (sign(c) < 0)
               row[i] = -row[i];
         }
         o = StartWideMrgReduction(w, s.wide, r, narrowed, mm, row, k, wbound, ceiling);
      }
      else {
         o = ExtendWideReduction(w, s.wide, r, narrowed, t, wbound, ceiling);
      }
      if (narrowed)
         s.rows = Rows::Int;
      fit = narrowed ? r.fit : s.wide.fit;
   }
   if (o == Verdict::Rejected)
      return ShortestVerdict::WithinBound;
   if (!fit)
      s.rows = Rows::None;
   if (o != Verdict::Settled)
      return ShortestVerdict::Failed;   // this dimension in ZZ; the rows go on if fit
   FromUWide(square, (UWide) w);
   return bound && square <= *bound ? ShortestVerdict::WithinBound : ShortestVerdict::Above;
}
