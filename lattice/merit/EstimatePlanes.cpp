/*
 * Puts a batch of multipliers through the dimension 2 replay in one call, once the rule, the
 * modulus and then the multipliers have been checked; a failed check returns false with planes as
 * it was.
 */
#include "lattice/merit/EstimatePlanes.h"

using namespace NTL;

namespace {

bool EstimateTakes(const ZZ& m, const MeritRule& rule)
{
   return !rule.exact && !rule.projections && !rule.geometric && rule.lag == 1 && rule.dims >= 2 &&
          rule.dims <= MaxDims && sign(m) > 0 && m <= PlaneReplayMaxModulus;
}

}   // namespace

bool EstimateMeritPlanes(std::vector<ReplayedPlane>& planes, const ZZ& m, const ZZ* a, long n,
                         const MeritRule& rule, double bound, SquareBounds& cache)
{
   if (!EstimateTakes(m, rule))
      return false;
   thread_local std::vector<long> words;
   if (!WordsBelow(words, m, a, n))
      return false;
   planes.resize(n);
   // The stop is that of dimension 2, kept in the cache for this bound; a negative bound gives -1,
   // which stops nothing.
   ReplayPlanes(planes.data(), to_ulong(m), words.data(), n,
                EstimateStop(&cache, false, bound, *rule.norm, 2));
   return true;
}

bool EstimateMeritPlanes(std::vector<ReplayedPlane>& planes, const ZZ& m, const long* a, long n,
                         const MeritRule& rule, double bound, SquareBounds& cache)
{
   if (!EstimateTakes(m, rule))
      return false;
   // Narrowed only after EstimateTakes has held m to PlaneReplayMaxModulus.
   const long mm = to_long(m);
   if (!WordsBelow(a, n, mm))
      return false;
   planes.resize(n);
   ReplayPlanes(planes.data(), (unsigned long) mm, a, n,
                EstimateStop(&cache, false, bound, *rule.norm, 2));
   return true;
}
