#include "search/PrimitiveRoot.h"

using namespace NTL;

bool IsPrimitiveRoot(const ZZ& a, const ZZ& m, const Vec<ZZ>& factors)
{
   for (long i = 0; i < factors.length(); i++)
      if (PowerMod(a, (m - 1) / factors[i], m) == 1)
         return false;
   return true;
}

ZZ FindPrimitiveRoot(const ZZ& m, const Vec<ZZ>& factors)
{
   // g stops at m: PowerMod wants its base in 0 .. m-1, and past m - 1 the
   // residues repeat, so no later g could pass.
   for (ZZ g(2); g < m; g++)
      if (IsPrimitiveRoot(g, m, factors))
         return g;
   return ZZ(0);
}
