#include "ShortestVector.h"

#include "FatalError.h"

#include <NTL/LLL.h>
#include <NTL/mat_ZZ.h>

#include <fplll.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace NTL;

namespace {

typedef int64_t Int;
typedef __int128 Wide;
typedef unsigned __int128 UWide;

const int MaxDim = ShortestDims;

// Machine basis entries stay below 2^61 in absolute value: a product of two
// is below 2^122 and a sum of 24 of them below 2^127, so every inner product
// of two rows is exact in Wide.
const Int EntryLimit = Int(1) << 61;

// Candidates of the machine path are judged against a best squared length
// below 2^124; a coordinate of 2^62 or more alone exceeds that.
const Wide BestLimit = Wide(1) << 124;
const Wide CoordinateLimit = Wide(1) << 62;

const Wide WideMax = ~(UWide) 0 >> 1;

// Result of a stage that may not settle the call by itself.
enum Outcome { Rejected = 0, Settled = 1, Unsettled = -1 };

// ---------------------------------------------------------------------------
// Conversions at the interface.

UWide ToUWide(const ZZ& z)   // 0 <= z < 2^128
{
   if (NumBits(z) <= 64)   // the search's bounds: no temporaries
      return conv<unsigned long>(z);
   ZZ low, high;
   trunc(low, z, 64);
   RightShift(high, z, 64);
   return ((UWide) to_ulong(high) << 64) | (UWide) to_ulong(low);
}

void FromUWide(ZZ& z, UWide x)
{
   unsigned long high = (unsigned long) (x >> 64);
   conv(z, (unsigned long) x);
   if (high) {
      ZZ h;
      conv(h, high);
      LeftShift(h, h, 64);
      z += h;
   }
}

// The bound as a machine number: -1 when nothing is rejected, clipped from
// above at limit, which is at least every squared length the caller meets.
template <class W>
W ClipBound(const ZZ* bound, W limit)
{
   if (!bound || sign(*bound) < 0)
      return -1;
   if (NumBits(*bound) > 127 || ToUWide(*bound) >= (UWide) limit)
      return limit;
   return (W) ToUWide(*bound);
}

// ---------------------------------------------------------------------------
// Dimension 2: Lagrange reduction of (m, 0), (c, 1), c = -a mod m centered.
// Each step replaces the longer vector by a vector no longer than it, so
// every vector met is no longer than m: coordinates stay within m and inner
// products and squared lengths within m^2.  W holds m^2; q*u fits in W as
// |q| |u| <= |v| + |u| <= 2m.

// The integer nearest p/n, n > 0, exactly.
inline Int RoundQuotient(Int p, Int n)
{
   Int q = p / n, r = p - q * n;
   if (r > 0 && r > n - r)
      q++;
   else if (r < 0 && -r > n + r)
      q--;
   return q;
}

// Here |p/n| <= m < 2^63; the double estimate is refined by one correction
// step, which leaves an error below one, and finished exactly.
inline Int RoundQuotient(Wide p, Wide n)
{
   Int q = (Int) std::nearbyint((double) p / (double) n);
   Wide r = p - (Wide) q * n;
   Int fix = (Int) std::nearbyint((double) r / (double) n);
   q += fix;
   r -= (Wide) fix * n;
   while (r > 0 && r > n - r) {
      q++;
      r -= n;
   }
   while (r < 0 && -r > n + r) {
      q--;
      r += n;
   }
   return q;
}

// Reduces (u, v) to a Lagrange-reduced basis, u shortest.  Rejected as soon
// as some vector of squared length <= bound is met (bound < 0: never).
template <class W>
Outcome Lagrange(W& square, Int u[2], Int v[2], W bound)
{
   W nu = (W) u[0] * u[0] + (W) u[1] * u[1];
   W nv = (W) v[0] * v[0] + (W) v[1] * v[1];
   if (nu <= bound || nv <= bound)
      return Rejected;
   if (nu > nv) {
      std::swap(u[0], v[0]);
      std::swap(u[1], v[1]);
      std::swap(nu, nv);
   }
   for (;;) {
      W p = (W) u[0] * v[0] + (W) u[1] * v[1];
      Int q = RoundQuotient(p, nu);
      if (q == 0)
         break;   // nv > nu here
      v[0] = (Int) (v[0] - (W) q * u[0]);
      v[1] = (Int) (v[1] - (W) q * u[1]);
      nv = (W) v[0] * v[0] + (W) v[1] * v[1];
      if (nv <= bound)
         return Rejected;
      if (nv >= nu)
         break;
      std::swap(u[0], v[0]);
      std::swap(u[1], v[1]);
      std::swap(nu, nv);
   }
   square = nu;
   return Settled;
}

// Lagrange reduction in ZZ, for any m; the basis comes out in (u, v).
bool LagrangeBasisZZ(ZZ& nu, ZZ& u0, ZZ& u1, ZZ& v0, ZZ& v1, const ZZ& m,
                     const ZZ& c, const ZZ* bound)
{
   ZZ nv, p, q, r, t0, t1;
   u0 = m;
   clear(u1);
   v0 = c;
   set(v1);
   nu = u0 * u0;
   nv = v0 * v0 + 1;
   if (bound && (nu <= *bound || nv <= *bound))
      return false;
   if (nu > nv) {
      swap(u0, v0);
      swap(u1, v1);
      swap(nu, nv);
   }
   for (;;) {
      p = u0 * v0 + u1 * v1;
      // q = floor((2p + nu) / (2nu)), the integer nearest p/nu
      DivRem(q, r, 2 * p + nu, 2 * nu);
      if (IsZero(q))
         break;
      mul(t0, q, u0);
      mul(t1, q, u1);
      v0 -= t0;
      v1 -= t1;
      nv = v0 * v0 + v1 * v1;
      if (bound && nv <= *bound)
         return false;
      if (nv >= nu)
         break;
      swap(u0, v0);
      swap(u1, v1);
      swap(nu, nv);
   }
   return true;
}

// Lagrange reduction of (m, 0), (c, 1) for m < 2^63, in Int when m^2 fits.
Outcome PlaneLagrange(Wide& square, Int u[2], Int v[2], Int m, Wide bound)
{
   if (m <= 3037000499) {   // m^2 < 2^63
      Int s = 0;
      Outcome o = Lagrange<Int>(s, u, v, bound > INT64_MAX ? INT64_MAX : (Int) bound);
      square = s;
      return o;
   }
   return Lagrange<Wide>(square, u, v, bound);
}

bool LagrangeZZ(ZZ& square, const ZZ& m, const ZZ& c, const ZZ* bound)
{
   ZZ u0, u1, v0, v1;
   return LagrangeBasisZZ(square, u0, u1, v0, v1, m, c, bound);
}

// ---------------------------------------------------------------------------
// Gram-Schmidt data shared by the reductions and the enumeration.

struct Orthogonal {
   long t;
   double mu[MaxDim][MaxDim];   // mu[i][j], j < i
   double r[MaxDim][MaxDim];    // r[i][j] = <b_i, b_j*>, r[i][i] = |b_i*|^2
   double length[MaxDim];       // |b_i|
};

// Row k from the inner products of b_k with b_0 .. b_k, all exact but for
// their rounding to double: the Cholesky recurrence, backward stable.
// Without diagonal, |b_k*|^2 is left as it was.  False if it does not come
// out positive.
inline bool Orthogonalize(Orthogonal& G, long k, const double* gram,
                          bool diagonal = true)
{
   for (long j = 0; j <= (diagonal ? k : k - 1); j++) {
      double s = gram[j];
      for (long i = 0; i < j; i++)
         s -= G.mu[j][i] * G.r[k][i];
      G.r[k][j] = s;
      if (j < k)
         G.mu[k][j] = s / G.r[j][j];
   }
   G.length[k] = std::sqrt(gram[k]);
   return G.r[k][k] > 0;
}

// ---------------------------------------------------------------------------
// Schnorr-Euchner enumeration of the integer x != 0, up to sign, with
// sum_i r_ii (x_i + sum_{j>i} mu_ji x_j)^2 <= radius, radius shrinking with
// every shorter vector found.  Each candidate goes to exact.Offer(x), which
// recomputes it in integers: 0 not shorter, 1 new best, 2 at most the bound.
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
// K is a small multiple of t; a basis for which eps would exceed 2^-10 is
// left to the caller.
template <class Exact>
Outcome Enumerate(const Orthogonal& G, Exact& exact)
{
   const long t = G.t;
   double Y[MaxDim];
   double K = 0;
   for (long j = t - 1; j >= 0; j--) {
      double y = 1 / std::sqrt(G.r[j][j]);
      for (long i = j + 1; i < t; i++)
         y += std::fabs(G.mu[i][j]) * Y[i];
      Y[j] = y;
      K += y * G.length[j];
   }
   double eps = 8.0 * (t + 3) * 0x1p-53 * K * K;
   if (!(eps <= 0x1p-10))
      return Unsettled;
   eps = std::max(eps, 0x1p-40);
   double radius = exact.Radius() * (1 + eps);
   if (radius < 1)
      return Settled;
   // x stays an exact integer in double, and its products with the basis
   // exact in the checkers
   for (long j = 0; j < t; j++)
      if (!(Y[j] * std::sqrt(radius) < 0x1p40))
         return Unsettled;

   double x[MaxDim], c[MaxDim], l[MaxDim + 1], dx[MaxDim], ddx[MaxDim];
   long k = t - 1;
   x[k] = c[k] = 0;
   dx[k] = ddx[k] = 1;
   l[t] = 0;
   for (;;) {
      double y = x[k] - c[k];
      double lk = l[k + 1] + y * y * G.r[k][k];
      if (lk <= radius) {
         if (k > 0) {
            k--;
            l[k + 1] = lk;
            double s = 0;
            for (long j = k + 1; j < t; j++)
               s -= x[j] * G.mu[j][k];
            c[k] = s;
            x[k] = std::nearbyint(s);
            dx[k] = ddx[k] = (s >= x[k]) ? 1 : -1;
            continue;
         }
         if (lk > 0) {   // x != 0
            int verdict = exact.Offer(x);
            if (verdict == 2)
               return Rejected;
            if (verdict == 1) {
               radius = exact.Radius() * (1 + eps);
               if (radius < 1)
                  return Settled;
            }
         }
      } else if (++k == t) {
         return Settled;
      }
      // next x_k: zigzag around the center, or upward only while every
      // coordinate above is zero, which counts each of v, -v once
      if (l[k + 1] == 0) {
         x[k] += 1;
      } else {
         x[k] += dx[k];
         ddx[k] = -ddx[k];
         dx[k] = ddx[k] - dx[k];
      }
   }
}

// ---------------------------------------------------------------------------
// Machine path, m < 2^62: the basis in Int, inner products in Wide.

struct MachineBasis {
   long t;
   Int b[MaxDim][MaxDim];
   Wide norm[MaxDim];   // |b_i|^2, exact
};

inline Wide Dot(const Int* x, const Int* y, long n)
{
   Wide s = 0;
   for (long l = 0; l < n; l++)
      s += (Wide) x[l] * y[l];
   return s;
}

// Rows 0 .. k of the basis live in coordinates 0 .. width-1.
inline bool OrthogonalizeRow(Orthogonal& G, MachineBasis& B, long k, long width,
                             bool diagonal = true)
{
   double gram[MaxDim];
   for (long j = 0; j < k; j++)
      gram[j] = (double) Dot(B.b[k], B.b[j], width);
   B.norm[k] = Dot(B.b[k], B.b[k], width);
   gram[k] = (double) B.norm[k];
   return Orthogonalize(G, k, gram, diagonal);
}

// LLL with delta 0.99, eta 0.51, floating Gram-Schmidt from exact inner
// products, one dimension at a time.  Rows 0 .. 2 come in exact and short;
// rows 0 .. k-1 of stage k span L_k x {0}, L_k the lattice of dimension k.
// The row that joins at stage k is the shift (0, w) of the row w that joined
// at stage k-1, taken just after its size reduction: w is short and lies in
// L_k with last coordinate 1, so (0, w) lies in L_(k+1) (the congruence of
// w times a) with last coordinate 1, and with L_k x {0} it spans L_(k+1).
// No entry of the size of m ever enters.  A size reduction by a large
// quotient loses the low bits of mu, so the row is recomputed from the new
// integers until nothing is left to reduce.
//
// |b_i*|^2 is never taken from the inner products: with |b_i|^2 near m and
// |b_i*|^2 = 1 that difference would drown in rounding.  It is exact when
// a row joins (|u|^2, m^2 / |u|^2, then 1: the rows above span the
// coordinates before the last), and a swap updates it by products and
// quotients, which keep the relative error small.
//
// Rejected as soon as a row of squared length <= bound appears; Unsettled
// when an entry would leave the machine range or the reduction does not
// converge.
Outcome MachineLLL(Orthogonal& G, MachineBasis& B, double m, Wide bound)
{
   const long t = B.t;
   long width = 2;
   Int joined[MaxDim];
   OrthogonalizeRow(G, B, 0, width);
   OrthogonalizeRow(G, B, 1, width, false);
   G.r[1][1] = m / G.r[0][0] * m;
   long swaps = 0;
   for (long k = 2; k < t;) {
      bool fresh = k == width;
      if (fresh) {
         if (k > 2) {
            B.b[k][0] = 0;
            for (long l = 1; l <= k; l++)
               B.b[k][l] = joined[l - 1];
         }
         width = k + 1;
         G.r[k][k] = 1;
      }
      for (long pass = 0;; pass++) {
         if (pass > 20)
            return Unsettled;
         OrthogonalizeRow(G, B, k, width, false);
         bool changed = false;
         for (long j = k - 1; j >= 0; j--) {
            double f = G.mu[k][j];
            if (std::fabs(f) <= 0.51)
               continue;
            if (!(std::fabs(f) < 0x1p61))
               return Unsettled;
            Int q = (Int) std::nearbyint(f);
            for (long l = 0; l < width; l++) {
               Wide y = (Wide) B.b[k][l] - (Wide) q * B.b[j][l];
               if (y >= EntryLimit || y <= -EntryLimit)
                  return Unsettled;
               B.b[k][l] = (Int) y;
            }
            for (long i = 0; i < j; i++)
               G.mu[k][i] -= q * G.mu[j][i];
            G.mu[k][j] -= q;
            changed = true;
         }
         if (!changed)
            break;
      }
      if (fresh)
         for (long l = 0; l <= k; l++)
            joined[l] = B.b[k][l];
      if (B.norm[k] <= bound)
         return Rejected;
      double f = G.mu[k][k - 1];
      if (G.r[k][k] < (0.99 - f * f) * G.r[k - 1][k - 1]) {
         if (++swaps > 200 * t)
            return Unsettled;
         double joint = G.r[k][k] + f * f * G.r[k - 1][k - 1];
         G.r[k][k] *= G.r[k - 1][k - 1] / joint;
         G.r[k - 1][k - 1] = joint;
         std::swap(B.b[k], B.b[k - 1]);
         std::swap(B.norm[k], B.norm[k - 1]);
         if (k == 1)
            OrthogonalizeRow(G, B, 0, width, false);
         else
            k--;
      } else {
         k++;
      }
   }
   return Settled;
}

// Exact judge of the machine candidates.
struct MachineExact {
   const MachineBasis& B;
   UWide best;
   Wide bound;

   double Radius() const { return (double) (best - 1); }

   int Offer(const double* x)
   {
      const long t = B.t;
      Wide v[MaxDim] = {0};
      // |x_j| < 2^40 and entries below 2^61: every sum stays below 2^106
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
            return 0;
         s += (UWide) (v[l] * v[l]);   // below 2^124 + best < 2^125
         if (s >= best)
            return 0;
      }
      best = s;
      return (Wide) s <= bound ? 2 : 1;
   }
};

// Shortest vector of a machine basis already reduced, with G matching it.
Outcome MachineEnumerate(Wide& square, const Orthogonal& G,
                         const MachineBasis& B, Wide bound)
{
   Wide best = B.norm[0];
   for (long i = 1; i < B.t; i++)
      if (B.norm[i] < best)
         best = B.norm[i];
   if (best <= bound)
      return Rejected;
   if (best >= BestLimit)
      return Unsettled;
   MachineExact exact{B, (UWide) best, bound};
   Outcome o = Enumerate(G, exact);
   square = (Wide) exact.best;
   return o;
}

// -x mod m in (-m/2, m/2].
inline Int CenteredNegative(Int x, Int m)
{
   Int c = x == 0 ? 0 : m - x;
   return c > m / 2 ? c - m : c;
}

// Entries of the reduced basis of L_2 below 2^60 keep row 2 below 2^60 too.
inline bool PlaneEntry(Int x) { return x < (Int(1) << 60) && x > -(Int(1) << 60); }

inline Int Low64(const ZZ& x)
{
   static const ZZ modulus = power2_ZZ(64);
   ZZ r;
   rem(r, x, modulus);
   return (Int) to_ulong(r);
}

// With u, v a reduced basis of L_2 (determinant d = +-m), row 2 is (0, c, 1)
// less the combination z_u u + z_v v nearest to (0, c), z = round((0, c)
// (u; v)^-1) = round((-c v0, c u0) / d).  Its first two entries are within
// (|u_l| + |v_l|) / 2, so they come out right from arithmetic mod 2^64.
inline void PlaneRows(MachineBasis& B, const Int u[2], const Int v[2],
                      Int c, Int zu, Int zv)
{
   B.b[0][0] = u[0];
   B.b[0][1] = u[1];
   B.b[1][0] = v[0];
   B.b[1][1] = v[1];
   uint64_t uzu = (uint64_t) zu, uzv = (uint64_t) zv;
   B.b[2][0] = (Int) (0 - uzu * (uint64_t) u[0] - uzv * (uint64_t) v[0]);
   B.b[2][1] = (Int) ((uint64_t) c - uzu * (uint64_t) u[1] - uzv * (uint64_t) v[1]);
   B.b[2][2] = 1;
}

// The enumeration takes its Gram-Schmidt data afresh from the exact inner
// products of the reduced basis, where they lose nothing that matters.
Outcome MachineFinish(Wide& square, MachineBasis& B, double m, Wide bound)
{
   Orthogonal G;
   G.t = B.t;
   Outcome o = MachineLLL(G, B, m, bound);
   if (o != Settled)
      return o;
   for (long k = 0; k < B.t; k++)
      if (!OrthogonalizeRow(G, B, k, B.t))
         return Unsettled;
   return MachineEnumerate(square, G, B, bound);
}

void ClearBasis(MachineBasis& B, long t)
{
   B.t = t;
   for (long i = 0; i < t; i++)
      for (long l = 0; l < t; l++)
         B.b[i][l] = 0;
}

// 0 <= a < m < 2^62, t >= 3.  Centered entries are below 2^61, and the
// Lagrange vectors within 2m / sqrt 3.
Outcome MachineShortest(Wide& square, Int m, Int a, long t, Wide bound)
{
   Int c = CenteredNegative(a, m);
   Int u[2] = {m, 0}, v[2] = {c, 1};
   Wide plane;
   if (PlaneLagrange(plane, u, v, m, bound) == Rejected)
      return Rejected;
   for (long l = 0; l < 2; l++)
      if (!PlaneEntry(u[l]) || !PlaneEntry(v[l]))
         return Unsettled;
   Wide d = (Wide) u[0] * v[1] - (Wide) u[1] * v[0];   // +-m
   Int zu = RoundQuotient(-(Wide) c * v[0] * (d > 0 ? 1 : -1), (Wide) m);
   Int zv = RoundQuotient((Wide) c * u[0] * (d > 0 ? 1 : -1), (Wide) m);
   MachineBasis B;
   ClearBasis(B, t);
   PlaneRows(B, u, v, c, zu, zv);
   return MachineFinish(square, B, (double) m, bound);
}

// The same for any m whose reduced basis of L_2 is small enough.
Outcome MachineShortestZZ(Wide& square, const ZZ& m, const ZZ& a, long t,
                          const ZZ* bound)
{
   ZZ c, u0, u1, v0, v1, nu;
   NegateMod(c, a, m);
   if (2 * c > m)
      c -= m;
   if (!LagrangeBasisZZ(nu, u0, u1, v0, v1, m, c, bound))
      return Rejected;
   const ZZ* entry[] = {&u0, &u1, &v0, &v1};
   for (const ZZ* e : entry)
      if (NumBits(*e) >= 60)
         return Unsettled;
   ZZ d = u0 * v1 - u1 * v0, zu, zv, r;
   // nearest integers to -c v0 / d and c u0 / d
   DivRem(zu, r, 2 * (-c * v0 * sign(d)) + m, 2 * m);
   DivRem(zv, r, 2 * (c * u0 * sign(d)) + m, 2 * m);
   Int u[2] = {to_long(u0), to_long(u1)}, v[2] = {to_long(v0), to_long(v1)};
   MachineBasis B;
   ClearBasis(B, t);
   PlaneRows(B, u, v, Low64(c), Low64(zu), Low64(zv));
   return MachineFinish(square, B, to_double(m), ClipBound<Wide>(bound, WideMax));
}

// ---------------------------------------------------------------------------
// General path: the basis in ZZ, reduced by NTL's floating-point LLL.

struct ZZExact {
   const Mat<ZZ>& B;
   ZZ best;
   const ZZ* bound;

   double Radius() const { return to_double(best - 1); }

   int Offer(const double* x)
   {
      const long t = B.NumRows();
      ZZ s, v, term;
      for (long l = 0; l < t; l++) {
         clear(v);
         for (long j = 0; j < t; j++)
            if (x[j] != 0) {
               mul(term, B[j][l], (long) x[j]);
               v += term;
            }
         s += v * v;
         if (s >= best)
            return 0;
      }
      best = s;
      return bound && best <= *bound ? 2 : 1;
   }
};

void ToMpz(mpz_t out, const ZZ& z)
{
   long n = NumBytes(z);
   std::vector<unsigned char> bytes(n > 0 ? n : 1);
   BytesFromZZ(bytes.data(), abs(z), n);
   mpz_import(out, n, -1, 1, 0, 0, bytes.data());
   if (sign(z) < 0)
      mpz_neg(out, out);
}

void FromMpz(ZZ& z, const mpz_t in)   // in >= 0
{
   size_t n = (mpz_sizeinbase(in, 2) + 7) / 8;
   std::vector<unsigned char> bytes(n + 1, 0);
   size_t written = 0;
   mpz_export(bytes.data(), &written, -1, 1, 0, 0, in);
   ZZFromBytes(z, bytes.data(), (long) written);
}

// Last resort: fplll's proved enumeration; the vector it names is rebuilt
// and measured here in integers.
ZZ FplllShortestSquare(const Mat<ZZ>& B)
{
   const long t = B.NumRows();
   fplll::ZZ_mat<mpz_t> A(t, t);
   for (long i = 0; i < t; i++)
      for (long j = 0; j < t; j++)
         ToMpz(A[i][j].get_data(), B[i][j]);
   fplll::lll_reduction(A);
   std::vector<fplll::Z_NR<mpz_t>> coord;
   if (fplll::shortest_vector(A, coord, fplll::SVPM_PROVED, fplll::SVP_DEFAULT) != 0
       || (long) coord.size() != t)
      Fatal("shortest vector: enumeration failed");
   mpz_t v, s, term;
   mpz_inits(v, s, term, nullptr);
   for (long l = 0; l < t; l++) {
      mpz_set_ui(v, 0);
      for (long i = 0; i < t; i++) {
         mpz_mul(term, coord[i].get_data(), A[i][l].get_data());
         mpz_add(v, v, term);
      }
      mpz_addmul(s, v, v);
   }
   ZZ square;
   FromMpz(square, s);
   mpz_clears(v, s, term, nullptr);
   if (IsZero(square))
      Fatal("shortest vector: enumeration returned zero");
   return square;
}

bool GeneralShortest(ZZ& square, const ZZ& m, const ZZ& a, long t, const ZZ* bound)
{
   ZZ c;
   NegateMod(c, a, m);
   if (2 * c > m)
      c -= m;
   if (t == 2)
      return LagrangeZZ(square, m, c, bound);

   Mat<ZZ> B;
   B.SetDims(t, t);
   B[0][0] = m;
   ZZ power(a);
   for (long j = 1; j < t; j++) {
      NegateMod(c, power, m);
      if (2 * c > m)
         c -= m;
      B[j][0] = c;
      B[j][j] = 1;
      MulMod(power, power, a, m);
   }
   // the Givens variants stall on this shape of basis
   if (NumBits(m) <= 500)
      LLL_FP(B, 0.99);
   else
      LLL_XD(B, 0.99);

   ZZ best, s;
   bool machine = true;
   for (long i = 0; i < t; i++) {
      InnerProduct(s, B[i], B[i]);
      if (i == 0 || s < best)
         best = s;
      for (long l = 0; l < t; l++)
         if (NumBits(B[i][l]) > 60)
            machine = false;
   }
   if (bound && best <= *bound)
      return false;

   Orthogonal G;
   G.t = t;
   Outcome o = Unsettled;
   if (machine) {
      MachineBasis M;
      M.t = t;
      for (long i = 0; i < t; i++)
         for (long l = 0; l < t; l++)
            M.b[i][l] = to_long(B[i][l]);
      bool ok = true;
      for (long k = 0; k < t; k++)
         ok = ok && OrthogonalizeRow(G, M, k, t);
      Wide wbound = ClipBound<Wide>(bound, WideMax);
      Wide w = 0;
      if (ok)
         o = MachineEnumerate(w, G, M, wbound);
      if (o == Settled)
         FromUWide(square, (UWide) w);
   } else if (NumBits(best) < 1000) {
      bool ok = true;
      for (long k = 0; k < t && ok; k++) {
         double gram[MaxDim];
         for (long j = 0; j <= k; j++) {
            InnerProduct(s, B[k], B[j]);
            gram[j] = to_double(s);
         }
         ok = Orthogonalize(G, k, gram);
      }
      ZZExact exact{B, best, bound};
      if (ok)
         o = Enumerate(G, exact);
      if (o == Settled)
         square = exact.best;
   }
   if (o == Rejected)
      return false;
   if (o == Unsettled)
      square = FplllShortestSquare(B);
   return !(bound && square <= *bound);
}

bool Shortest(ZZ& square, const ZZ& m, const ZZ& a, long t, const ZZ* bound)
{
   if (t < 2 || t > ShortestDims)
      Fatal("shortest vector: dimension out of range");
   if (sign(m) <= 0)
      Fatal("shortest vector: modulus must be positive");

   // Lagrange in machine numbers for m < 2^63, LLL for m < 2^62
   if (NumBits(m) <= (t == 2 ? 63 : 62)) {
      Int mm = to_long(m), aa;
      if (sign(a) >= 0 && NumBits(a) <= 63) {
         aa = to_long(a) % mm;
      } else {
         ZZ r;
         rem(r, a, m);
         aa = to_long(r);
      }
      if (t == 2) {
         Int u[2] = {mm, 0}, v[2] = {CenteredNegative(aa, mm), 1};
         Wide w = 0;
         if (PlaneLagrange(w, u, v, mm, ClipBound<Wide>(bound, WideMax)) == Rejected)
            return false;
         FromUWide(square, (UWide) w);
         return true;
      }
      Wide w;
      Outcome o = MachineShortest(w, mm, aa, t, ClipBound<Wide>(bound, WideMax));
      if (o == Rejected)
         return false;
      if (o == Settled) {
         FromUWide(square, (UWide) w);
         return true;
      }
   }
   ZZ r;
   rem(r, a, m);
   if (t >= 3 && NumBits(m) > 62) {
      Wide w;
      Outcome o = MachineShortestZZ(w, m, r, t, bound);
      if (o == Rejected)
         return false;
      if (o == Settled) {
         FromUWide(square, (UWide) w);
         return true;
      }
   }
   return GeneralShortest(square, m, r, t, bound);
}

} // namespace

ZZ ExactShortestSquare(const ZZ& m, const ZZ& a, long t)
{
   ZZ square;
   Shortest(square, m, a, t, nullptr);
   return square;
}

bool ExactShortestSquareAbove(ZZ& square, const ZZ& m, const ZZ& a, long t,
                              const ZZ& bound)
{
   return Shortest(square, m, a, t, &bound);
}
