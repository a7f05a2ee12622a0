#include "lattice/estimate/PlaneReplayLanes.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The library's moves on the plane (PlaneReplay.cpp) in terms of the rows
// alone.  With b_1 = u, b_2 = v, d_1 = |u|^2 and lambda = <v, u>: the size
// reduction takes q, the nearest integer to lambda / d_1 with ties towards
// zero (0 where |2 lambda| <= d_1, as the library skips it there), to w = v -
// q u, whose lambda is lambda - q d_1.  As d_1 |w|^2 = d_2 + lambda^2 for the
// reduced row, the swap test 3 d_1^2 > 4 (d_2 + lambda^2) is 3 |u|^2 > 4
// |w|^2, and the new d_1, (d_2 + lambda^2) / d_1, is |w|^2; the swap makes
// (u, v) = (w, u).  For m <= 2^31 every row stays within the longer of the
// first two, |u|, |v| <= 2^31, so products and squares stay within 2^62.

namespace {

// The integer part of a stop: an integer square is at or below the stop
// exactly when it is at or below this, and no square exceeds 2^62.
inline long StopSquare(double stop)
{
   if (!(stop >= 0))
      return -1;
   return stop >= 0x1p62 ? 1L << 62 : (long) std::floor(stop);
}

void ReplayOneByOne(ReplayedPlane* planes, unsigned long m, const long* a, long n, long stop)
{
   for (long i = 0; i < n; i++) {
      ReplayedPlane& p = planes[i];
      p.square = ReducedShortestSquare2(m, (unsigned long) a[i], &p.state);
      p.stopped = stop >= 0 && p.square <= (double) stop;
   }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define GRID_VECTOR_PLANE_REPLAYS 1

// Eight lanes, each a plane from (m, 0), (-a, 1).  The quotient comes from
// the doubles of lambda and d_1, within 2^-20 of lambda / d_1 as |lambda / d_1|
// <= |v| / |u| <= 2^31, so lambda - q d_1 (exact mod 2^64, and within 2^62)
// puts it right with one step either way, the ties to zero from the sign of
// q.  The swap test 3 |u|^2 > 4 |w|^2 is taken as |w|^2 < |u|^2 and 3 (|u|^2
// - |w|^2) > |w|^2, unsigned, which stays below 2^64.
__attribute__((target("avx512f,avx512dq"))) void ReplayInVectors(ReplayedPlane* planes, long m,
                                                                 const long* a, long n, long stop)
{
   const long Lanes = 8;
   alignas(64) long U0[Lanes], U1[Lanes], NU[Lanes], W0[Lanes], W1[Lanes], NW[Lanes], L[Lanes];
   long index[Lanes];
   long next = 0, live = 0;
   auto take = [&](long k) {   // -a of lane k's next multiplier
      const long i = next < n ? next++ : n;
      index[k] = i;
      live += i < n;
      return -a[i < n ? i : 0];
   };
   const __m512i one = _mm512_set1_epi64(1), zero = _mm512_setzero_si512();
   const __m512i M = _mm512_set1_epi64(m), M2 = _mm512_set1_epi64(m * m);
   __m512i v0 = zero;
   for (long k = 0; k < Lanes; k++)
      v0 = _mm512_mask_set1_epi64(v0, (__mmask8) (1u << k), take(k));
   __m512i u0 = M, u1 = zero, v1 = one, nu = M2;
   while (live > 0) {
      const __m512i p = _mm512_add_epi64(_mm512_mullo_epi64(u0, v0), _mm512_mullo_epi64(u1, v1));
      __m512i q = _mm512_cvtpd_epi64(_mm512_div_pd(_mm512_cvtepi64_pd(p), _mm512_cvtepi64_pd(nu)));
      __m512i r2 = _mm512_sub_epi64(p, _mm512_mullo_epi64(q, nu));
      r2 = _mm512_add_epi64(r2, r2);
      const __m512i minus = _mm512_sub_epi64(zero, nu);
      // above q + 1/2, or at it with q + 1/2 < 0; below q - 1/2, or at it
      // with q - 1/2 > 0
      const __mmask8 up = _mm512_cmpgt_epi64_mask(r2, nu) |
                          (_mm512_cmpeq_epi64_mask(r2, nu) & _mm512_cmplt_epi64_mask(q, zero));
      const __mmask8 down = _mm512_cmplt_epi64_mask(r2, minus) |
                            (_mm512_cmpeq_epi64_mask(r2, minus) & _mm512_cmpgt_epi64_mask(q, zero));
      q = _mm512_mask_add_epi64(q, up, q, one);
      q = _mm512_mask_sub_epi64(q, down, q, one);
      const __m512i w0 = _mm512_sub_epi64(v0, _mm512_mullo_epi64(q, u0));
      const __m512i w1 = _mm512_sub_epi64(v1, _mm512_mullo_epi64(q, u1));
      const __m512i nw = _mm512_add_epi64(_mm512_mullo_epi64(w0, w0), _mm512_mullo_epi64(w1, w1));
      const __m512i three = _mm512_mullo_epi64(_mm512_sub_epi64(nu, nw), _mm512_set1_epi64(3));
      const __mmask8 going = _mm512_cmplt_epi64_mask(nw, nu) & _mm512_cmpgt_epu64_mask(three, nw);
      const __mmask8 ended = (__mmask8) ~going;
      if (ended) {
         _mm512_store_si512(U0, u0);
         _mm512_store_si512(U1, u1);
         _mm512_store_si512(NU, nu);
         _mm512_store_si512(W0, w0);
         _mm512_store_si512(W1, w1);
         _mm512_store_si512(NW, nw);
         _mm512_store_si512(L, _mm512_sub_epi64(p, _mm512_mullo_epi64(q, nu)));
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
            ReplayedPlane& out = planes[i];
            const long square = NW[k] < NU[k] ? NW[k] : NU[k];
            out.square = (double) square;
            out.stopped = square <= stop;
            out.state = PlaneReplayState{U0[k], U1[k], W0[k], W1[k], NU[k], L[k]};
            live--;
         }
         v0 = _mm512_mask_set1_epi64(v0, (__mmask8) (1u << k), take(k));
      }
      u0 = _mm512_mask_mov_epi64(u0, ended, M);
      u1 = _mm512_mask_mov_epi64(u1, ended, zero);
      v1 = _mm512_mask_mov_epi64(v1, ended, one);
      nu = _mm512_mask_mov_epi64(nu, ended, M2);
   }
}
#endif

}   // namespace

void ReplayPlanes(ReplayedPlane* planes, unsigned long m, const long* a, long n, double stop,
                  bool vectors)
{
   const long s = StopSquare(stop);
#ifdef GRID_VECTOR_PLANE_REPLAYS
   if (vectors && n > 0 && VectorPlaneReplays()) {
      ReplayInVectors(planes, (long) m, a, n, s);
      return;
   }
#endif
   ReplayOneByOne(planes, m, a, n, s);
}

bool VectorPlaneReplays()
{
#ifdef GRID_VECTOR_PLANE_REPLAYS
   static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
   return has;
#else
   return false;
#endif
}
