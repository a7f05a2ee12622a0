#include "search/PrimitiveRoot.h"

using namespace NTL;

ZZ FindPrimitiveRoot(const ZZ& m, const Vec<ZZ>& factors)
{
   // g stops at m: PowerMod wants its base in 0 .. m-1, and past m - 1 the
   // residues repeat, so no later g could pass.
   for (ZZ g(2); g < m; g++) {
      bool passes = true;
      for (long i = 0; i < factors.length() && passes; i++) {
         ZZ q = (m - 1) / factors[i];
         passes = PowerMod(g, q, m) != 1;
      }
      if (passes)
         return g;
   }
   return ZZ(0);
}
