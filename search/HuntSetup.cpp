#include "search/HuntSetup.h"

#include "lattice/NormTables.h"
#include "run/Text.h"
#include "search/PrimitiveRoot.h"

using namespace NTL;

bool PrepareHunt(HuntSetup& s, const ZZ& m, const Vec<ZZ>& factors, std::string& error)
{
   s.m = m;
   s.factors = factors;
   // A listed number outside 2 .. m-1 has quotient 0 or 1 and rejects every g.
   for (long i = 0; i < factors.length(); i++)
      if (factors[i] < 2 || factors[i] > m - 1) {
         error = "factor " + Text(factors[i]) + " is not between 2 and the modulus minus 1";
         return false;
      }
   s.g = FindPrimitiveRoot(m, factors);
   if (IsZero(s.g)) {
      error = "no primitive root of " + Text(m) + " passes the listed factors";
      return false;
   }
   HermiteNormTable(s.norm, m);
   return true;
}
