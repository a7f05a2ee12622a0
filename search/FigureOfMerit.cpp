#include "Search.h"

#include "DualReduction.h"
#include "ExactValue.h"
#include "ShortestVector.h"
#include "SmallReduction.h"
#include "SpectralValue.h"

#include <cmath>

using namespace NTL;

namespace {

// The estimates of one candidate, asked for dimension 2, 3, ... in turn: each
// reduction goes on from the previous dimension's, which gives the library's
// fresh reduction exactly (DualReduction.h).  Dimension 2 of a small modulus
// is replayed in machine integers, its state handed on only if needed.
struct Estimates {
   const ZZ& m;
   const ZZ& a;
   DualReduction& reduction;
   SmallReductionState state;
   bool pending = false;   // dimension 2 is in state, not yet in reduction
   bool broken = false;    // the resumed reduction gave up: fresh ones from here

   Estimates(const ZZ& m, const ZZ& a, DualReduction& r) : m(m), a(a), reduction(r) {}

   double Square(long t)
   {
      if (t == 2) {
         if (m <= SmallReductionMaxModulus && sign(a) >= 0 && a < m) {
            pending = true;
            return ReducedShortestSquare2(conv<unsigned long>(m), conv<unsigned long>(a), &state);
         }
         StartDualReduction(reduction, m, a);
      }
      else if (pending) {
         StartDualReduction2(reduction, m, a, state.x1, state.y1, state.x2, state.y2,
                             conv<ZZ>(state.d1), conv<ZZ>(state.lambda));
         pending = false;
      }
      double s;
      if (!broken && ExtendDualReduction(s, reduction))
         return s;
      broken = true;   // never expected for a modulus >= 1
      Mat<ZZ> B = DualBasis(m, a, t);
      return ReducedShortestSquare(B);
   }
};

} // namespace

double FigureOfMerit(const ZZ& m, const ZZ& a, const double* factor, long dims, double bound,
                     bool exact, SquareBounds* cache)
{
   // The merit never exceeds 1, so a bound of 1 already settles it.
   if (bound >= 1.0)
      return 1.0;
   thread_local DualReduction reduction;
   Estimates estimates(m, a, reduction);
   double merit = 1.0;
   for (long t = 2; t <= dims; t++) {
      double s;
      if (!exact)
         s = std::sqrt(estimates.Square(t)) * factor[t - 1];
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
