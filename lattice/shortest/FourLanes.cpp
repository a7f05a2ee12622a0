#include "lattice/shortest/FourLanes.h"

#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/SpaceLanes.h"

#include <cmath>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace shortest {

namespace {

// As SpaceLanes.cpp: the exact stages take any basis, so this only bounds a
// lane that the doubles keep going.
const long MaxSteps = 96;

#if defined(__x86_64__) && defined(__GNUC__)
#define GRID_VECTOR_FOURS 1

#define GRID_LANES __attribute__((target("avx512f,avx512dq"))) inline

const long Width = 8;

// The rounds of SpaceLanes.cpp on four Int rows of four entries: each
// iteration the pair's Lagrange step, the third row's rounded projection on
// the plane of the first two, the fourth row's on the space of the first
// three (Cramer's rule on the doubles of their Gram matrix), and a sort of
// the four rows, each update kept where the row is seen shorter and exact:
// x - sum c_j y_j has entries, and every partial sum and product on the
// way, at most |x| + sum |c_j| |y_j|, whose square is at most 4 (|x|^2 +
// sum c_j^2 |y_j|^2); seen below 2^125 that is below 2^125.01, the entries
// below 2^62.6.  P[i][j] is the inner product of rows i and j, n[i] = P[i][i].
struct Lanes {
   __m512i e[4][4];
   __m512d P[4][4];
};

GRID_LANES __m512d Dot(const __m512i* x, const __m512i* y)
{
   __m512d s = _mm512_mul_pd(_mm512_cvtepi64_pd(x[0]), _mm512_cvtepi64_pd(y[0]));
   for (int l = 1; l < 4; l++)
      s = _mm512_fmadd_pd(_mm512_cvtepi64_pd(x[l]), _mm512_cvtepi64_pd(y[l]), s);
   return s;
}

// Row x's products with every row, in the lanes of mask s.
GRID_LANES void Refresh(Lanes& L, __mmask8 s, int x)
{
   for (int j = 0; j < 4; j++) {
      const __m512d p = _mm512_mask_mov_pd(L.P[x][j], s, Dot(L.e[x], L.e[j]));
      L.P[x][j] = p;
      L.P[j][x] = p;
   }
}

// Rows i and j trade places in the lanes of mask s, with their products.
GRID_LANES void SwapRows(Lanes& L, __mmask8 s, int i, int j)
{
   for (int l = 0; l < 4; l++) {
      const __m512i x = L.e[i][l];
      L.e[i][l] = _mm512_mask_mov_epi64(x, s, L.e[j][l]);
      L.e[j][l] = _mm512_mask_mov_epi64(L.e[j][l], s, x);
   }
   // rows i and j of P trade, then columns i and j
   for (int k = 0; k < 4; k++) {
      const __m512d x = L.P[i][k];
      L.P[i][k] = _mm512_mask_mov_pd(x, s, L.P[j][k]);
      L.P[j][k] = _mm512_mask_mov_pd(L.P[j][k], s, x);
   }
   for (int k = 0; k < 4; k++) {
      const __m512d x = L.P[k][i];
      L.P[k][i] = _mm512_mask_mov_pd(x, s, L.P[k][j]);
      L.P[k][j] = _mm512_mask_mov_pd(L.P[k][j], s, x);
   }
}

// x -= sum c_j y_j over the rows j < x, kept in mask s where the new row is
// seen shorter and exact; the mask kept.
GRID_LANES __mmask8 Subtract(Lanes& L, __mmask8 s, int x, const __m512i* c, const __m512d* cd)
{
   const __m512d limit = _mm512_set1_pd(0x1p25);
   __m512d reached = L.P[x][x];
   __mmask8 nonzero = 0;
   for (int j = 0; j < x; j++) {
      s &= _mm512_cmp_pd_mask(_mm512_abs_pd(cd[j]), limit, _CMP_LT_OQ);
      nonzero |= _mm512_cmp_pd_mask(cd[j], _mm512_setzero_pd(), _CMP_NEQ_OQ);
      reached = _mm512_fmadd_pd(_mm512_mul_pd(cd[j], cd[j]), L.P[j][j], reached);
   }
   s &= nonzero & _mm512_cmp_pd_mask(_mm512_mul_pd(_mm512_set1_pd(4), reached),
                                     _mm512_set1_pd(0x1p125), _CMP_LT_OQ);
   if (!s)
      return 0;
   __m512i row[4];
   for (int l = 0; l < 4; l++) {
      __m512i sum = _mm512_mullo_epi64(c[0], L.e[0][l]);
      for (int j = 1; j < x; j++)
         sum = _mm512_add_epi64(sum, _mm512_mullo_epi64(c[j], L.e[j][l]));
      row[l] = _mm512_sub_epi64(L.e[x][l], sum);
   }
   s &= _mm512_cmp_pd_mask(Dot(row, row), L.P[x][x], _CMP_LT_OQ);
   for (int l = 0; l < 4; l++)
      L.e[x][l] = _mm512_mask_mov_epi64(L.e[x][l], s, row[l]);
   Refresh(L, s, x);
   return s;
}

// Lane k takes the rows r, or zero rows without any.
GRID_LANES void Load(Lanes& L, long k, const FourRows* r)
{
   const __mmask8 s = (__mmask8) (1u << k);
   for (int i = 0; i < 4; i++)
      for (int l = 0; l < 4; l++)
         L.e[i][l] = _mm512_mask_mov_epi64(L.e[i][l], s, _mm512_set1_epi64(r ? r->b[i][l] : 0));
}

// The nearest integers to a double's lanes, as Int and as double.
GRID_LANES void Round(__m512d x, __m512i& i, __m512d& d)
{
   i = _mm512_cvtpd_epi64(x);
   d = _mm512_cvtepi64_pd(i);
}

__attribute__((target("avx512f,avx512dq"))) void FoursInVectors(FourRows* const* rows, long n,
                                                                double bound)
{
   alignas(64) Int out[4][4][Width];
   long index[Width];
   long next = 0, live = 0;
   Lanes L;
   for (int i = 0; i < 4; i++)
      for (int l = 0; l < 4; l++) {
         L.e[i][l] = _mm512_setzero_si512();
         L.P[i][l] = _mm512_setzero_pd();
      }
   auto take = [&](long k) {
      const long i = next < n ? next++ : n;
      index[k] = i;
      live += i < n;
      return i < n ? rows[i] : nullptr;
   };
   for (long k = 0; k < Width; k++)
      Load(L, k, take(k));
   for (int x = 0; x < 4; x++)
      Refresh(L, 0xff, x);
   const __m512d B = _mm512_set1_pd(bound);
   __m512i steps = _mm512_setzero_si512();
   const __m512i one = _mm512_set1_epi64(1), cap = _mm512_set1_epi64(MaxSteps);
   while (live > 0) {
      __m512i c[3];
      __m512d cd[3];
      // the pair: b1 -= q b0
      Round(_mm512_div_pd(L.P[0][1], L.P[0][0]), c[0], cd[0]);
      const __mmask8 a = Subtract(L, 0xff, 1, c, cd);
      // b2 -= X b0 + Y b1
      {
         const __m512d n0 = L.P[0][0], n1 = L.P[1][1], p01 = L.P[0][1];
         const __m512d p02 = L.P[0][2], p12 = L.P[1][2];
         const __m512d det = _mm512_fmsub_pd(n0, n1, _mm512_mul_pd(p01, p01));
         Round(_mm512_div_pd(_mm512_fmsub_pd(n1, p02, _mm512_mul_pd(p01, p12)), det), c[0], cd[0]);
         Round(_mm512_div_pd(_mm512_fmsub_pd(n0, p12, _mm512_mul_pd(p01, p02)), det), c[1], cd[1]);
      }
      const __mmask8 b = Subtract(L, 0xff, 2, c, cd);
      // b3 -= the rounded coordinates of its projection on b0, b1, b2, by
      // the cofactors of their Gram matrix
      {
         const __m512d n0 = L.P[0][0], n1 = L.P[1][1], n2 = L.P[2][2];
         const __m512d p01 = L.P[0][1], p02 = L.P[0][2], p12 = L.P[1][2];
         const __m512d r0 = L.P[0][3], r1 = L.P[1][3], r2 = L.P[2][3];
         const __m512d c00 = _mm512_fmsub_pd(n1, n2, _mm512_mul_pd(p12, p12));
         const __m512d c01 = _mm512_fmsub_pd(p02, p12, _mm512_mul_pd(p01, n2));
         const __m512d c02 = _mm512_fmsub_pd(p01, p12, _mm512_mul_pd(p02, n1));
         const __m512d c11 = _mm512_fmsub_pd(n0, n2, _mm512_mul_pd(p02, p02));
         const __m512d c12 = _mm512_fmsub_pd(p01, p02, _mm512_mul_pd(n0, p12));
         const __m512d c22 = _mm512_fmsub_pd(n0, n1, _mm512_mul_pd(p01, p01));
         const __m512d det =
            _mm512_fmadd_pd(n0, c00, _mm512_fmadd_pd(p01, c01, _mm512_mul_pd(p02, c02)));
         const __m512d inverse = _mm512_div_pd(_mm512_set1_pd(1), det);
         const __m512d x0 =
            _mm512_fmadd_pd(c00, r0, _mm512_fmadd_pd(c01, r1, _mm512_mul_pd(c02, r2)));
         const __m512d x1 =
            _mm512_fmadd_pd(c01, r0, _mm512_fmadd_pd(c11, r1, _mm512_mul_pd(c12, r2)));
         const __m512d x2 =
            _mm512_fmadd_pd(c02, r0, _mm512_fmadd_pd(c12, r1, _mm512_mul_pd(c22, r2)));
         Round(_mm512_mul_pd(x0, inverse), c[0], cd[0]);
         Round(_mm512_mul_pd(x1, inverse), c[1], cd[1]);
         Round(_mm512_mul_pd(x2, inverse), c[2], cd[2]);
      }
      const __mmask8 d = Subtract(L, 0xff, 3, c, cd);
      // sorted by length: (0, 1), (2, 3), (0, 2), (1, 3), (1, 2)
      __mmask8 swapped = 0;
      const int pairs[5][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
      for (const auto& q : pairs) {
         const __mmask8 s = _mm512_cmp_pd_mask(L.P[q[1]][q[1]], L.P[q[0]][q[0]], _CMP_LT_OQ);
         SwapRows(L, s, q[0], q[1]);
         swapped |= s;
      }
      steps = _mm512_add_epi64(steps, one);
      __mmask8 done = (__mmask8) ~(a | b | d | swapped) | _mm512_cmpge_epi64_mask(steps, cap);
      for (int i = 0; i < 4; i++)
         done |= _mm512_cmp_pd_mask(L.P[i][i], B, _CMP_LE_OQ);
      if (!done)
         continue;
      for (int i = 0; i < 4; i++)
         for (int l = 0; l < 4; l++)
            _mm512_store_si512(out[i][l], L.e[i][l]);
      for (unsigned e = done; e; e &= e - 1) {
         const long k = __builtin_ctz(e);
         if (index[k] < n) {
            FourRows& r = *rows[index[k]];
            for (int i = 0; i < 4; i++)
               for (int l = 0; l < 4; l++)
                  r.b[i][l] = out[i][l][k];
            live--;
         }
         Load(L, k, take(k));
      }
      for (int x = 0; x < 4; x++)
         Refresh(L, done, x);
      steps = _mm512_mask_mov_epi64(steps, done, _mm512_setzero_si512());
   }
}
#endif

}   // namespace

void RoughFours(FourRows* const* rows, long n, Wide bound)
{
#ifdef GRID_VECTOR_FOURS
   if (n > 0 && VectorPlanes())
      FoursInVectors(rows, n, bound < 0 ? -1 : RoughDouble(bound) * (1 + 0x1p-40));
#else
   (void) rows;
   (void) n;
   (void) bound;
#endif
}

// The coordinates of j in the basis b by Cramer's rule in double, rounded:
// below 2^29 (checked), within a relative 2^-50 of the true ones for rows
// this short, so rounding them leaves j within about |b_0| + |b_1| + |b_2|
// of its nearest point.  Products below 2^89 and sums in Wide, exact.
bool JoinedRowOfFour(Int out[4], const Wide j[4], const Int b[3][4])
{
   double g[3][3], r[3], jd[4];
   for (int l = 0; l < 4; l++)
      jd[l] = RoughDouble(j[l]);
   for (int i = 0; i < 3; i++) {
      r[i] = 0;
      for (int l = 0; l < 4; l++)
         r[i] += (double) b[i][l] * jd[l];
      for (int k = 0; k < 3; k++) {
         g[i][k] = 0;
         for (int l = 0; l < 4; l++)
            g[i][k] += (double) b[i][l] * (double) b[k][l];
      }
   }
   const double c00 = g[1][1] * g[2][2] - g[1][2] * g[1][2];
   const double c01 = g[0][2] * g[1][2] - g[0][1] * g[2][2];
   const double c02 = g[0][1] * g[1][2] - g[0][2] * g[1][1];
   const double c11 = g[0][0] * g[2][2] - g[0][2] * g[0][2];
   const double c12 = g[0][1] * g[0][2] - g[0][0] * g[1][2];
   const double c22 = g[0][0] * g[1][1] - g[0][1] * g[0][1];
   const double det = g[0][0] * c00 + g[0][1] * c01 + g[0][2] * c02;
   const double x[3] = {(c00 * r[0] + c01 * r[1] + c02 * r[2]) / det,
                        (c01 * r[0] + c11 * r[1] + c12 * r[2]) / det,
                        (c02 * r[0] + c12 * r[1] + c22 * r[2]) / det};
   Int q[3];
   for (int i = 0; i < 3; i++) {
      if (!(std::fabs(x[i]) < 0x1p29))
         return false;
      q[i] = RoundToInt(x[i]);
   }
   const Wide limit = Wide(1) << 60;
   for (int l = 0; l < 4; l++) {
      Wide y = j[l];
      for (int i = 0; i < 3; i++)
         y -= (Wide) q[i] * b[i][l];
      if (!(y < limit && y > -limit))
         return false;
      out[l] = (Int) y;
   }
   return true;
}

bool FourRowsOf(FourRows& rows, Int joined[4], const Wide greedy[3][3], const Wide w[2])
{
   const Wide limit = Wide(1) << 60;
   Int b[3][4];
   for (int k = 0; k < 3; k++) {
      for (int l = 0; l < 3; l++) {
         if (!(greedy[k][l] < limit && greedy[k][l] > -limit))
            return false;
         b[k][l] = (Int) greedy[k][l];
      }
      b[k][3] = 0;
   }
   const Wide j[4] = {0, w[0], w[1], 1};
   if (!JoinedRowOfFour(joined, j, b))
      return false;
   for (int k = 0; k < 3; k++)
      for (int l = 0; l < 4; l++)
         rows.b[k][l] = b[k][l];
   for (int l = 0; l < 4; l++)
      rows.b[3][l] = joined[l];
   return true;
}

bool FinishSpace(SpaceFinish& f, bool& spaced, const SpaceRows& space, const Wide w[2], Wide bound3)
{
   Wide wide[3][3];
   f.verdict3 = SpaceBasisShortest(f.square3, wide, space.b, bound3);
   spaced = f.verdict3 != Verdict::Unsettled;
   if (f.verdict3 != Verdict::Settled)
      return false;
   for (int k = 0; k < 3; k++)
      for (int l = 0; l < 3; l++)
         f.basis3.b[k][l] = (Int) wide[k][l];   // within the rows before
   return FourRowsOf(f.rows4, f.joined4, wide, w);
}

void MachineFours(MachinePlane* planes, long n, Wide bound3, Wide bound4, bool wanted)
{
   for (long i = 0; i < n; i++)
      planes[i].spaced = planes[i].four = false;
   if (!wanted || !VectorPlanes())
      return;
   thread_local std::vector<FourRows*> rows;
   rows.clear();
   for (long i = 0; i < n; i++) {
      MachinePlane& p = planes[i];
      // (0, w), w = (w0, w1, 1) the row that joined dimension 3
      const Wide w[2] = {p.handed.b[2][0], p.handed.b[2][1]};
      if (p.rough && (p.four = FinishSpace(p.finish, p.spaced, p.space, w, bound3)))
         rows.push_back(&p.finish.rows4);
   }
   RoughFours(rows.data(), (long) rows.size(), bound4);
}

Verdict LoadFinishedSpace(Wide& square, MachineReduction& r, const SpaceFinish& f, Wide bound)
{
   if (f.verdict3 == Verdict::Rejected || f.square3 <= bound) {
      r.fit = false;
      return Verdict::Rejected;
   }
   square = f.square3;
   return TakeSpace(r, Verdict::Settled, f.basis3.b);
}

}   // namespace shortest
