#include "lattice/shortest/MachineShortest.h"

#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/MachineStages.h"
#include "lattice/shortest/PlaneLanes.h"
#include "lattice/shortest/PlaneReduction.h"
#include "lattice/shortest/WideGreedySpace.h"

#include <NTL/ZZ.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

using namespace NTL;

namespace shortest {

static_assert(MachineModulusBits <= PlaneModulusBits, "the machine rows start from the plane");

namespace {

// Candidates of the machine path are judged against a best squared length
// below 2^124; a coordinate of 2^62 or more alone exceeds that.
const Wide BestLimit = Wide(1) << 124;
const Wide CoordinateLimit = Wide(1) << 62;

// Exact judge of the machine candidates.
struct MachineExact {
   const MachineBasis& B;
   UWide best;
   Wide bound;

   double Radius() const { return (double) (best - 1); }

   Offered Offer(const double* x)
   {
      const long t = B.t;
      Wide v[MaxDims] = {0};
      // |x_j| < CandidateCoefficientLimit = 2^40 and entries below 2^61:
      // every sum of 48 stays below 2^107
      for (long j = 0; j < t; j++) {
         if (x[j] == 0)
            continue;
         Int xj = (Int) x[j];
         for (long l = 0; l < t; l++)
            v[l] += (Wide) xj * B.b[j][l];
      }
      UWide s = 0;
      for (long l = 0; l < t; l++) {
         if (v[l] >= CoordinateLimit || v[l] <= -CoordinateLimit)
            return Offered::NotShorter;
         s += (UWide) (v[l] * v[l]);   // below 2^124 + best < 2^125
         if (s >= best)
            return Offered::NotShorter;
      }
      best = s;
      return (Wide) s <= bound ? Offered::WithinBound : Offered::NewBest;
   }
};

// With u, v a reduced basis of L_2 (determinant d = +-m), row 2 is (0, c, 1)
// less the combination z_u u + z_v v nearest to (0, c), z = round((0, c)
// (u; v)^-1) = round((-c v0, c u0) / d).  Its first two entries are within
// (|u_l| + |v_l|) / 2, so they come out right from arithmetic mod 2^64.
inline void PlaneRows(MachineBasis& B, const Int u[2], const Int v[2], Int c, Int zu, Int zv)
{
   B.b[0][0] = u[0];
   B.b[0][1] = u[1];
   B.b[1][0] = v[0];
   B.b[1][1] = v[1];
   B.b[2][0] = LowDifference(0, zu, u[0], zv, v[0]);
   B.b[2][1] = LowDifference(c, zu, u[1], zv, v[1]);
   B.b[2][2] = 1;
}

// The enumeration takes its Gram-Schmidt data afresh from the exact inner
// products of the reduced basis, where they lose nothing that matters, and
// the next dimension goes on from them: the swaps' updates of |b_i*|^2 lose
// a little each, which over thousands of swaps (a 127-bit modulus in 20
// dimensions) leaves mu too coarse for the size reduction to settle.
Verdict EnumerateStages(Wide& square, MachineReduction& r, Wide bound, Wide ceiling)
{
   r.G.t = r.B.t;
   for (long k = 0; k < r.B.t; k++)
      if (!OrthogonalizeRow(r.G, r.B, k, r.B.t)) {
         r.fit = false;
         return Verdict::Unsettled;
      }
   return MachineEnumerate(square, r.G, r.B, bound, 0, ceiling);
}

// Rows 0 .. 2 come from the plane, in a basis of dimension 3.
void ClearBasis(MachineBasis& B)
{
   B.t = 3;
   for (long i = 0; i < 3; i++)
      for (long l = 0; l < 3; l++)
         B.b[i][l] = 0;
}

// The state of a reduction whose rows 0 .. 2 the plane just handed over.
void StartPlaneRows(MachineReduction& r, Wide m)
{
   r.m = (double) m;
   r.staged = false;
   r.weak = true;
   r.fit = true;
}

}   // namespace

Verdict MachineEnumerate(Wide& square, const Orthogonal& G, const MachineBasis& B, Wide bound,
                         Wide known, Wide ceiling)
{
   Wide best = B.norm[0];
   for (long i = 1; i < B.t; i++)
      if (B.norm[i] < best)
         best = B.norm[i];
   if (known > 0 && known < best)
      best = known;
   if (best <= bound)
      return Verdict::Rejected;
   // The search keeps what is shorter than its best, so a best started at
   // the ceiling meets every vector below it and only those.
   if (ceiling > 0 && ceiling < best)
      best = ceiling;
   if (best >= BestLimit)
      return Verdict::Unsettled;
   MachineExact exact{B, (UWide) best, bound};
   Verdict o = Enumerate(G, exact);
   square = (Wide) exact.best;
   return o;
}

Verdict EnumerateBasis(Wide& square, MachineBasis& B, Wide bound)
{
   thread_local Orthogonal G;
   G.t = B.t;
   for (long k = 0; k < B.t; k++)
      if (!OrthogonalizeRow(G, B, k, B.t))
         return Verdict::Unsettled;
   return MachineEnumerate(square, G, B, bound);
}

namespace {

// Rows 0 .. 2 of dimension 3 from the reduced plane (u, v) of c = -a mod m
// centred, r.fit when they fit the stages.
void HandOverPlane(MachineReduction& r, Wide m, Int c, const Int u[2], const Int v[2])
{
   for (long l = 0; l < 2; l++)
      if (!HandOverEntry(u[l]) || !HandOverEntry(v[l]))   // row 2 then too (PlaneRows)
         return;
   Wide d = (Wide) u[0] * v[1] - (Wide) u[1] * v[0];   // +-m
   // |c v_0| / m < m: within the domain of the estimate, and PlaneRows takes
   // either neighbour of a tie.  Up to IntPlaneModulus |c v_0| <= m^2 / sqrt 3
   // fits Int, whose quotient is the same: the double estimate is within
   // 1/2 + 2^-20 of x / m, and both finish it by one step that leaves an
   // exact tie where the estimate put it.
   const Int sign = d > 0 ? 1 : -1;
   Int zu, zv;
   if (m <= IntPlaneModulus) {
      zu = NearestQuotientEitherTie(-c * v[0] * sign, (Int) m);
      zv = NearestQuotientEitherTie(c * u[0] * sign, (Int) m);
   }
   else {
      zu = NearestQuotientEitherTie(-(Wide) c * v[0] * sign, m);
      zv = NearestQuotientEitherTie((Wide) c * u[0] * sign, m);
   }
   ClearBasis(r.B);
   PlaneRows(r.B, u, v, c, zu, zv);
   StartPlaneRows(r, m);
}

}   // namespace

// Centered entries are below 2^61, and the Lagrange vectors within
// 2m / sqrt 3.
Verdict StartMachineReduction(Wide& square, MachineReduction& r, Int m, Int a, Wide bound)
{
   r.fit = false;
   Int c = CenteredNegativeMod(a, m);
   Int u[2] = {m, 0}, v[2] = {c, 1};
   if (PlaneLagrange(square, u, v, m, bound) == Verdict::Rejected)
      return Verdict::Rejected;
   HandOverPlane(r, m, c, u, v);
   return Verdict::Settled;
}

// For 2^63 <= m <= 2^64, C = |c| with 16 <= C < 2^60, the first step of
// Lagrange's reduction in spirit, (m, 0) less the multiple of (c, 1) nearest
// in the first coordinate: m = q C + e, |e| <= C / 2, leaves u = (e, -q sgn
// c), q <= m / C + 1 <= 2^60 + 1, which with v = (c, 1) spans the lattice.
// Both have entries in Int and squared lengths below 2^122, and Lagrange's
// steps from them meet no vector longer than the longer of the two (each
// replaces v by the v - q u nearest to a multiple of u, no longer than v),
// so the Wide plane serves.  Its rows then hand over as those of smaller
// moduli: row 2 needs m only in the quotients of HandOverPlane, in Wide, and
// c, |c| < 2^60, in arithmetic mod 2^64 whose results are small.
Verdict StartLongMachineReduction(Wide& square, MachineReduction& r, Wide m, Wide a, Wide bound)
{
   r.fit = false;
   Wide cw = a == 0 ? 0 : m - a;
   if (cw > m / 2)
      cw -= m;
   const Wide C = cw < 0 ? -cw : cw;
   if (C < 16 || C >= (Wide(1) << 60))
      return Verdict::Unsettled;
   const Int c = (Int) cw;
   Int q = (Int) ((UWide) m / (UWide) C), e = (Int) (m - (Wide) q * C);
   if (e > C - e) {
      q++;
      e -= (Int) C;
   }
   Int u[2] = {e, c < 0 ? q : -q}, v[2] = {c, 1};
   if (Lagrange<Wide>(square, u, v, bound) == Verdict::Rejected)
      return Verdict::Rejected;
   HandOverPlane(r, m, c, u, v);
   return Verdict::Settled;
}

bool LongMachineModulus(const ZZ& m)
{
   const long bits = NumBits(m);
   // of 65 bits only 2^64, whose 64 low bits are zero; no temporary, as the
   // machine merit asks for every candidate
   return sign(m) > 0 &&
          (bits < LongModulusBits || (bits == LongModulusBits && NumTwos(m) == bits - 1));
}

// The plane's shortest squared length is within the bound exactly when
// Lagrange under it meets a vector within it: the shortest is one it meets.
Verdict LoadMachinePlane(Wide& square, MachineReduction& r, const MachinePlane& plane, Wide m,
                         Wide a, Wide bound)
{
   r.fit = false;
   if (plane.verdict == Verdict::Unsettled)
      return Verdict::Unsettled;
   if (plane.verdict == Verdict::Rejected || plane.square <= bound)
      return Verdict::Rejected;
   square = plane.square;
   if (plane.kept) {   // the rows HandOverPlane gave
      ClearBasis(r.B);
      for (long i = 0; i < 3; i++)
         for (long l = 0; l < 3; l++)
            r.B.b[i][l] = plane.handed.b[i][l];
      StartPlaneRows(r, m);
   }
   else
      HandOverPlane(r, m, CenteredNegativeMod((Int) a, (Int) m), plane.u, plane.v);
   return Verdict::Settled;
}

void LongMachinePlanes(MachinePlane* planes, Wide m, const Wide* a, long n, Wide bound)
{
   thread_local MachineReduction r;
   for (long i = 0; i < n; i++) {
      MachinePlane& p = planes[i];
      p.kept = p.rough = false;
      Wide square = 0;
      p.verdict = StartLongMachineReduction(square, r, m, a[i], bound);
      if (p.verdict != Verdict::Settled)
         continue;
      if (!r.fit) {   // as the series would: the candidate goes elsewhere
         p.verdict = Verdict::Unsettled;
         continue;
      }
      p.square = square;
      for (long k = 0; k < 3; k++)
         for (long l = 0; l < 3; l++)
            p.handed.b[k][l] = r.B.b[k][l];
      p.kept = true;
   }
}

Verdict ExtendMachineReduction(Wide& square, MachineReduction& r, long t, Wide bound, Wide ceiling)
{
   MachineBasis& B = r.B;
   // The new row and column start at zero; the stage fills the row.
   for (long i = 0; i < t; i++)
      for (long l = B.t; l < t; l++)
         B.b[i][l] = B.b[l][i] = 0;
   B.t = t;
   StartStagesIfDue(r);
   // The stages walk only the rows a swap reaches, so the rows reduced
   // under LowDelta would stay as weak in every dimension above: where
   // StageDelta rises, they are walked again from row 1, as after a greedy
   // basis (LoadGreedyBasis), which brings the whole basis to ReductionDelta.
   if (r.weak && t == LowDeltaDims + 1 && r.k > 1)
      r.k = 1;
   Verdict o = RunStages(r, bound);
   r.fit = o == Verdict::Settled;
   if (!r.fit)
      return o;
   return EnumerateStages(square, r, bound, ceiling);
}

bool RoughSpaceRows(const MachineBasis& B)
{
   // |x| - 1 <= x ^ (x >> 63) <= |x|: entries of at most 2^28 leave squared
   // lengths of at most 2^57 + 1
   uint64_t magnitudes = 0;
   for (long i = 0; i < 3; i++)
      for (long l = 0; l < 2; l++)
         magnitudes |= (uint64_t) (B.b[i][l] ^ (B.b[i][l] >> 63));
   static_assert(SpaceIntSpan > (Wide(1) << 57) + 1, "the entries' test");
   return magnitudes >= (uint64_t(1) << 28);
}

Verdict TakeSpace(MachineReduction& r, Verdict o, const Int basis[3][3])
{
   if (o == Verdict::Settled) {
      const Int w[2] = {r.B.b[2][0], r.B.b[2][1]};
      LoadGreedyBasis(r, basis, w);
   }
   else if (o == Verdict::Rejected)
      r.fit = false;
   return o;
}

Verdict FourStageReduction(Wide& square, MachineReduction& r, const Int rows[4][4],
                           const Int joined[4], Wide bound, Wide ceiling)
{
   MachineBasis& B = r.B;
   B.t = 4;
   for (long i = 0; i < 4; i++)
      for (long l = 0; l < 4; l++)
         B.b[i][l] = rows[i][l];
   // rows near one length: their Gram-Schmidt data from the inner products
   r.G.t = 4;
   for (long k = 0; k < 4; k++)
      if (!OrthogonalizeRow(r.G, B, k, 4)) {
         r.fit = false;
         return Verdict::Unsettled;
      }
   for (long l = 0; l < 4; l++)
      r.joined[l] = joined[l];
   r.k = 1;
   r.width = 4;
   r.swaps = 0;
   r.staged = true;
   Verdict o = RunStages(r, bound);
   r.fit = o == Verdict::Settled;
   if (!r.fit)
      return o;
   return EnumerateStages(square, r, bound, ceiling);
}

// The greedy basis goes on to dimension 4 (LoadGreedyBasis).  Rows that
// would begin the exact rounds in Wide inner products (the lattice of 2^62
// of the MCGs modulo 2^64, rows near 2^31) take the rough rounds first.
Verdict SpaceMachineReduction(Wide& square, MachineReduction& r, Wide bound)
{
   MachineBasis& B = r.B;
   const Int u[2] = {B.b[0][0], B.b[0][1]}, v[2] = {B.b[1][0], B.b[1][1]},
             w[2] = {B.b[2][0], B.b[2][1]};
   Int basis[3][3];
   const Verdict o = RoughSpaceRows(B) ? RoughSpaceShortest(square, basis, u, v, w, bound)
                                       : SpaceShortest(square, basis, u, v, w, bound);
   return TakeSpace(r, o, basis);
}

Verdict MachineShortest(Wide& square, Int m, Int a, long t, Wide bound)
{
   thread_local MachineReduction r;
   Verdict o = StartMachineReduction(square, r, m, a, bound);
   if (o == Verdict::Rejected)
      return o;
   if (!r.fit)
      return Verdict::Unsettled;
   if (t == 3) {
      o = SpaceMachineReduction(square, r, bound);
      if (o != Verdict::Unsettled)
         return o;
   }
   return ExtendMachineReduction(square, r, t, bound);
}

}   // namespace shortest
