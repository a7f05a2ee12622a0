/*
 * Grows a lattice basis by one dimension per call: the last reduced rows gain a zero column and
 * one new row, and the result is reduced, searched and kept. Calls on one HighBasis therefore step
 * t by one, beginning from a machine reduction or from empty.
 */
#include "lattice/shortest/HighBasis.h"

#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/GeneralShortest.h"

using namespace NTL;

namespace shortest {

bool HandOverReduction(HighBasis& h, const MachineReduction& r)
{
   const long t = r.B.t;
   ClearHighBasis(h);
   if (r.joined[t - 1] != 1)
      return false;
   h.reduced.SetDims(t, t);
   h.joined.SetLength(t);
   for (long i = 0; i < t; i++) {
      for (long l = 0; l < t; l++)
         conv(h.reduced[i][l], r.B.b[i][l]);
      conv(h.joined[i], r.joined[i]);
   }
   return true;
}

void ClearHighBasis(HighBasis& h)
{
   h.reduced.kill();
   h.joined.kill();
}

ShortestVerdict NextHighSquare(ZZ& square, HighBasis& h, const ZZ& m, const ZZ& a, long t,
                               const ZZ* bound, const ZZ* known, const ZZ* ceiling)
{
   Mat<ZZ> B;
   // Any other row count, not only an empty h, starts afresh from m and a.
   if (h.reduced.NumRows() == t - 1) {
      B.SetDims(t, t);
      for (long i = 0; i < t - 1; i++)
         for (long l = 0; l < t - 1; l++)
            B[i][l] = h.reduced[i][l];
      if (h.joined.length() == t - 1) {
         // With t = 4, joined (w0, w1, 1) becomes the row (0, w0, w1, 1).
         for (long l = 1; l < t; l++)
            B[t - 1][l] = h.joined[l - 1];
      }
      else {
         ZZ power;
         PowerMod(power, a, t - 1, m);
         CenteredNegativeMod(B[t - 1][0], power, m);
         set(B[t - 1][t - 1]);
      }
      // Saved before BasisShortest gets B, as a reduced last row need not end in 1.
      h.joined = B[t - 1];
   }
   else {
      CenteredBasis(B, m, a, t);
      h.joined = B[t - 1];
   }
   const ShortestVerdict verdict = BasisShortest(square, B, bound, known, ceiling);
   // Done for every verdict, so h moves on to dimension t even after Failed.
   swap(h.reduced, B);
   if (verdict == ShortestVerdict::Failed)
      clear(square);
   return verdict;
}

}   // namespace shortest
