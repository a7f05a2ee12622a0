#include "lattice/NormTables.h"

#include <NTL/RR.h>

using namespace NTL;

const double DensityTable[MaxDims] = {
   0.0,
   0.28867513459481287,   // 1/(2 sqrt 3)
   0.1767766952966369,    // 1/(4 sqrt 2)
   0.125,
   0.08838834764831845,   // 1/(8 sqrt 2)
   0.07216878364870322,   // 1/(8 sqrt 3)
   0.0625,
   0.0625,
   0.06007,
   0.05953,
   0.06136,
   0.06559,
   0.07253,
   0.08278,
   0.09735,
   0.11774,
   0.14624,
   0.18629,
   0.24308,
   0.32454,
   0.44289,
   0.61722,
   0.87767,
   1.27241,
};

void DensityNormTable(NormTable& norm, const ZZ& m)
{
   RR delta[MaxDims];
   for (int i = 0; i < MaxDims; i++)
      delta[i] = to_RR(DensityTable[i]);

   norm.dims = MaxDims;
   norm.factor[0] = 0.0;
   for (long t = 2; t <= MaxDims; t++) {
      RR two = to_RR(2L);
      RR M = to_RR(m);
      RR P = delta[t - 1] * M;
      RR one = to_RR(1.0);
      RR T = to_RR(t);
      RR E = one / T;
      RR Q = pow(P, E);
      RR D = two * Q;
      RR R = 1.0 / D;
      norm.real[t - 1] = R;
      norm.factor[t - 1] = to_double(R);
   }
}

void DensityNormTable(double (&factor)[MaxDims], const ZZ& m)
{
   NormTable norm;
   DensityNormTable(norm, m);
   for (long i = 0; i < MaxDims; i++)
      factor[i] = norm.factor[i];
}

namespace {

// sqrt(gamma_t) = c^e, and h = 1/t, as the doubles nearest the exact values.
struct HermiteConstant {
   double c, e, h;
};

const HermiteConstant Hermite[HermiteDims] = {
   {0.0, 0.0, 0.0},
   {1.3333333333333333, 0.25, 0.5},
   {2.0, 0.16666666666666666, 0.3333333333333333},
   {2.0, 0.25, 0.25},
   {2.0, 0.3, 0.2},
   {21.333333333333332, 0.08333333333333333, 0.16666666666666666},
   {2.0, 0.42857142857142855, 0.14285714285714285},
   {2.0, 0.5, 0.125},
};

}   // namespace

void HermiteNormTable(NormTable& norm, const ZZ& m)
{
   norm.dims = HermiteDims;
   norm.factor[0] = 0.0;
   for (int t = 2; t <= HermiteDims; t++) {
      const HermiteConstant& k = Hermite[t - 1];
      RR one = to_RR(1.0);
      RR C = to_RR(k.c);
      RR E = to_RR(k.e);
      RR P = pow(C, E);
      RR Q = one / P;
      RR M = to_RR(m);
      RR H = to_RR(k.h);
      RR R = pow(M, H);
      RR F = Q / R;
      norm.real[t - 1] = F;
      norm.factor[t - 1] = to_double(F);
   }
}

void HermiteNormTable(double (&factor)[HermiteDims], const ZZ& m)
{
   NormTable norm;
   HermiteNormTable(norm, m);
   for (long i = 0; i < HermiteDims; i++)
      factor[i] = norm.factor[i];
}
