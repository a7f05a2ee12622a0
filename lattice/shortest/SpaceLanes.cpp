#include "lattice/shortest/SpaceLanes.h"

#include "lattice/shortest/GreedySpace.h"

#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace shortest {

namespace {

// The rounds stop a basis after this many steps; the exact rounds take any
// basis, so this only bounds the time of one that the doubles keep going.
const long MaxSteps = 64;

#if defined(__x86_64__) && defined(__GNUC__)
#define GRID_VECTOR_SPACES 1

// One lane's rows, as the lanes read them in and out.
struct alignas(64) LaneRows {
   Int e[3][3][8];   // e[i][l][lane]: entry l of row i
};

// The rows are exact Int, three in each lane; their squared lengths n_i and
// inner products p_ij come in double from the entries rounded to double
// (within 2^-53 each), so within 2^-50 |x| |y| of the exact ones.  A step
// of each lane, as the greedy rounds take them but without their branches:
//   - the pair (b0, b1): b1 -= q b0, q the integer nearest <b0, b1> / |b0|^2;
//   - b2 -= X b0 + Y b1, (X, Y) the rounded coordinates of its projection on
//     the plane of b0, b1 (Cramer's rule on their Gram matrix);
//   - the rows sorted by length, three compare-and-swaps.
// Each update is kept only where the new row is seen shorter than the old,
// and only where it stays exact: x - c y - e z has entries, and every
// partial sum and product on the way, at most |x| + |c| |y| + |e| |z|,
// whose square is at most 3 (|x|^2 + c^2 |y|^2 + e^2 |z|^2); seen below
// 2^125, that is below 2^125.01, the entries below 2^62.6 (as
// WideGreedySpace.cpp's Int rows).  A lane is done once a step changes
// nothing, once a row is seen within the bound, or after MaxSteps; it then
// takes the next basis.
struct Lanes {
   __m512i e[3][3];
   __m512d n[3], p01, p02, p12;
};

__attribute__((target("avx512f,avx512dq"))) inline __m512d Dot(const __m512i* x, const __m512i* y)
{
   const __m512d x0 = _mm512_cvtepi64_pd(x[0]), x1 = _mm512_cvtepi64_pd(x[1]),
                 x2 = _mm512_cvtepi64_pd(x[2]);
   const __m512d y0 = _mm512_cvtepi64_pd(y[0]), y1 = _mm512_cvtepi64_pd(y[1]),
                 y2 = _mm512_cvtepi64_pd(y[2]);
   return _mm512_fmadd_pd(x2, y2, _mm512_fmadd_pd(x1, y1, _mm512_mul_pd(x0, y0)));
}

// Rows i and j trade places in the lanes of mask s; p_a and p_b, the
// products of the third row with i and with j, trade with them.
__attribute__((target("avx512f,avx512dq"))) inline void SwapRows(Lanes& L, __mmask8 s, int i, int j,
                                                                 __m512d& pa, __m512d& pb)
{
   for (int l = 0; l < 3; l++) {
      const __m512i x = L.e[i][l];
      L.e[i][l] = _mm512_mask_mov_epi64(x, s, L.e[j][l]);
      L.e[j][l] = _mm512_mask_mov_epi64(L.e[j][l], s, x);
   }
   const __m512d x = L.n[i];
   L.n[i] = _mm512_mask_mov_pd(x, s, L.n[j]);
   L.n[j] = _mm512_mask_mov_pd(L.n[j], s, x);
   const __m512d y = pa;
   pa = _mm512_mask_mov_pd(y, s, pb);
   pb = _mm512_mask_mov_pd(pb, s, y);
}

// The products of every lane in mask s from its entries.
__attribute__((target("avx512f,avx512dq"))) inline void Products(Lanes& L, __mmask8 s)
{
   for (int i = 0; i < 3; i++)
      L.n[i] = _mm512_mask_mov_pd(L.n[i], s, Dot(L.e[i], L.e[i]));
   L.p01 = _mm512_mask_mov_pd(L.p01, s, Dot(L.e[0], L.e[1]));
   L.p02 = _mm512_mask_mov_pd(L.p02, s, Dot(L.e[0], L.e[2]));
   L.p12 = _mm512_mask_mov_pd(L.p12, s, Dot(L.e[1], L.e[2]));
}

// Lane k takes the next basis, or idles on zero rows past the last.
__attribute__((target("avx512f,avx512dq"))) inline void
Take(Lanes& L, long k, SpaceRows* const* rows, long n, long& next, long& live, long* index)
{
   const long i = next < n ? next++ : n;
   index[k] = i;
   live += i < n;
   const __mmask8 s = (__mmask8) (1u << k);
   for (int r = 0; r < 3; r++)
      for (int l = 0; l < 3; l++)
         L.e[r][l] = _mm512_mask_set1_epi64(L.e[r][l], s, i < n ? rows[i]->b[r][l] : 0);
}

__attribute__((target("avx512f,avx512dq"))) void RoughInVectors(SpaceRows* const* rows, long n,
                                                                double bound)
{
   const long Width = 8;
   LaneRows out;
   long index[Width];
   long next = 0, live = 0;
   Lanes L;
   const __m512i zero = _mm512_setzero_si512();
   for (int i = 0; i < 3; i++) {
      for (int l = 0; l < 3; l++)
         L.e[i][l] = zero;
      L.n[i] = _mm512_setzero_pd();
   }
   L.p01 = L.p02 = L.p12 = _mm512_setzero_pd();
   for (long k = 0; k < Width; k++)
      Take(L, k, rows, n, next, live, index);
   Products(L, 0xff);
   const __m512d B = _mm512_set1_pd(bound), reach = _mm512_set1_pd(0x1p125),
                 three = _mm512_set1_pd(3), dzero = _mm512_setzero_pd();
   __m512i steps = zero;
   const __m512i one = _mm512_set1_epi64(1), cap = _mm512_set1_epi64(MaxSteps);
   const __m512d limit = _mm512_set1_pd(0x1p25);
   while (live > 0) {
      // the pair: b1 -= q b0
      const __m512i q = _mm512_cvtpd_epi64(_mm512_div_pd(L.p01, L.n[0]));
      const __m512d qd = _mm512_cvtepi64_pd(q);
      __mmask8 a = _mm512_cmp_pd_mask(_mm512_abs_pd(qd), limit, _CMP_LT_OQ) &
                   _mm512_cmp_pd_mask(qd, dzero, _CMP_NEQ_OQ) &
                   _mm512_cmp_pd_mask(
                      _mm512_mul_pd(three, _mm512_fmadd_pd(_mm512_mul_pd(qd, qd), L.n[0], L.n[1])),
                      reach, _CMP_LT_OQ);
      if (a) {
         __m512i b1[3];
         for (int l = 0; l < 3; l++)
            b1[l] = _mm512_sub_epi64(L.e[1][l], _mm512_mullo_epi64(q, L.e[0][l]));
         const __m512d n1 = Dot(b1, b1);
         a &= _mm512_cmp_pd_mask(n1, L.n[1], _CMP_LT_OQ);
         for (int l = 0; l < 3; l++)
            L.e[1][l] = _mm512_mask_mov_epi64(L.e[1][l], a, b1[l]);
         L.n[1] = _mm512_mask_mov_pd(L.n[1], a, n1);
         L.p01 = _mm512_mask_mov_pd(L.p01, a, Dot(L.e[0], L.e[1]));
         L.p12 = _mm512_mask_mov_pd(L.p12, a, Dot(L.e[1], L.e[2]));
      }
      // b2 -= X b0 + Y b1
      const __m512d det = _mm512_fmsub_pd(L.n[0], L.n[1], _mm512_mul_pd(L.p01, L.p01));
      const __m512d x =
         _mm512_div_pd(_mm512_fmsub_pd(L.n[1], L.p02, _mm512_mul_pd(L.p01, L.p12)), det);
      const __m512d y =
         _mm512_div_pd(_mm512_fmsub_pd(L.n[0], L.p12, _mm512_mul_pd(L.p01, L.p02)), det);
      const __m512i xi = _mm512_cvtpd_epi64(x), yi = _mm512_cvtpd_epi64(y);
      const __m512d X = _mm512_cvtepi64_pd(xi), Y = _mm512_cvtepi64_pd(yi);
      const __m512d reached = _mm512_fmadd_pd(_mm512_mul_pd(Y, Y), L.n[1],
                                              _mm512_fmadd_pd(_mm512_mul_pd(X, X), L.n[0], L.n[2]));
      __mmask8 b =
         _mm512_cmp_pd_mask(_mm512_abs_pd(X), limit, _CMP_LT_OQ) &
         _mm512_cmp_pd_mask(_mm512_abs_pd(Y), limit, _CMP_LT_OQ) &
         (_mm512_cmp_pd_mask(X, dzero, _CMP_NEQ_OQ) | _mm512_cmp_pd_mask(Y, dzero, _CMP_NEQ_OQ)) &
         _mm512_cmp_pd_mask(_mm512_mul_pd(three, reached), reach, _CMP_LT_OQ);
      if (b) {
         __m512i b2[3];
         for (int l = 0; l < 3; l++)
            b2[l] =
               _mm512_sub_epi64(L.e[2][l], _mm512_add_epi64(_mm512_mullo_epi64(xi, L.e[0][l]),
                                                            _mm512_mullo_epi64(yi, L.e[1][l])));
         const __m512d n2 = Dot(b2, b2);
         b &= _mm512_cmp_pd_mask(n2, L.n[2], _CMP_LT_OQ);
         for (int l = 0; l < 3; l++)
            L.e[2][l] = _mm512_mask_mov_epi64(L.e[2][l], b, b2[l]);
         L.n[2] = _mm512_mask_mov_pd(L.n[2], b, n2);
         L.p02 = _mm512_mask_mov_pd(L.p02, b, Dot(L.e[0], L.e[2]));
         L.p12 = _mm512_mask_mov_pd(L.p12, b, Dot(L.e[1], L.e[2]));
      }
      // sorted by length: (0, 1), (1, 2), (0, 1)
      const __mmask8 s1 = _mm512_cmp_pd_mask(L.n[1], L.n[0], _CMP_LT_OQ);
      SwapRows(L, s1, 0, 1, L.p02, L.p12);
      const __mmask8 s2 = _mm512_cmp_pd_mask(L.n[2], L.n[1], _CMP_LT_OQ);
      SwapRows(L, s2, 1, 2, L.p01, L.p02);
      const __mmask8 s3 = _mm512_cmp_pd_mask(L.n[1], L.n[0], _CMP_LT_OQ);
      SwapRows(L, s3, 0, 1, L.p02, L.p12);
      steps = _mm512_add_epi64(steps, one);
      const __mmask8 done =
         (__mmask8) (~(a | b | s1 | s2 | s3) | _mm512_cmp_pd_mask(L.n[0], B, _CMP_LE_OQ) |
                     _mm512_cmp_pd_mask(L.n[1], B, _CMP_LE_OQ) |
                     _mm512_cmp_pd_mask(L.n[2], B, _CMP_LE_OQ) |
                     _mm512_cmpge_epi64_mask(steps, cap));
      if (!done)
         continue;
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            _mm512_store_si512(out.e[i][l], L.e[i][l]);
      for (unsigned d = done; d; d &= d - 1) {
         const long k = __builtin_ctz(d);
         const long i = index[k];
         if (i < n) {
            for (int r = 0; r < 3; r++)
               for (int l = 0; l < 3; l++)
                  rows[i]->b[r][l] = out.e[r][l][k];
            live--;
         }
         Take(L, k, rows, n, next, live, index);
      }
      Products(L, done);
      steps = _mm512_mask_mov_epi64(steps, done, zero);
   }
}
#endif

}   // namespace

void RoughSpaces(SpaceRows* const* rows, long n, Wide bound)
{
#ifdef GRID_VECTOR_SPACES
   if (n > 0 && VectorPlanes()) {
      // a row within the bound is seen within it, whatever the rounding
      RoughInVectors(rows, n, bound < 0 ? -1 : RoughDouble(bound) * (1 + 0x1p-40));
   }
#else
   (void) rows;
   (void) n;
   (void) bound;
#endif
}

void MachineSpaces(MachinePlane* planes, Int m, const Int* a, long n, Wide bound, bool wanted)
{
   for (long i = 0; i < n; i++)
      planes[i].rough = false;
   if (!wanted || !VectorPlanes())
      return;
   thread_local MachineReduction r;
   thread_local std::vector<SpaceRows*> rows;
   rows.clear();
   for (long i = 0; i < n; i++) {
      MachinePlane& p = planes[i];
      Wide square;
      if (p.verdict != Verdict::Settled ||
          LoadMachinePlane(square, r, p, m, a[i], NoBound) != Verdict::Settled || !r.fit)
         continue;
      for (int k = 0; k < 3; k++)
         for (int l = 0; l < 3; l++)
            p.handed.b[k][l] = p.space.b[k][l] = r.B.b[k][l];
      p.rough = true;
      rows.push_back(&p.space);
   }
   RoughSpaces(rows.data(), (long) rows.size(), bound);
}

Verdict LoadRoughSpace(Wide& square, MachineReduction& r, const MachinePlane& plane, Wide bound)
{
   Wide wide[3][3];
   const Verdict o = SpaceBasisShortest(square, wide, plane.space.b, bound);
   Int basis[3][3];
   if (o == Verdict::Settled)
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            basis[i][l] = (Int) wide[i][l];   // |b_i| <= lambda_i <= the longest row
   return TakeSpace(r, o, basis);
}

}   // namespace shortest
