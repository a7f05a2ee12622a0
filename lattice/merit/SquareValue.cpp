#include "lattice/merit/SquareValue.h"

#include "lattice/arith/WordArithmetic.h"

#include <cmath>

using namespace NTL;

namespace {

// The largest K >= 0 with value(K) <= bound, value monotone in K, starting
// the bisection near estimate.
template <class Value>
ZZ LargestWithin(double bound, const ZZ& estimate, const Value& value)
{
   auto within = [&](const ZZ& k) { return value(k) <= bound; };
   ZZ lo = estimate - estimate / 1000000000, hi = estimate + estimate / 1000000000 + 1;
   if (sign(lo) < 0)
      lo = 0;
   while (!within(lo))
      lo /= 2;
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

// A word's nearest double, ties to even: one conversion below 2^64.
inline double NearestDouble(UWide x)
{
   return x >> 64 ? (double) x : (double) (unsigned long) x;
}

// LargestWithin in machine words, where the answer and its successor lie
// below 2^126.  The library's conversion of a ZZ to double gives the nearest
// double, ties to even, as the conversion of a word does, so the value of
// each K is the same, and the largest K of a monotone value is one
// whichever way it is found.  False, with no answer, where the search would
// leave 2^126.
template <class Value>
bool LargestWordWithin(ZZ& k, double bound, double estimate, const Value& value)
{
   const UWide limit = (UWide) 1 << 126;
   if (!(estimate >= 0 && estimate < 0x1p125))
      return false;
   auto within = [&](UWide j) { return value(NearestDouble(j)) <= bound; };
   const UWide e = (UWide) estimate;
   UWide lo = e - e / 1000000000, hi = e + e / 1000000000 + 1;
   while (!within(lo))
      lo /= 2;
   while (within(hi)) {
      hi *= 2;
      if (hi >= limit)
         return false;
   }
   while (hi - lo > 1) {
      const UWide mid = lo + (hi - lo) / 2;
      if (within(mid))
         lo = mid;
      else
         hi = mid;
   }
   FromUWide(k, lo);
   return true;
}

}   // namespace

double ValueOfSquare(const ZZ& square, double factor)
{
   return std::sqrt(to_double(square)) * factor;
}

double ValueOfSquare(const ZZ& square, const NormTable& norm, long t)
{
   const double factor = norm.factor[t - 1];
   // The double form is the value itself when the square converts to a
   // finite double and the factor is a normal one: neither overflow nor the
   // lost digits of a subnormal enter.
   const double x = to_double(square);
   if (std::isfinite(x) && std::isnormal(factor))
      return std::sqrt(x) * factor;
   return to_double(RealValueOfSquare(square, norm, t));
}

RR RealValueOfSquare(const ZZ& square, const NormTable& norm, long t)
{
   return SqrRoot(to_RR(square)) * norm.real[t - 1];
}

ZZ SquareBound(double bound, double factor)
{
   // ValueOfSquare is monotone in the square, so bisect between a point that
   // passes and one that fails, starting near (bound / factor)^2.
   double x = bound / factor;
   ZZ estimate;
   conv(estimate, std::floor(x * x));
   return LargestWithin(bound, estimate, [&](const ZZ& k) { return ValueOfSquare(k, factor); });
}

ZZ SquareBound(double bound, const NormTable& norm, long t)
{
   const double factor = norm.factor[t - 1];
   double x = bound / factor;
   // a search whose record rises with every candidate takes a new bound
   // each time: the words spare the ZZ bisection
   ZZ k;
   if (std::isnormal(factor) && bound >= 0 &&
       LargestWordWithin(k, bound, std::floor(x * x),
                         [&](double s) { return std::sqrt(s) * factor; }))
      return k;
   ZZ estimate;
   if (std::isnormal(factor) && std::isfinite(x * x))
      conv(estimate, std::floor(x * x));
   else
      conv(estimate, sqr(to_RR(bound) / norm.real[t - 1]));
   return LargestWithin(bound, estimate, [&](const ZZ& k) { return ValueOfSquare(k, norm, t); });
}

// Below 2^53 a value is sqrt(s) f rounded twice, within 2^-51 of the real
// one, so s <= (least / f)^2 (1 + 2^-49) for every square s of a value at
// most least, and the factor 1 + 2^-30 covers that and the rounding here.
long ValueCeiling(double least, const NormTable& norm, long t)
{
   const double x = least / norm.factor[t - 1];
   const double s = x * x * (1 + 0x1p-30);
   if (!(s < 0x1p52))
      return 0;
   return (long) std::floor(s) + 2;
}
