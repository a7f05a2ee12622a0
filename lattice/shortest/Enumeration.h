// The shortest-vector search shared by the machine and the general paths:
// Gram-Schmidt data from exact inner products, and Schnorr-Euchner
// enumeration whose candidates an exact judge recomputes in integers.
// Internal to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_ENUMERATION_H
#define GRID_LATTICE_SHORTEST_ENUMERATION_H

#include "lattice/Limits.h"
#include "lattice/shortest/Verdict.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace shortest {

// What the exact judge makes of a candidate.
enum class Offered {
   NotShorter,   // no shorter than the best so far
   NewBest,      // the new best, above the bound
   WithinBound   // the new best, at most the bound: the call is rejected
};

// The Lovasz condition of the reductions before an enumeration.  Near 1 the
// basis comes out about as short as LLL makes it, which keeps K (below)
// small and the enumeration tree narrow; the Int stages of low dimensions
// take a weaker one (MachineStages.h).
const double ReductionDelta = 0.99;

// The relative error eps of the floating form (below) beyond which the
// enumeration is not trusted.  A reduced basis stays far below it; a larger
// eps means a basis too skewed for the first-order analysis, left to the
// caller.
const double MaxFormError = 0x1p-10;

// The least eps used: a margin over the roundings the analysis leaves out,
// the conversion of best - 1 to double and its product with 1 + eps, each
// within a few units of 2^-53.
const double MinFormError = 0x1p-40;

// An enumeration candidate's coefficients satisfy |x_j| <= Y_j sqrt(radius)
// (below), which must stay below this: exact integers in double with 13 bits
// to spare, a long for the ZZ judge, and with machine entries below 2^61,
// products below 2^101, whose sums over MaxDims = 48 rows stay below 2^107.
const double CandidateCoefficientLimit = 0x1p40;

struct Orthogonal {
   long t;
   double mu[MaxDims][MaxDims];   // mu[i][j], j < i
   double r[MaxDims][MaxDims];    // r[i][j] = <b_i, b_j*>, r[i][i] = |b_i*|^2
   double length[MaxDims];        // |b_i|
};

// Row k from the inner products of b_k with b_0 .. b_k, all exact but for
// their rounding to double: the Cholesky recurrence, backward stable.
// Without diagonal, |b_k*|^2 is left as it was and |b_k| is not taken (the
// reduction's rows; the enumeration takes every row in full).  False if
// |b_k*|^2 does not come out positive.
inline bool Orthogonalize(Orthogonal& G, long k, const double* gram, bool diagonal = true)
{
   for (long j = 0; j <= (diagonal ? k : k - 1); j++) {
      double s = gram[j];
      for (long i = 0; i < j; i++)
         s -= G.mu[j][i] * G.r[k][i];
      G.r[k][j] = s;
      if (j < k)
         G.mu[k][j] = s / G.r[j][j];
   }
   if (diagonal)   // only the enumeration reads it, after rows taken in full
      G.length[k] = std::sqrt(gram[k]);
   return G.r[k][k] > 0;
}

// The least Y_j with |x_j| <= rho Y_j over the ellipsoid sum_i r_ii y_i^2 <=
// rho^2 of the floating form, y = M x, M_ij = mu_ji above the diagonal:
// with N = M^-1, x_j = sum_i N_ji y_i, so by Cauchy-Schwarz Y_j^2 =
// sum_(i>=j) N_ji^2 / r_ii (the squared length of a dual basis vector).  N
// comes by back substitution, N_ji = -sum_(j<l<=i) mu_lj N_li, and its
// computed N' by E_ji >= |N_ji - N'_ji|: each sum of at most t products is
// off by gamma sum |mu_lj| |N'_li|, gamma = (t + 2) 2^-52, and the error
// carried from the N'_li by sum |mu_lj| E_li.  The bound takes |N'| + E;
// the roundings of these sums of positive terms, of the divisions and of
// the square root, each within some t units of 2^-53 relative (the E too,
// compounded over at most t levels), lie well inside the factor 1 + 2^-30.
// Returns K = sum_j Y_j |b_j|.
inline double DualBound(const Orthogonal& G, double* Y)
{
   const long t = G.t;
   const double gamma = (t + 2) * 0x1p-52;
   static thread_local double N[MaxDims][MaxDims], E[MaxDims][MaxDims];
   double K = 0;
   for (long j = t - 1; j >= 0; j--) {
      N[j][j] = 1;
      E[j][j] = 0;
      double y = 1 / G.r[j][j];
      for (long i = j + 1; i < t; i++) {
         double n = 0, e = 0;
         for (long l = j + 1; l <= i; l++) {
            const double mu = G.mu[l][j];
            n -= mu * N[l][i];
            e += std::fabs(mu) * (E[l][i] + gamma * std::fabs(N[l][i]));
         }
         N[j][i] = n;
         E[j][i] = e;
         const double u = std::fabs(n) + e;
         y += u * u / G.r[i][i];
      }
      Y[j] = std::sqrt(y) * (1 + 0x1p-30);
      K += Y[j] * G.length[j];
   }
   return K;
}

// A judge with a member nodes[MaxDims] (a benchmark's) has the nodes that
// the enumeration visits counted by level; for the others the count is not
// compiled.
template <class Exact, class = void>
struct CountsNodes : std::false_type {
};
template <class Exact>
struct CountsNodes<Exact, std::void_t<decltype(std::declval<Exact&>().nodes[0])>> : std::true_type {
};

// Schnorr-Euchner enumeration of the integer x != 0, up to sign, with
// sum_i r_ii (x_i + sum_{j>i} mu_ji x_j)^2 <= radius, radius shrinking with
// every shorter vector found.  Each candidate goes to exact.Offer(x), which
// recomputes it in integers; exact.Radius() is best - 1.
//
// The floating value of the form is off by little.  The computed Cholesky
// factor R is exact for G + E with |E| <= c t u |R|^T |R| (u = 2^-53), so
// |x^T E x| <= c t u (sum_j |x_j| |b_j|)^2, and the rounding of centers and
// running sums along the tree is of the same kind.  Inside the ellipsoid of
// radius rho, |x_j| <= rho Y_j with Y_j = 1/|b_j*| + sum_{i>j} |mu_ij| Y_i,
// so both errors are below eps rho^2, eps = 8 (t+3) u K^2, K = sum_j Y_j |b_j|.
// Searching to (best - 1)(1 + eps) therefore misses no vector of squared
// length <= best - 1; by continuity the bound on |x_j| holds for every such
// vector, not only for those the floating form admits.  For a reduced basis
// K is a small multiple of t; a basis for which eps would exceed
// MaxFormError is left to the caller.
//
// The bound Y_j by the triangle inequality grows with the dimension as
// (3/2)^t may, and above some 38 dimensions it alone would leave eps beyond
// MaxFormError; there DualBound takes its place.
template <class Exact>
Verdict Enumerate(const Orthogonal& G, Exact& exact)
{
   const long t = G.t;
   double Y[MaxDims];
   double K = 0;
   for (long j = t - 1; j >= 0; j--) {
      double y = 1 / std::sqrt(G.r[j][j]);
      for (long i = j + 1; i < t; i++)
         y += std::fabs(G.mu[i][j]) * Y[i];
      Y[j] = y;
      K += y * G.length[j];
   }
   double eps = 8.0 * (t + 3) * 0x1p-53 * K * K;
   if (!(eps <= MaxFormError)) {
      K = DualBound(G, Y);
      eps = 8.0 * (t + 3) * 0x1p-53 * K * K;
   }
   if (!(eps <= MaxFormError))
      return Verdict::Unsettled;
   eps = std::max(eps, MinFormError);
   double radius = exact.Radius() * (1 + eps);
   if (radius < 1)
      return Verdict::Settled;
   for (long j = 0; j < t; j++)
      if (!(Y[j] * std::sqrt(radius) < CandidateCoefficientLimit))
         return Verdict::Unsettled;

   // The centers by partial sums: sigma[i][j] = -sum_(l>=j) x_l mu_li, of
   // which a descent to level i recomputes only the terms whose x_l changed
   // since, those of l <= stale[i + 1].  Each center is still one sum of the
   // same products, rounded as the analysis above allows in any order.
   //
   // A pass at level k computes at once the next x_k, its length and its
   // first child (nx, nl, and ncen, ncx, ncl at level k - 1), all of which
   // depend on x_(>=k) alone: the branch on them, after the subtree, waits on
   // nothing, where a mispredicted one would wait on their whole chain.
   double x[MaxDims], c[MaxDims], l[MaxDims + 1], dx[MaxDims], ddx[MaxDims];
   double nx[MaxDims], nl[MaxDims], ncen[MaxDims], ncx[MaxDims], ncl[MaxDims];
   double mu[MaxDims][MaxDims], sigma[MaxDims][MaxDims + 1], r[MaxDims];
   long stale[MaxDims + 1];
   for (long i = 0; i < t; i++) {
      for (long j = i + 1; j < t; j++)
         mu[i][j] = G.mu[j][i];
      sigma[i][t] = 0;
      stale[i] = t - 1;
      r[i] = G.r[i][i];
   }
   // The nearest integer, ties to even: the center of a node within the
   // radius is x_k of a real point of the ellipsoid (y_i = 0 below), so
   // |s| <= Y_k sqrt(radius) < 2^40, far inside 2^51, where s + 1.5 2^52
   // falls among doubles that are the integers (the child of a next x_k
   // serves only once that x_k is within the radius).  A tenth faster than
   // the conversion to an integer and back.
   auto nearest = [](double s) { return (s + 0x1.8p52) - 0x1.8p52; };
   long k = t - 1;
   x[k] = c[k] = 0;
   dx[k] = ddx[k] = 1;
   l[t] = 0;
   double lk = 0;
   bool fresh = true;   // x_k is the first at its level: its child is not computed yet
   for (;;) {
      if constexpr (CountsNodes<Exact>::value)
         exact.nodes[k]++;
      if (lk <= radius) {
         // the next x_k: zigzag around the center, or upward only while
         // every coordinate above is zero, which counts each of v, -v once
         double xn = x[k];
         if (l[k + 1] == 0) {
            xn += 1;
         }
         else {
            xn += dx[k];
            ddx[k] = -ddx[k];
            dx[k] = ddx[k] - dx[k];
         }
         const double yn = xn - c[k];
         nx[k] = xn;
         nl[k] = l[k + 1] + yn * yn * r[k];
         if (k > 0) {
            double* row = sigma[k - 1];
            const double* m = mu[k - 1];
            double center, child, length;
            if (fresh) {
               for (long j = stale[k]; j >= k; j--)
                  row[j] = row[j + 1] - x[j] * m[j];
               if (stale[k] > stale[k - 1])
                  stale[k - 1] = stale[k];
               stale[k] = k;
               center = row[k];
               child = nearest(center);
               const double y = child - center;
               length = lk + y * y * r[k - 1];
            }
            else {   // stale[k] = k since the first x_k: row[k] alone changes
               center = row[k] = ncen[k];
               child = ncx[k];
               length = ncl[k];
               if (stale[k - 1] < k)
                  stale[k - 1] = k;
            }
            const double cn = row[k + 1] - xn * m[k];
            const double cx = nearest(cn);
            const double y = cx - cn;
            ncen[k] = cn;
            ncx[k] = cx;
            ncl[k] = nl[k] + y * y * r[k - 1];
            k--;
            l[k + 1] = lk;
            c[k] = center;
            x[k] = child;
            dx[k] = ddx[k] = (center >= child) ? 1 : -1;
            lk = length;
            fresh = true;
            continue;
         }
         if (lk > 0) {   // x != 0
            Offered verdict = exact.Offer(x);
            if (verdict == Offered::WithinBound)
               return Verdict::Rejected;
            if (verdict == Offered::NewBest) {
               radius = exact.Radius() * (1 + eps);
               if (radius < 1)
                  return Verdict::Settled;
            }
         }
      }
      else if (++k == t) {
         return Verdict::Settled;
      }
      x[k] = nx[k];
      lk = nl[k];
      fresh = false;
   }
}

}   // namespace shortest

#endif
