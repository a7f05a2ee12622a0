#include "lattice/shortest/PlaneLanes.h"

#include "lattice/shortest/PlaneReduction.h"

#include <utility>

namespace shortest {

namespace {

// Lagrange (PlaneReduction.h) cut at its steps: the same products, quotients
// and comparisons in the same order, so each plane ends with the same basis.
template <class W>
struct Lane {
   Int u[2], v[2];
   W nu, nv;
   long i;   // the multiplier it reduces
};

inline void SwapRows(Int u[2], Int v[2])
{
   std::swap(u[0], v[0]);
   std::swap(u[1], v[1]);
}

template <class W>
void Settle(MachinePlane& out, const Lane<W>& l)
{
   out.verdict = Verdict::Settled;
   out.square = l.nu;
   out.u[0] = l.u[0];
   out.u[1] = l.u[1];
   out.v[0] = l.v[0];
   out.v[1] = l.v[1];
}

// The basis (m, 0), (c, 1) before the first step; false when the plane ends
// there.
template <class W>
bool LaneStart(Lane<W>& l, Int m, Int a, W bound, MachinePlane& out)
{
   l.u[0] = m;
   l.u[1] = 0;
   l.v[0] = CenteredNegativeMod(a, m);
   l.v[1] = 1;
   l.nu = (W) l.u[0] * l.u[0] + (W) l.u[1] * l.u[1];
   l.nv = (W) l.v[0] * l.v[0] + (W) l.v[1] * l.v[1];
   if (l.nu <= bound || l.nv <= bound) {
      out.verdict = Verdict::Rejected;
      return false;
   }
   if (l.nu > l.nv) {
      SwapRows(l.u, l.v);
      std::swap(l.nu, l.nv);
   }
   return true;
}

// One step; false when the plane ends with it.
template <class W>
inline bool LaneStep(Lane<W>& l, W bound, MachinePlane& out)
{
   W p = (W) l.u[0] * l.v[0] + (W) l.u[1] * l.v[1];
   Int q = NearestQuotientEitherTie(p, l.nu);
   if (q == 0) {
      Settle(out, l);
      return false;
   }
   l.v[0] = (Int) (l.v[0] - (W) q * l.u[0]);
   l.v[1] = (Int) (l.v[1] - (W) q * l.u[1]);
   l.nv = (W) l.v[0] * l.v[0] + (W) l.v[1] * l.v[1];
   if (l.nv <= bound) {
      out.verdict = Verdict::Rejected;
      return false;
   }
   if (l.nv >= l.nu) {
      Settle(out, l);
      return false;
   }
   SwapRows(l.u, l.v);
   std::swap(l.nu, l.nv);
   return true;
}

// Four lanes: on the VM's EPYC a plane of 2^31-1 from 83 ns alone to 55 ns
// (eight lanes 52 ns).
const long Lanes = 4;

template <class W>
void ReduceInLanes(MachinePlane* planes, Int m, const Int* a, long n, W bound)
{
   Lane<W> lane[Lanes];
   bool busy[Lanes];
   long next = 0, live = 0;
   auto take = [&](Lane<W>& l) {
      while (next < n) {
         l.i = next++;
         if (LaneStart(l, m, a[l.i], bound, planes[l.i]))
            return true;
      }
      return false;
   };
   for (long k = 0; k < Lanes; k++)
      live += busy[k] = take(lane[k]);
   while (live > 0)
      for (long k = 0; k < Lanes; k++)
         if (busy[k] && !LaneStep(lane[k], bound, planes[lane[k].i]) && !(busy[k] = take(lane[k])))
            live--;
}

}   // namespace

// As PlaneLagrange: in Int when m^2 fits, the bound clipped there.
void MachinePlanes(MachinePlane* planes, Int m, const Int* a, long n, Wide bound)
{
   if (m <= IntPlaneModulus)
      ReduceInLanes<Int>(planes, m, a, n, IntBound(bound));
   else
      ReduceInLanes<Wide>(planes, m, a, n, bound);
}

}   // namespace shortest
