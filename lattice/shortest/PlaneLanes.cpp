#include "lattice/shortest/PlaneLanes.h"

#include "lattice/shortest/PlaneReduction.h"

#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace shortest {

namespace {

// Lagrange (PlaneReduction.h) cut at its steps: the same products, quotients
// and comparisons in the same order, so each plane ends with the same basis.
template <class W>
struct Lane {
   Int u[2], v[2];
   W nu, nv;
   long i;   // the multiplier it reduces
};

inline void SwapRows(Int u[2], Int v[2])
{
   std::swap(u[0], v[0]);
   std::swap(u[1], v[1]);
}

template <class W>
void Settle(MachinePlane& out, const Lane<W>& l)
{
   out.verdict = Verdict::Settled;
   out.square = l.nu;
   out.u[0] = l.u[0];
   out.u[1] = l.u[1];
   out.v[0] = l.v[0];
   out.v[1] = l.v[1];
}

// The basis (m, 0), (c, 1) before the first step; false when the plane ends
// there.
template <class W>
bool LaneStart(Lane<W>& l, Int m, Int a, W bound, MachinePlane& out)
{
   out.kept = false;
   l.u[0] = m;
   l.u[1] = 0;
   l.v[0] = CenteredNegativeMod(a, m);
   l.v[1] = 1;
   l.nu = (W) l.u[0] * l.u[0] + (W) l.u[1] * l.u[1];
   l.nv = (W) l.v[0] * l.v[0] + (W) l.v[1] * l.v[1];
   if (l.nu <= bound || l.nv <= bound) {
      out.verdict = Verdict::Rejected;
      return false;
   }
   if (l.nu > l.nv) {
      SwapRows(l.u, l.v);
      std::swap(l.nu, l.nv);
   }
   return true;
}

// One step; false when the plane ends with it.
template <class W>
inline bool LaneStep(Lane<W>& l, W bound, MachinePlane& out)
{
   W p = (W) l.u[0] * l.v[0] + (W) l.u[1] * l.v[1];
   Int q = NearestQuotientEitherTie(p, l.nu);
   if (q == 0) {
      Settle(out, l);
      return false;
   }
   l.v[0] = (Int) (l.v[0] - (W) q * l.u[0]);
   l.v[1] = (Int) (l.v[1] - (W) q * l.u[1]);
   l.nv = (W) l.v[0] * l.v[0] + (W) l.v[1] * l.v[1];
   if (l.nv <= bound) {
      out.verdict = Verdict::Rejected;
      return false;
   }
   if (l.nv >= l.nu) {
      Settle(out, l);
      return false;
   }
   SwapRows(l.u, l.v);
   std::swap(l.nu, l.nv);
   return true;
}

// Four lanes: on the VM's EPYC a plane of 2^31-1 from 83 ns alone to 55 ns
// (eight lanes 52 ns).
const long Lanes = 4;

template <class W>
void ReduceInLanes(MachinePlane* planes, Int m, const Int* a, long n, W bound)
{
   Lane<W> lane[Lanes];
   bool busy[Lanes];
   long next = 0, live = 0;
   auto take = [&](Lane<W>& l) {
      while (next < n) {
         l.i = next++;
         if (LaneStart(l, m, a[l.i], bound, planes[l.i]))
            return true;
      }
      return false;
   };
   for (long k = 0; k < Lanes; k++)
      live += busy[k] = take(lane[k]);
   while (live > 0)
      for (long k = 0; k < Lanes; k++)
         if (busy[k] && !LaneStep(lane[k], bound, planes[lane[k].i]) && !(busy[k] = take(lane[k])))
            live--;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define GRID_VECTOR_PLANES 1

// The Int planes eight at a time in the 64-bit lanes of AVX-512, for 3 <= m
// <= IntPlaneModulus: each step of Lagrange<Int> for every lane at once, the
// same products mod 2^64, the same conversions and division (rounded as the
// scalar ones, to nearest even), and NearestQuotientEitherTie's correction
// on 2 (p - q nu), whose value fits: |p / nu| < m < 2^32 puts q within 1/2 +
// 2^-20 of it and nu <= m^2 / 4 + 1 < 2^61.  The start is the state after
// Lagrange's first swap, u = (c, 1), v = (m, 0), since c^2 + 1 < m^2 from m
// >= 2; its test nu <= bound is the start's (later nu passed it already).  A
// lane whose plane ends takes the next multiplier between the steps.
__attribute__((target("avx512f,avx512dq"))) void ReduceInVectors(MachinePlane* planes, Int m,
                                                                 const Int* a, long n, Int bound)
{
   const long Lanes = 8;
   // The lanes' state stays in registers; a lane that ends is read out
   // through memory and takes its next multiplier by a masked broadcast.
   alignas(64) Int U0[Lanes], U1[Lanes], NU[Lanes], W0[Lanes], W1[Lanes];
   long index[Lanes];
   long next = 0, live = 0;
   auto take = [&](long k) {   // c of lane k's next multiplier
      const long i = next < n ? next++ : n;
      index[k] = i;
      live += i < n;
      return CenteredNegativeMod(a[i < n ? i : 0], m);
   };
   const __m512i one = _mm512_set1_epi64(1), zero = _mm512_setzero_si512();
   const __m512i B = _mm512_set1_epi64(bound), M = _mm512_set1_epi64(m);
   __m512i u0 = zero, nu = zero;
   for (long k = 0; k < Lanes; k++) {
      const Int c = take(k);
      u0 = _mm512_mask_set1_epi64(u0, (__mmask8) (1u << k), c);
      nu = _mm512_mask_set1_epi64(nu, (__mmask8) (1u << k), c * c + 1);
   }
   __m512i u1 = one, v0 = M, v1 = zero;
   while (live > 0) {
      const __m512i p = _mm512_add_epi64(_mm512_mullo_epi64(u0, v0), _mm512_mullo_epi64(u1, v1));
      __m512i q = _mm512_cvtpd_epi64(_mm512_div_pd(_mm512_cvtepi64_pd(p), _mm512_cvtepi64_pd(nu)));
      const __m512i r = _mm512_sub_epi64(p, _mm512_mullo_epi64(q, nu));
      const __m512i r2 = _mm512_add_epi64(r, r);
      const __mmask8 up = _mm512_cmpgt_epi64_mask(r2, nu);
      const __mmask8 down = _mm512_cmplt_epi64_mask(r2, _mm512_sub_epi64(zero, nu));
      q = _mm512_mask_add_epi64(q, up, q, one);
      q = _mm512_mask_sub_epi64(q, down, q, one);
      const __m512i w0 = _mm512_sub_epi64(v0, _mm512_mullo_epi64(q, u0));
      const __m512i w1 = _mm512_sub_epi64(v1, _mm512_mullo_epi64(q, u1));
      const __m512i nw = _mm512_add_epi64(_mm512_mullo_epi64(w0, w0), _mm512_mullo_epi64(w1, w1));
      const __mmask8 still = _mm512_cmpeq_epi64_mask(q, zero);
      const __mmask8 rejected =
         _mm512_cmple_epi64_mask(nu, B) | (~still & _mm512_cmple_epi64_mask(nw, B));
      const __mmask8 settled = ~rejected & (still | _mm512_cmpge_epi64_mask(nw, nu));
      const __mmask8 ended = rejected | settled, going = ~ended;
      if (ended) {
         _mm512_store_si512(U0, u0);
         _mm512_store_si512(U1, u1);
         _mm512_store_si512(NU, nu);
         _mm512_store_si512(W0, w0);
         _mm512_store_si512(W1, w1);
      }
      // the lanes that go on: u, v = w, u
      v0 = _mm512_mask_mov_epi64(v0, going, u0);
      v1 = _mm512_mask_mov_epi64(v1, going, u1);
      u0 = _mm512_mask_mov_epi64(u0, going, w0);
      u1 = _mm512_mask_mov_epi64(u1, going, w1);
      nu = _mm512_mask_mov_epi64(nu, going, nw);
      if (!ended)
         continue;
      for (unsigned e = ended; e; e &= e - 1) {
         const long k = __builtin_ctz(e);
         const long i = index[k];
         if (i < n) {
            MachinePlane& out = planes[i];
            out.kept = false;
            if (rejected >> k & 1)
               out.verdict = Verdict::Rejected;
            else {
               out.verdict = Verdict::Settled;
               out.square = NU[k];
               out.u[0] = U0[k];
               out.u[1] = U1[k];
               out.v[0] = W0[k];
               out.v[1] = W1[k];
            }
            live--;
         }
         const Int c = take(k);
         u0 = _mm512_mask_set1_epi64(u0, (__mmask8) (1u << k), c);
         nu = _mm512_mask_set1_epi64(nu, (__mmask8) (1u << k), c * c + 1);
      }
      u1 = _mm512_mask_mov_epi64(u1, ended, one);
      v0 = _mm512_mask_mov_epi64(v0, ended, M);
      v1 = _mm512_mask_mov_epi64(v1, ended, zero);
   }
}
#endif

}   // namespace

// As PlaneLagrange: in Int when m^2 fits, the bound clipped there; in the
// vector lanes where the machine has them.
void MachinePlanes(MachinePlane* planes, Int m, const Int* a, long n, Wide bound, bool vectors)
{
#ifdef GRID_VECTOR_PLANES
   if (vectors && n > 0 && m >= 3 && m <= IntPlaneModulus && VectorPlanes()) {
      ReduceInVectors(planes, m, a, n, IntBound(bound));
      return;
   }
#endif
   if (m <= IntPlaneModulus)
      ReduceInLanes<Int>(planes, m, a, n, IntBound(bound));
   else
      ReduceInLanes<Wide>(planes, m, a, n, bound);
}

bool VectorPlanes()
{
#ifdef GRID_VECTOR_PLANES
   static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
   return has;
#else
   return false;
#endif
}

}   // namespace shortest
