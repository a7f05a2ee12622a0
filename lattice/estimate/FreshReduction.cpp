#include "lattice/estimate/FreshReduction.h"

#include <NTL/LLL.h>

using namespace NTL;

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

void ReducedShortestSquare(ZZ& square, Mat<ZZ>& B)
{
   ZZ det2;
   LLL(det2, B, 0);
   ShortestRowSquare(square, B);
}

void ShortestRowSquare(ZZ& square, const Mat<ZZ>& B)
{
   ZZ s;
   InnerProduct(square, B[0], B[0]);
   for (long i = 1; i < B.NumRows(); i++) {
      InnerProduct(s, B[i], B[i]);
      if (s < square)
         square = s;
   }
}
