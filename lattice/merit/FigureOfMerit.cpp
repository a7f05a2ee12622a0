#include "lattice/merit/FigureOfMerit.h"

#include "lattice/estimate/DualReduction.h"
#include "lattice/merit/SquareValue.h"
#include "lattice/estimate/LimbReduction.h"
#include "lattice/shortest/ShortestSeries.h"
#include "lattice/shortest/ShortestVector.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/merit/SpectralValue.h"

#include <cmath>

using namespace NTL;

namespace {

// The estimates of one candidate, asked for dimension 2, 3, ... in turn: each
// reduction goes on from the previous dimension's, which gives the library's
// fresh reduction exactly (DualReduction.h).  Dimension 2 of a small modulus
// is replayed in machine integers, its state handed on only if needed; the
// rest in fixed limbs while the modulus and dimension allow (LimbReduction.h),
// then in NTL's integers.
struct Estimates {
   const ZZ& m;
   const ZZ& a;
   DualReduction& reduction;
   PlaneReplayState state;
   bool pending = false;   // dimension 2 is in state, not yet in a reduction
   bool limbs = false;     // the reduction is in the limb replay
   bool broken = false;    // the resumed reduction gave up: fresh ones from here

   Estimates(const ZZ& m, const ZZ& a, DualReduction& r) : m(m), a(a), reduction(r) {}

   double Square(long t)
   {
      thread_local LimbReduction replay;
      if (t == 2) {
         if (m <= PlaneReplayMaxModulus && sign(a) >= 0 && a < m) {
            pending = true;
            return ReducedShortestSquare2(conv<unsigned long>(m), conv<unsigned long>(a), &state);
         }
         limbs = StartLimbReduction(replay, m, a);
         if (!limbs)
            StartDualReduction(reduction, m, a);
      }
      else if (pending) {
         limbs = StartLimbReduction2(replay, m, a, state);
         if (!limbs)
            StartDualReduction2(reduction, m, a, state.x1, state.y1, state.x2, state.y2,
                                conv<ZZ>(state.d1), conv<ZZ>(state.lambda));
         pending = false;
      }
      double s;
      if (limbs) {
         if (ExtendLimbReduction(s, replay, reduction))
            return s;
         limbs = false;   // reduction now holds dimension t - 1
      }
      if (!broken && ExtendDualReduction(s, reduction))
         return s;
      broken = true;   // never expected for a modulus >= 1
      Mat<ZZ> B = DualBasis(m, a, t);
      return ReducedShortestSquare(B);
   }
};

// The merit over dimensions 2 .. dims.  Without a bound (cache null) every
// dimension is computed; with one, the loop stops once the running minimum
// is at or below it, since the merit only falls from there.
bool Merit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double bound,
           SquareBounds* cache, double* values)
{
   thread_local DualReduction reduction;
   Estimates estimates(m, a, reduction);
   // Exact values go from one dimension to the next in one series.
   thread_local ShortestSeries series;
   if (rule.exact)
      StartShortestSeries(series, m, a);
   merit = 1.0;
   for (long t = 2; t <= rule.dims; t++) {
      const NormTable& norm = *rule.norm;
      const double factor = norm.factor[t - 1];
      double s;
      if (!rule.exact) {
         double square = estimates.Square(t);
         if (std::isfinite(square) && std::isnormal(factor))
            s = std::sqrt(square) * factor;
         else   // beyond doubles: the same reduction, its value in reals
            s = SpectralValue(m, a, t, norm);
      }
      else if (!cache) {
         thread_local ZZ square;   // its limbs stay allocated from one candidate to the next
         if (NextShortestSquare(square, series, nullptr) != ShortestVerdict::Above)
            return false;
         s = ValueOfSquare(square, norm, t);
      }
      else {
         // Enumerate only down to the squared length of the bound: any vector
         // found there settles the candidate.
         if (cache->merit[t] != bound) {
            cache->square[t] = SquareBound(bound, norm, t);
            cache->merit[t] = bound;
         }
         thread_local ZZ square;   // its limbs stay allocated from one candidate to the next
         ShortestVerdict v = NextShortestSquare(square, series, &cache->square[t]);
         if (v == ShortestVerdict::Failed)
            return false;
         if (v == ShortestVerdict::WithinBound) {
            merit = bound;
            return true;
         }
         s = ValueOfSquare(square, norm, t);
      }
      if (values)
         values[t - 2] = s;
      if (s < merit)
         merit = s;
      if (cache && merit <= bound)
         break;
   }
   return true;
}

}   // namespace

bool FigureOfMerit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule,
                   double* values)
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
