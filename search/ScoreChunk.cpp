#include "search/ScanChunks.h"

#include "lattice/merit/EstimatePlanes.h"
#include "lattice/merit/GeneratorMerit.h"
#include "lattice/merit/MachineMerit.h"
#include "lattice/merit/WideMerit.h"
#include "search/Space.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_set>
#include <vector>

using namespace NTL;

namespace scan {

namespace {

// Candidates scored between reads of the shared bound: a read walks every
// chunk in flight below this one, and a bound read earlier is only lower, so
// it abandons fewer candidates but never changes the output.
const long BoundRefreshInterval = 16;

// Candidates whose planes are reduced together (PlaneLanes.h): few enough
// that their planes stay in the nearest cache and that the bound they are
// reduced under is recent.
const long PlaneBatch = 512;

// The N-th best merit of a chunk's survivors so far, for a top-N table,
// lowered below its exact ties as the table's own bound is.  Where a
// multiplier can come twice, or the table keeps one row per lattice, only
// the first survivor of each counts: the table lists it once.  A hash that
// collides counts one fewer, which only lowers the bound.
struct LocalTop {
   long n;
   const TableRule* rule;
   std::priority_queue<double, std::vector<double>, std::greater<double>> merits;
   std::unordered_set<std::uint64_t> seen;

   void Add(double merit, const ZZ& a)
   {
      if (rule->lattices) {
         thread_local ZZ name;
         LatticeName(name, *rule->lattices, a);
         if (!seen.insert(KeyHash(name)).second)
            return;
      }
      else if (rule->repeats && !seen.insert(KeyHash(a)).second)
         return;
      merits.push(merit);
      if ((long) merits.size() > n)
         merits.pop();
   }
   double Bound() const
   {
      return n <= 0 || (long) merits.size() < n ? 0.0 : BelowTies(rule->ties, merits.top());
   }

   static std::uint64_t KeyHash(const ZZ& x)
   {
      thread_local std::vector<unsigned char> bytes;
      bytes.resize(NumBytes(x));
      BytesFromZZ(bytes.data(), x, (long) bytes.size());
      std::uint64_t h = 1469598103934665603ull;
      for (unsigned char c : bytes)
         h = (h ^ c) * 1099511628211ull;
      return h;
   }
};

// The merit of a candidate that is a whole generator, abandoned under
// bound when squares is not null.  The square bounds are those of one
// table: a candidate normalized by another starts them afresh.
bool GeneralMerit(double& merit, const CandidateSource& source, const ZZ& identity,
                  const MeritRule& base, double bound, SquareBounds* squares, double* values)
{
   thread_local Generator g;
   thread_local const NormTable* last = nullptr;
   MeritRule rule = base;
   source.GeneratorOf(g, rule.norm, identity);
   if (!squares)
      return GeneratorMerit(merit, g, rule, values);
   if (rule.norm != last || source.normPerCandidate) {
      *squares = SquareBounds();
      last = rule.norm;
   }
   return GeneratorMeritAbove(merit, g, rule, bound, *squares, values);
}

}   // namespace

void ScoreChunk(ScanRun& r, long k, Chunk& chunk)
{
   const ScanPlan& plan = r.plan;
   Shared& s = r.shared;
   const long length = ChunkLength(r.chunks, k);
   double localBest = 0.0, shared = plan.abandon ? SharedBound(s, k) : 0.0;
   long sinceRefresh = 0;
   SquareBounds squares;
   const bool table = r.table != nullptr;
   LocalTop localTop{table ? r.table->rule.top : 0, table ? &r.table->rule : nullptr, {}, {}};
   thread_local double values[2 * MaxDims];   // MeritValues at most
   const CandidateSource& source = *plan.source;
   thread_local CandidateList list;
   list.words = false;
   source.Stretch(list, ChunkStart(r.chunks, k), length);
   // The planes of the candidates, PlaneBatch at a time, under the bound at
   // the first of them, which holds for every position after it
   // (MachineMerit.h).
   thread_local std::vector<shortest::MachinePlane> planes;
   thread_local std::vector<ReplayedPlane> replayed;     // the same for the estimate
   thread_local std::vector<shortest::WidePlane> wide;   // and for moduli beyond 2^64
   const bool plannable = plan.abandon && !source.reduce && !source.general;
   bool planned = false, estimated = false, widened = false;
   long planesFrom = 0, planesTo = 0;
   double planesBound = 0;
   auto boundHere = [&] {
      double b = std::max(localBest, shared);
      if (table)
         b = std::min(b, std::max(s.tableBound.load(std::memory_order_relaxed), localTop.Bound()));
      return b;
   };
   ZZ reduced;
   for (long n = 0; n < list.count; n++) {
      if (plan.cancel && plan.cancel->load(std::memory_order_relaxed)) {
         chunk.cancelled = true;
         break;
      }
      if (plannable && n == planesTo) {
         shared = SharedBound(s, k);
         planesBound = boundHere();
         planesFrom = n;
         planesTo = std::min(n + PlaneBatch, list.count);
         planned = list.words ? MachineMeritPlanes(planes, source.m, list.word.data() + n,
                                                   planesTo - n, plan.merit, planesBound, squares)
                              : MachineMeritPlanes(planes, source.m, list.multiplier.data() + n,
                                                   planesTo - n, plan.merit, planesBound, squares);
         estimated =
            !planned &&
            (list.words ? EstimateMeritPlanes(replayed, source.m, list.word.data() + n,
                                              planesTo - n, plan.merit, planesBound, squares)
                        : EstimateMeritPlanes(replayed, source.m, list.multiplier.data() + n,
                                              planesTo - n, plan.merit, planesBound, squares));
         widened = !planned && !estimated && !list.words &&
                   WideMeritPlanes(wide, source.m, list.multiplier.data() + n, planesTo - n,
                                   plan.merit, planesBound, squares);
      }
      if (planned && planes[n - planesFrom].verdict == shortest::Verdict::Rejected)
         continue;   // abandoned under a bound below its own
      if (estimated && replayed[n - planesFrom].stopped)
         continue;
      if (widened && wide[n - planesFrom].verdict == shortest::Verdict::Rejected)
         continue;
      const ZZ& reported = list.multiplier[n];
      const ZZ& a = LatticeMultiplier(reduced, reported, source.m, source.reduce);
      double merit;
      bool ok;
      if (plan.abandon) {
         if (++sinceRefresh == BoundRefreshInterval) {
            shared = SharedBound(s, k);
            sinceRefresh = 0;
         }
         double bound = boundHere();
         if (source.general)
            ok = GeneralMerit(merit, source, reported, plan.merit, bound, &squares,
                              table ? values : nullptr);
         else if (planned) {
            bound = std::max(bound, planesBound);
            ok = PlannedMeritAbove(merit, source.m, a, plan.merit, bound, squares,
                                   table ? values : nullptr, planes[n - planesFrom]);
         }
         else if (estimated) {
            bound = std::max(bound, planesBound);
            ok = PlannedEstimateAbove(merit, source.m, a, plan.merit, bound, squares,
                                      table ? values : nullptr, replayed[n - planesFrom]);
         }
         else if (widened) {
            bound = std::max(bound, planesBound);
            ok = PlannedWideMeritAbove(merit, source.m, a, plan.merit, bound, squares,
                                       table ? values : nullptr, wide[n - planesFrom]);
         }
         else
            ok = FigureOfMeritAbove(merit, source.m, a, plan.merit, bound, squares,
                                    table ? values : nullptr);
         if (ok && !(merit > bound))
            continue;
      }
      else if (source.general)
         ok =
            GeneralMerit(merit, source, reported, plan.merit, 0, nullptr, table ? values : nullptr);
      else
         ok = FigureOfMerit(merit, source.m, a, plan.merit, table ? values : nullptr);
      if (!ok) {
         chunk.failed = true;
         break;
      }
      // Before the survivor can raise the bound of the candidates after it.
      if (!source.Admissible(reported))
         continue;
      if (source.normPerCandidate &&
          !source.Rescore(merit, table ? values : nullptr, plan.merit, reported)) {
         chunk.failed = true;
         break;
      }
      chunk.survivors.push_back(Survivor{list.offset[n], reported, merit, {}});
      if (table) {
         chunk.survivors.back().values.assign(values, values + MeritValues(plan.merit));
         if (localTop.n > 0)
            localTop.Add(merit, reported);
      }
      localBest = std::max(localBest, merit);
      if (s.chunkBest)
         s.chunkBest[k].store(localBest, std::memory_order_relaxed);
   }
   chunk.done = true;
}

}   // namespace scan
