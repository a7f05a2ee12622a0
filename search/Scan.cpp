#include "search/Scan.h"

#include "run/Fatal.h"
#include "search/ScanChunks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using namespace NTL;
using namespace scan;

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

// The longest chunk.  Every chunk costs the committing thread a commit and
// the workers a wake-up; a whole range of 2^31 positions in chunks of 8192
// spent more time there than in scoring candidates once most were decided
// in the plane.
const long MaxChunk = 1L << 16;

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

// A chunk scored with no candidate, as every chunk from Chunking::busy on.
void EmptyChunk(Chunk& chunk)
{
   chunk.survivors.clear();
   chunk.done = true;
   chunk.failed = chunk.cancelled = false;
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
      if (k < r.chunks.busy)
         ScoreChunk(r, k, chunk);
      else
         EmptyChunk(chunk);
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
      if (k >= r.chunks.busy || s.stop)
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
   Chunk empty;
   EmptyChunk(empty);
   for (long k = 0; k < r.chunks.count && end == ScanEnd::Finished; k++) {
      Chunk* chunk = &empty;
      if (k < r.chunks.busy) {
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
   const ZZ possible = plan.source->LastPossible(plan.last);
   if (possible < plan.first)
      r.chunks.busy = 0;
   else {
      const ZZ busy = (possible - plan.first) / r.chunks.size + 1;
      r.chunks.busy = busy < r.chunks.count ? conv<long>(busy) : r.chunks.count;
   }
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
   long workers = std::min<long>(jobs, r.chunks.busy);
   if (workers <= 1)
      return ScanInOrder(r, best, threshold, events);
   return ScanInThreads(r, workers, best, threshold, events);
}
