#include "lattice/estimate/EstimateSeries.h"

#include "lattice/Generator.h"
#include "lattice/estimate/FreshReduction.h"

using namespace NTL;

void StartEstimateSeries(EstimateSeries& s, const ZZ& m, const ZZ& a)
{
   if (s.m != m || IsZero(s.m))   // a search keeps its modulus: no copy
      s.m = m;
   s.a = a;
   s.small = m <= PlaneReplayMaxModulus && sign(a) >= 0 && a < m;
   s.t = 1;
   s.pending = s.limbs = s.broken = false;
}

double NextEstimateSquare(EstimateSeries& s)
{
   const long t = ++s.t;
   if (t == 2) {
      if (s.small) {
         s.pending = true;
         return ReducedShortestSquare2(conv<unsigned long>(s.m), conv<unsigned long>(s.a),
                                       &s.state);
      }
      s.limbs = StartLimbReduction(s.replay, s.m, s.a);
      if (!s.limbs)
         StartDualReduction(s.reduction, s.m, s.a);
   }
   else if (s.pending) {
      s.limbs = StartLimbReduction2(s.replay, s.m, s.a, s.state);
      if (!s.limbs)
         StartDualReduction2(s.reduction, s.m, s.a, s.state.x1, s.state.y1, s.state.x2,
                             s.state.y2, conv<ZZ>(s.state.d1), conv<ZZ>(s.state.lambda));
      s.pending = false;
   }
   double square;
   if (s.limbs) {
      if (ExtendLimbReduction(square, s.replay, s.reduction))
         return square;
      s.limbs = false;   // reduction now holds dimension t - 1
   }
   if (!s.broken && ExtendDualReduction(square, s.reduction))
      return square;
   s.broken = true;   // never expected for a modulus >= 1
   s.fresh = DualBasis(s.m, s.a, t);
   return ReducedShortestSquare(s.fresh);
}

void EstimateSquare(ZZ& square, EstimateSeries& s)
{
   if (s.broken) {
      ShortestRowSquare(square, s.fresh);
      return;
   }
   if (s.pending) {
      const PlaneReplayState& p = s.state;
      ZZ x, y;
      sqr(square, conv<ZZ>(p.x1));
      sqr(x, conv<ZZ>(p.y1));
      square += x;
      sqr(x, conv<ZZ>(p.x2));
      sqr(y, conv<ZZ>(p.y2));
      x += y;
      if (x < square)
         square = x;
      return;
   }
   // The limb replay's rows are the library's: in its form they are measured
   // in NTL's integers.  A later failure of the replay hands its state over
   // again, so reduction may take it here.
   if (s.limbs)
      HandOverLimbReduction(s.reduction, s.replay);
   DualShortestSquare(square, s.reduction);
}
