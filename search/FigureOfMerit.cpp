#include "Search.h"

#include "SmallReduction.h"
#include "SpectralValue.h"

#include <cmath>

using namespace NTL;

double FigureOfMerit(const ZZ& m, const ZZ& a, const double* factor, long dims, double bound)
{
   double merit = 1.0;
   for (long t = 2; t <= dims; t++) {
      double s;
      if (t == 2 && m <= SmallReductionMaxModulus && sign(a) >= 0 && a < m)
         s = std::sqrt(ReducedShortestSquare2(conv<unsigned long>(m), conv<unsigned long>(a))) *
             factor[t - 1];
      else
         s = SpectralValue(m, a, t, factor[t - 1]);
      if (s < merit)
         merit = s;
      // The merit only falls from here: at or below the bound it can no
      // longer be logged.
      if (merit <= bound)
         break;
   }
   return merit;
}
