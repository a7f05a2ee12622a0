// The chunks of a scan and the state its workers share with the thread
// that commits them (Scan.cpp); ScoreChunk.cpp scores a chunk's candidates.
#ifndef GRID_SEARCH_SCANCHUNKS_H
#define GRID_SEARCH_SCANCHUNKS_H

#include "search/Scan.h"

#include <NTL/ZZ.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace scan {

struct Survivor {
   long offset;   // position - start of the chunk
   NTL::ZZ a;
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
   NTL::ZZ first, last;
   NTL::ZZ origin;   // where progress counts from
   long size = 0, count = 0;
   long busy = 0;   // chunks from busy on hold no candidate (LastPossible)
};

inline NTL::ZZ ChunkStart(const Chunking& c, long k)
{
   return c.first + NTL::ZZ(k) * c.size;
}

inline long ChunkLength(const Chunking& c, long k)
{
   NTL::ZZ left = c.last - ChunkStart(c, k) + 1;
   return left < c.size ? NTL::conv<long>(left) : c.size;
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

// The best merit known among positions below chunk k: the committed chunks,
// and whatever the chunks still in flight below k have kept so far.
inline double SharedBound(const Shared& s, long k)
{
   double b = s.bound.load(std::memory_order_relaxed);
   if (s.chunkBest)
      for (long j = s.committedChunks.load(std::memory_order_relaxed); j < k; j++)
         b = std::max(b, s.chunkBest[j].load(std::memory_order_relaxed));
   return b;
}

// Scores the candidates of chunk k into its survivors.
void ScoreChunk(ScanRun& r, long k, Chunk& chunk);

}   // namespace scan

#endif
