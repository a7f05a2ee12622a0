#include "lattice/merit/MeritTies.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/SquareValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace NTL;

namespace {

// A merit over dimensions 2 .. 4 whose least value is that of square s in
// dimension t, the others well above it.
struct Merit {
   double merit;
   std::vector<double> values;
};

Merit OneSquare(const NormTable& norm, long t, const char* s)
{
   Merit x{0, std::vector<double>(3, 0.99)};
   x.values[t - 2] = ValueOfSquare(conv<ZZ>(s), norm, t);
   x.merit = *std::min_element(x.values.begin(), x.values.end());
   return x;
}

int Compared(const MeritTies& ties, const Merit& x, const Merit& y)
{
   return CompareMerits(ties, x.merit, x.values.data(), y.merit, y.values.data());
}

}   // namespace

// Merits rank as their exact values, S_t^(2t) = s^t / (gamma_t^t m^2) in
// integers, where their doubles are equal or a unit apart in either order.
TEST(MeritTies, RankAsTheExactValues)
{
   const struct {
      long bits, t1;
      const char* s1;
      long t2;
      const char* s2;
      int order;
   } cases[] = {
      // 1801 and 2485 mod 2^13: sqrt(54) / 2^3.5 = sqrt(216) / 2^4.5, doubles a unit apart.
      {13, 4, "54", 3, "216", 0},
      // Convergents of s1 / s2 = sqrt(2^41 / 3), where 3 s1^2 = 2^41 s2^2 would be a tie: S_2
      // and S_4 differ by 4.6e-18 and -7.4e-21 of themselves.
      {40, 2, "238247567486", 4, "278275", 1},
      {40, 2, "386612168033", 4, "451566", -1},
      // Far apart, the doubles decide.
      {13, 4, "54", 3, "215", 1},
   };
   for (const auto& c : cases) {
      const ZZ m = power2_ZZ(c.bits);
      NormTable norm;
      HermiteNormTable(norm, m, 4);
      MeritTies ties;
      StartMeritTies(ties, m, norm, 4);
      const Merit x = OneSquare(norm, c.t1, c.s1), y = OneSquare(norm, c.t2, c.s2);
      EXPECT_EQ(Compared(ties, x, y), c.order) << c.s1 << " " << c.s2;
      EXPECT_EQ(Compared(ties, y, x), -c.order) << c.s1 << " " << c.s2;
      EXPECT_LT(BelowTies(ties, x.merit), x.merit * (1 - 1e-13));
   }
}

// The tie of 1801 and 2485 needs the exact values: its doubles differ.
TEST(MeritTies, DoublesOfTheTieDiffer)
{
   NormTable norm;
   HermiteNormTable(norm, ZZ(8192), 4);
   EXPECT_NE(OneSquare(norm, 4, "54").merit, OneSquare(norm, 3, "216").merit);
}

// Where a normalization has no exact form here, or a square is too large to
// be read back from its double, the double decides.
TEST(MeritTies, ElseTheDoublesDecide)
{
   const ZZ m(8192);
   NormTable norm;
   MeritTies ties;
   HermiteNormTable(norm, m, 9);   // Rogers' bound in dimension 9
   StartMeritTies(ties, m, norm, 9);
   EXPECT_EQ(ties.dims, 0);
   EXPECT_EQ(BelowTies(ties, 0.5), 0.5);
   HuntNormTable(norm, m, NormKind::BestLattice, 4);
   StartMeritTies(ties, m, norm, 4);
   EXPECT_EQ(ties.dims, 0);

   // Squares around 2^62 share their doubles, though their values differ.
   const ZZ big = power2_ZZ(64);
   HermiteNormTable(norm, big, 4);
   StartMeritTies(ties, big, norm, 4);
   ASSERT_EQ(ties.dims, 4);
   const Merit x = OneSquare(norm, 2, "4611686018427387904"),
               y = OneSquare(norm, 2, "4611686018427387905");
   ASSERT_EQ(x.merit, y.merit);
   EXPECT_EQ(Compared(ties, x, y), 0);
}
