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

#define GRID_LANES __attribute__((target("avx512f,avx512dq"))) inline

const long Width = 8;

// The rounds of a lane, as the greedy rounds take them but without their
// branches:
//   - the pair (b0, b1): b1 -= q b0, q the integer nearest <b0, b1> / |b0|^2;
//   - b2 -= X b0 + Y b1, (X, Y) the rounded coordinates of its projection on
//     the plane of b0, b1 (Cramer's rule on their Gram matrix);
//   - the rows sorted by length, three compare-and-swaps.
// Each update is kept only where the new row is seen shorter than the old
// and the rows' kind keeps it exact (Keeps), its coefficients below 2^25.
// A lane is done once a step changes nothing, once a row is seen within the
// bound, or after MaxSteps; it then takes the next basis.  The squared
// lengths n_i and inner products p_ij are doubles, from the rows' doubles.
//
// Two kinds of rows.  IntRows: the rows themselves, exact Int; their
// doubles are the entries rounded, within 2^-53 each, so the products
// within 2^-50 |x| |y| of the exact ones.  x - c y - e z has entries, and
// every partial sum and product on the way, at most |x| + |c| |y| + |e| |z|,
// whose square is at most 3 (|x|^2 + c^2 |y|^2 + e^2 |z|^2); kept where that
// is seen below 2^125, so below 2^125.01, the entries below 2^62.6 (as
// WideGreedySpace.cpp's Int rows).
//
// WideRows: rows of Wide entries that Int cannot hold, carried as doubles
// of the rows and, exact, the unimodular U of the steps (the rows are U H,
// H the rows at the start), which the caller applies to H in Wide.  The
// doubles drift from U H by the rounding of H, 2^-53 of its entries times
// |U|, and by each step's, some 2^-51 of the rows it touches: the rounds'
// choices only need the leading bits, and any U is unimodular.  A lane
// stops once its rows are seen below 2^59.5 (Narrow), while |U| is still
// small; the caller checks U H against the Int rows' limit and the IntRows
// lanes go on from there.  H = (u, 0), (v, 0), (w, 1) as the plane of m >
// 2^64 hands them over (entries below 2^65, u and v within about sqrt(m)),
// so the third column of U is the rows' last coordinate, exact in double,
// and (U_i0, U_i1) = ((r_i0, r_i1) - U_i2 (w_0, w_1)) (u; v)^-1, whose
// inverse has entries within sqrt(2 / m): for rows within 2^65 and |U_i2|
// < 2^48 (Keeps), below 2^65 sqrt(2 / m) + 2 |U_i2| < 2^50, so U's products
// and sums in Int, modulo 2^64, are exact.
struct IntRows {
   typedef SpaceRows Job;
   static constexpr double Narrow = 0;   // no stop for the rows' size
   struct Row {
      __m512i e[3];
   };
   Row r[3];

   GRID_LANES __m512d Dot(const Row& x, const Row& y) const
   {
      __m512d s = _mm512_mul_pd(_mm512_cvtepi64_pd(x.e[0]), _mm512_cvtepi64_pd(y.e[0]));
      s = _mm512_fmadd_pd(_mm512_cvtepi64_pd(x.e[1]), _mm512_cvtepi64_pd(y.e[1]), s);
      return _mm512_fmadd_pd(_mm512_cvtepi64_pd(x.e[2]), _mm512_cvtepi64_pd(y.e[2]), s);
   }
   // x - q y
   GRID_LANES Row Minus(int x, __m512i q, __m512d, int y) const
   {
      Row o;
      for (int l = 0; l < 3; l++)
         o.e[l] = _mm512_sub_epi64(r[x].e[l], _mm512_mullo_epi64(q, r[y].e[l]));
      return o;
   }
   GRID_LANES Row Minus(int x, __m512i c, __m512d, int y, __m512i e, __m512d, int z) const
   {
      Row o;
      for (int l = 0; l < 3; l++)
         o.e[l] = _mm512_sub_epi64(r[x].e[l], _mm512_add_epi64(_mm512_mullo_epi64(c, r[y].e[l]),
                                                               _mm512_mullo_epi64(e, r[z].e[l])));
      return o;
   }
   GRID_LANES __mmask8 Keeps(const Row&, __m512d reached) const
   {
      return _mm512_cmp_pd_mask(_mm512_mul_pd(_mm512_set1_pd(3), reached), _mm512_set1_pd(0x1p125),
                                _CMP_LT_OQ);
   }
   GRID_LANES void Accept(int x, __mmask8 s, const Row& o)
   {
      for (int l = 0; l < 3; l++)
         r[x].e[l] = _mm512_mask_mov_epi64(r[x].e[l], s, o.e[l]);
   }
   GRID_LANES void Swap(__mmask8 s, int i, int j)
   {
      for (int l = 0; l < 3; l++) {
         const __m512i x = r[i].e[l];
         r[i].e[l] = _mm512_mask_mov_epi64(x, s, r[j].e[l]);
         r[j].e[l] = _mm512_mask_mov_epi64(r[j].e[l], s, x);
      }
   }
   GRID_LANES void Clear()
   {
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            r[i].e[l] = _mm512_setzero_si512();
   }
   // lane k takes the job's rows (zero rows without one)
   GRID_LANES void Load(long k, const Job* job)
   {
      const __mmask8 s = (__mmask8) (1u << k);
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            r[i].e[l] = _mm512_mask_set1_epi64(r[i].e[l], s, job ? job->b[i][l] : 0);
   }
   struct alignas(64) Out {
      Int e[3][3][Width];
   };
   GRID_LANES void Store(Out& out) const
   {
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            _mm512_store_si512(out.e[i][l], r[i].e[l]);
   }
   static void Finish(Job* job, const Out& out, long k)
   {
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            job->b[i][l] = out.e[i][l][k];
   }
};

struct WideRows {
   typedef WideSpaceJob Job;
   // A lane stops once every squared length is seen below this, where U H
   // fits the Int rows.
   static constexpr double Narrow = 0x1p119;
   struct Row {
      __m512d d[3];
      __m512i u[3];
   };
   Row r[3];

   GRID_LANES __m512d Dot(const Row& x, const Row& y) const
   {
      const __m512d s = _mm512_mul_pd(x.d[0], y.d[0]);
      return _mm512_fmadd_pd(x.d[2], y.d[2], _mm512_fmadd_pd(x.d[1], y.d[1], s));
   }
   GRID_LANES Row Minus(int x, __m512i q, __m512d qd, int y) const
   {
      Row o;
      for (int l = 0; l < 3; l++) {
         o.d[l] = _mm512_fnmadd_pd(qd, r[y].d[l], r[x].d[l]);
         o.u[l] = _mm512_sub_epi64(r[x].u[l], _mm512_mullo_epi64(q, r[y].u[l]));
      }
      return o;
   }
   GRID_LANES Row Minus(int x, __m512i c, __m512d cd, int y, __m512i e, __m512d ed, int z) const
   {
      Row o;
      for (int l = 0; l < 3; l++) {
         o.d[l] = _mm512_fnmadd_pd(ed, r[z].d[l], _mm512_fnmadd_pd(cd, r[y].d[l], r[x].d[l]));
         o.u[l] = _mm512_sub_epi64(r[x].u[l], _mm512_add_epi64(_mm512_mullo_epi64(c, r[y].u[l]),
                                                               _mm512_mullo_epi64(e, r[z].u[l])));
      }
      return o;
   }
   GRID_LANES __mmask8 Keeps(const Row& o, __m512d) const
   {
      return _mm512_cmp_pd_mask(_mm512_abs_pd(o.d[2]), _mm512_set1_pd(0x1p48), _CMP_LT_OQ);
   }
   GRID_LANES void Accept(int x, __mmask8 s, const Row& o)
   {
      for (int l = 0; l < 3; l++) {
         r[x].d[l] = _mm512_mask_mov_pd(r[x].d[l], s, o.d[l]);
         r[x].u[l] = _mm512_mask_mov_epi64(r[x].u[l], s, o.u[l]);
      }
   }
   GRID_LANES void Swap(__mmask8 s, int i, int j)
   {
      for (int l = 0; l < 3; l++) {
         const __m512d x = r[i].d[l];
         r[i].d[l] = _mm512_mask_mov_pd(x, s, r[j].d[l]);
         r[j].d[l] = _mm512_mask_mov_pd(r[j].d[l], s, x);
         const __m512i y = r[i].u[l];
         r[i].u[l] = _mm512_mask_mov_epi64(y, s, r[j].u[l]);
         r[j].u[l] = _mm512_mask_mov_epi64(r[j].u[l], s, y);
      }
   }
   GRID_LANES void Clear()
   {
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++) {
            r[i].d[l] = _mm512_setzero_pd();
            r[i].u[l] = _mm512_setzero_si512();
         }
   }
   GRID_LANES void Load(long k, const Job* job)
   {
      const __mmask8 s = (__mmask8) (1u << k);
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++) {
            r[i].d[l] = _mm512_mask_mov_pd(r[i].d[l], s, _mm512_set1_pd(job ? job->d[i][l] : 0));
            r[i].u[l] = _mm512_mask_set1_epi64(r[i].u[l], s, i == l);
         }
   }
   struct alignas(64) Out {
      Int u[3][3][Width];
   };
   GRID_LANES void Store(Out& out) const
   {
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            _mm512_store_si512(out.u[i][l], r[i].u[l]);
   }
   static void Finish(Job* job, const Out& out, long k)
   {
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            job->u[i][l] = out.u[i][l][k];
   }
};

// The lanes' rows and their products.
template <class R>
struct Lanes {
   R rows;
   __m512d n[3], p01, p02, p12;

   // Rows i and j trade places in the lanes of mask s; p_a and p_b, the
   // products of the third row with i and with j, trade with them.
   GRID_LANES void SwapRows(__mmask8 s, int i, int j, __m512d& pa, __m512d& pb)
   {
      rows.Swap(s, i, j);
      const __m512d x = n[i];
      n[i] = _mm512_mask_mov_pd(x, s, n[j]);
      n[j] = _mm512_mask_mov_pd(n[j], s, x);
      const __m512d y = pa;
      pa = _mm512_mask_mov_pd(y, s, pb);
      pb = _mm512_mask_mov_pd(pb, s, y);
   }

   // The products of every lane in mask s from its rows.
   GRID_LANES void Products(__mmask8 s)
   {
      for (int i = 0; i < 3; i++)
         n[i] = _mm512_mask_mov_pd(n[i], s, rows.Dot(rows.r[i], rows.r[i]));
      p01 = _mm512_mask_mov_pd(p01, s, rows.Dot(rows.r[0], rows.r[1]));
      p02 = _mm512_mask_mov_pd(p02, s, rows.Dot(rows.r[0], rows.r[2]));
      p12 = _mm512_mask_mov_pd(p12, s, rows.Dot(rows.r[1], rows.r[2]));
   }
};

template <class R>
__attribute__((target("avx512f,avx512dq"))) void RoughInVectors(typename R::Job* const* jobs,
                                                                long n, double bound)
{
   typename R::Out out;
   long index[Width];
   long next = 0, live = 0;
   Lanes<R> L;
   L.rows.Clear();
   for (int i = 0; i < 3; i++)
      L.n[i] = _mm512_setzero_pd();
   L.p01 = L.p02 = L.p12 = _mm512_setzero_pd();
   // lane k takes the next basis, or idles on zero rows past the last
   auto take = [&](long k) {
      const long i = next < n ? next++ : n;
      index[k] = i;
      live += i < n;
      return i < n ? jobs[i] : nullptr;
   };
   for (long k = 0; k < Width; k++)
      L.rows.Load(k, take(k));
   L.Products(0xff);
   const __m512d B = _mm512_set1_pd(bound), dzero = _mm512_setzero_pd();
   __m512i steps = _mm512_setzero_si512();
   const __m512i one = _mm512_set1_epi64(1), cap = _mm512_set1_epi64(MaxSteps);
   const __m512d limit = _mm512_set1_pd(0x1p25), narrow = _mm512_set1_pd(R::Narrow);
   while (live > 0) {
      // the pair: b1 -= q b0
      const __m512i q = _mm512_cvtpd_epi64(_mm512_div_pd(L.p01, L.n[0]));
      const __m512d qd = _mm512_cvtepi64_pd(q);
      __mmask8 a = _mm512_cmp_pd_mask(_mm512_abs_pd(qd), limit, _CMP_LT_OQ) &
                   _mm512_cmp_pd_mask(qd, dzero, _CMP_NEQ_OQ);
      if (a) {
         const typename R::Row b1 = L.rows.Minus(1, q, qd, 0);
         const __m512d n1 = L.rows.Dot(b1, b1);
         a &= _mm512_cmp_pd_mask(n1, L.n[1], _CMP_LT_OQ) &
              L.rows.Keeps(b1, _mm512_fmadd_pd(_mm512_mul_pd(qd, qd), L.n[0], L.n[1]));
         L.rows.Accept(1, a, b1);
         L.n[1] = _mm512_mask_mov_pd(L.n[1], a, n1);
         L.p01 = _mm512_mask_mov_pd(L.p01, a, L.rows.Dot(L.rows.r[0], L.rows.r[1]));
         L.p12 = _mm512_mask_mov_pd(L.p12, a, L.rows.Dot(L.rows.r[1], L.rows.r[2]));
      }
      // b2 -= X b0 + Y b1
      const __m512d det = _mm512_fmsub_pd(L.n[0], L.n[1], _mm512_mul_pd(L.p01, L.p01));
      const __m512d x =
         _mm512_div_pd(_mm512_fmsub_pd(L.n[1], L.p02, _mm512_mul_pd(L.p01, L.p12)), det);
      const __m512d y =
         _mm512_div_pd(_mm512_fmsub_pd(L.n[0], L.p12, _mm512_mul_pd(L.p01, L.p02)), det);
      const __m512i xi = _mm512_cvtpd_epi64(x), yi = _mm512_cvtpd_epi64(y);
      const __m512d X = _mm512_cvtepi64_pd(xi), Y = _mm512_cvtepi64_pd(yi);
      __mmask8 b =
         _mm512_cmp_pd_mask(_mm512_abs_pd(X), limit, _CMP_LT_OQ) &
         _mm512_cmp_pd_mask(_mm512_abs_pd(Y), limit, _CMP_LT_OQ) &
         (_mm512_cmp_pd_mask(X, dzero, _CMP_NEQ_OQ) | _mm512_cmp_pd_mask(Y, dzero, _CMP_NEQ_OQ));
      if (b) {
         const typename R::Row b2 = L.rows.Minus(2, xi, X, 0, yi, Y, 1);
         const __m512d n2 = L.rows.Dot(b2, b2);
         const __m512d reached = _mm512_fmadd_pd(
            _mm512_mul_pd(Y, Y), L.n[1], _mm512_fmadd_pd(_mm512_mul_pd(X, X), L.n[0], L.n[2]));
         b &= _mm512_cmp_pd_mask(n2, L.n[2], _CMP_LT_OQ) & L.rows.Keeps(b2, reached);
         L.rows.Accept(2, b, b2);
         L.n[2] = _mm512_mask_mov_pd(L.n[2], b, n2);
         L.p02 = _mm512_mask_mov_pd(L.p02, b, L.rows.Dot(L.rows.r[0], L.rows.r[2]));
         L.p12 = _mm512_mask_mov_pd(L.p12, b, L.rows.Dot(L.rows.r[1], L.rows.r[2]));
      }
      // sorted by length: (0, 1), (1, 2), (0, 1)
      const __mmask8 s1 = _mm512_cmp_pd_mask(L.n[1], L.n[0], _CMP_LT_OQ);
      L.SwapRows(s1, 0, 1, L.p02, L.p12);
      const __mmask8 s2 = _mm512_cmp_pd_mask(L.n[2], L.n[1], _CMP_LT_OQ);
      L.SwapRows(s2, 1, 2, L.p01, L.p02);
      const __mmask8 s3 = _mm512_cmp_pd_mask(L.n[1], L.n[0], _CMP_LT_OQ);
      L.SwapRows(s3, 0, 1, L.p02, L.p12);
      steps = _mm512_add_epi64(steps, one);
      const __mmask8 done =
         (__mmask8) (~(a | b | s1 | s2 | s3) | _mm512_cmp_pd_mask(L.n[0], B, _CMP_LE_OQ) |
                     _mm512_cmp_pd_mask(L.n[1], B, _CMP_LE_OQ) |
                     _mm512_cmp_pd_mask(L.n[2], B, _CMP_LE_OQ) |
                     _mm512_cmpge_epi64_mask(steps, cap) |
                     (_mm512_cmp_pd_mask(L.n[0], narrow, _CMP_LT_OQ) &
                      _mm512_cmp_pd_mask(L.n[1], narrow, _CMP_LT_OQ) &
                      _mm512_cmp_pd_mask(L.n[2], narrow, _CMP_LT_OQ)));
      if (!done)
         continue;
      L.rows.Store(out);
      for (unsigned d = done; d; d &= d - 1) {
         const long k = __builtin_ctz(d);
         if (index[k] < n) {
            R::Finish(jobs[index[k]], out, k);
            live--;
         }
         L.rows.Load(k, take(k));
      }
      L.Products(done);
      steps = _mm512_mask_mov_epi64(steps, done, _mm512_setzero_si512());
   }
}
#endif

}   // namespace

// A row within the bound is seen within it, whatever the rounding.
inline double RoughBound(Wide bound)
{
   return bound < 0 ? -1 : RoughDouble(bound) * (1 + 0x1p-40);
}

void RoughSpaces(SpaceRows* const* rows, long n, Wide bound)
{
#ifdef GRID_VECTOR_SPACES
   if (n > 0 && VectorPlanes()) {
      RoughInVectors<IntRows>(rows, n, RoughBound(bound));
   }
#else
   (void) rows;
   (void) n;
   (void) bound;
#endif
}

void RoughWideSpaces(WideSpaceJob* const* jobs, long n, Wide bound)
{
#ifdef GRID_VECTOR_SPACES
   if (n > 0 && VectorPlanes())
      RoughInVectors<WideRows>(jobs, n, RoughBound(bound));
#else
   (void) jobs;
   (void) n;
   (void) bound;
#endif
}

void MachineSpaces(MachinePlane* planes, Int m, const Int* a, long n, Wide bound, bool wanted)
{
   if (!wanted)
      return;
   for (long i = 0; i < n; i++)
      planes[i].rough = false;
   if (!VectorPlanes())
      return;
   thread_local MachineReduction r;
   thread_local std::vector<SpaceRows*> rows;
   rows.clear();
   for (long i = 0; i < n; i++) {
      MachinePlane& p = planes[i];
      if (p.verdict != Verdict::Settled)
         continue;
      if (!p.kept) {
         Wide square;
         if (LoadMachinePlane(square, r, p, m, a ? a[i] : 0, NoBound) != Verdict::Settled || !r.fit)
            continue;
         for (int k = 0; k < 3; k++)
            for (int l = 0; l < 3; l++)
               p.handed.b[k][l] = r.B.b[k][l];
         p.kept = true;
      }
      p.space = p.handed;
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
