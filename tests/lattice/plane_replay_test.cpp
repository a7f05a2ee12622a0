#include "lattice/Generator.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/merit/SpectralValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace NTL;

namespace {

double Library(unsigned long m, unsigned long a)
{
   Mat<ZZ> B = DualBasis(conv<ZZ>(m), conv<ZZ>(a), 2);
   return ReducedShortestSquare(B);
}

}   // namespace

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
