#include "lattice/shortest/PlaneReduction.h"

using namespace NTL;

namespace shortest {

Verdict LagrangeBasisZZ(ZZ& nu, ZZ& u0, ZZ& u1, ZZ& v0, ZZ& v1, const ZZ& m, const ZZ& c,
                        const ZZ* bound)
{
   ZZ nv, p, q, r, t0, t1;
   u0 = m;
   clear(u1);
   v0 = c;
   set(v1);
   nu = u0 * u0;
   nv = v0 * v0 + 1;
   if (bound && (nu <= *bound || nv <= *bound))
      return Verdict::Rejected;
   if (nu > nv) {
      swap(u0, v0);
      swap(u1, v1);
      swap(nu, nv);
   }
   for (;;) {
      p = u0 * v0 + u1 * v1;
      NearestQuotientTiesUp(q, p, nu, r);
      if (IsZero(q))
         break;
      mul(t0, q, u0);
      mul(t1, q, u1);
      v0 -= t0;
      v1 -= t1;
      nv = v0 * v0 + v1 * v1;
      if (bound && nv <= *bound)
         return Verdict::Rejected;
      if (nv >= nu)
         break;
      swap(u0, v0);
      swap(u1, v1);
      swap(nu, nv);
   }
   return Verdict::Settled;
}

Verdict LagrangeZZ(ZZ& square, const ZZ& m, const ZZ& c, const ZZ* bound)
{
   ZZ u0, u1, v0, v1;
   return LagrangeBasisZZ(square, u0, u1, v0, v1, m, c, bound);
}

}   // namespace shortest
