#include "lattice/merit/MeritTies.h"

#include "lattice/merit/SquareValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace NTL;

namespace {

// gamma_t^t = HermiteNumerator[t] / HermiteDenominator[t].
const long HermiteNumerator[HermiteDims + 1] = {0, 0, 4, 2, 4, 8, 64, 64, 256};
const long HermiteDenominator[HermiteDims + 1] = {0, 0, 3, 1, 1, 1, 3, 1, 1};

// A double f_t is within relative 2^-44 of its exact value: three roundings
// (the square root, the factor, the product) and the factor's own error,
// which the double exponent 1/t puts at ln(m)/t 2^-53, below 2^-44 for t = 3
// and the largest modulus taken, 2043 bits.  Doubles of merits closer than
// Near may hide any order of their exact values; farther apart, they order
// them rightly.
const double Near = 0x1p-40;

// Squares read back from their doubles are below this: consecutive squares
// there differ by 2^-49 in their square roots, more than the two roundings
// between a square and its double, so one double has one square.
const double MaxReadSquare = 0x1p48;

// A positive real v with v^p = n / d.
struct Power {
   long p = 1;
   ZZ n{1}, d{1};
};

// x = n/d as the double itself.
void DoublePower(Power& v, double x)
{
   int e;
   const double fraction = std::frexp(x, &e);
   conv(v.n, std::ldexp(fraction, 53));
   e -= 53;
   v.p = 1;
   v.d = 1;
   if (e > 0)
      v.n <<= e;
   else
      v.d <<= -e;
}

// -1, 0, 1 as x is below, equal to or above y: x^L against y^L, L = lcm.
int Compare(const Power& x, const Power& y)
{
   const long l = x.p / GCD(x.p, y.p) * y.p;
   const ZZ a = power(x.n, l / x.p) * power(y.d, l / y.p);
   const ZZ b = power(y.n, l / y.p) * power(x.d, l / x.p);
   return compare(a, b);
}

// S_t from its double f: S_t^(2t) = s^t / (gamma_t^t m^2); false when the
// square is not read back.
bool DimensionPower(Power& v, const MeritTies& ties, long t, double f)
{
   const double factor = ties.norm->factor[t - 1];
   if (!std::isnormal(factor) || !(f > 0))
      return false;
   const double x = f / factor;
   if (!(x * x < MaxReadSquare))
      return false;
   const long guess = std::lround(x * x);
   for (long k = std::max(1L, guess - 1); k <= guess + 1; k++) {
      const ZZ s(k);
      if (ValueOfSquare(s, *ties.norm, t) == f) {
         v.p = 2 * t;
         v.n = power(s, t) * HermiteDenominator[t];
         v.d = sqr(ties.m) * HermiteNumerator[t];
         return true;
      }
   }
   return false;
}

// The value merit stands for: min(1, S_t) over the dimensions whose doubles
// come near the merit, or the double itself when one of them is not read
// back.
void MeritPower(Power& v, const MeritTies& ties, double merit, const double* values)
{
   v = Power();   // 1
   Power s;
   for (long t = 2; t <= ties.dims; t++) {
      if (!(values[t - 2] <= merit * (1 + Near)))
         continue;
      if (!DimensionPower(s, ties, t, values[t - 2])) {
         DoublePower(v, merit);
         return;
      }
      if (Compare(s, v) < 0)
         v = s;
   }
}

}   // namespace

void StartMeritTies(MeritTies& ties, const ZZ& m, const NormTable& norm, long dims)
{
   ties = MeritTies();
   if (dims > HermiteDims)
      return;
   for (long t = 2; t <= dims; t++)
      if (!norm.name[t - 1] || std::strcmp(norm.name[t - 1], "hermite") != 0)
         return;
   ties.dims = dims;
   ties.m = m;
   ties.norm = &norm;
}

int CompareMerits(const MeritTies& ties, double x, const double* xv, double y, const double* yv)
{
   if (ties.dims == 0 || std::fabs(x - y) > Near * std::max(x, y))
      return x < y ? -1 : x > y ? 1 : 0;
   // Rows of one lattice, or of one multiplier, have the very same doubles.
   if (x == y && std::memcmp(xv, yv, (ties.dims - 1) * sizeof(double)) == 0)
      return 0;
   Power a, b;
   MeritPower(a, ties, x, xv);
   MeritPower(b, ties, y, yv);
   return Compare(a, b);
}

double BelowTies(const MeritTies& ties, double y)
{
   // A merit at or below y (1 - 2 Near) is more than Near below y.
   return ties.dims == 0 ? y : y - y * (2 * Near);
}
