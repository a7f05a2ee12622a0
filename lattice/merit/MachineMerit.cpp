#include "lattice/merit/MachineMerit.h"

#include "lattice/shortest/FourLanes.h"
#include "lattice/shortest/HighBasis.h"
#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/SpaceLanes.h"

#include <cmath>

using namespace NTL;
using namespace shortest;

namespace {

// CachedSquareBound clipped as the series clips it (ClipBound), kept beside
// it while the bound stays put; NoBound without a cache.
inline Wide MachineSquareBound(SquareBounds* cache, double bound, const NormTable& norm, long t)
{
   if (!cache)
      return NoBound;
   if (cache->machineMerit[t] != bound) {
      cache->machine[t] = ClipBound<Wide>(CachedSquareBound(cache, true, bound, norm, t), WideMax);
      cache->machineMerit[t] = bound;
   }
   return cache->machine[t];
}

// The square bound of dimension 3, where the rule has it.
inline Wide SpaceBound(SquareBounds& cache, double bound, const MeritRule& rule)
{
   return rule.dims >= 3 ? MachineSquareBound(&cache, bound, *rule.norm, 3) : NoBound;
}

// ValueOfSquare of a Settled square: below 2^64 the word's conversion to
// double is the library's (the nearest double, ties to even), so the value
// is the same; above, through ZZ as the series goes.
inline double MachineValue(Wide square, const NormTable& norm, long t)
{
   if (square < (Wide(1) << 64))
      return std::sqrt((double) (unsigned long) square) * norm.factor[t - 1];
   thread_local ZZ z;
   FromUWide(z, (UWide) square);
   return ValueOfSquare(z, norm, t);
}

// The moduli and rules of the machine path: the exact merit over successive
// dimensions, normal factors, m below 2^MachineModulusBits, or up to 2^64
// where the multiplier allows (StartLongMachineReduction).  Dimension
// MachineDims is the series's last on the machine rows; above, its rows go
// on in ZZ (HighBasis.h).
bool MachineTakes(const ZZ& m, const MeritRule& rule)
{
   if (!rule.exact || rule.projections || rule.geometric || rule.lag != 1 || rule.dims > MaxDims ||
       !LongMachineModulus(m))
      return false;
   for (long t = 2; t <= rule.dims; t++)
      if (!std::isnormal(rule.norm->factor[t - 1]))
         return false;
   return true;
}

// Dimension t above MachineDims, as NextShortestSquare computes it there
// (HighSquare), on the rows of the machine reduction of MachineDims carried
// on in h; last, where not 0, is the exact square of t - 1.  Settled with
// its square or Rejected; Unsettled where the series would fail.
Verdict HighMachineSquare(Wide& square, HighBasis& h, const MachineReduction& r, Wide m, Wide a,
                          long t, const ZZ* bound, Wide last, Wide ceiling)
{
   thread_local ZZ zm, za, zsquare, zlast, zceiling;
   if (t == MachineDims + 1 && !HandOverReduction(h, r))
      return Verdict::Unsettled;
   FromUWide(zm, (UWide) m);
   FromUWide(za, (UWide) a);
   if (last >= (Wide(1) << 62))   // squares above MachineDims are far below
      last = 0;
   conv(zlast, (long) last);
   conv(zceiling, (long) ceiling);   // below 2^53 (ValueCeiling)
   const ShortestVerdict v = NextHighSquare(
      zsquare, h, zm, za, t, bound, last > 0 ? &zlast : nullptr, ceiling > 0 ? &zceiling : nullptr);
   if (v == ShortestVerdict::WithinBound)
      return Verdict::Rejected;
   if (v != ShortestVerdict::Above || NumBits(zsquare) > 62)
      return Verdict::Unsettled;
   square = to_long(zsquare);
   return Verdict::Settled;
}

// Step by step what NextShortestSquare does on Path::Machine (ShortestSeries.cpp):
// the plane, the greedy dimension 3 or the stages, then the stages, and
// above MachineDims their rows carried on in ZZ; wherever the series would
// leave that path (a plane whose rows do not fit, an Unsettled verdict, a
// reduction left unfit before MachineDims) this gives up and the general
// path computes the candidate again from the start.  m and rule as
// MachineTakes takes them, 0 <= a < m.  Without values only the least value
// counts, and a dimension's enumeration looks only for squares whose value
// is below it (ValueCeiling): a survivor's high dimensions, whose values lie
// above its merit, are then spared most of the proof of their shortest
// vectors.
bool MachineSeries(double& merit, Wide m, Wide a, const MeritRule& rule, double bound,
                   SquareBounds* cache, double* values, const MachinePlane* plane)
{
   const NormTable& norm = *rule.norm;
   thread_local MachineReduction r;
   thread_local HighBasis h;
   double least = 1.0;
   Wide last = 0;   // the exact square of t - 1, where known
   for (long t = 2; t <= rule.dims; t++) {
      Wide w = 0, ceiling = 0;
      Verdict o;
      if (t > MachineDims) {
         ceiling = values ? 0 : ValueCeiling(least, norm, t);
         o = HighMachineSquare(w, h, r, m, a, t, CachedSquareBound(cache, true, bound, norm, t),
                               last, ceiling);
      }
      else if (t == 2) {
         const Wide wbound = MachineSquareBound(cache, bound, norm, t);
         o = plane ? LoadMachinePlane(w, r, *plane, m, a, wbound)
             : m < (Wide(1) << MachineModulusBits)
                ? StartMachineReduction(w, r, (Int) m, (Int) a, wbound)
                : StartLongMachineReduction(w, r, m, a, wbound);
      }
      else {
         if (!r.fit)
            return false;
         const Wide wbound = MachineSquareBound(cache, bound, norm, t);
         o = Verdict::Unsettled;
         if (t == 3)
            o = plane && plane->spaced  ? LoadFinishedSpace(w, r, plane->finish, wbound)
                : plane && plane->rough ? LoadRoughSpace(w, r, *plane, wbound)
                                        : SpaceMachineReduction(w, r, wbound);
         if (o == Verdict::Unsettled) {
            ceiling = values ? 0 : ValueCeiling(least, norm, t);
            o = t == 4 && plane && plane->four
                   ? FourStageReduction(w, r, plane->finish.rows4.b, plane->finish.joined4, wbound,
                                        ceiling)
                   : ExtendMachineReduction(w, r, t, wbound, ceiling);
         }
      }
      if (o == Verdict::Rejected) {
         merit = bound;
         return true;
      }
      if (o != Verdict::Settled)
         return false;
      if (ceiling > 0 && w >= ceiling) {
         last = 0;
         continue;   // no value below least here
      }
      last = w;
      const double value = MachineValue(w, norm, t);
      if (values)
         values[t - 2] = value;
      if (value < least)
         least = value;
      if (cache && least <= bound)
         break;
   }
   merit = least;
   return true;
}

}   // namespace

bool MachineMerit(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double bound,
                  SquareBounds* cache, double* values, const MachinePlane* plane)
{
   if (!MachineTakes(m, rule) || sign(a) < 0 || a >= m)
      return false;
   return MachineSeries(merit, (Wide) ToUWide(m), (Wide) ToUWide(a), rule, bound, cache, values,
                        plane);
}

namespace {

// Dimensions 3 and 4 of a batch begun in lanes, where the rule goes so far
// (a null a: the planes' rows are kept already, LongMachinePlanes).
void BeginSpaces(std::vector<MachinePlane>& planes, Int m, const Int* a, long n,
                 SquareBounds& cache, double bound, const MeritRule& rule)
{
   if (rule.dims < 3)   // never read
      return;
   const Wide bound3 = SpaceBound(cache, bound, rule);
   MachineSpaces(planes.data(), m, a, n, bound3, true);
   const bool four = rule.dims >= 4;
   MachineFours(planes.data(), n, bound3,
                four ? MachineSquareBound(&cache, bound, *rule.norm, 4) : NoBound, four);
}

}   // namespace

// The planes' flags are set as far as the rule reads them: kept (dimension
// 2) by MachinePlanes and LongMachinePlanes, rough, spaced and four
// (dimensions 3 and 4) by MachineSpaces and MachineFours where the rule
// goes past dimension 2; before, a reused vector's stay as they were.
bool MachineMeritPlanes(std::vector<MachinePlane>& planes, const ZZ& m, const ZZ* a, long n,
                        const MeritRule& rule, double bound, SquareBounds& cache)
{
   if (!MachineTakes(m, rule))
      return false;
   if (NumBits(m) > MachineModulusBits) {   // 2^63 .. 2^64, the plane one by one
      thread_local std::vector<Wide> wide;
      wide.resize(n);
      for (long i = 0; i < n; i++) {
         if (sign(a[i]) < 0 || a[i] >= m)
            return false;
         wide[i] = (Wide) ToUWide(a[i]);
      }
      planes.resize(n);
      LongMachinePlanes(planes.data(), (Wide) ToUWide(m), wide.data(), n,
                        MachineSquareBound(&cache, bound, *rule.norm, 2));
      BeginSpaces(planes, 0, nullptr, n, cache, bound, rule);
      return true;
   }
   thread_local std::vector<long> words;
   if (!WordsBelow(words, m, a, n))
      return false;
   planes.resize(n);
   MachinePlanes(planes.data(), to_long(m), words.data(), n,
                 MachineSquareBound(&cache, bound, *rule.norm, 2));
   BeginSpaces(planes, to_long(m), words.data(), n, cache, bound, rule);
   return true;
}

bool MachineMeritPlanes(std::vector<MachinePlane>& planes, const ZZ& m, const long* a, long n,
                        const MeritRule& rule, double bound, SquareBounds& cache)
{
   if (!MachineTakes(m, rule) || NumBits(m) > MachineModulusBits)
      return false;
   const Int mm = to_long(m);
   if (!WordsBelow(a, n, mm))
      return false;
   planes.resize(n);
   MachinePlanes(planes.data(), mm, a, n, MachineSquareBound(&cache, bound, *rule.norm, 2));
   BeginSpaces(planes, mm, a, n, cache, bound, rule);
   return true;
}

// A plane that does not serve (rows too large for the stages) leaves the
// candidate to the general path, which reduces the plane again.
bool PlannedMeritAbove(double& merit, const ZZ& m, const ZZ& a, const MeritRule& rule, double bound,
                       SquareBounds& cache, double* values, const MachinePlane& plane)
{
   if (bound >= 1.0) {   // as FigureOfMeritAbove
      merit = 1.0;
      return true;
   }
   if (plane.verdict == Verdict::Rejected) {   // under a bound at most this one
      merit = bound;
      return true;
   }
   // m, the rule and a were checked as the planes were reduced
   return MachineSeries(merit, (Wide) ToUWide(m), (Wide) ToUWide(a), rule, bound, &cache, values,
                        &plane) ||
          FigureOfMeritAbove(merit, m, a, rule, bound, cache, values);
}
