#include "lattice/merit/SpectralValue.h"

#include "lattice/Generator.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/merit/SquareValue.h"
#include "lattice/shortest/ShortestVector.h"

#include <cmath>

using namespace NTL;

double SpectralValue(const ZZ& m, const ZZ& a, long t, double factor)
{
   Mat<ZZ> B = DualBasis(m, a, t);
   return std::sqrt(ReducedShortestSquare(B)) * factor;
}

double SpectralValue(const ZZ& m, const ZZ& a, long t, const NormTable& norm)
{
   // to_double is monotone, so the smallest square converts to the smallest
   // of the converted squares: within doubles this is the form above.
   Mat<ZZ> B = DualBasis(m, a, t);
   ZZ square;
   ReducedShortestSquare(square, B);
   return ValueOfSquare(square, norm, t);
}

bool ExactSpectralValue(double& value, const ZZ& m, const ZZ& a, long t, double factor)
{
   ZZ square = ExactShortestSquare(m, a, t);
   if (IsZero(square))   // a nonzero vector never has square 0
      return false;
   value = ValueOfSquare(square, factor);
   return true;
}

bool ExactSpectralValue(double& value, const ZZ& m, const ZZ& a, long t, const NormTable& norm)
{
   ZZ square = ExactShortestSquare(m, a, t);
   if (IsZero(square))
      return false;
   value = ValueOfSquare(square, norm, t);
   return true;
}
