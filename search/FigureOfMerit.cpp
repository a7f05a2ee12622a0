#include "Search.h"

#include "SpectralValue.h"

using namespace NTL;

double FigureOfMerit(const ZZ& m, const ZZ& a, const double* factor, long dims, double bound)
{
   double merit = 1.0;
   for (long t = 2; t <= dims; t++) {
      double s = SpectralValue(m, a, t, factor[t - 1]);
      if (s < merit)
         merit = s;
      // The merit only falls from here: at or below the bound it can no
      // longer be logged.
      if (merit <= bound)
         break;
   }
   return merit;
}
