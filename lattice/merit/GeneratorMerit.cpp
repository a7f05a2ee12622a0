/*
 * Computes a generator's merit as the least value over successive dimensions or over sets of
 * coordinates, or hands the series to GeometricMerit. Each call restarts one thread-local series,
 * which gives its dimensions in turn from 2, so those up to the generator's order are drawn but
 * kept out of the merit. With a cache the work ends once the merit is known to be at or below the
 * bound.
 */
#include "lattice/merit/GeneratorMerit.h"

#include "lattice/merit/GeometricMerit.h"
#include "lattice/merit/Profile.h"
#include "lattice/merit/ProjectionMerit.h"
#include "lattice/merit/Projections.h"
#include "lattice/merit/SquareValue.h"

#include <cmath>

using namespace NTL;

namespace {

// The normalizations of the sets, by determinant, each thread its own; a
// search whose candidates change modulus drops them now and then.
ProjectionNorms& ThreadNorms(NormKind kind)
{
   thread_local ProjectionNorms norms;
   // The size is tested only here, once per merit, so one candidate's sets may take the table past
   // 64 entries before the next call drops them.
   if (norms.kind != kind || norms.tool != NormTool::Hunt || norms.entries.size() > 64) {
      norms = ProjectionNorms();
      norms.kind = kind;
      norms.tool = NormTool::Hunt;
   }
   return norms;
}

// M_{t_1, ..., t_d} in the order of rule.projections, with its values as
// ProjectionMerit gives them.
bool OverSets(double& merit, ProfileSeries& series, const Generator& g, const MeritRule& rule,
              double bound, SquareBounds* cache, double* values)
{
   const ProjectionRule& r = *rule.projections;
   const NormTable& norm = *rule.norm;
   ProjectionNorms& norms = ThreadNorms(rule.normKind);
   thread_local DimensionValue v;
   thread_local ProjectionValue p;
   const long families = r.t.size();
   if (values)
      StartFamilyValues(values, r);
   merit = 1.0;
   for (const ProjectionStep& step : r.order) {
      double value;
      long index;
      if (step.family == 0) {
         // A dimension up to the order is drawn to move the series on, without a square bound that
         // could settle the candidate: at order 2, t = 2 only leads to t = 3.
         const bool counts = step.t > g.order;
         const ZZ* squareBound =
            counts ? CachedSquareBound(cache, rule.exact, bound, norm, step.t) : nullptr;
         const ShortestVerdict verdict = NextDimensionValue(v, series, squareBound);
         if (verdict == ShortestVerdict::Failed)
            return false;
         if (verdict == ShortestVerdict::WithinBound) {
            merit = bound;
            return true;
         }
         if (!counts)
            continue;
         value = v.value;
         index = step.t - 2;
      }
      else {
         const std::vector<long>& lags = r.sets[step.set];
         const long s = lags.size();
         ZZ det, square;
         ProjectionDualBasis(g, lags, &det);
         // Only the determinant is used, the basis is dropped: two coordinates are passed over at
         // modulus^2, before any vector is sought.
         if (det == power(g.modulus, s))
            continue;   // fills the grid
         // Not from the cache, which holds one square per dimension under rule.norm: sets of equal
         // size can differ in determinant, and so in norm.
         const ZZ* squareBound = nullptr;
         if (cache && rule.exact) {
            square = SquareBound(bound, ProjectionNorm(norms, det, s), s);
            squareBound = &square;
         }
         const ShortestVerdict verdict =
            JudgeProjection(p, g, lags, norms, rule.exact, squareBound);
         if (verdict == ShortestVerdict::Failed)
            return false;
         if (verdict == ShortestVerdict::WithinBound) {
            merit = bound;
            return true;
         }
         value = p.value;
         // Sets are numbered across the families, so with a start of 5 set 7 has index 2.
         index = step.set - r.start[step.family];
      }
      if (values)
         FoldFamilyValue(values, step.family, value, index);
      if (value < merit)
         merit = value;
      // Leaving here can skip later sets and the settling of empty families below, so values are
      // complete only for a merit above the bound.
      if (cache && merit <= bound)
         return true;
   }
   // A family none of whose sets counts (every one fills the grid, as the
   // pairs of an order above 1 do) has value 1 and no set, index -1.
   if (values)
      for (long f = 0; f < families; f++)
         if (values[2 * f] == 2) {
            values[2 * f] = 1;
            values[2 * f + 1] = -1;
         }
   return true;
}

bool Merit(double& merit, const Generator& g, const MeritRule& rule, double bound,
           SquareBounds* cache, double* values)
{
   thread_local std::unique_ptr<ProfileSeries> slot;
   ProfileSeries& series = ThreadSeries(slot);
   thread_local DimensionValue v;
   StartProfile(series, g, *rule.norm, rule.exact);
   series.squares = false;
   if (rule.projections)
      return OverSets(merit, series, g, rule, bound, cache, values);
   if (rule.geometric)
      return GeometricMerit(merit, series, rule, cache != nullptr, bound, values, g.order);
   merit = 1.0;
   for (long t = 2; t <= rule.dims; t++) {
      // At order 3 and dims 5 the minimum is over t = 4 and 5, while values still receives t = 2
      // and 3.
      const bool counts = t > g.order;
      const ZZ* squareBound =
         counts ? CachedSquareBound(cache, rule.exact, bound, *rule.norm, t) : nullptr;
      // without values only the least counts (FigureOfMerit.cpp)
      const long ceiling = counts && rule.exact && !values ? ValueCeiling(merit, *rule.norm, t) : 0;
      const ShortestVerdict verdict = NextDimensionValue(v, series, squareBound, ceiling);
      if (verdict == ShortestVerdict::Failed)
         return false;
      if (verdict == ShortestVerdict::WithinBound) {
         merit = bound;
         return true;
      }
      if (values)
         values[t - 2] = v.value;
      if (counts && v.value < merit)
         merit = v.value;
      // A bound that comes with a cache is below 1, so the starting merit of 1 cannot end the loop
      // before a dimension counts.
      if (cache && merit <= bound)
         break;
   }
   return true;
}

}   // namespace

bool GeneratorMerit(double& merit, const Generator& g, const MeritRule& rule, double* values)
{
   // Without a cache the 0.0 is never compared.
   return Merit(merit, g, rule, 0.0, nullptr, values);
}

bool GeneratorMeritAbove(double& merit, const Generator& g, const MeritRule& rule, double bound,
                         SquareBounds& cache, double* values)
{
   // The merit starts at 1 and only falls, and G_T is capped at 1, so such a bound is settled with
   // values and cache untouched.
   if (bound >= 1.0) {
      merit = 1.0;
      return true;
   }
   return Merit(merit, g, rule, bound, &cache, values);
}
