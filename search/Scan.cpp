#include "search/Scan.h"

#include "lattice/merit/GeneratorMerit.h"
#include "lattice/merit/MachineMerit.h"
#include "run/Fatal.h"
#include "search/Space.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace NTL;

// The range is cut into chunks of consecutive positions.  A worker scores a
// chunk's candidates against a bound that only comes from smaller positions:
// the record of all chunks already committed, and the best of its own chunk
// so far.  Both are at most the true bound before each position, so a
// candidate abandoned under them could never have changed the record, and
// every candidate kept carries its full merit.  The table's bound is built
// the same way: the N-th best of the committed chunks or of the chunk's own
// survivors is at most the true N-th best before each position.  The calling
// thread commits the chunks in order, so the events come out as from one
// sequential pass.

namespace {

struct Survivor {
   long offset;   // position - start of the chunk
   ZZ a;
   double merit;
   std::vector<double> values;   // f_2 .. f_T (MeritValues), for the table
};

struct Chunk {
   std::vector<Survivor> survivors;
   bool done = false;
   bool failed = false;      // a merit could not be computed
   bool cancelled = false;   // cut short by the plan's cancel flag
};

// How the range is cut.
struct Chunking {
   ZZ first, last;
   ZZ origin;   // where progress counts from
   long size = 0, count = 0;
};

// The longest chunk.  Every chunk costs the committing thread a commit and
// the workers a wake-up; a whole range of 2^31 positions in chunks of 8192
// spent more time there than in scoring candidates once most were decided
// in the plane.
const long MaxChunk = 1L << 16;

// Candidates scored between reads of the shared bound: a read walks every
// chunk in flight below this one, and a bound read earlier is only lower, so
// it abandons fewer candidates but never changes the output.
const long BoundRefreshInterval = 16;

// Candidates whose planes are reduced together (PlaneLanes.h): few enough
// that their planes stay in the nearest cache and that the bound they are
// reduced under is recent.
const long PlaneBatch = 512;

// Chunks each worker may score ahead of the commit, one slot each: room for
// the others to go on while the commit waits on a slow chunk.  Once a chunk
// of 2^31-1 cost half a millisecond in the plane, four a worker left 2 ms of
// room, less than a loaded VM holds a worker back, and the whole range of
// dims 2..2 on 15 threads waited 3.4 s for 9 CPU-s; sixteen, 1.7 s.
const long ChunksInFlightPerWorker = 16;

// The most chunks that share their best while in flight: one atomic double
// each, 512 MiB at most (2^42 positions in the longest chunks).  A longer
// scan bounds its candidates by the committed chunks and its own alone.
const long MaxSharedChunkBests = 1L << 26;

ZZ ChunkStart(const Chunking& c, long k)
{
   return c.first + ZZ(k) * c.size;
}

long ChunkLength(const Chunking& c, long k)
{
   ZZ left = c.last - ChunkStart(c, k) + 1;
   return left < c.size ? conv<long>(left) : c.size;
}

// The state the workers and the committing thread share.
struct Shared {
   std::atomic<long> next{0};
   std::atomic<double> bound{0.0};        // record bound of the committed chunks
   std::atomic<double> tableBound{0.0};   // the table's bound, the same way
   std::atomic<long> committedChunks{0};
   std::unique_ptr<std::atomic<double>[]> chunkBest;   // best kept so far, by chunk
   std::atomic<bool> stop{false};
   std::mutex lock;
   std::condition_variable changed;
   long committed = 0;         // chunks below this are committed
   long window = 1;            // chunks allowed in flight
   std::vector<Chunk> slots;   // chunk k lives in slot k % window
};

struct ScanRun {
   const ScanPlan& plan;
   Chunking chunks;
   Shared shared;
   ResultTable* table;
};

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

// The best merit known among positions below chunk k: the committed chunks,
// and whatever the chunks still in flight below k have kept so far.
double SharedBound(const Shared& s, long k)
{
   double b = s.bound.load(std::memory_order_relaxed);
   if (s.chunkBest)
      for (long j = s.committedChunks.load(std::memory_order_relaxed); j < k; j++)
         b = std::max(b, s.chunkBest[j].load(std::memory_order_relaxed));
   return b;
}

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
   const bool plannable = plan.abandon && !source.reduce && !source.general;
   bool planned = false;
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
      }
      if (planned && planes[n - planesFrom].verdict == shortest::Verdict::Rejected)
         continue;   // abandoned under a bound below its own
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

// Offers the chunk's survivors to the record in order; false if the chunk
// failed.
bool Commit(ScanRun& r, long k, Chunk& chunk, BestRecord& best, ZZ& threshold,
            const ScanEvents& events)
{
   const ZZ start = ChunkStart(r.chunks, k);
   const ZZ firstD = start - r.chunks.origin;
   const ZZ lastD = firstD + ChunkLength(r.chunks, k) - 1;
   for (const Survivor& c : chunk.survivors) {
      ZZ d = firstD + c.offset;
      // Progress for earlier positions first; a position's own progress
      // line follows its improvement.
      while (threshold < d) {
         if (events.progress)
            events.progress(threshold);
         threshold *= 10;
      }
      // The table first: an improvement marks its position as settled.
      if (r.table) {
         ResultRow row{start + c.offset, c.a, c.merit, c.values};
         if (OfferRow(*r.table, row) && events.entered)
            events.entered(row);
      }
      if (OfferCandidate(best, start + c.offset, c.a, c.merit) && events.improved)
         events.improved(best);
   }
   if (chunk.failed)
      return false;
   while (threshold <= lastD) {
      if (events.progress)
         events.progress(threshold);
      threshold *= 10;
   }
   if (events.advanced)
      events.advanced(start - r.chunks.first + ChunkLength(r.chunks, k), best.merit);
   chunk.survivors.clear();
   chunk.done = false;
   r.shared.bound = RecordBound(best);
   if (r.table)
      r.shared.tableBound = TableBound(*r.table);
   return true;
}

bool Stopping(const ScanEvents& events)
{
   return events.stop && events.stop();
}

ScanEnd ScanInOrder(ScanRun& r, BestRecord& best, ZZ& threshold, const ScanEvents& events)
{
   Chunk chunk;
   for (long k = 0; k < r.chunks.count; k++) {
      ScoreChunk(r, k, chunk);
      if (chunk.cancelled)
         return ScanEnd::Stopped;
      if (!Commit(r, k, chunk, best, threshold, events))
         return ScanEnd::Failed;
      if (k + 1 < r.chunks.count && Stopping(events))
         return ScanEnd::Stopped;
   }
   return ScanEnd::Finished;
}

void Worker(ScanRun& r)
{
   if (r.plan.toolThreads)
      InstallErrorHandler(nullptr);
   Shared& s = r.shared;
   for (;;) {
      long k = s.next.fetch_add(1);
      if (k >= r.chunks.count || s.stop)
         return;
      Chunk* chunk;
      {
         std::unique_lock<std::mutex> hold(s.lock);
         s.changed.wait(hold, [&] { return k < s.committed + s.window || s.stop; });
         if (s.stop)
            return;
         chunk = &s.slots[k % s.window];
      }
      Chunk scored;
      ScoreChunk(r, k, scored);
      {
         std::lock_guard<std::mutex> hold(s.lock);
         *chunk = std::move(scored);
      }
      s.changed.notify_all();
   }
}

ScanEnd ScanInThreads(ScanRun& r, long workers, BestRecord& best, ZZ& threshold,
                      const ScanEvents& events)
{
   Shared& s = r.shared;
   s.window = ChunksInFlightPerWorker * workers;
   s.slots.resize(s.window);
   if (r.chunks.count <= MaxSharedChunkBests) {
      s.chunkBest.reset(new std::atomic<double>[r.chunks.count]);
      for (long k = 0; k < r.chunks.count; k++)
         s.chunkBest[k].store(0.0);
   }
   std::vector<std::thread> threads;
   for (long i = 0; i < workers; i++) {
      try {
         threads.emplace_back(Worker, std::ref(r));
      } catch (const std::system_error&) {
         break;   // run with the threads the system would start
      }
   }
   if (threads.empty())
      return ScanInOrder(r, best, threshold, events);

   ScanEnd end = ScanEnd::Finished;
   for (long k = 0; k < r.chunks.count && end == ScanEnd::Finished; k++) {
      Chunk* chunk;
      {
         std::unique_lock<std::mutex> hold(s.lock);
         chunk = &s.slots[k % s.window];
         s.changed.wait(hold, [&] { return chunk->done; });
      }
      if (chunk->cancelled)
         end = ScanEnd::Stopped;
      else if (!Commit(r, k, *chunk, best, threshold, events))
         end = ScanEnd::Failed;
      else if (k + 1 < r.chunks.count && Stopping(events))
         end = ScanEnd::Stopped;
      {
         std::lock_guard<std::mutex> hold(s.lock);
         s.committed = k + 1;
         s.stop = end != ScanEnd::Finished;
      }
      s.committedChunks.store(k + 1, std::memory_order_relaxed);
      s.changed.notify_all();
   }
   for (std::thread& t : threads)
      t.join();
   return end;
}

}   // namespace

ScanEnd ScanCandidates(BestRecord& best, const ScanPlan& plan, const ScanEvents& events,
                       ResultTable* table)
{
   if (plan.last < plan.first)
      return ScanEnd::Finished;
   ScanRun r{plan, Chunking{}, {}, table};
   r.chunks.first = plan.first;
   r.chunks.last = plan.last;
   const ZZ count = plan.last - plan.first + 1;
   const long jobs = std::max(1L, plan.jobs);

   // Small chunks keep every worker busy on short ranges; large ones keep the
   // commits rare.  Chunk size changes only the bounds, never the output.
   ZZ size = count / (jobs * 16);
   r.chunks.size = size < 64 ? 64 : size > MaxChunk ? MaxChunk : conv<long>(size);
   ZZ n = (count + r.chunks.size - 1) / r.chunks.size;
   r.chunks.count = n < NTL_MAX_LONG ? conv<long>(n) : NTL_MAX_LONG;
   r.shared.bound = RecordBound(best);
   if (table)
      r.shared.tableBound = TableBound(*table);

   // Progress lines count from the origin; a resumed scan skips the ones
   // its earlier run has passed.
   const ZZ done = IsZero(plan.origin) ? ZZ(0) : plan.first - plan.origin;
   ZZ threshold(10);
   while (threshold < done)
      threshold *= 10;
   r.chunks.origin = IsZero(plan.origin) ? plan.first : plan.origin;
   long workers = std::min<long>(jobs, r.chunks.count);
   if (workers <= 1)
      return ScanInOrder(r, best, threshold, events);
   return ScanInThreads(r, workers, best, threshold, events);
}
