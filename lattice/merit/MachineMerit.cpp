#include "lattice/merit/MachineMerit.h"

#include "lattice/shortest/MachineShortest.h"

#include <cmath>

using namespace NTL;
using namespace shortest;

namespace {

// CachedSquareBound clipped as the series clips it (ClipBound), kept beside
// it while the bound stays put; NoBound without a cache.
inline Wide MachineSquareBound(SquareBounds* cache, double bound, const NormTable& norm, long t)
{
   if (!cache)
      return NoBound;
   if (cache->machineMerit[t] != bound) {
      cache->machine[t] = ClipBound<Wide>(CachedSquareBound(cache, true, bound, norm, t), WideMax);
      cache->machineMerit[t] = bound;
   }
   return cache->machine[t];
}

// ValueOfSquare of a Settled square: below 2^53 the square is its own
// double, as to_double gives it; above, through ZZ as the series goes.
inline double MachineValue(Wide square, const NormTable& norm, long t)
{
   if (square < (Wide(1) << 53))
      return std::sqrt((double) (Int) square) * norm.factor[t - 1];
   thread_local ZZ z;
   FromUWide(z, (UWide) square);
   return ValueOfSquare(z, norm, t);
}

}   // namespace

// Step by step what NextShortestSquare does on Path::Machine below
// MachineDims (ShortestSeries.cpp): the plane, the greedy dimension 3 or the
// stages, then the stages; wherever the series would leave that path (a
// plane whose rows do not fit, an Unsettled verdict, a reduction left
// unfit before the last dimension) this gives up and the general path
// computes the candidate again from the start.
bool MachineMerit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double bound,
                  SquareBounds* cache, double* values)
{
   if (!rule.exact || rule.projections || rule.geometric || rule.lag != 1 ||
       rule.dims >= MachineDims || sign(m) <= 0 || NumBits(m) > MachineModulusBits || sign(a) < 0 ||
       a >= m)
      return false;
   const NormTable& norm = *rule.norm;
   for (long t = 2; t <= rule.dims; t++)
      if (!std::isnormal(norm.factor[t - 1]))
         return false;
   thread_local MachineReduction r;
   double least = 1.0;
   for (long t = 2; t <= rule.dims; t++) {
      const Wide wbound = MachineSquareBound(cache, bound, norm, t);
      Wide w = 0;
      Verdict o;
      if (t == 2)
         o = StartMachineReduction(w, r, to_long(m), to_long(a), wbound);
      else {
         if (!r.fit)
            return false;
         o = Verdict::Unsettled;
         if (t == 3)
            o = SpaceMachineReduction(w, r, wbound);
         if (o == Verdict::Unsettled)
            o = ExtendMachineReduction(w, r, t, wbound);
      }
      if (o == Verdict::Rejected) {
         merit = bound;
         return true;
      }
      if (o != Verdict::Settled)
         return false;
      const double value = MachineValue(w, norm, t);
      if (values)
         values[t - 2] = value;
      if (value < least)
         least = value;
      if (cache && least <= bound)
         break;
   }
   merit = least;
   return true;
}
