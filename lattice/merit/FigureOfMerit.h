// The figure of merit of one multiplier: min(1, S_2, ..., S_dims), where S_t
// is the normalized spectral value of dimension t.
#ifndef GRID_LATTICE_MERIT_FIGUREOFMERIT_H
#define GRID_LATTICE_MERIT_FIGUREOFMERIT_H

#include "lattice/Limits.h"
#include "lattice/arith/WordArithmetic.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SquareValue.h"

#include <NTL/ZZ.h>

#include <cmath>

struct ProjectionRule;

// What a figure of merit is made of.
struct MeritRule {
   long dims = HermiteDims;           // S_2 .. S_dims, dims <= MaxDims
   const NormTable* norm = nullptr;   // the normalization of each S_t
   bool exact = false;                // S_t from the true shortest vector, not the LLL estimate
   // Over sets of coordinates, for a lattice of order 1: M_{t_1, ..., t_d}
   // when not null (ProjectionMerit.h; dims is t_1 and norm covers every
   // set's size), which must outlive the rule; otherwise, for lag > 1, S_t
   // over the coordinates 0, lag, ..., (t-1) lag, the lattice of a^lag.
   const ProjectionRule* projections = nullptr;
   long lag = 1;
   // G_T of S_2 .. S_dims instead of their minimum (GeometricMerit.h); a
   // candidate is abandoned early only when every exact S_t is at most 1,
   // as under every normalization by an upper bound.
   bool geometric = false;
   bool atMostOne = true;
   // The kind of norm, for a whole generator's sets of coordinates, which
   // are normalized by their own determinants (GeneratorMerit.h).
   NormKind normKind = NormKind::Standard;
};

// How many values a merit of the rule gives: f_2 .. f_dims, or two per
// family of a figure over sets (ProjectionValues).
long MeritValues(const MeritRule& rule);

// The squared lengths at or below which an exact S_t is at or below a merit
// bound, kept by the caller while the bound stays put.
struct SquareBounds {
   double merit[MaxDims + 1];
   NTL::ZZ square[MaxDims + 1];
   // The same squares clipped for the machine path (MachineMerit.h), and the
   // bounds they were taken for.
   double machineMerit[MaxDims + 1];
   Wide machine[MaxDims + 1];
   // The estimate's squares in doubles (EstimateStop), and their bounds.
   double estimateMerit[MaxDims + 1];
   double estimate[MaxDims + 1];
   SquareBounds()
   {
      for (long t = 0; t <= MaxDims; t++)
         merit[t] = machineMerit[t] = estimateMerit[t] = -1;
   }
};

// The largest double square x whose estimate value sqrt(x) f_t, computed
// as the series computes it (Profile.h), is at or below bound: every
// estimate square at or below x has a value at or below bound, as both
// roundings are monotone.  -1, no stop, for the exact series, without a
// cache, or where the factor is not a normal double (values in reals).
inline double EstimateStop(SquareBounds* cache, bool exact, double bound, const NormTable& norm,
                           long t)
{
   const double f = norm.factor[t - 1];
   if (exact || !cache || !std::isnormal(f) || !(bound >= 0))
      return -1;
   if (cache->estimateMerit[t] != bound) {
      double x = bound / f;
      x *= x;
      while (x > 0 && !(std::sqrt(x) * f <= bound))
         x = std::nextafter(x, 0.0);
      while (std::isfinite(x) && std::sqrt(std::nextafter(x, HUGE_VAL)) * f <= bound)
         x = std::nextafter(x, HUGE_VAL);
      cache->estimate[t] = x;
      cache->estimateMerit[t] = bound;
   }
   return cache->estimate[t];
}

// The squared length of dimension t at or below which a value is at or
// below bound, from the cache while the bound stays put; null without a
// cache or for the estimate, which enumerates nothing.
inline const NTL::ZZ* CachedSquareBound(SquareBounds* cache, bool exact, double bound,
                                        const NormTable& norm, long t)
{
   if (!exact || !cache)
      return nullptr;
   if (cache->merit[t] != bound) {
      cache->square[t] = SquareBound(bound, norm, t);
      cache->merit[t] = bound;
   }
   return &cache->square[t];
}

// The merit of multiplier a mod m in full, and when values is not null, S_t
// in values[t - 2] for t = 2 .. dims (MeritValues of them).  False when an exact value could not
// be computed.
bool FigureOfMerit(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                   double* values = nullptr);

// The same, but it returns as soon as the running minimum is known to be at
// or below bound >= 0: merit is then only known to be <= bound (and is set to
// bound).  Above the bound it is the full merit, with every value.
bool FigureOfMeritAbove(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                        double bound, SquareBounds& cache, double* values = nullptr);

#endif
