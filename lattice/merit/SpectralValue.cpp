#include "lattice/merit/SpectralValue.h"

#include "lattice/merit/SquareValue.h"

#include <NTL/LLL.h>

#include <cmath>

using namespace NTL;

Mat<ZZ> DualBasis(const ZZ& m, const ZZ& a, long t)
{
   Mat<ZZ> B;
   B.SetDims(t, t);
   B[0][0] = m;
   ZZ power(1);
   for (long j = 1; j < t; j++) {
      power *= a;   // a^j, exactly
      NTL::negate(B[j][0], power);
      B[j][j] = 1;
   }
   return B;
}

double ReducedShortestSquare(Mat<ZZ>& B)
{
   ZZ det2;
   LLL(det2, B, 0);

   ZZ square;
   InnerProduct(square, B[0], B[0]);
   double shortest = to_double(square);
   for (long i = 1; i < B.NumRows(); i++) {
      InnerProduct(square, B[i], B[i]);
      double s = to_double(square);
      if (s < shortest)
         shortest = s;
   }
   return shortest;
}

double SpectralValue(const ZZ& m, const ZZ& a, long t, double factor)
{
   Mat<ZZ> B = DualBasis(m, a, t);
   return std::sqrt(ReducedShortestSquare(B)) * factor;
}

void ReducedShortestSquare(ZZ& square, Mat<ZZ>& B)
{
   ZZ det2, s;
   LLL(det2, B, 0);
   InnerProduct(square, B[0], B[0]);
   for (long i = 1; i < B.NumRows(); i++) {
      InnerProduct(s, B[i], B[i]);
      if (s < square)
         square = s;
   }
}

double SpectralValue(const ZZ& m, const ZZ& a, long t, const NormTable& norm)
{
   // to_double is monotone, so the smallest square converts to the smallest
   // of the converted squares: within doubles this is SpectralValue itself.
   Mat<ZZ> B = DualBasis(m, a, t);
   ZZ square;
   ReducedShortestSquare(square, B);
   return ValueOfSquare(square, norm, t);
}
