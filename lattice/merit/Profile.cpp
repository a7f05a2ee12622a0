#include "lattice/merit/Profile.h"

#include "lattice/merit/SquareValue.h"

#include <cmath>
#include <memory>

using namespace NTL;

void StartProfile(ProfileSeries& s, const Generator& g, const NormTable& norm, bool exact)
{
   // The estimate reduces the basis of the multiplier as the lattice takes
   // it; the exact value depends only on its residue.
   StartProfile(s, g.modulus, exact ? g.residue : g.multiplier, norm, exact, true);
}

void StartProfile(ProfileSeries& s, const ZZ& m, const ZZ& a, const NormTable& norm, bool exact,
                  bool squares)
{
   s.norm = &norm;
   s.exact = exact;
   s.squares = squares;
   s.t = 1;
   if (exact)
      StartShortestSeries(s.shortest, m, a);
   else
      StartEstimateSeries(s.estimate, m, a);
}

ShortestVerdict NextDimensionValue(DimensionValue& v, ProfileSeries& s, const ZZ* squareBound)
{
   const long t = ++s.t;
   const NormTable& norm = *s.norm;
   v.t = t;
   v.norm = norm.name[t - 1];
   if (s.exact) {
      ShortestVerdict verdict = NextShortestSquare(v.square, s.shortest, squareBound);
      if (verdict != ShortestVerdict::Above)
         return verdict;
      v.value = ValueOfSquare(v.square, norm, t);
   }
   else {
      const double square = NextEstimateSquare(s.estimate);
      const double factor = norm.factor[t - 1];
      if (!s.squares && std::isfinite(square) && std::isnormal(factor))
         v.value = std::sqrt(square) * factor;
      else {   // the same value, beyond doubles in reals
         EstimateSquare(v.square, s.estimate);
         v.value = ValueOfSquare(v.square, norm, t);
      }
   }
   if (s.squares && !std::isnormal(v.value))
      v.real = RealValueOfSquare(v.square, norm, t);
   return ShortestVerdict::Above;
}

bool GeneratorProfile(std::vector<DimensionValue>& profile, const Generator& g, long dims,
                      const NormTable& norm, bool exact)
{
   auto s = std::make_unique<ProfileSeries>();
   StartProfile(*s, g, norm, exact);
   profile.clear();
   for (long t = 2; t <= dims; t++) {
      DimensionValue v;
      if (NextDimensionValue(v, *s, nullptr) != ShortestVerdict::Above)
         return false;
      profile.push_back(v);
   }
   return true;
}
