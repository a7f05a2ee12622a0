// The exact series of one multiplier above MachineDims, dimension by
// dimension as gridmeter --exact carries it: the reduced basis of t - 1 and
// the row that joins, LLL and BKZ with blocks of BLOCK, then the
// enumeration below min(rows, square of t - 1).  For each dimension the
// square, the reduction's seconds, the enumeration's (the best of REPEATS
// on the same basis), its nodes and nanoseconds a node; then the nodes of
// the last dimension level by level.  Each square is checked against the
// series of ShortestSeries.h.
//   high_enumeration [A] [MODULUS] [BLOCK] [REPEATS]
// defaults 2862933555777941757, 2^64-59, 20, 3.
#include "lattice/shortest/Enumeration.h"
#include "lattice/shortest/HighBasis.h"
#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/ShortestSeries.h"
#include "run/ParseNumber.h"

#include <NTL/LLL.h>
#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace NTL;
using namespace shortest;

namespace {

double Seconds()
{
   using namespace std::chrono;
   return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The machine path's exact judge (MachineShortest.cpp), counting nodes.
struct CountingExact {
   const MachineBasis& B;
   UWide best;
   long long nodes[MaxDims] = {0};

   double Radius() const { return (double) (best - 1); }

   Offered Offer(const double* x)
   {
      Wide v[MaxDims] = {0};
      for (long j = 0; j < B.t; j++)
         if (x[j] != 0)
            for (long l = 0; l < B.t; l++)
               v[l] += (Wide) (Int) x[j] * B.b[j][l];
      UWide s = 0;
      for (long l = 0; l < B.t; l++) {
         s += (UWide) (v[l] * v[l]);
         if (s >= best)
            return Offered::NotShorter;
      }
      best = s;
      return Offered::NewBest;
   }
};

std::string Text(const ZZ& x)
{
   std::ostringstream s;
   s << x;
   return s.str();
}

}   // namespace

int main(int argc, char** argv)
{
   ZZ a, m;
   if (!ParseInteger(a, argc > 1 ? argv[1] : "2862933555777941757") ||
       !ParseInteger(m, argc > 2 ? argv[2] : "2^64-59") || sign(a) <= 0 || a >= m) {
      std::fprintf(stderr, "high_enumeration: A and MODULUS must be integers, 0 < A < MODULUS\n");
      return 1;
   }
   const long block = argc > 3 ? std::atol(argv[3]) : 20;
   const long repeats = argc > 4 ? std::max(1L, std::atol(argv[4])) : 3;

   ShortestSeries series;
   StartShortestSeries(series, m, a);
   ZZ square;
   for (long t = 2; t <= MachineDims; t++)
      NextShortestSquare(square, series, nullptr);
   HighBasis h;
   if (series.path != ShortestSeries::Path::Machine || !HandOverReduction(h, series.reduction)) {
      std::fprintf(stderr, "high_enumeration: the machine rows stop below %ld dimensions\n",
                   MachineDims + 1);
      return 1;
   }
   ZZ last = square;
   std::printf("a = %s, m = %s, BKZ-%ld, best of %ld\n", Text(a).c_str(), Text(m).c_str(), block,
               repeats);
   std::printf("%4s %10s %9s %9s %12s %8s\n", "t", "square", "reduce", "enumerate", "nodes",
               "ns/node");
   double reduce = 0, enumerate = 0;
   long long total = 0;
   CountingExact* lastExact = nullptr;
   for (long t = MachineDims + 1; t <= MaxDims; t++) {
      Mat<ZZ> B;
      B.SetDims(t, t);
      for (long i = 0; i < t - 1; i++)
         for (long l = 0; l < t - 1; l++)
            B[i][l] = h.reduced[i][l];
      for (long l = 1; l < t; l++)
         B[t - 1][l] = h.joined[l - 1];
      h.joined = B[t - 1];
      double start = Seconds();
      LLL_FP(B, ReductionDelta);
      if (block > 1)
         BKZ_FP(B, ReductionDelta, block);
      const double reduced = Seconds() - start;
      MachineBasis M;
      M.t = t;
      for (long i = 0; i < t; i++)
         for (long l = 0; l < t; l++)
            M.b[i][l] = to_long(B[i][l]);
      Orthogonal G;
      G.t = t;
      for (long k = 0; k < t; k++)
         OrthogonalizeRow(G, M, k, t);
      UWide best = ToUWide(last);
      for (long i = 0; i < t; i++)
         if ((UWide) M.norm[i] < best)
            best = (UWide) M.norm[i];
      double fastest = 0;
      delete lastExact;
      lastExact = nullptr;
      for (long r = 0; r < repeats; r++) {
         auto* exact = new CountingExact{M, best};
         start = Seconds();
         const Verdict o = Enumerate(G, *exact);
         const double took = Seconds() - start;
         if (o != Verdict::Settled) {
            std::fprintf(stderr, "high_enumeration: dimension %ld not settled\n", t);
            return 1;
         }
         if (r == 0 || took < fastest)
            fastest = took;
         delete lastExact;
         lastExact = exact;
      }
      FromUWide(last, lastExact->best);
      NextShortestSquare(square, series, nullptr);
      if (square != last) {
         std::fprintf(stderr, "high_enumeration: dimension %ld: %s against the series' %s\n", t,
                      Text(last).c_str(), Text(square).c_str());
         return 1;
      }
      long long nodes = 0;
      for (long k = 0; k < t; k++)
         nodes += lastExact->nodes[k];
      reduce += reduced;
      enumerate += fastest;
      total += nodes;
      std::printf("%4ld %10s %9.4f %9.4f %12lld %8.2f\n", t, Text(last).c_str(), reduced, fastest,
                  nodes, fastest * 1e9 / nodes);
      h.reduced = B;
   }
   std::printf("%4s %10s %9.4f %9.4f %12lld %8.2f\n", "all", "", reduce, enumerate, total,
               enumerate * 1e9 / total);
   std::printf("nodes of dimension %ld by level:", MaxDims);
   for (long k = 0; k < MaxDims; k++)
      std::printf(" %lld", lastExact->nodes[k]);
   std::printf("\n");
   delete lastExact;
   return 0;
}
