#include "lattice/merit/GeometricMerit.h"

#include <cmath>

namespace {

// The largest weighted logarithm a value of dimension t can add, with room
// for the rounding of a value that reaches 1.
double Headroom(const MeritRule& rule)
{
   const double rounding = 1e-12;
   return rule.exact ? rounding : 0.5 * std::log(2.0) + rounding;
}

// An abandoned candidate's G_T stays below bound / (1 + Margin), so that no
// rounding of the full computation could have kept it.
const double Margin = 1e-9;

}   // namespace

bool GeometricMerit(double& merit, ProfileSeries& series, const MeritRule& rule, bool abandon,
                    double bound, double* values, long order)
{
   thread_local DimensionValue v;
   double weights = 0, sum = 0, total = 0;
   for (long t = order + 1; t <= rule.dims; t++)
      total += 1.0 / (double) (t - 1);
   const bool early = abandon && rule.atMostOne && bound > 0;
   const double target = early ? std::log(bound / (1 + Margin)) * total : 0;
   bool zero = false;
   for (long t = 2; t <= rule.dims; t++) {
      if (NextDimensionValue(v, series) == ShortestVerdict::Failed)
         return false;
      if (values)
         values[t - 2] = v.value;
      if (t <= order)
         continue;
      // As GeometricScore sums, so that a full merit is its value.
      const double w = 1.0 / (double) (t - 1);
      zero = zero || !(v.value > 0);
      if (!zero)
         sum += w * std::log(v.value);
      weights += w;
      if (!early)
         continue;
      const double rest = (double) (rule.dims - t) * Headroom(rule);
      if (zero || sum + rest <= target) {
         merit = bound;
         return true;
      }
   }
   merit = zero ? 0 : weights > 0 ? std::fmin(1.0, std::exp(sum / weights)) : 1.0;
   return true;
}
