/*
 * Turns one merit bound into squared-length bounds for dimensions 2 up to 4, then runs the whole
 * batch of multipliers under them.
 */
#include "lattice/merit/WideMerit.h"

using namespace NTL;
using namespace shortest;

bool WideMeritPlanes(std::vector<WidePlane>& planes, const ZZ& m, const ZZ* a, long n,
                     const MeritRule& rule, double bound, SquareBounds& cache)
{
   if (!rule.exact || rule.projections || rule.geometric || rule.lag != 1 || !WidePlanesModulus(m))
      return false;
   // One multiplier out of range refuses the whole batch, before planes is resized.
   for (long i = 0; i < n; i++)
      if (sign(a[i]) < 0 || a[i] >= m)
         return false;
   planes.resize(n);
   const Quad plane = QuadBound(CachedSquareBound(&cache, true, bound, *rule.norm, 2));
   // With rule.dims = 3, space is true and four false, so bound4 stays NoBound.
   const bool space = rule.dims >= 3;
   const Wide bound3 =
      space ? ClipBound<Wide>(CachedSquareBound(&cache, true, bound, *rule.norm, 3), WideMax)
            : NoBound;
   const bool four = rule.dims >= 4;
   const Wide bound4 =
      four ? ClipBound<Wide>(CachedSquareBound(&cache, true, bound, *rule.norm, 4), WideMax)
           : NoBound;
   WidePlanes(planes.data(), m, a, n, plane, space, bound3, four, bound4);
   return true;
}
