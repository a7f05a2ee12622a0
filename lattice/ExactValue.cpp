#include "lattice/ExactValue.h"

#include "lattice/ShortestVector.h"

#include <cmath>

using namespace NTL;

double ValueOfSquare(const ZZ& square, double factor)
{
   return std::sqrt(to_double(square)) * factor;
}

bool ExactSpectralValue(double& value, const ZZ& m, const ZZ& a, long t, double factor)
{
   ZZ square = ExactShortestSquare(m, a, t);
   if (IsZero(square))   // a nonzero vector never has square 0
      return false;
   value = ValueOfSquare(square, factor);
   return true;
}

ZZ SquareBound(double bound, double factor)
{
   // ValueOfSquare is monotone in the square, so bisect between a point that
   // passes and one that fails, starting near (bound / factor)^2.
   auto within = [&](const ZZ& k) { return ValueOfSquare(k, factor) <= bound; };
   double x = bound / factor;
   x *= x;
   ZZ lo, hi;
   conv(lo, std::floor(x * (1 - 1e-9)));
   if (sign(lo) < 0)
      lo = 0;
   while (!within(lo))
      lo /= 2;
   conv(hi, std::ceil(x * (1 + 1e-9)) + 1);
   if (hi <= lo)
      hi = lo + 1;
   while (within(hi))
      hi *= 2;
   while (hi - lo > 1) {
      ZZ mid = (lo + hi) / 2;
      if (within(mid))
         lo = mid;
      else
         hi = mid;
   }
   return lo;
}
