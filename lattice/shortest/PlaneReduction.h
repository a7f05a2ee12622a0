// Dimension 2: Gauss-Lagrange reduction of (m, 0), (c, 1), c = -a mod m
// centred, in machine words and in ZZ.  Internal to the shortest vector.
//
// Each step replaces the longer vector by a vector no longer than it, so
// every vector met is no longer than m: coordinates stay within m and inner
// products and squared lengths within m^2.  W holds m^2; q*u fits in W as
// |q| |u| <= |v| + |u| <= 2m.
#ifndef GRID_LATTICE_SHORTEST_PLANEREDUCTION_H
#define GRID_LATTICE_SHORTEST_PLANEREDUCTION_H

#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/Enumeration.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <utility>

namespace shortest {

// The plane in machine words takes m < 2^PlaneModulusBits: m and its
// coordinates fit Int, m^2 and 2m fit Wide.
const long PlaneModulusBits = 63;

// floor(sqrt(2^63 - 1)), the largest m with m^2 < 2^63: up to it every
// squared length and inner product of the plane fits Int.
const Int IntPlaneModulus = 3037000499;

// Reduces (u, v) to a Lagrange-reduced basis, u shortest.  Rejected as soon
// as some vector of squared length <= bound is met (bound < 0: never).
//
// The quotient is the integer nearest p / nu, from a double estimate finished
// exactly, which spares an integer division (|p / nu| <= |v| / |u| <= m <
// 2^50 in Int; below 2^63 in Wide).  A tie
// p / nu = k + 1/2 may go either way, since v - k u and v - (k+1) u are
// equally long.
template <class W>
Verdict Lagrange(W& square, Int u[2], Int v[2], W bound)
{
   W nu = (W) u[0] * u[0] + (W) u[1] * u[1];
   W nv = (W) v[0] * v[0] + (W) v[1] * v[1];
   if (nu <= bound || nv <= bound)
      return Verdict::Rejected;
   if (nu > nv) {
      std::swap(u[0], v[0]);
      std::swap(u[1], v[1]);
      std::swap(nu, nv);
   }
   for (;;) {
      W p = (W) u[0] * v[0] + (W) u[1] * v[1];
      Int q = NearestQuotientEitherTie(p, nu);
      if (q == 0)
         break;   // nv > nu here
      v[0] = (Int) (v[0] - (W) q * u[0]);
      v[1] = (Int) (v[1] - (W) q * u[1]);
      nv = (W) v[0] * v[0] + (W) v[1] * v[1];
      if (nv <= bound)
         return Verdict::Rejected;
      if (nv >= nu)
         break;
      std::swap(u[0], v[0]);
      std::swap(u[1], v[1]);
      std::swap(nu, nv);
   }
   square = nu;
   return Verdict::Settled;
}

// Lagrange reduction of (m, 0), (c, 1) for 0 < m < 2^PlaneModulusBits, in
// Int when m^2 fits.  Squared lengths there are at most m^2 < INT64_MAX, so
// clipping the bound at INT64_MAX changes no comparison.
inline Verdict PlaneLagrange(Wide& square, Int u[2], Int v[2], Int m, Wide bound)
{
   if (m <= IntPlaneModulus) {
      Int s = 0;
      Verdict o = Lagrange<Int>(s, u, v, IntBound(bound));
      square = s;
      return o;
   }
   return Lagrange<Wide>(square, u, v, bound);
}

// Lagrange reduction in ZZ, for any m >= 1; the basis comes out in (u, v),
// u shortest with squared length nu.  Rejected as soon as a
// vector of squared length <= *bound is met; never without a bound.
Verdict LagrangeBasisZZ(NTL::ZZ& nu, NTL::ZZ& u0, NTL::ZZ& u1, NTL::ZZ& v0, NTL::ZZ& v1,
                        const NTL::ZZ& m, const NTL::ZZ& c, const NTL::ZZ* bound);

// The same, the shortest squared length alone.
Verdict LagrangeZZ(NTL::ZZ& square, const NTL::ZZ& m, const NTL::ZZ& c, const NTL::ZZ* bound);

}   // namespace shortest

#endif
