#include "lattice/merit/FigureOfMerit.h"

#include "lattice/merit/EstimatePlanes.h"
#include "lattice/merit/GeometricMerit.h"
#include "lattice/merit/MachineMerit.h"
#include "lattice/merit/Profile.h"
#include "lattice/merit/ProjectionMerit.h"
#include "lattice/merit/SquareValue.h"
#include "lattice/merit/WideMerit.h"

#include <cmath>

using namespace NTL;

namespace {

// The merit over dimensions 2 .. dims.  Without a bound (cache null) every
// dimension is computed; with one, the loop stops once the running minimum
// is at or below it, since the merit only falls from there.
// With plane not null, the estimate's dimension 2 comes from it; with wide
// not null, the exact series' dimensions 2 and 3.
bool Merit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double bound,
           SquareBounds* cache, double* values, const ReplayedPlane* plane = nullptr,
           const shortest::WidePlane* wide = nullptr)
{
   if (rule.projections)
      return ProjectionMerit(merit, m, a, rule, bound, cache, values);
   if (rule.exact && MachineMerit(merit, m, a, rule, bound, cache, values))
      return true;
   const NormTable& norm = *rule.norm;
   thread_local std::unique_ptr<ProfileSeries> slot;
   ProfileSeries& series = ThreadSeries(slot);
   thread_local DimensionValue v;   // its square's limbs stay allocated between candidates
   if (rule.lag > 1) {
      // The coordinates 0, l, 2l, ... of an LCG are the successive ones of a^l.
      thread_local ZZ lagged;
      rem(lagged, a, m);
      PowerMod(lagged, lagged, rule.lag, m);
      StartProfile(series, m, lagged, norm, rule.exact, false);
   }
   else {
      StartProfile(series, m, a, norm, rule.exact, false);
      if (plane)
         LoadEstimatePlane(series.estimate, plane->square, plane->state);
      series.shortest.plane = wide;
   }
   if (rule.geometric)
      return GeometricMerit(merit, series, rule, cache != nullptr, bound, values);
   merit = 1.0;
   for (long t = 2; t <= rule.dims; t++) {
      // Exact values are enumerated only down to the squared length of the
      // bound: any vector found there settles the candidate.
      const ZZ* squareBound = CachedSquareBound(cache, rule.exact, bound, norm, t);
      // Without values only the least counts: each enumeration may look
      // below the square of the least value so far and no further.
      const long ceiling = rule.exact && !values ? ValueCeiling(merit, norm, t) : 0;
      const ShortestVerdict verdict = NextDimensionValue(
         v, series, squareBound, ceiling, EstimateStop(cache, rule.exact, bound, norm, t));
      if (verdict == ShortestVerdict::Failed)
         return false;
      if (verdict == ShortestVerdict::WithinBound) {
         merit = bound;
         return true;
      }
      if (values)
         values[t - 2] = v.value;
      if (v.value < merit)
         merit = v.value;
      if (cache && merit <= bound)
         break;
   }
   return true;
}

}   // namespace

long MeritValues(const MeritRule& rule)
{
   return rule.projections ? ProjectionValues(*rule.projections) : rule.dims - 1;
}

bool FigureOfMerit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double* values)
{
   return Merit(merit, m, a, rule, 0.0, nullptr, values);
}

bool FigureOfMeritAbove(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule,
                        double bound, SquareBounds& cache, double* values)
{
   // The merit never exceeds 1, so a bound of 1 already settles it.
   if (bound >= 1.0) {
      merit = 1.0;
      return true;
   }
   return Merit(merit, m, a, rule, bound, &cache, values);
}

bool PlannedEstimateAbove(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule,
                          double bound, SquareBounds& cache, double* values,
                          const ReplayedPlane& plane)
{
   if (bound >= 1.0) {   // as FigureOfMeritAbove
      merit = 1.0;
      return true;
   }
   if (plane.stopped) {   // under a bound at most this one
      merit = bound;
      return true;
   }
   return Merit(merit, m, a, rule, bound, &cache, values, &plane);
}

bool PlannedWideMeritAbove(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule,
                           double bound, SquareBounds& cache, double* values,
                           const shortest::WidePlane& plane)
{
   if (bound >= 1.0) {   // as FigureOfMeritAbove
      merit = 1.0;
      return true;
   }
   if (plane.verdict == shortest::Verdict::Rejected) {   // under a bound at most this one
      merit = bound;
      return true;
   }
   return Merit(merit, m, a, rule, bound, &cache, values, nullptr, &plane);
}
