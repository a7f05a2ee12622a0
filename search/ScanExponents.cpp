#include "Search.h"

#include "Admissible.h"
#include "FatalError.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using namespace NTL;

// The range is cut into chunks of consecutive exponents.  A worker scores a
// chunk's candidates against a bound that only comes from smaller exponents:
// the best of all chunks already committed, and the best of its own chunk so
// far.  Both are at most the true best before each exponent, so a candidate
// abandoned under them could never have been logged, and every candidate
// kept carries its full merit.  The calling thread commits the chunks in
// order, so the lines come out as from one sequential pass.

namespace {

struct Survivor {
   long offset;     // e - start of the chunk
   ZZ a;
   double merit;
};

struct Chunk {
   std::vector<Survivor> survivors;
   bool done = false;
};

// The scan's shared state: the chunks in flight and the committed bound.
struct Scan {
   const SearchRun* run;
   ZZ m1;                      // m - 1
   long chunkSize, chunks;
   bool wordSized;             // m and every exponent fit machine words
   unsigned long mWord, m1Word, gWord, gShoup;
   AdmissibleSieve sieve;

   std::atomic<long> next{0};
   std::atomic<double> bound{0.0};           // best of the committed chunks
   std::atomic<long> committedChunks{0};
   std::unique_ptr<std::atomic<double>[]> chunkBest;   // best kept so far, by chunk
   std::mutex lock;
   std::condition_variable changed;
   long committed = 0;         // chunks below this are committed
   long window;                // chunks allowed in flight
   std::vector<Chunk> slots;   // chunk k lives in slot k % window
};

ZZ ChunkStart(const Scan& s, long k)
{
   return s.run->first + ZZ(k) * s.chunkSize;
}

long ChunkLength(const Scan& s, long k)
{
   ZZ left = s.run->last - ChunkStart(s, k) + 1;
   return left < s.chunkSize ? conv<long>(left) : s.chunkSize;
}

// x g mod m for m < 2^63 and x < m, with gShoup = floor(g 2^64 / m): the
// quotient estimate is off by at most one, so one subtraction corrects it.
unsigned long MulModShoup(unsigned long x, unsigned long g, unsigned long gShoup,
                          unsigned long m)
{
   unsigned long q = (unsigned long) (((unsigned __int128) x * gShoup) >> 64);
   unsigned long r = x * g - q * m;
   return r >= m ? r - m : r;
}

// The best merit known among exponents below chunk k: the committed chunks,
// and whatever the chunks still in flight below k have kept so far.
double SharedBound(const Scan& s, long k)
{
   double b = s.bound.load(std::memory_order_relaxed);
   if (s.chunkBest)
      for (long j = s.committedChunks.load(std::memory_order_relaxed); j < k; j++)
         b = std::max(b, s.chunkBest[j].load(std::memory_order_relaxed));
   return b;
}

void ScoreChunk(Scan& s, long k, Chunk& chunk)
{
   const SearchRun& run = *s.run;
   const ZZ start = ChunkStart(s, k);
   const long length = ChunkLength(s, k);
   double localBest = 0.0, shared = run.abandon ? SharedBound(s, k) : 0.0;
   long sinceRefresh = 0;
   SquareBounds squares;

   // g^e from g^(e-1) by one multiplication, and the gcd test by a sieve,
   // in machine words when everything fits.  Both give exactly PowerMod's
   // and GCD's values.
   ZZ a = PowerMod(run.g, start, run.m), e = start;
   unsigned long aWord = 0;
   std::vector<char> coprime;
   if (s.wordSized) {
      aWord = conv<unsigned long>(a);
      SieveExponents(coprime, s.sieve, conv<unsigned long>(start), length);
   }
   for (long i = 0; i < length; i++) {
      bool admissible = s.wordSized ? coprime[i] != 0 : GCD(e, s.m1) == 1;
      if (admissible) {
         if (s.wordSized)
            conv(a, aWord);
         double bound = -1.0;
         if (run.abandon) {
            if (++sinceRefresh == 16) {
               shared = SharedBound(s, k);
               sinceRefresh = 0;
            }
            bound = std::max(localBest, shared);
         }
         double merit = FigureOfMerit(run.m, a, run.factor, run.dims, bound, run.exact, &squares);
         if (merit > bound) {
            chunk.survivors.push_back(Survivor{i, a, merit});
            localBest = std::max(localBest, merit);
            if (s.chunkBest)
               s.chunkBest[k].store(localBest, std::memory_order_relaxed);
         }
      }
      if (s.wordSized)
         aWord = MulModShoup(aWord, s.gWord, s.gShoup, s.mWord);
      else {
         MulMod(a, a, run.g, run.m);
         e++;
      }
   }
   chunk.done = true;
}

typedef std::function<void(const BestRecord&)> Improved;
typedef std::function<void(const ZZ&)> Progress;
typedef std::function<void(const ZZ&, double)> Advanced;

void Commit(Scan& s, long k, Chunk& chunk, BestRecord& best, ZZ& threshold,
            const Improved& improved, const Progress& progress, const Advanced& advanced)
{
   const ZZ start = ChunkStart(s, k);
   const ZZ firstD = start - s.run->first;
   const ZZ lastD = firstD + ChunkLength(s, k) - 1;
   for (const Survivor& c : chunk.survivors) {
      ZZ d = firstD + c.offset;
      // Progress for earlier exponents first; an exponent's own progress
      // line follows its improvement.
      while (threshold < d) {
         progress(threshold);
         threshold *= 10;
      }
      if (c.merit > best.merit) {
         best.exponent = start + c.offset;
         best.multiplier = c.a;
         best.merit = c.merit;
         improved(best);
      }
   }
   while (threshold <= lastD) {
      progress(threshold);
      threshold *= 10;
   }
   if (advanced)
      advanced(lastD + 1, best.merit);
   chunk.survivors.clear();
   chunk.done = false;
}

void ScanInOrder(Scan& s, BestRecord& best, ZZ& threshold, const Improved& improved,
                 const Progress& progress, const Advanced& advanced)
{
   Chunk chunk;
   for (long k = 0; k < s.chunks; k++) {
      ScoreChunk(s, k, chunk);
      Commit(s, k, chunk, best, threshold, improved, progress, advanced);
      s.bound = best.merit;
   }
}

void Worker(Scan& s)
{
   InstallErrorHandler(nullptr);
   for (;;) {
      long k = s.next.fetch_add(1);
      if (k >= s.chunks)
         return;
      Chunk* chunk;
      {
         std::unique_lock<std::mutex> hold(s.lock);
         s.changed.wait(hold, [&] { return k < s.committed + s.window; });
         chunk = &s.slots[k % s.window];
      }
      Chunk scored;
      ScoreChunk(s, k, scored);
      {
         std::lock_guard<std::mutex> hold(s.lock);
         *chunk = std::move(scored);
      }
      s.changed.notify_all();
   }
}

} // namespace

void ScanExponents(BestRecord& best, const SearchRun& run, const Improved& improved,
                   const Progress& progress, const Advanced& advanced)
{
   Scan s;
   s.run = &run;
   s.m1 = run.m - 1;
   if (run.last < run.first)
      return;
   const ZZ count = run.last - run.first + 1;
   const long jobs = std::max(1L, run.jobs);

   // Small chunks keep every worker busy on short ranges; large ones keep the
   // commits rare.  Chunk size changes only the bounds, never the output.
   ZZ size = count / (jobs * 16);
   s.chunkSize = size < 64 ? 64 : size > 8192 ? 8192 : conv<long>(size);
   ZZ chunks = (count + s.chunkSize - 1) / s.chunkSize;
   s.chunks = chunks < NTL_MAX_LONG ? conv<long>(chunks) : NTL_MAX_LONG;

   s.wordSized = NumBits(run.m) <= 63 && sign(run.m) > 0 && NumBits(run.last) <= 63 &&
                 sign(run.first) >= 0;
   if (s.wordSized) {
      s.mWord = conv<unsigned long>(run.m);
      s.m1Word = conv<unsigned long>(s.m1);
      s.gWord = conv<unsigned long>(run.g);
      s.gShoup = (unsigned long) (((unsigned __int128) s.gWord << 64) / s.mWord);
      PrepareSieve(s.sieve, s.m1Word, run.factors);
   }
   s.bound = best.merit;

   ZZ threshold(10);
   long workers = std::min<long>(jobs, s.chunks);
   if (workers <= 1) {
      ScanInOrder(s, best, threshold, improved, progress, advanced);
      return;
   }

   s.window = 4 * workers;
   s.slots.resize(s.window);
   if (s.chunks <= (1L << 26)) {
      s.chunkBest.reset(new std::atomic<double>[s.chunks]);
      for (long k = 0; k < s.chunks; k++)
         s.chunkBest[k].store(0.0);
   }
   std::vector<std::thread> threads;
   for (long i = 0; i < workers; i++) {
      try {
         threads.emplace_back(Worker, std::ref(s));
      } catch (const std::system_error&) {
         break;   // run with the threads the system would start
      }
   }
   if (threads.empty()) {
      ScanInOrder(s, best, threshold, improved, progress, advanced);
      return;
   }

   for (long k = 0; k < s.chunks; k++) {
      Chunk* chunk;
      {
         std::unique_lock<std::mutex> hold(s.lock);
         chunk = &s.slots[k % s.window];
         s.changed.wait(hold, [&] { return chunk->done; });
      }
      Commit(s, k, *chunk, best, threshold, improved, progress, advanced);
      s.bound = best.merit;
      {
         std::lock_guard<std::mutex> hold(s.lock);
         s.committed = k + 1;
      }
      s.committedChunks.store(k + 1, std::memory_order_relaxed);
      s.changed.notify_all();
   }
   for (std::thread& t : threads)
      t.join();
}
