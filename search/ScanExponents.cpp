#include "Search.h"

using namespace NTL;

void ScanExponents(BestRecord& best, const SearchRun& run,
                   const std::function<void(const BestRecord&)>& improved,
                   const std::function<void(const ZZ&)>& progress)
{
   const ZZ m1 = run.m - 1;
   ZZ threshold(10), d;
   for (ZZ e = run.first; e <= run.last; e++) {
      if (GCD(e, m1) == 1) {
         ZZ a = PowerMod(run.g, e, run.m);
         double merit = FigureOfMerit(run.m, a, run.factor, run.dims,
                                      run.abandon ? best.merit : -1.0);
         if (merit > best.merit) {
            best.exponent = e;
            best.multiplier = a;
            best.merit = merit;
            improved(best);
         }
      }
      d = e - run.first;
      if (d >= threshold) {
         progress(d);
         threshold *= 10;
      }
   }
}
