#include "lattice/shortest/GeneralShortest.h"

#include "lattice/shortest/Enumeration.h"
#include "lattice/shortest/FplllShortest.h"
#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/PlaneReduction.h"

#include <NTL/LLL.h>
#include <NTL/mat_ZZ.h>

#include <algorithm>
#include <cmath>

using namespace NTL;

namespace shortest {

namespace {

// Squared lengths below 2^DoubleSquareBits, and so entries below
// 2^(DoubleSquareBits / 2), stay inside the range of double (2^1024) with
// room.  LLL_FP holds the squared Gram-Schmidt lengths of the rows, of the
// size of m^2, in double; the ZZ enumeration converts its Gram entries and
// its radius, of the size of the shortest squared length.  Beyond, LLL_XD
// and fplll take over.
const long DoubleSquareBits = 1000;

// Above MachineDims an LLL basis leaves the enumeration tree too wide (a
// 61-bit modulus in 48 dimensions took minutes): BKZ with blocks of this
// size first brings it to a fraction of a second.
const long BlockSize = 20;

// The Gaussian heuristic's count of enumeration nodes below which BKZ costs
// more than it spares on a basis of 33..48 rows carried from the dimension
// before, nearly reduced already (measured on searches to 40 and 48
// dimensions at 2^31-1, 2^61-1 and 2^64: 10^5 to 10^7 within a few tenths).
const double SmallTree = 1e6;

// The heuristic count of the nodes of an enumeration to squared radius R on
// the rows of B: sum over k of V_k(sqrt R) / prod_(i >= t-k) |b_i*|, halved
// for the sign.  It only chooses the reduction, never the result: the
// enumeration is exact on any basis.  Infinite where the Gram-Schmidt data
// do not come out.
double TreeEstimate(const Mat<ZZ>& B, const ZZ& R)
{
   const long t = B.NumRows();
   thread_local Orthogonal G;
   thread_local MachineBasis M;   // the inner products in Wide where the entries allow
   G.t = t;
   bool words = true;
   for (long i = 0; i < t && words; i++)
      for (long l = 0; l < t && words; l++)
         words = NumBits(B[i][l]) <= HandOverBits;
   if (words)
      for (long i = 0; i < t; i++)
         for (long l = 0; l < t; l++)
            M.b[i][l] = to_long(B[i][l]);
   ZZ s;
   for (long k = 0; k < t; k++) {
      double gram[MaxDims];
      for (long j = 0; j <= k; j++) {
         if (words)
            gram[j] = ToDouble(Dot(M.b[k], M.b[j], t));
         else {
            InnerProduct(s, B[k], B[j]);
            gram[j] = to_double(s);
         }
      }
      if (!Orthogonalize(G, k, gram))
         return HUGE_VAL;
   }
   const double logRadius = std::log(to_double(R)) / 2;
   double logVolume = 0, nodes = 0;
   for (long k = 1; k <= t; k++) {
      logVolume -= std::log(G.r[t - k][t - k]) / 2;
      const double logBall = k / 2.0 * std::log(M_PI) - std::lgamma(k / 2.0 + 1) + k * logRadius;
      nodes += std::exp(logBall + logVolume) / 2;
   }
   return nodes;
}

// Exact judge of the general candidates.
struct ZZExact {
   const Mat<ZZ>& B;
   ZZ best;
   const ZZ* bound;

   double Radius() const { return to_double(best - 1); }

   Offered Offer(const double* x)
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
            return Offered::NotShorter;
      }
      best = s;
      return bound && best <= *bound ? Offered::WithinBound : Offered::NewBest;
   }
};

}   // namespace

void CenteredBasis(Mat<ZZ>& B, const ZZ& m, const ZZ& a, long t)
{
   ZZ c, power(a);
   B.SetDims(t, t);
   B[0][0] = m;
   for (long j = 1; j < t; j++) {
      CenteredNegativeMod(c, power, m);
      B[j][0] = c;
      B[j][j] = 1;
      MulMod(power, power, a, m);
   }
}

ShortestVerdict GeneralShortest(ZZ& square, const ZZ& m, const ZZ& a, long t, const ZZ* bound,
                                const ZZ* known)
{
   if (t == 2) {
      ZZ c;
      CenteredNegativeMod(c, a, m);
      return CallersVerdict(LagrangeZZ(square, m, c, bound));
   }

   Mat<ZZ> B;
   CenteredBasis(B, m, a, t);
   return BasisShortest(square, B, bound, known);
}

ShortestVerdict BasisShortest(ZZ& square, Mat<ZZ>& B, const ZZ* bound, const ZZ* known,
                              const ZZ* ceiling)
{
   const long t = B.NumRows();
   // The reductions' precision from the largest entry: m itself for the
   // basis of (m, a), whose other entries are centred below m / 2.
   long bits = 0;
   for (long i = 0; i < t; i++)
      for (long l = 0; l < t; l++)
         bits = std::max(bits, NumBits(B[i][l]));
   // the Givens variants stall on this shape of basis
   if (2 * bits <= DoubleSquareBits)
      LLL_FP(B, ReductionDelta);
   else
      LLL_XD(B, ReductionDelta);
   ZZ best, s;
   // A radius far below the rows' (a ceiling) leaves a tree small enough
   // on the LLL basis.
   auto shortestRow = [&] {
      for (long i = 0; i < t; i++) {
         InnerProduct(s, B[i], B[i]);
         if (i == 0 || s < best)
            best = s;
      }
      if (known && *known < best)
         best = *known;
   };
   if (t > MachineDims) {
      bool reduce = true;
      if (ceiling && 2 * bits <= DoubleSquareBits) {
         shortestRow();
         reduce = !(TreeEstimate(B, std::min(best, *ceiling)) < SmallTree);
      }
      if (reduce && 2 * bits <= DoubleSquareBits)
         BKZ_FP(B, ReductionDelta, BlockSize);
      else if (reduce)
         BKZ_XD(B, ReductionDelta, BlockSize);
   }

   shortestRow();
   bool machine = true;
   for (long i = 0; i < t; i++)
      for (long l = 0; l < t; l++)
         if (NumBits(B[i][l]) > HandOverBits)
            machine = false;
   if (bound && best <= *bound)
      return ShortestVerdict::WithinBound;

   Orthogonal G;
   G.t = t;
   Verdict o = Verdict::Unsettled;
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
      Wide wceiling = 0;
      if (ceiling && NumBits(*ceiling) <= 124)
         wceiling = (Wide) ToUWide(*ceiling);
      if (ok)
         o = MachineEnumerate(w, G, M, wbound, (Wide) ToUWide(best), wceiling);
      if (o == Verdict::Settled)
         FromUWide(square, (UWide) w);
   }
   else if (NumBits(best) < DoubleSquareBits) {
      bool ok = true;
      for (long k = 0; k < t && ok; k++) {
         double gram[MaxDims];
         for (long j = 0; j <= k; j++) {
            InnerProduct(s, B[k], B[j]);
            gram[j] = to_double(s);
         }
         ok = Orthogonalize(G, k, gram);
      }
      // as MachineEnumerate: a best started at the ceiling meets every
      // vector below it and only those
      ZZExact exact{B, ceiling && *ceiling < best ? *ceiling : best, bound};
      if (ok)
         o = Enumerate(G, exact);
      if (o == Verdict::Settled)
         square = exact.best;
   }
   if (o == Verdict::Rejected)
      return ShortestVerdict::WithinBound;
   if (o == Verdict::Unsettled && !FplllShortestSquare(square, B))
      return ShortestVerdict::Failed;
   return bound && square <= *bound ? ShortestVerdict::WithinBound : ShortestVerdict::Above;
}

}   // namespace shortest
