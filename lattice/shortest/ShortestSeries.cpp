#include "lattice/shortest/ShortestSeries.h"

#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/GeneralShortest.h"
#include "lattice/shortest/MrgRows.h"

using namespace NTL;
using namespace shortest;

void StartShortestSeries(ShortestSeries& s, const ZZ& m, const ZZ& a)
{
   if (s.m != m || IsZero(s.m)) {   // a search keeps its modulus: no copy
      s.m = m;
      s.bits = NumBits(m);
   }
   if (sign(a) >= 0 && a < m)   // as a search hands it over: no division
      s.a = a;
   else
      rem(s.a, a, m);
   s.t = 1;
   s.path = ShortestSeries::Path::Fresh;
   s.general = nullptr;
   s.plane = nullptr;
   clear(s.last);
   if (s.basis.NumRows() != 0)
      s.basis.kill();
   if (s.high.reduced.NumRows() != 0)
      ClearHighBasis(s.high);
}

void StartShortestSeries(ShortestSeries& s, const Generator& g)
{
   StartShortestSeries(s, g.modulus, g.residue);
   if (g.order == 1)
      return;
   s.path = ShortestSeries::Path::Basis;
   s.general = &g;
   s.rows = ShortestSeries::Rows::None;
   // c(j, .) for j < k now, the rows above as the dimensions reach them
   // (ExtendState): a search abandons most candidates in a few dimensions.
   s.state = StateCoefficients(g, g.order);
   s.basis.SetDims(0, 0);
}

namespace {

// The fresh computation of one dimension.
ShortestVerdict AfreshSquare(ZZ& square, const ShortestSeries& s, const ZZ* bound)
{
   if (bound)
      return ExactShortestSquareAbove(square, s.m, s.a, s.t, *bound);
   square = ExactShortestSquare(s.m, s.a, s.t);
   return IsZero(square) ? ShortestVerdict::Failed : ShortestVerdict::Above;
}

// Dimension 2 by the plane of the machine rows, which stays for dimension 3:
// Int rows below 2^MachineModulusBits and up to 2^64 where the multiplier
// allows (StartLongMachineReduction), else Wide rows.
ShortestVerdict PlaneSquare(ZZ& square, ShortestSeries& s, const ZZ* bound)
{
   typedef ShortestSeries::Path Path;
   UWide w = 0;
   Wide plane = 0;
   Verdict o;
   if (s.bits <= MachineModulusBits) {
      o = StartMachineReduction(plane, s.reduction, to_long(s.m), to_long(s.a),
                                ClipBound<Wide>(bound, WideMax));
      w = (UWide) plane;
      s.path = s.reduction.fit ? Path::Machine : Path::General;
   }
   else if (LongMachineModulus(s.m) &&
            (o = StartLongMachineReduction(plane, s.reduction, (Wide) ToUWide(s.m),
                                           (Wide) ToUWide(s.a), ClipBound<Wide>(bound, WideMax))) !=
               Verdict::Unsettled) {
      w = (UWide) plane;
      s.path = s.reduction.fit ? Path::Machine : Path::General;
   }
   else {
      const Quad qbound = QuadBound(bound);
      o = s.plane && s.plane->verdict != Verdict::Unsettled
             ? LoadWidePlane(w, s.wide, *s.plane, s.m, qbound)
             : StartWideReduction(w, s.wide, s.m, s.a, qbound);
      s.path = s.wide.fit ? Path::Wide : Path::General;
   }
   return CallersVerdict(square, o, w, [&] { return AfreshSquare(square, s, bound); });
}

// c(j, .) for the next j, by the recurrence c(j, i) = sum_l a_l c(j-l, i)
// mod m, as StateCoefficients computes it.
void ExtendState(ShortestSeries& s)
{
   const Generator& g = *s.general;
   const long k = g.order, j = s.state.size();
   s.state.emplace_back(k);
   ZZ term;
   for (long i = 0; i < k; i++) {
      ZZ& c = s.state[j][i];
      for (long l = 1; l <= k; l++) {
         mul(term, g.coefficients[l - 1], s.state[j - l][i]);
         c += term;
      }
      c %= g.modulus;
   }
}

// Dimension t of a lattice above order 1.  Up to its order the dual lattice
// is m Z^t; above, the lattice of dimension t - 1 with a zero coordinate
// appended is a sublattice, so its reduced basis and the new row span it.
ShortestVerdict BasisSquare(ZZ& square, ShortestSeries& s, const ZZ* bound, long ceiling)
{
   const long t = s.t, k = s.general->order;
   const ZZ& m = s.general->modulus;
   if (t <= k) {
      sqr(square, m);
      s.basis.SetDims(t, t);
      for (long i = 0; i < t; i++)
         s.basis[i][i] = m;
      return bound && square <= *bound ? ShortestVerdict::WithinBound : ShortestVerdict::Above;
   }
   // The machine rows read c(k, .) alone; the rows of the state above, only
   // where the ZZ basis goes on.
   while ((long) s.state.size() <= k)
      ExtendState(s);
   const ShortestVerdict machine = MrgRowsSquare(square, s, bound, ceiling);
   if (machine != ShortestVerdict::Failed)
      return machine;
   Mat<ZZ> B;
   if (s.basis.NumRows() == t - 1) {
      while ((long) s.state.size() < t)
         ExtendState(s);
      B.SetDims(t, t);
      for (long i = 0; i < t - 1; i++)
         for (long l = 0; l < t - 1; l++)
            B[i][l] = s.basis[i][l];
      B[t - 1] = MrgDualRow(s.state[t - 1], t - 1, t);
   }
   else {   // the machine rows gave up: afresh
      B = DualBasis(*s.general, t);
   }
   // the shortest vector of dimension t - 1, a zero appended, lies in this lattice
   thread_local ZZ top;
   conv(top, ceiling);
   const ShortestVerdict verdict = BasisShortest(
      square, B, bound, IsZero(s.last) ? nullptr : &s.last, ceiling > 0 ? &top : nullptr);
   swap(s.basis, B);
   return verdict;
}

// Above MachineDims, the general path, its basis carried on (HighBasis.h):
// the reduced basis of t - 1 and one row more are a basis nearly reduced
// already, which BKZ finishes in a fraction of the fresh basis's time, and
// the square of t - 1, attained here too, starts the enumeration.  The first
// dimension above takes the machine reduction's rows where it went that far.
ShortestVerdict HighSquare(ZZ& square, ShortestSeries& s, const ZZ* bound, long ceiling)
{
   const long t = s.t;
   if (t > MaxDims)
      return AfreshSquare(square, s, bound);
   if (t == MachineDims + 1) {
      if (s.path != ShortestSeries::Path::Machine || s.reduction.B.t != MachineDims ||
          !HandOverReduction(s.high, s.reduction))
         ClearHighBasis(s.high);
   }
   thread_local ZZ top;
   conv(top, ceiling);
   return NextHighSquare(square, s.high, s.m, s.a, t, bound, IsZero(s.last) ? nullptr : &s.last,
                         ceiling > 0 ? &top : nullptr);
}

ShortestVerdict Step(ZZ& square, ShortestSeries& s, const ZZ* bound, long ceiling)
{
   typedef ShortestSeries::Path Path;
   const long t = ++s.t;
   if (s.path == Path::Basis)
      return BasisSquare(square, s, bound, ceiling);
   if (sign(s.m) <= 0)
      return AfreshSquare(square, s, bound);
   if (t > MachineDims)
      return HighSquare(square, s, bound, ceiling);
   if (t == 2) {
      if (s.bits > WideModulusBits && !WidePlaneModulus(s.m))
         return AfreshSquare(square, s, bound);
      return PlaneSquare(square, s, bound);
   }
   if (s.path == Path::Fresh)
      return AfreshSquare(square, s, bound);
   if (s.path == Path::General)   // as the fresh computation would end up, without the plane again
      return GeneralShortest(square, s.m, s.a, t, bound);
   const Wide wbound = ClipBound<Wide>(bound, WideMax);
   Wide w = 0;
   Verdict o;
   if (s.path == Path::Wide) {
      bool narrowed = false;
      o = Verdict::Unsettled;
      if (t == 3)
         o = s.plane && s.plane->spaced  ? LoadFinishedWideSpace(w, s.wide, *s.plane, wbound)
             : s.plane && s.plane->rough ? LoadRoughWideSpace(w, s.wide, *s.plane, wbound)
                                         : SpaceWideReduction(w, s.wide, wbound);
      if (o == Verdict::Unsettled && t == 4 && s.plane && s.plane->four) {
         o = FourWideReduction(w, s.wide, s.reduction, *s.plane, wbound, ceiling);
         narrowed = true;
      }
      else if (o == Verdict::Unsettled)
         o = ExtendWideReduction(w, s.wide, s.reduction, narrowed, t, wbound, ceiling);
      if (narrowed)
         s.path = s.reduction.fit ? Path::Machine : Path::Fresh;
      else if (!s.wide.fit)
         s.path = Path::Fresh;
   }
   else {
      o = Verdict::Unsettled;
      if (t == 3)
         o = SpaceMachineReduction(w, s.reduction, wbound);
      if (o == Verdict::Unsettled)
         o = ExtendMachineReduction(w, s.reduction, t, wbound, ceiling);
      if (!s.reduction.fit)
         s.path = Path::Fresh;
   }
   return CallersVerdict(square, o, w, [&] { return AfreshSquare(square, s, bound); });
}

}   // namespace

ShortestVerdict NextShortestSquare(ZZ& square, ShortestSeries& s, const ZZ* bound, long ceiling)
{
   const ShortestVerdict verdict = Step(square, s, bound, ceiling);
   // only where the next dimension takes it: a search's steps below stay
   // without the copy; a square at the ceiling may be no vector's
   if (verdict == ShortestVerdict::Above &&
       (s.t >= MachineDims || s.path == ShortestSeries::Path::Basis)) {
      if (ceiling > 0 && square >= ceiling)
         clear(s.last);
      else
         s.last = square;
   }
   return verdict;
}
