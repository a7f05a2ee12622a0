#include "lattice/shortest/WideReduction.h"

#include "lattice/shortest/MachineStages.h"
#include "lattice/shortest/WideGreedySpace.h"

#include <utility>

using namespace NTL;

namespace shortest {

namespace {

// Plane entries below 2^100 keep row 2 below it too, and leave the stages
// 25 bits below WideEntryLimit for their size reductions.  Larger entries
// come only with a plane vector shorter than about 2^27, which the general
// path takes.
const Wide WidePlaneLimit = Wide(1) << 100;

inline bool WidePlaneEntry(Wide x)
{
   return x < WidePlaneLimit && x > -WidePlaneLimit;
}

inline Quad Square(const Wide x[2])
{
   return Product(x[0], x[0]) + Product(x[1], x[1]);
}

// Rows 0 .. t-1 in Int, when all fit, with their squared lengths (below
// 2^126).
bool NarrowRows(MachineBasis& M, const BasisOf<Wide>& B)
{
   M.t = B.t;
   for (long i = 0; i < B.t; i++) {
      for (long l = 0; l < B.t; l++) {
         if (!HandOverEntry(B.b[i][l]))
            return false;
         M.b[i][l] = (Int) B.b[i][l];
      }
      M.norm[i] = (Wide) B.norm[i].lo;
   }
   return true;
}

}   // namespace

Quad QuadBound(const ZZ* bound)
{
   if (!bound || sign(*bound) < 0)
      return QuadOf(NoBound);
   if (NumBits(*bound) > 250)
      return Quad{0, (UWide) 1 << 122};
   if (NumBits(*bound) <= 128)
      return Quad{ToUWide(*bound), 0};
   ZZ low, high;
   trunc(low, *bound, 128);
   RightShift(high, *bound, 128);
   return Quad{ToUWide(low), ToUWide(high)};
}

// Every vector met is no longer than m (PlaneReduction.h), so coordinates
// stay within m < 2^127 and squared lengths and inner products within 2^254.
// With |u| >= 4 a quotient is at most |v| / |u| + 1/2 < 2^125.
//
// The steps are exactly Lagrange's, but their decisions come from doubles of
// the entries (each within 2^-51) wherever these cannot err, and the 256-bit
// values only where they might:
// - the quotient: the estimate of p / nu is off by at most 2^-49 (|v| / |u|
//   + |p / nu|) (entries within 2^-51, products and sums rounded once), so
//   with both ratios below 2^36 it is within 2^-12, and unless it lies
//   within 2^-10 of a half-integer it rounds to the nearest integer itself;
// - the comparisons of nv with nu and with the bound: squared lengths in
//   double, sums of two squares, are within 2^-50, so a relative margin of
//   2^-40 either way decides.
Verdict WideLagrange(UWide& square, Wide u[2], Wide v[2], const Quad& bound)
{
   Quad nu = Square(u), nv = Square(v);
   if (nu <= bound || nv <= bound)
      return Verdict::Rejected;
   if (nv < nu) {
      std::swap(u[0], v[0]);
      std::swap(u[1], v[1]);
   }
   const double margin = 0x1p-40;
   const double boundD = IsNegative(bound) ? -1 : ToDouble(bound);
   double ud[2] = {RoughDouble(u[0]), RoughDouble(u[1])};
   double vd[2] = {RoughDouble(v[0]), RoughDouble(v[1])};
   double nuD = ud[0] * ud[0] + ud[1] * ud[1], nvD = vd[0] * vd[0] + vd[1] * vd[1];
   for (;;) {
      if (nuD < 64 && Square(u) < QuadOf(16))
         return Verdict::Unsettled;
      Wide q = 0;
      bool rough = nvD < 0x1p72 * nuD;
      if (rough) {
         double f = (ud[0] * vd[0] + ud[1] * vd[1]) / nuD;
         rough = std::fabs(f) < 0x1p36;
         if (rough) {
            q = RoundToInt(f);
            rough = std::fabs(std::fabs(f - (double) q) - 0.5) > 0x1p-10;
         }
      }
      if (!rough)
         q = NearestQuotient(Product(u[0], v[0]) + Product(u[1], v[1]), Square(u));
      if (q == 0)
         break;   // nv > nu here
      v[0] = LowDifference(v[0], q, u[0]);
      v[1] = LowDifference(v[1], q, u[1]);
      vd[0] = RoughDouble(v[0]);
      vd[1] = RoughDouble(v[1]);
      nvD = vd[0] * vd[0] + vd[1] * vd[1];
      if (boundD >= 0 && nvD <= boundD * (1 + margin) && Square(v) <= bound)
         return Verdict::Rejected;
      if (nvD > nuD * (1 + margin) || (nvD >= nuD * (1 - margin) && !(Square(v) < Square(u))))
         break;
      std::swap(u[0], v[0]);
      std::swap(u[1], v[1]);
      std::swap(ud[0], vd[0]);
      std::swap(ud[1], vd[1]);
      std::swap(nuD, nvD);
   }
   square = Square(u).lo;   // |u|^2 <= 2m / sqrt 3 < 2^128
   return Verdict::Settled;
}

namespace {

// Row 2 is (0, c, 1) less the combination of u, v nearest to (0, c), as in
// the Int rows (MachineShortest.cpp); its entries are within (|u_l| + |v_l|)
// / 2, so arithmetic mod 2^128 gives them exactly.  The quotients c v0 / m
// and c u0 / m are below |v0| / 2 and |u0| / 2 < 2^99.  m is given as a
// Quad, which holds 2^128 too.
void PlaneBasis(WideReduction& r, const Wide u[2], const Wide v[2], Wide c, const Quad& qm,
                double m)
{
   for (long l = 0; l < 2; l++)
      if (!WidePlaneEntry(u[l]) || !WidePlaneEntry(v[l]))
         return;
   const bool positive = !IsNegative(Product(u[0], v[1]) - Product(u[1], v[0]));   // d = +-m
   Wide zu = NearestQuotient(Product(positive ? -c : c, v[0]), qm);
   Wide zv = NearestQuotient(Product(positive ? c : -c, u[0]), qm);
   BasisOf<Wide>& B = r.B;
   B.t = 3;
   for (long i = 0; i < 3; i++)
      for (long l = 0; l < 3; l++)
         B.b[i][l] = 0;
   B.b[0][0] = u[0];
   B.b[0][1] = u[1];
   B.b[1][0] = v[0];
   B.b[1][1] = v[1];
   B.b[2][0] = LowDifference(0, zu, u[0], zv, v[0]);
   B.b[2][1] = LowDifference(c, zu, u[1], zv, v[1]);
   B.b[2][2] = 1;
   r.m = m;
   r.staged = false;
   r.weak = true;
   r.fit = true;
}

}   // namespace

Verdict StartWideReduction(UWide& square, WideReduction& r, Wide m, Wide a, const Quad& bound)
{
   r.fit = false;
   Wide c = a == 0 ? 0 : m - a;
   if (c > m / 2)
      c -= m;
   Wide u[2] = {m, 0}, v[2] = {c, 1};
   // A first quotient m c / (c^2 + 1) of 2^36 or more would take
   // WideLagrange's 256-bit division: (m, 0) less the multiple of (c, 1)
   // nearest in the first coordinate instead, as for 2^127 <= m (below),
   // m = q C + e, |e| <= C / 2, u = (e, -q sgn c), q <= m / C + 1 < 2^124.
   const Wide C = c < 0 ? -c : c;
   if (C >= 4 && C <= (m >> 36)) {
      UWide q = (UWide) m / (UWide) C;
      Wide near = (Wide) ((UWide) m - q * (UWide) C);
      if (near > (Wide) C - near) {
         q++;
         near -= C;
      }
      u[0] = near;
      u[1] = c < 0 ? (Wide) q : -(Wide) q;
   }
   Verdict o = WideLagrange(square, u, v, bound);
   if (o == Verdict::Settled)
      PlaneBasis(r, u, v, c, QuadOf(m), (double) m);
   return o;
}

bool WidePlaneModulus(const ZZ& m)
{
   return NumBits(m) <= 128 || (NumBits(m) == 129 && IsOne(m >> 128) && IsZero(trunc_ZZ(m, 128)));
}

// With C = |c|, 4 <= C < 2^127, the first step of Lagrange's reduction in
// spirit, (m, 0) less the multiple of (c, 1) nearest in the first
// coordinate: m = q C + e, |e| <= C / 2, leaves u = (e, -q sgn c), q <= m /
// 4 + 1/2 <= 2^126; with v = (c, 1) it spans the lattice.  Arithmetic mod
// 2^128 gives e exactly, the true value being that small.  For C < 2^126 both
// entries of u and of v are below 2^126; for C >= 2^126, q <= 4 and v is
// reduced in turn by u in the first coordinate: with |e| >= 8 the quotient
// p is at most 2^127 / 8 + 1/2, so p <= 2^124, and v - p u = (c - p e, 1 +-
// p q) has entries below 2^125 and 2^126 + 2.  Either way both vectors are
// shorter than 2^127, the domain of WideLagrange (every vector Lagrange's
// steps meet is no longer than the longer of the two it starts from).
Verdict StartWideReduction(UWide& square, WideReduction& r, const ZZ& m, const ZZ& a,
                           const Quad& bound)
{
   if (NumBits(m) <= WideModulusBits)
      return StartWideReduction(square, r, ToWide(m), ToWide(a), bound);
   r.fit = false;
   const bool whole = NumBits(m) > 128;   // m = 2^128, which is 0 mod 2^128
   const UWide M = whole ? 0 : ToUWide(m), A = ToUWide(a);
   // centred: -a when 2a < m, else m - a <= m / 2
   const bool below = whole ? A < ((UWide) 1 << 127) : A < M - A;
   const UWide C = below ? A : M - A;
   if (C < 4 || C >= ((UWide) 1 << 127))
      return Verdict::Unsettled;
   const Wide c = below ? -(Wide) C : (Wide) C;
   UWide q, e;
   if (whole) {
      q = ~(UWide) 0 / C;
      e = ~(UWide) 0 - q * C + 1;   // 2^128 - q C, at most C
      if (e == C) {
         q++;
         e = 0;
      }
   }
   else {
      q = M / C;
      e = M % C;
   }
   Wide near = (Wide) e;
   if (e > C - e) {
      q++;
      near -= (Wide) C;
   }
   Wide u[2] = {near, below ? (Wide) q : -(Wide) q}, v[2] = {c, 1};
   if (C >= ((UWide) 1 << 126)) {
      if (near < 8 && near > -8)
         return Verdict::Unsettled;
      Wide p = c / near, rest = c % near;   // c = p near + rest, |rest| < |near|
      if (2 * (rest < 0 ? -rest : rest) > (near < 0 ? -near : near))
         p += (rest < 0) == (near < 0) ? 1 : -1;
      v[0] = c - p * near;
      v[1] = 1 - p * u[1];
   }
   Verdict o = WideLagrange(square, u, v, bound);
   if (o != Verdict::Settled)
      return o;
   if (Square(u).hi != 0)   // |u|^2 <= 2m / sqrt 3, which may pass 2^128
      return Verdict::Unsettled;
   if (whole)
      PlaneBasis(r, u, v, c, Quad{0, 1}, 0x1p128);
   else
      PlaneBasis(r, u, v, c, Quad{M, 0}, (double) M);
   return o;
}

namespace {

// The state at a stop of the Wide stages (FitsInt) in Int rows: the basis of
// dimension t, whose rows yet to join are zero, the rows that joined with
// their Gram-Schmidt data, and the joined row.
void NarrowState(MachineReduction& to, const WideReduction& from)
{
   const long t = from.B.t, width = from.width;
   to.B.t = t;
   for (long i = 0; i < t; i++)
      for (long l = 0; l < t; l++)
         to.B.b[i][l] = (Int) from.B.b[i][l];
   for (long i = 0; i < width; i++) {
      to.B.norm[i] = (Wide) from.B.norm[i].lo;   // below 2^126
      to.joined[i] = (Int) from.joined[i];
      for (long j = 0; j <= i; j++) {
         to.G.mu[i][j] = from.G.mu[i][j];
         to.G.r[i][j] = from.G.r[i][j];
      }
      to.G.length[i] = from.G.length[i];
   }
   to.G.t = from.G.t;
   to.k = from.k;
   to.width = width;
   to.swaps = from.swaps;
   to.m = from.m;
   to.staged = true;
   to.weak = from.weak;
   to.fit = true;
}

}   // namespace

Verdict ExtendWideReduction(Wide& square, WideReduction& r, MachineReduction& to, bool& narrowed,
                            long t, Wide bound, Wide ceiling)
{
   BasisOf<Wide>& B = r.B;
   for (long i = 0; i < t; i++)
      for (long l = B.t; l < t; l++)
         B.b[i][l] = B.b[l][i] = 0;
   B.t = t;
   r.narrow = narrowed = false;
   StartStagesIfDue(r);
   Verdict o = RunStages(r, bound);
   if (r.narrow) {
      NarrowState(to, r);
      narrowed = true;
      return ExtendMachineReduction(square, to, t, bound, ceiling);
   }
   r.fit = o == Verdict::Settled;
   if (!r.fit)
      return o;
   // afresh, as the Int rows do (MachineShortest.cpp)
   r.G.t = t;
   for (long k = 0; k < t; k++)
      if (!OrthogonalizeRow(r.G, B, k, t)) {
         r.fit = false;
         return Verdict::Unsettled;
      }
   thread_local MachineBasis M;
   if (!NarrowRows(M, B))
      return Verdict::Unsettled;
   return MachineEnumerate(square, r.G, M, bound, 0, ceiling);
}

Verdict TakeWideSpace(WideReduction& r, Verdict o, const Wide basis[3][3])
{
   if (o != Verdict::Settled) {
      if (o == Verdict::Rejected)
         r.fit = false;
      return o;
   }
   for (long i = 0; i < 3; i++)
      for (long l = 0; l < 3; l++)
         if (basis[i][l] >= WidePlaneLimit || basis[i][l] <= -WidePlaneLimit)
            return Verdict::Unsettled;   // never seen: the rows are near m^(1/3)
   const Wide w[2] = {r.B.b[2][0], r.B.b[2][1]};
   LoadGreedyBasis(r, basis, w);
   return o;
}

// As SpaceMachineReduction (MachineShortest.cpp), by LoadGreedyBasis.  The
// joined row stays as long as the plane's vectors, so dimension 4 begins in
// Wide rows and hands over to Int rows once it is reduced.
Verdict SpaceWideReduction(Wide& square, WideReduction& r, Wide bound)
{
   BasisOf<Wide>& B = r.B;
   const Wide u[2] = {B.b[0][0], B.b[0][1]}, v[2] = {B.b[1][0], B.b[1][1]},
              w[2] = {B.b[2][0], B.b[2][1]};
   Wide basis[3][3];
   return TakeWideSpace(r, WideSpaceShortest(square, basis, u, v, w, bound), basis);
}

Verdict WideShortest(Wide& square, Wide m, Wide a, long t, Wide bound)
{
   thread_local WideReduction r;
   thread_local MachineReduction to;
   UWide plane;
   Verdict o = StartWideReduction(plane, r, m, a, QuadOf(bound));
   if (o != Verdict::Settled)
      return o;
   if (!r.fit)
      return Verdict::Unsettled;
   if (t == 3) {
      o = SpaceWideReduction(square, r, bound);
      if (o != Verdict::Unsettled)
         return o;
   }
   bool narrowed;
   return ExtendWideReduction(square, r, to, narrowed, t, bound);
}

Wide ToWide(const ZZ& z)
{
   return (Wide) ToUWide(z);
}

}   // namespace shortest
