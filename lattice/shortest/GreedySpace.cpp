#include "lattice/shortest/GreedySpace.h"

#include "lattice/arith/QuadArithmetic.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace shortest {

namespace {

// The greedy reduction of Nguyen and Stehle ("Low-dimensional lattice basis
// reduction revisited", ACM TALG 5, 2009), rows b0, b1, b2 kept in order of
// length: b_k is replaced by its distance vector to the nearest point of
// L(b0 .. b_(k-1)) and inserted where its length puts it, until it is no
// shorter than b_(k-1).  Up to dimension 4 its output reaches the successive
// minima (their main theorem): b0 is a shortest vector.
//
// Let N be the largest squared length of the rows when the rounds in one
// type of inner products begin.  A row is only ever replaced by the
// shortest vector of its coset modulo the rows before it, so the rows stay
// within sqrt(N).  A rounding in Nearest leaves a row r within |b2| + |b0| +
// |b1| + 2^-45 |b2| < 3.02 sqrt(N), and within 2.02 sqrt(N) after the last
// one, where the descent begins and only shortens r.  So inner products and
// squared lengths stay below 9.2 N, and the descent's doubled products
// 2 <r, e> (|e|^2 <= 2N) below 5.8 N.  A coefficient of Nearest is at most
// sqrt 2 |r| / |b0| + 1 < 4.3 sqrt(N) + 1 (|b0| >= 1, Nearest's estimate),
// one of Lagrange's step sqrt(N) + 1/2.  Rows in E, inner products in W:
//   Int, Int    for N < IntSpan = 2^59: 9.2 N < 2^63;
//   Int, Wide   for N < WideSpan = 2^121: 9.2 N < 2^125, entries and
//               coefficients below 4.3 sqrt(N) + 1 < 2^62.7;
//   Wide, Quad  for entries below SpaceEntryLimit = 2^100 (N < 3 2^200):
//               9.2 N < 2^205, entries and coefficients below 2^103.
// Each type hands over to the next as soon as every row is below its span.
const Wide IntSpan = SpaceIntSpan;
const Wide WideSpan = Wide(1) << 121;
const Quad QuadSpan{(UWide) WideSpan, 0};

// The greedy loop ends within O(log N) rounds (ibidem); this only guards a
// reduction that would not.
const long MaxRounds = 1000;

// Estimates below CoarseLimit are close enough for the last exact steps
// (Quotient, Nearest); larger ones take another pass from the exact
// remainder.
const double CoarseLimit = 0x1p40;

// A coefficient in the type of the rows.  Beyond 2^62 only for rows far
// apart in length: the library's conversion is rare enough.
template <class E>
E RoundTo(double x);
template <>
inline Int RoundTo<Int>(double x)
{
   return RoundToInt(x);
}
template <>
inline Wide RoundTo<Wide>(double x)
{
   return std::fabs(x) < 0x1p62 ? (Wide) RoundToInt(x) : (Wide) std::nearbyint(x);
}

template <class W, class E>
inline W Dot3(const E* x, const E* y)
{
   return (W) x[0] * y[0] + (W) x[1] * y[1] + (W) x[2] * y[2];
}

template <>
inline Quad Dot3<Quad, Wide>(const Wide* x, const Wide* y)
{
   return Product(x[0], y[0]) + Product(x[1], y[1]) + Product(x[2], y[2]);
}

// An inner product in the narrower type of its rows' next rounds (NarrowerOf),
// where it fits.
inline Int Narrowed(Wide x)
{
   return (Int) x;
}

inline Wide Narrowed(const Quad& x)
{
   return (Wide) x.lo;
}

template <class W>
struct NarrowerOf;
template <>
struct NarrowerOf<Wide> {
   typedef Int type;
};
template <>
struct NarrowerOf<Quad> {
   typedef Wide type;
};

template <class W>
W SpanOf();
template <>
inline Wide SpanOf<Wide>()
{
   return IntSpan;
}
template <>
inline Quad SpanOf<Quad>()
{
   return QuadSpan;
}

// The bound in W.  Squared lengths in Int are below 2^63: clipping the bound
// there changes no comparison.
template <class W>
W BoundIn(Wide bound);
template <>
inline Int BoundIn<Int>(Wide bound)
{
   return IntBound(bound);
}
template <>
inline Wide BoundIn<Wide>(Wide bound)
{
   return bound;
}
template <>
inline Quad BoundIn<Quad>(Wide bound)
{
   return QuadOf(bound);
}

// Rows in order of length where the rounds need it, entries in E, with their
// exact Gram matrix in W.
template <class E, class W>
struct GramBasis {
   E b[3][3];
   W g[3][3];

   // rows i and j trade places, k the third
   void Swap(int i, int j)
   {
      int k = 3 - i - j;
      for (int l = 0; l < 3; l++)
         std::swap(b[i][l], b[j][l]);
      std::swap(g[i][i], g[j][j]);
      std::swap(g[i][k], g[j][k]);
      g[k][i] = g[i][k];
      g[k][j] = g[j][k];
   }

   void Refresh(int i)
   {
      for (int j = 0; j < 3; j++)
         g[i][j] = g[j][i] = Dot3<W>(b[i], b[j]);
   }
};

// The integer nearest x / d for d > 0, |x / d| < 2^62, either neighbour of a
// tie, without a division in W: f is within 2^-49 |x / d|, so below
// CoarseLimit the rounding leaves |x| <= (1/2 + 2^-9) d, and above it
// |x| < 2^14 d.
template <class W>
Int Quotient(W x, W d)
{
   const double dd = RoughDouble(d);
   double f = RoughDouble(x) / dd;
   Int q = 0;
   for (;;) {
      Int s = RoundToInt(f);
      q += s;
      x -= (W) s * d;
      if (std::fabs(f) < CoarseLimit)
         break;
      f = RoughDouble(x) / dd;
   }
   if (x > d - x)
      q++;
   else if (-x > d + x)
      q--;
   return q;
}

// |x / d| < 2^126.
inline Wide Quotient(const Quad& x, const Quad& d)
{
   return ::NearestQuotient(x, d);
}

// b2 less the nearest point of L(b0, b1), (b0, b1) reduced; moved when b2
// changed.  As |2 <b0,b1>| <= |b0|^2 <= |b1|^2, |x b0 + y b1|^2 >= (x^2
// |b0|^2 + y^2 |b1|^2) / 2: the coefficients of the projection p of b2 are
// below sqrt 2 |p| / |b0|, and their Cramer estimate from the rounded Gram
// matrix (determinant >= 3/4 |b0|^2 |b1|^2) moves the point by less than
// 2^-46 |p| in the plane.  A rounding leaves r = b2 - X b0 - Y b1 within
// (|b0| + |b1|) / 2 + 2^-46 |p| of the orthogonal part of b2, its
// coefficients within 1/2 + 2^-45.5 |p| / |b0|; below CoarseLimit, within
// (1/2 + 2^-6) (|b0| + |b1|).  So passes from |p| / |b0| < 2^103 leave
// coefficients below 2^56, then 2^11, and the third is the last.
//
// The pair gives the obtuse superbase b0, s b1, -b0 - s b1 (s = -sign <b0,b1>
// or 1), whose three pairs of vectors cut out the Voronoi cell of the plane
// (Conway and Sloane, "Low-dimensional lattices VI", 1992): r is nearest once
// 2 |<r,e>| <= |e|^2 for e = b0, b1, b0 + s b1; until then r - e or r + e is
// strictly shorter, and the descent takes it.
template <class E, class W>
bool Nearest(GramBasis<E, W>& S, bool& moved)
{
   E* b0 = S.b[0];
   E* b1 = S.b[1];
   E* b2 = S.b[2];
   moved = false;
   for (int pass = 0;; pass++) {
      if (pass == 3)
         return false;
      double g00 = RoughDouble(S.g[0][0]), g01 = RoughDouble(S.g[0][1]);
      double g11 = RoughDouble(S.g[1][1]), g02 = RoughDouble(S.g[0][2]);
      double g12 = RoughDouble(S.g[1][2]);
      double inverse = 1 / (g00 * g11 - g01 * g01);
      double x = (g11 * g02 - g01 * g12) * inverse, y = (g00 * g12 - g01 * g02) * inverse;
      E X = RoundTo<E>(x), Y = RoundTo<E>(y);
      if (X == 0 && Y == 0)
         break;
      for (int l = 0; l < 3; l++)
         b2[l] = LowDifference(b2[l], X, b0[l], Y, b1[l]);   // exact: every row met fits E
      S.Refresh(2);
      moved = true;
      if (std::fabs(x) < CoarseLimit && std::fabs(y) < CoarseLimit)
         break;
   }
   const W zero{};
   const bool plus = !(zero < S.g[0][1]);   // s = 1
   const E s = plus ? 1 : -1;
   const W n0 = S.g[0][0], n1 = S.g[1][1], twice = S.g[0][1] + S.g[0][1];
   const W nd = plus ? n0 + n1 + twice : n0 + n1 - twice;
   const W m0 = -n0, m1 = -n1, md = -nd;
   for (;;) {
      const W r0 = S.g[0][2] + S.g[0][2], r1 = S.g[1][2] + S.g[1][2];
      const W rd = plus ? r0 + r1 : r0 - r1;
      E c0 = 0, c1 = 0;
      if (n0 < r0)
         c0 = 1;
      else if (r0 < m0)
         c0 = -1;
      else if (n1 < r1)
         c1 = 1;
      else if (r1 < m1)
         c1 = -1;
      else if (nd < rd)
         c0 = 1, c1 = s;
      else if (rd < md)
         c0 = -1, c1 = -s;
      else
         return true;
      for (int l = 0; l < 3; l++)
         b2[l] -= c0 * b0[l] + c1 * b1[l];
      S.Refresh(2);
      moved = true;
   }
}

// The greedy rounds in W from step k on.  Above Int they stop once every
// row is below the span of W, which they only ever stay (narrow is set):
// from there the next type carries them on.
template <class E, class W>
Verdict GreedyRounds(GramBasis<E, W>& S, int& k, W bound, bool& narrow)
{
   for (long round = 0;; round++) {
      if (round == MaxRounds)
         return Verdict::Unsettled;
      if constexpr (!std::is_same<W, Int>::value) {
         const W span = SpanOf<W>();
         if (S.g[0][0] < span && S.g[1][1] < span && S.g[2][2] < span) {
            narrow = true;
            return Verdict::Unsettled;
         }
      }
      if (k == 1) {
         // Lagrange's step; |q| |b0| <= |b1| + |b0| / 2
         E q = Quotient(S.g[0][1], S.g[0][0]);
         if (q != 0) {
            E* b0 = S.b[0];
            E* b1 = S.b[1];
            for (int l = 0; l < 3; l++)
               b1[l] -= q * b0[l];
            S.Refresh(1);
            if (S.g[1][1] <= bound)
               return Verdict::Rejected;
         }
         if (S.g[1][1] < S.g[0][0])
            S.Swap(0, 1);
         else
            k = 2;
         continue;
      }
      bool moved;
      if (!Nearest(S, moved))
         return Verdict::Unsettled;
      const W n2 = S.g[2][2];
      if (moved && n2 <= bound)
         return Verdict::Rejected;
      if (!(n2 < S.g[1][1]))
         return Verdict::Settled;
      // b2 is nearest-reduced against b0 and b1, so (b0, b2) is reduced
      // when b2 stays behind b0; ahead of it, Lagrange's step follows
      S.Swap(1, 2);
      if (n2 < S.g[0][0]) {
         S.Swap(0, 1);
         k = 1;
      }
   }
}

// The rows in place with their Gram matrix, and the step the rounds start
// from: Lagrange's step (1), unless b0, b1 are reduced already (2, as the
// plane hands them over).
template <class E, class W, class R>
int StartRounds(GramBasis<E, W>& S, const R rows[3][3])
{
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         S.b[i][l] = (E) rows[i][l];
   S.Refresh(0);
   S.Refresh(2);
   S.g[1][1] = Dot3<W>(S.b[1], S.b[1]);
   const W g00 = S.g[0][0], twice = S.g[0][1] + S.g[0][1];
   return g00 < twice || twice < -g00 || S.g[1][1] < g00 ? 1 : 2;
}

// The rounds from step k in W and the narrower types after them: Settled
// with the shortest squared length and the greedy basis in R, or what the
// rounds leave.
template <class R, class E, class W>
Verdict GreedyShortest(Wide& square, R basis[3][3], GramBasis<E, W>& S, int k, Wide bound)
{
   bool narrow = false;
   Verdict o = GreedyRounds(S, k, BoundIn<W>(bound), narrow);
   if constexpr (!std::is_same<W, Int>::value) {
      if (narrow) {
         GramBasis<Int, typename NarrowerOf<W>::type> T;
         for (int i = 0; i < 3; i++)
            for (int l = 0; l < 3; l++)
               T.b[i][l] = (Int) S.b[i][l], T.g[i][l] = Narrowed(S.g[i][l]);
         return GreedyShortest(square, basis, T, k, bound);
      }
   }
   if (o != Verdict::Settled)
      return o;
   if constexpr (std::is_same<W, Quad>::value) {
      if (S.g[0][0].hi != 0 || (Wide) S.g[0][0].lo < 0)
         return Verdict::Unsettled;   // not below 2^127
      square = Narrowed(S.g[0][0]);
   }
   else {
      square = S.g[0][0];
   }
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         basis[i][l] = S.b[i][l];
   return o;
}

// The same from Quad, once every row is checked against the bound.
Verdict QuadGreedyShortest(Wide& square, Wide basis[3][3], GramBasis<Wide, Quad>& S, int k,
                           Wide bound)
{
   const Quad top = QuadOf(bound);
   for (int i = 0; i < 3; i++)
      if (S.g[i][i] <= top)
         return Verdict::Rejected;
   return GreedyShortest(square, basis, S, k, bound);
}

}   // namespace

Verdict SpaceShortest(Wide& square, Int basis[3][3], const Int u[2], const Int v[2], const Int w[2],
                      Wide bound)
{
   const Int rows[3][3] = {{u[0], u[1], 0}, {v[0], v[1], 0}, {w[0], w[1], 1}};
   // entries below 2^60: squared lengths below 2^122, exact in Wide
   Wide n = 0;
   for (int i = 0; i < 3; i++) {
      Wide s = Dot3<Wide>(rows[i], rows[i]);
      if (s <= bound)
         return Verdict::Rejected;
      n = s > n ? s : n;
   }
   if (n >= WideSpan)
      return Verdict::Unsettled;
   if (n < IntSpan) {
      GramBasis<Int, Int> T;
      int k = StartRounds(T, rows);
      return GreedyShortest(square, basis, T, k, bound);
   }
   GramBasis<Int, Wide> S;
   int k = StartRounds(S, rows);
   return GreedyShortest(square, basis, S, k, bound);
}

Verdict SpaceBasisShortest(Wide& square, Wide basis[3][3], const Int rows[3][3], Wide bound)
{
   // entries below 2^62: squared lengths below 3 2^124, exact in Wide
   const uint64_t word = uint64_t(1) << 62;
   bool fit = true;
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         fit = fit && (uint64_t) rows[i][l] + word < 2 * word;
   Wide n = WideSpan;
   if (fit) {
      n = 0;
      for (int i = 0; i < 3; i++) {
         Wide s = Dot3<Wide>(rows[i], rows[i]);
         if (s <= bound)
            return Verdict::Rejected;
         n = s > n ? s : n;
      }
   }
   if (n < IntSpan) {
      GramBasis<Int, Int> T;
      int k = StartRounds(T, rows);
      return GreedyShortest(square, basis, T, k, bound);
   }
   if (n < WideSpan) {
      GramBasis<Int, Wide> S;
      int k = StartRounds(S, rows);
      return GreedyShortest(square, basis, S, k, bound);
   }
   GramBasis<Wide, Quad> S;
   int k = StartRounds(S, rows);
   return QuadGreedyShortest(square, basis, S, k, bound);
}

Verdict SpaceBasisShortest(Wide& square, Wide basis[3][3], const Wide rows[3][3], Wide bound)
{
   const Wide word = Wide(1) << 62;
   bool fit = true;
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++) {
         const Wide x = rows[i][l];
         if (!(x < SpaceEntryLimit && x > -SpaceEntryLimit))
            return Verdict::Unsettled;
         fit = fit && x < word && x > -word;
      }
   if (fit) {
      Int narrow[3][3];
      for (int i = 0; i < 3; i++)
         for (int l = 0; l < 3; l++)
            narrow[i][l] = (Int) rows[i][l];
      return SpaceBasisShortest(square, basis, narrow, bound);
   }
   GramBasis<Wide, Quad> S;
   int k = StartRounds(S, rows);
   return QuadGreedyShortest(square, basis, S, k, bound);
}

}   // namespace shortest
