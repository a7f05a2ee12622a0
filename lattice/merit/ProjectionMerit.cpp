#include "lattice/merit/ProjectionMerit.h"

#include "lattice/arith/WordArithmetic.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/merit/Profile.h"
#include "lattice/merit/Projections.h"
#include "lattice/merit/SquareValue.h"

#include <NTL/mat_ZZ.h>

#include <algorithm>

using namespace NTL;

void StartProjectionRule(ProjectionRule& r, const std::vector<long>& t)
{
   r = ProjectionRule();
   r.t = t;
   r.sets = MeritProjections(t);
   r.start.assign(t.size() + 1, (long) r.sets.size());
   for (long k = (long) r.sets.size() - 1; k >= 0; k--) {
      r.start[r.sets[k].size() - 1] = k;
      r.top = std::max(r.top, r.sets[k].back());
   }
   const long early = std::min(t[0], EarlyDims);
   auto successive = [&](long from, long to) {
      for (long d = from; d <= to; d++)
         r.order.push_back(ProjectionStep{0, d, 0});
   };
   auto family = [&](long f) {
      for (long k = r.start[f]; k < r.start[f + 1]; k++)
         r.order.push_back(ProjectionStep{f, 0, k});
   };
   if (t.size() > 1)
      family(1);
   successive(2, early);
   for (long f = 2; f < (long) t.size(); f++)
      family(f);
   successive(early + 1, t[0]);
}

std::vector<long> FamilySet(const ProjectionRule& r, long family, long index)
{
   if (family == 0)
      return index >= 0 && index + 2 <= r.t[0] ? LaggedCoordinates(1, index + 2)
                                               : std::vector<long>();
   if (family < 1 || family >= (long) r.t.size() || index < 0 ||
       r.start[family] + index >= r.start[family + 1])
      return {};
   return r.sets[r.start[family] + index];
}

namespace {

// a^i mod m for i = 0 .. the highest asked for, computed as far as needed.
struct Powers {
   std::vector<ZZ> p;
   long done = 0;
   const ZZ& Of(long i, const ZZ& m)
   {
      for (; done <= i; done++)
         if (done > 0)
            MulMod(p[done], p[done - 1], p[1], m);
      return p[i];
   }
};

// The set's squared length, exact against squareBound (null for none) or
// estimated; the bases are the set's dual basis (ProjectionDualBasis), in
// the estimate exactly as gridmeter takes it.
ShortestVerdict SetSquare(ZZ& square, const ZZ& m, Powers& powers, const std::vector<long>& lags,
                          bool exact, const ZZ* squareBound)
{
   const long s = lags.size();
   static const ZZ none(-1);
   if (exact && s == 2)
      return ExactShortestSquareAbove(square, m, powers.Of(lags[1], m), 2,
                                      squareBound ? *squareBound : none);
   if (exact && s == 3)
      return TripleShortestSquareAbove(square, m, powers.Of(lags[1], m), powers.Of(lags[2], m),
                                       squareBound ? *squareBound : none);
   thread_local Mat<ZZ> B;
   B.SetDims(s, s);
   for (long i = 0; i < s; i++)
      for (long j = 0; j < s; j++)
         clear(B[i][j]);
   B[0][0] = m;
   for (long r = 1; r < s; r++) {
      // Centred entries start the exact reduction nearer its end.
      if (exact)
         CenteredNegativeMod(B[r][0], powers.Of(lags[r], m), m);
      else
         NTL::negate(B[r][0], powers.Of(lags[r], m));
      set(B[r][r]);
   }
   if (!exact) {
      ReducedShortestSquare(square, B);
      return ShortestVerdict::Above;
   }
   return BasisShortestSquareAbove(square, B, squareBound ? *squareBound : none);
}

}   // namespace

bool ProjectionMerit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double bound,
                     SquareBounds* cache, double* values)
{
   const ProjectionRule& r = *rule.projections;
   const NormTable& norm = *rule.norm;
   thread_local std::unique_ptr<ProfileSeries> slot;
   ProfileSeries& series = ThreadSeries(slot);
   thread_local DimensionValue v;
   thread_local Powers powers;
   thread_local ZZ square;
   StartProfile(series, m, a, norm, rule.exact, false);
   powers.p.resize(std::max<size_t>(powers.p.size(), std::max(r.top + 1, 2L)));
   set(powers.p[0]);
   rem(powers.p[1], a, m);
   powers.done = 2;
   if (values)
      StartFamilyValues(values, r);
   merit = 1.0;
   for (const ProjectionStep& step : r.order) {
      const long s = step.family == 0 ? step.t : (long) r.sets[step.set].size();
      const ZZ* squareBound = CachedSquareBound(cache, rule.exact, bound, norm, s);
      double value;
      if (step.family == 0) {
         const ShortestVerdict verdict = NextDimensionValue(v, series, squareBound);
         if (verdict == ShortestVerdict::Failed)
            return false;
         if (verdict == ShortestVerdict::WithinBound) {
            merit = bound;
            return true;
         }
         value = v.value;
      }
      else {
         const ShortestVerdict verdict =
            SetSquare(square, m, powers, r.sets[step.set], rule.exact, squareBound);
         if (verdict == ShortestVerdict::Failed)
            return false;
         if (verdict == ShortestVerdict::WithinBound) {
            merit = bound;
            return true;
         }
         value = ValueOfSquare(square, norm, s);
      }
      if (values)
         FoldFamilyValue(values, step.family, value,
                         step.family == 0 ? step.t - 2 : step.set - r.start[step.family]);
      if (value < merit)
         merit = value;
      if (cache && merit <= bound)
         break;
   }
   return true;
}
