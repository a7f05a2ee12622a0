#include "Search.h"

#include "ExactValue.h"
#include "ShortestVector.h"
#include "SmallReduction.h"
#include "SpectralValue.h"

#include <cmath>

using namespace NTL;

namespace {

double Estimate(const ZZ& m, const ZZ& a, long t, const double* factor)
{
   if (t == 2 && m <= SmallReductionMaxModulus && sign(a) >= 0 && a < m)
      return std::sqrt(ReducedShortestSquare2(conv<unsigned long>(m), conv<unsigned long>(a))) *
             factor[t - 1];
   return SpectralValue(m, a, t, factor[t - 1]);
}

} // namespace

double FigureOfMerit(const ZZ& m, const ZZ& a, const double* factor, long dims, double bound,
                     bool exact, SquareBounds* cache)
{
   // The merit never exceeds 1, so a bound of 1 already settles it.
   if (bound >= 1.0)
      return 1.0;
   double merit = 1.0;
   for (long t = 2; t <= dims; t++) {
      double s;
      if (!exact)
         s = Estimate(m, a, t, factor);
      else if (bound < 0)
         s = ExactSpectralValue(m, a, t, factor[t - 1]);
      else {
         // Enumerate only down to the squared length of the bound: any vector
         // found there settles the candidate.
         SquareBounds local;
         SquareBounds& c = cache ? *cache : local;
         if (c.merit[t] != bound) {
            c.square[t] = SquareBound(bound, factor[t - 1]);
            c.merit[t] = bound;
         }
         ZZ square;
         if (!ExactShortestSquareAbove(square, m, a, t, c.square[t]))
            return bound;
         s = ValueOfSquare(square, factor[t - 1]);
      }
      if (s < merit)
         merit = s;
      // The merit only falls from here: at or below the bound it can no
      // longer be logged.
      if (merit <= bound)
         break;
   }
   return merit;
}
