#include "lattice/estimate/EstimateSeries.h"

#include "lattice/Generator.h"
#include "lattice/estimate/FreshReduction.h"

using namespace NTL;

void StartEstimateSeries(EstimateSeries& s, const Generator& g)
{
   StartEstimateSeries(s, g.modulus, g.multiplier);
   if (g.order == 1)
      return;
   s.general = &g;
   s.coefficients = StateCoefficients(g, MaxDims);
   StartDualReduction(s.reduction, g.modulus, ZZ(0));   // the one row (m)
}

double NextGeneralEstimateSquare(EstimateSeries& s)
{
   const Generator& g = *s.general;
   const long t = ++s.t;
   if (!s.broken) {
      // Row t - 1 of DualBasis(g, t): m e_(t-1) up to the order, then from
      // the state's coefficients.
      Vec<ZZ> row;
      if (t <= g.order) {
         row.SetLength(t);
         row[t - 1] = g.modulus;
      }
      else
         row = MrgDualRow(s.coefficients[t - 1], t - 1, t);
      double square;
      if (ExtendDualReductionBy(square, s.reduction, row))
         return square;
      s.broken = true;   // never expected for a modulus >= 1
   }
   s.fresh = DualBasis(g, t);
   return ReducedShortestSquare(s.fresh);
}

namespace {

void FromWide(ZZ& z, Wide x)
{
   const UWide u = x < 0 ? -(UWide) x : (UWide) x;
   conv(z, (unsigned long) (u >> 64));
   z <<= 64;
   z += conv<ZZ>((unsigned long) u);
   if (x < 0)
      NTL::negate(z, z);
}

void FromSignedQuad(ZZ& z, const Quad& x)
{
   FromQuad(z, IsNegative(x) ? -x : x);
   if (IsNegative(x))
      NTL::negate(z, z);
}

}   // namespace

void StartDualReduction2(DualReduction& r, const ZZ& m, const ZZ& a, const WidePlaneReplayState& p)
{
   ZZ d1, lambda;
   FromWide(d1, p.d1);
   FromWide(lambda, p.lambda);
   StartDualReduction2(r, m, a, p.x1, p.y1, p.x2, p.y2, d1, lambda);
}

void StartDualReduction2(DualReduction& r, const ZZ& m, const ZZ& a, const QuadPlaneReplayState& p)
{
   ZZ d1, lambda;
   FromQuad(d1, p.d1);
   FromSignedQuad(lambda, p.lambda);
   StartDualReduction2(r, m, a, 0, 0, 0, 0, d1, lambda);
   FromWide(r.b[1][0], p.x1);
   FromWide(r.b[1][1], p.y1);
   FromWide(r.b[2][0], p.x2);
   FromWide(r.b[2][1], p.y2);
}

void HandOverWords(EstimateSeries& s)
{
   const WordReplayState& w = s.word[s.current];
   DualReduction& g = s.reduction;
   const long t = w.t;
   g.a = *s.a;
   power(g.power, *s.a, t - 1);
   g.t = t;
   g.k = t + 1;
   g.maxK = t;
   for (long i = 0; i <= t; i++)
      conv(g.d[i], w.d[i]);
   for (long i = 1; i <= t; i++) {
      for (long j = 0; j < t; j++)
         conv(g.b[i][j], (long) w.b[i][j]);
      for (long j = 1; j < i; j++)
         conv(g.lambda[i][j], (long) w.lambda[i][j]);
   }
}

void EstimateSquare(ZZ& square, EstimateSeries& s)
{
   if (s.broken) {
      ShortestRowSquare(square, s.fresh);
      return;
   }
   // The word replay's rows in NTL's integers, as for the limbs below.
   if (s.words) {
      HandOverWords(s);
      DualShortestSquare(square, s.reduction);
      return;
   }
   if (s.pending && s.middle) {
      const WidePlaneReplayState& p = s.wideState;
      const Wide s1 = (Wide) p.x1 * p.x1 + (Wide) p.y1 * p.y1;
      const Wide s2 = (Wide) p.x2 * p.x2 + (Wide) p.y2 * p.y2;
      FromWide(square, s2 < s1 ? s2 : s1);
      return;
   }
   if (s.pending && s.quad) {
      const QuadPlaneReplayState& p = s.quadState;
      const Quad s1 = Product(p.x1, p.x1) + Product(p.y1, p.y1);
      const Quad s2 = Product(p.x2, p.x2) + Product(p.y2, p.y2);
      FromQuad(square, s2 < s1 ? s2 : s1);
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
