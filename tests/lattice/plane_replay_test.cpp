#include "lattice/Generator.h"
#include "lattice/arith/WordArithmetic.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/estimate/PlaneReplayLanes.h"
#include "lattice/merit/SpectralValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

using namespace NTL;

namespace {

double Library(unsigned long m, unsigned long a)
{
   Mat<ZZ> B = DualBasis(conv<ZZ>(m), conv<ZZ>(a), 2);
   return ReducedShortestSquare(B);
}

// The replay in 128-bit integers throughout, its divisions the library's:
// the reference of the word divisions.
PlaneReplayState WideReplay(unsigned long m, unsigned long a)
{
   Wide b1x = (Wide) m, b1y = 0, b2x = -(Wide) a, b2y = 1;
   const Wide d2 = (Wide) m * (Wide) m;
   Wide d1 = d2, lambda = -(Wide) a * (Wide) m;
   for (;;) {
      if (lambda + lambda > d1 || -(lambda + lambda) > d1) {
         Wide r = NearestQuotientTiesToZero(lambda, d1);
         b2x -= r * b1x;
         b2y -= r * b1y;
         lambda -= r * d1;
      }
      if (!(3 * d1 * d1 > 4 * (d2 + lambda * lambda)))
         break;
      std::swap(b1x, b2x);
      std::swap(b1y, b2y);
      d1 = (d2 + lambda * lambda) / d1;
   }
   return PlaneReplayState{(long) b1x, (long) b1y, (long) b2x,
                           (long) b2y, (long) d1,  (long) lambda};
}

}   // namespace

// The state the replay hands on, against the replay in 128-bit divisions.
TEST(ReducedShortestSquare2, StateMatchesTheWideReplay)
{
   std::mt19937_64 rng(62);
   for (int i = 0; i < 200000; i++) {
      int bits = 1 + (int) (rng() % 31);
      unsigned long m = 1 + rng() % (1UL << bits);
      if (i % 4 == 0)
         m = PlaneReplayMaxModulus - rng() % 1000;
      unsigned long a = i % 7 == 0 ? m / 2 : rng() % m;
      PlaneReplayState s;
      ReducedShortestSquare2(m, a, &s);
      const PlaneReplayState w = WideReplay(m, a);
      ASSERT_TRUE(s.x1 == w.x1 && s.y1 == w.y1 && s.x2 == w.x2 && s.y2 == w.y2 && s.d1 == w.d1 &&
                  s.lambda == w.lambda)
         << "m=" << m << " a=" << a;
   }
}

// The machine-integer replay must give the library's reduction exactly,
// including at the rounding ties of a = m/2 and around the square root.
TEST(ReducedShortestSquare2, MatchesTheLibraryOnStructuredCases)
{
   const unsigned long moduli[] = {
      1,          2,        3, 4, 7, 8, 100, 101, 65536, 65537, 1000003, 2147483647, 2147483648UL,
      2147483646, 1UL << 30};
   for (unsigned long m : moduli) {
      unsigned long r = (unsigned long) std::sqrt((double) m);
      const unsigned long as[] = {0,         1, 2,     3,     m / 2, m / 2 + 1, m / 2 - 1, m / 3,
                                  m / 3 + 1, r, r + 1, r - 1, m - 1, m - 2,     m - r};
      for (unsigned long a : as) {
         if (a >= m)
            continue;
         EXPECT_EQ(ReducedShortestSquare2(m, a), Library(m, a)) << "m=" << m << " a=" << a;
      }
   }
}

TEST(ReducedShortestSquare2, MatchesTheLibraryOnRandomCases)
{
   std::mt19937_64 rng(31);
   for (int i = 0; i < 200000; i++) {
      int bits = 1 + (int) (rng() % 31);
      unsigned long m = 1 + rng() % (1UL << bits);
      if (i % 4 == 0)
         m = PlaneReplayMaxModulus - rng() % 1000;
      unsigned long a = rng() % m;
      ASSERT_EQ(ReducedShortestSquare2(m, a), Library(m, a)) << "m=" << m << " a=" << a;
   }
}

// The planes replayed together, in the vector lanes where the machine has
// them and one by one, against the replay alone: the same square and state
// for each, stopped exactly where the square is at or below the stop.  Runs
// of the same modulus, as a search hands them over, with ties (a = m/2), the
// smallest moduli and both ends of the range.
TEST(ReplayPlanes, EachAsTheReplayAlone)
{
   struct Case {
      unsigned long m;   // 0: random moduli of up to 31 bits, one per run
      long count;
   };
   const Case cases[] = {{1, 3},
                         {2, 5},
                         {3, 9},
                         {7, 40},
                         {1000003, 3000},
                         {2147483647, 20000},
                         {2147483648UL, 20000},
                         {2147483646, 3000},
                         {0, 200}};
   std::mt19937_64 rng(63);
   long stopped = 0, kept = 0;
   for (const Case& c : cases)
      for (int run = 0; run < (c.m ? 1 : 300); run++) {
         const unsigned long m = c.m ? c.m : 1 + rng() % (1UL << (1 + rng() % 31));
         std::vector<long> a(c.count);
         for (long i = 0; i < c.count; i++)
            a[i] = (long) (i % 9 == 4 ? m / 2 : i % 9 == 5 ? m - 1 : rng() % m);
         // around the squares of the planes, or none
         const double stop =
            run % 5 == 4 ? -1 : std::ldexp(std::sqrt((double) m), (int) (rng() % 3));
         for (const bool vectors : {true, false}) {
            std::vector<ReplayedPlane> planes(c.count);
            ReplayPlanes(planes.data(), m, a.data(), c.count, stop, vectors);
            for (long i = 0; i < c.count; i++) {
               PlaneReplayState s;
               const double square = ReducedShortestSquare2(m, (unsigned long) a[i], &s);
               const ReplayedPlane& p = planes[i];
               ASSERT_EQ(p.stopped, square <= stop) << "m=" << m << " a=" << a[i];
               stopped += p.stopped;
               kept += !p.stopped;
               ASSERT_EQ(p.square, square) << "m=" << m << " a=" << a[i];
               ASSERT_TRUE(p.state.x1 == s.x1 && p.state.y1 == s.y1 && p.state.x2 == s.x2 &&
                           p.state.y2 == s.y2 && p.state.d1 == s.d1 && p.state.lambda == s.lambda)
                  << "m=" << m << " a=" << a[i] << " vectors " << vectors;
            }
         }
      }
   EXPECT_GT(stopped, 0);
   EXPECT_GT(kept, 0);
}
