// The profile of a generator: the normalized spectral value S_t of each
// dimension t = 2, 3, ..., from the LLL estimate or from the true shortest
// vector, each dimension's reduction going on from the one before.  Both
// tools walk the dimensions through this series: gridmeter writes each
// dimension, the figure of merit takes their minimum.
#ifndef GRID_LATTICE_MERIT_PROFILE_H
#define GRID_LATTICE_MERIT_PROFILE_H

#include "lattice/Generator.h"
#include "lattice/estimate/EstimateSeries.h"
#include "lattice/merit/NormTables.h"
#include "lattice/shortest/ShortestSeries.h"
#include "lattice/shortest/ShortestVector.h"

#include "lattice/merit/SquareValue.h"

#include <NTL/RR.h>
#include <NTL/ZZ.h>

#include <cmath>
#include <memory>
#include <vector>

// One dimension of a profile.
struct DimensionValue {
   long t = 0;
   NTL::ZZ square;     // the squared length: of a shortest vector, or of the shortest reduced row
   double value = 0;   // S_t
   NTL::RR real;       // S_t in reals, where value is not a normal double (moduli beyond 2^2040)
   const char* norm = nullptr;   // what normalizes the dimension, e.g. "rogers"
};

struct ProfileSeries {
   const NormTable* norm = nullptr;
   bool exact = false;     // true shortest vectors, not the LLL estimate
   bool squares = false;   // every dimension's square and real value, not only its value
   long t = 1;             // the last dimension done
   EstimateSeries estimate;
   ShortestSeries shortest;
};

// A thread's series for one caller, made at its first use.  A series holds
// some 1.4 MB of reduction state: as thread_local objects, a few of them took
// that much static TLS, which every thread's stack gives up, and the workers
// of a run under a stack limit of 4 MB overflowed.
inline ProfileSeries& ThreadSeries(std::unique_ptr<ProfileSeries>& slot)
{
   if (!slot)
      slot.reset(new ProfileSeries);
   return *slot;
}

// The profile of the lattice of g (Generator.h), normalized by norm, which
// must cover every dimension asked for (with g's order) and, like g,
// outlive the series; squares and real values are kept.  The series is large: keep one and start it
// again.
void StartProfile(ProfileSeries& s, const Generator& g, const NormTable& norm, bool exact);

// The same for the lattice (m, a) directly, m >= 1 and, for the estimate,
// a as DualBasis takes it; with squares false only the values are kept, as
// a search needs.
inline void StartProfile(ProfileSeries& s, const NTL::ZZ& m, const NTL::ZZ& a,
                         const NormTable& norm, bool exact, bool squares)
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

// Dimension s.t + 1, at most MaxDims.  Above: v holds it.  With an exact
// series and squareBound not null, WithinBound as soon as some nonzero
// vector of squared length <= *squareBound turns up (v then holds nothing
// of use), and the series ends.  Failed: the exact shortest vector could not
// be computed, and the series ends.  With an exact series and ceiling > 0
// (ValueCeiling of a least value) the enumerations may look only below it: a
// value above that least may then be only a lower bound on S_t, still above
// it.  The estimate is Above, or with estimateStop >= 0 (a square whose value
// is at or below the caller's bound, EstimateStop) WithinBound where its
// reduction proves the dimension's square at or below it, and the series
// ends.
inline ShortestVerdict NextDimensionValue(DimensionValue& v, ProfileSeries& s,
                                          const NTL::ZZ* squareBound = nullptr, long ceiling = 0,
                                          double estimateStop = -1);

// Dimensions 2 .. dims of g in full; false when an exact value could not be
// computed, with profile holding the dimensions before it.
bool GeneratorProfile(std::vector<DimensionValue>& profile, const Generator& g, long dims,
                      const NormTable& norm, bool exact);

// Inline: a search takes a dimension of every candidate through these.
inline __attribute__((always_inline)) ShortestVerdict
NextDimensionValue(DimensionValue& v, ProfileSeries& s, const NTL::ZZ* squareBound, long ceiling,
                   double estimateStop)
{
   const long t = ++s.t;
   const NormTable& norm = *s.norm;
   v.t = t;
   v.norm = norm.name[t - 1];
   if (s.exact) {
      ShortestVerdict verdict = NextShortestSquare(v.square, s.shortest, squareBound, ceiling);
      if (verdict != ShortestVerdict::Above)
         return verdict;
      v.value = ValueOfSquare(v.square, norm, t);
   }
   else {
      const double square = NextEstimateSquare(s.estimate, s.squares ? -1 : estimateStop);
      if (s.estimate.stopped)
         return ShortestVerdict::WithinBound;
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

#endif
