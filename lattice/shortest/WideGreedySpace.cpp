#include "lattice/shortest/WideGreedySpace.h"

#include "lattice/shortest/GreedySpace.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace shortest {

namespace {

// The rounds of GreedySpace.cpp (Nguyen and Stehle's greedy reduction)
// on the inner products of the rows rounded to double.  The rows of these
// moduli start near 2^64, their squared lengths near 2^127, beyond Wide,
// and the exact Gram matrix in Quad costs several times as much.  A rounded
// entry is within 2^-51 of the entry (RoughDouble), so the inner product of
// the rounded rows x, y, and its rounding in three products and two sums, are
// within 2^-49.4 |x| |y| of <x, y>: every decision is the exact rounds' but
// where the values compared are that close, and there a wrong one costs a
// step at most.  The rows stay exact: the exact rounds (SpaceBasisShortest)
// take them over, check what these leave and finish, mostly at once.
//
// The coefficients of a step stay below StepCoefficientLimit: on Wide rows,
// entries below WideLimit, an update x - c y - e z is then below 2^100 +
// 2 2^125 < 2^127, exact (KeepWithinLimit), and Nearest's estimate of them
// is off by far less than one.  A step is taken only where its result is sure to be
// exact and within the rows' type; a step beyond ends the rounds, and the
// exact ones take any basis.  The rows are Wide, entries below WideLimit,
// which the exact rounds take, until every squared length is seen below
// NarrowSpan (entries below 2^60.01); Int from there.
const Wide WideLimit = SpaceEntryLimit;
const double NarrowSpan = 0x1p120;
const double StepCoefficientLimit = 0x1p25;

// The rounds end within O(log N) rounds and the descent within a few steps;
// these only stop a loop that the rounding would keep going.
const long MaxRounds = 200;
const int MaxDescent = 16;

// A row, rounded, and its squared length from the rounded entries.
template <class E>
struct RoughRow {
   E b[3];
   double d[3];
   double n;
};

// Wide rows: an update x - c y - e z of entries at most 2^100, |c|, |e| <
// 2^25, is below 2^100 + 2 2^125 < 2^127, exact, and kept where the bits
// from 100 on all equal the sign (below WideLimit).
static_assert(WideLimit == Wide(1) << (64 + 36), "KeepWithinLimit tests bit 100 on");
inline bool KeepWithinLimit(Wide* x, const Wide* r)
{
   Int top = 0;
   for (int l = 0; l < 3; l++) {
      const Int high = (Int) (r[l] >> 64) >> 36;
      top |= high ^ (high >> 63);
   }
   if (top != 0)
      return false;
   for (int l = 0; l < 3; l++)
      x[l] = r[l];
   return true;
}

// x -= c y + e z; false, x as it was, where the result would not be exact
// or within the rows' limit.
inline bool Subtract(RoughRow<Wide>& x, Int c, const RoughRow<Wide>& y, Int e,
                     const RoughRow<Wide>& z)
{
   Wide r[3];
   for (int l = 0; l < 3; l++)
      r[l] = x.b[l] - (Wide) c * y.b[l] - (Wide) e * z.b[l];
   return KeepWithinLimit(x.b, r);
}

// x -= c y, the descent's c = +-1 without a product.
inline bool Subtract(RoughRow<Wide>& x, Int c, const RoughRow<Wide>& y)
{
   Wide r[3];
   for (int l = 0; l < 3; l++)
      r[l] = c == 1 ? x.b[l] - y.b[l] : c == -1 ? x.b[l] + y.b[l] : x.b[l] - (Wide) c * y.b[l];
   return KeepWithinLimit(x.b, r);
}

// Int rows: the entries of x - c y - e z, and every partial sum and product
// on the way, are at most |x| + |c| |y| + |e| |z|, whose square is at most
// 3 (|x|^2 + c^2 |y|^2 + e^2 |z|^2).  Seen below IntReach, that is below
// 2^125.01 (the rounded squared lengths are within 2^-49), the entries are
// below 2^62.6: exact in Int.
const double IntReach = 0x1p125;

inline bool Subtract(RoughRow<Int>& x, Int c, const RoughRow<Int>& y, Int e, const RoughRow<Int>& z)
{
   const double dc = (double) c, de = (double) e;
   if (!(3 * (x.n + dc * dc * y.n + de * de * z.n) < IntReach))
      return false;
   for (int l = 0; l < 3; l++)
      x.b[l] -= c * y.b[l] + e * z.b[l];
   return true;
}

inline bool Subtract(RoughRow<Int>& x, Int c, const RoughRow<Int>& y)
{
   const double dc = (double) c;
   if (!(3 * (x.n + dc * dc * y.n) < IntReach))
      return false;
   for (int l = 0; l < 3; l++)
      x.b[l] -= c * y.b[l];
   return true;
}

inline double Dot(const double* x, const double* y)
{
   return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
}

// The rows in order of length where the rounds need it, by reference to
// their places, and the inner product p[k] of the two rows other than k: a
// swap of rows i and j trades p[i] and p[j] with them.
template <class E>
struct RoughBasis {
   RoughRow<E> place[3];
   RoughRow<E>* r[3] = {place, place + 1, place + 2};
   double p[3];

   void Swap(int i, int j)
   {
      std::swap(r[i], r[j]);
      std::swap(p[i], p[j]);
   }

   void RoundedProducts(int i)
   {
      RoughRow<E>& x = *r[i];
      x.n = Dot(x.d, x.d);
      for (int j = 0; j < 3; j++)
         if (j != i)
            p[j] = Dot(x.d, r[3 - i - j]->d);
   }

   // row i changed
   void Refresh(int i)
   {
      for (int l = 0; l < 3; l++)
         r[i]->d[l] = RoughDouble(r[i]->b[l]);
      RoundedProducts(i);
   }
};

// Nearest of GreedySpace.cpp in one pass: with coefficients below 2^25
// the estimate is off by far less than one, and the descent takes the rest.
template <class E>
bool RoughNearest(RoughBasis<E>& S)
{
   RoughRow<E>& b0 = *S.r[0];
   RoughRow<E>& b1 = *S.r[1];
   RoughRow<E>& b2 = *S.r[2];
   const double g00 = b0.n, g01 = S.p[2], g11 = b1.n, g02 = S.p[1], g12 = S.p[0];
   const double inverse = 1 / (g00 * g11 - g01 * g01);
   const double x = (g11 * g02 - g01 * g12) * inverse, y = (g00 * g12 - g01 * g02) * inverse;
   if (!(std::fabs(x) < StepCoefficientLimit && std::fabs(y) < StepCoefficientLimit))
      return false;
   const Int X = RoundToInt(x), Y = RoundToInt(y);
   if (X != 0 || Y != 0) {
      if (!Subtract(b2, X, b0, Y, b1))
         return false;
      S.Refresh(2);
   }
   const bool plus = g01 <= 0;
   const double nd = plus ? g00 + g11 + 2 * g01 : g00 + g11 - 2 * g01;
   for (int step = 0;; step++) {
      const double r0 = 2 * S.p[1], r1 = 2 * S.p[0], rd = plus ? r0 + r1 : r0 - r1;
      bool kept;
      if (r0 > g00 || r0 < -g00)
         kept = Subtract(b2, r0 > 0 ? 1 : -1, b0);
      else if (r1 > g11 || r1 < -g11)
         kept = Subtract(b2, r1 > 0 ? 1 : -1, b1);
      else if (rd > nd || rd < -nd)
         kept = Subtract(b2, rd > 0 ? 1 : -1, b0, plus == (rd > 0) ? 1 : -1, b1);
      else
         return true;
      if (!kept || step == MaxDescent)
         return false;
      S.Refresh(2);
   }
}

// The greedy rounds of GreedySpace.cpp in double from step k on, until
// the rounded values tell no more, a row may be within the bound (the exact
// rounds tell), or a step would leave the limits.  In Wide rows they stop
// once the rows fit Int, and say so.
template <class E>
bool RoughRounds(RoughBasis<E>& S, int& k, double bound)
{
   for (long round = 0; round < MaxRounds; round++) {
      if constexpr (std::is_same<E, Wide>::value)
         if (S.r[0]->n < NarrowSpan && S.r[1]->n < NarrowSpan && S.r[2]->n < NarrowSpan)
            return true;
      if (k == 1) {
         const double f = S.p[2] / S.r[0]->n;
         if (!(std::fabs(f) < StepCoefficientLimit))
            return false;
         const Int q = RoundToInt(f);
         if (q != 0) {
            if (!Subtract(*S.r[1], q, *S.r[0]))
               return false;
            S.Refresh(1);
            if (S.r[1]->n <= bound)
               return false;
         }
         if (S.r[1]->n < S.r[0]->n)
            S.Swap(0, 1);
         else
            k = 2;
         continue;
      }
      if (!RoughNearest(S))
         return false;
      const double n2 = S.r[2]->n;
      if (n2 <= bound || !(n2 < S.r[1]->n))
         return false;
      S.Swap(1, 2);
      if (n2 < S.r[0]->n) {
         S.Swap(0, 1);
         k = 1;
      }
   }
   return false;
}

// The rows (u, 0), (v, 0), (w, 1) of entries below limit in S, their rough
// products taken, and the rounds' first k: 1 where rows 0 and 1 are not yet
// reduced as a pair, else 2.  False where an entry reaches the limit.
template <class E>
bool StartRough(RoughBasis<E>& S, int& k, const E* const rows[3], E limit)
{
   for (int i = 0; i < 3; i++) {
      for (int l = 0; l < 2; l++) {
         const E x = rows[i][l];
         if (!(x < limit && x > -limit))
            return false;
         S.r[i]->b[l] = x;
         S.r[i]->d[l] = RoughDouble(x);
      }
      S.r[i]->b[2] = i == 2;
      S.r[i]->d[2] = i == 2;
   }
   for (int i = 0; i < 3; i++)
      S.RoundedProducts(i);
   const double twice = 2 * S.p[2];
   k = twice > S.r[0]->n || twice < -S.r[0]->n || S.r[1]->n < S.r[0]->n ? 1 : 2;
   return true;
}

}   // namespace

Verdict WideSpaceShortest(Wide& square, Wide basis[3][3], const Wide u[2], const Wide v[2],
                          const Wide w[2], Wide bound)
{
   const Wide* rows[3] = {u, v, w};
   RoughBasis<Wide> S;
   int k;
   if (!StartRough(S, k, rows, WideLimit))
      return Verdict::Unsettled;
   // a row within the bound is seen within it, whatever the rounding
   const double rough = bound < 0 ? -1 : RoughDouble(bound) * (1 + 0x1p-40);
   if (RoughRounds(S, k, rough)) {
      RoughBasis<Int> T;
      for (int i = 0; i < 3; i++) {
         for (int l = 0; l < 3; l++)
            T.r[i]->b[l] = (Int) S.r[i]->b[l], T.r[i]->d[l] = S.r[i]->d[l];
         T.r[i]->n = S.r[i]->n;
         T.p[i] = S.p[i];
      }
      RoughRounds(T, k, rough);
      Int sorted[3][3];
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            sorted[i][l] = T.r[i]->b[l];
      return SpaceBasisShortest(square, basis, sorted, bound);
   }
   Wide sorted[3][3];
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         sorted[i][l] = S.r[i]->b[l];
   return SpaceBasisShortest(square, basis, sorted, bound);
}

bool NarrowRoughSpace(SpaceRows& rows, const Wide u[2], const Wide v[2], const Wide w[2],
                      Wide bound)
{
   const Wide* from[3] = {u, v, w};
   RoughBasis<Wide> S;
   int k;
   if (!StartRough(S, k, from, WideLimit))
      return false;
   const double rough = bound < 0 ? -1 : RoughDouble(bound) * (1 + 0x1p-40);
   if (!RoughRounds(S, k, rough))
      return false;
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         rows.b[i][l] = (Int) S.r[i]->b[l];
   return true;
}

// The plane's Int rows, entries below 2^60 (SpaceShortest): about half the
// exact rounds' instructions a round on the lattice of 2^62, and most of the
// exact rounds left to check.
Verdict RoughSpaceShortest(Wide& square, Int basis[3][3], const Int u[2], const Int v[2],
                           const Int w[2], Wide bound)
{
   const Int* rows[3] = {u, v, w};
   RoughBasis<Int> S;
   int k;
   if (!StartRough(S, k, rows, Int(1) << 60))
      return Verdict::Unsettled;
   const double rough = bound < 0 ? -1 : RoughDouble(bound) * (1 + 0x1p-40);
   RoughRounds(S, k, rough);
   Int sorted[3][3];
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         sorted[i][l] = S.r[i]->b[l];
   Wide wide[3][3];
   const Verdict o = SpaceBasisShortest(square, wide, sorted, bound);
   if (o == Verdict::Settled)
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            basis[i][l] = (Int) wide[i][l];   // |b_i| <= lambda_i <= the longest row
   return o;
}

}   // namespace shortest
