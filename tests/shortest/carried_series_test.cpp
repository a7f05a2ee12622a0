// The exact series of lattices above order 1, each dimension's reduction
// and shortest square carried on to the next, against each dimension's dual
// basis taken afresh and against fplll; the series of an LCG above
// MachineDims, each dimension's reduced basis and square carried on, against
// the fresh calls and fplll; the enumeration's bound on the coefficients against
// the exact inverse of the Gram matrix; and the enumeration with its nodes
// counted against fplll.
#include "lattice/Generator.h"
#include "lattice/shortest/Enumeration.h"
#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/ShortestSeries.h"
#include "lattice/shortest/ShortestVector.h"
#include "tests/support/FplllReference.h"
#include "tests/support/KnownGenerators.h"
#include "tests/support/Support.h"

#include <NTL/LLL.h>
#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace NTL;

namespace {

std::string Describe(const Generator& g, long t)
{
   std::ostringstream s;
   for (const MrgComponent& c : g.components) {
      s << "(";
      for (size_t i = 0; i < c.a.size(); i++)
         s << (i ? " " : "") << c.a[i];
      s << ") mod " << c.m << "; ";
   }
   s << "t=" << t;
   return s.str();
}

// A combined MRG of two or three components of distinct random primes, of
// orders 1 .. 4 each, the whole of order 2 or more.
bool RandomCombined(Generator& g, std::mt19937_64& rng)
{
   std::vector<MrgComponent> parts;
   const long n = 2 + rng() % 2;
   long order = 0;
   for (long j = 0; j < n; j++) {
      Generator one;
      const long k = 1 + rng() % 4;
      if (!RandomMrg(one, rng, 8 + rng() % 40, std::max(k, 2L)))
         return false;
      MrgComponent c = one.components[0];
      c.a.resize(k);
      if (IsZero(c.a.back()))
         c.a.back() = 1;
      for (const MrgComponent& p : parts)
         if (p.m == c.m)
            return false;
      order = std::max(order, k);
      parts.push_back(c);
   }
   std::string why;
   return order >= 2 && MrgGenerator(g, parts, why);
}

// Each dimension of the series against the fresh basis of that dimension,
// and against fplll in the dimensions listed (and every one when all).
void CheckSeries(const Generator& g, long dims, const std::vector<long>& fplll, bool all)
{
   auto series = std::make_unique<ShortestSeries>();
   StartShortestSeries(*series, g);
   for (long t = 2; t <= dims; t++) {
      ZZ got;
      ASSERT_EQ(NextShortestSquare(got, *series, nullptr), ShortestVerdict::Above)
         << Describe(g, t);
      ASSERT_EQ(got, BasisShortestSquare(DualBasis(g, t))) << Describe(g, t);
      if (all || std::find(fplll.begin(), fplll.end(), t) != fplll.end()) {
         ASSERT_EQ(got, FplllBasisSquare(DualBasis(g, t))) << Describe(g, t);
      }
   }
}

// Random MRGs of moduli from 3 to 200 bits and orders 2 to 10, and combined
// ones, up to 36 dimensions: below MachineDims and above, where the
// enumeration's radius starts from the dimension before.
TEST(MrgShortestSeries, AgreesWithFreshBasesAndFplll)
{
   std::mt19937_64 rng(2027);
   const long sizes[] = {3, 5, 8, 12, 20, 31, 32, 40, 62, 63, 64, 65, 100, 127, 128, 200};
   for (int n = 0; n < 48; n++) {
      Generator g;
      if (n % 4 == 3) {
         if (!RandomCombined(g, rng))
            continue;
      }
      else {
         const long bits = sizes[rng() % (sizeof sizes / sizeof *sizes)];
         ASSERT_TRUE(RandomMrg(g, rng, bits, 2 + rng() % 9));
      }
      const long dims = 4 + rng() % 33;
      CheckSeries(g, dims, {2 + (long) (rng() % (dims - 1)), dims}, NumBits(g.modulus) <= 20);
      if (HasFatalFailure())
         return;
   }
}

// The whole range to 48 dimensions, where the shortest vectors stop
// changing and the enumeration proves the dimension before's square
// shortest again: MRG32k3a, MRG31k3p and random MRGs of 63 and 127 bits.
TEST(MrgShortestSeries, To48Dimensions)
{
   std::mt19937_64 rng(48);
   Generator g;
   ASSERT_TRUE(Mrg32k3a(g));
   CheckSeries(g, 48, {40, 45, 48}, false);
   ASSERT_TRUE(Mrg31k3p(g));
   CheckSeries(g, 48, {44}, false);
   ASSERT_TRUE(RandomMrg(g, rng, 63, 2));
   CheckSeries(g, 48, {47}, false);
   ASSERT_TRUE(RandomMrg(g, rng, 127, 4));
   CheckSeries(g, 48, {46}, false);
}

// With a bound around the true square, the series' verdict is the fresh
// call's, and it ends at the first WithinBound.
TEST(MrgShortestSeries, BoundedAsTheFreshCall)
{
   std::mt19937_64 rng(77);
   for (int n = 0; n < 40; n++) {
      Generator g;
      ASSERT_TRUE(RandomMrg(g, rng, 8 + rng() % 120, 2 + rng() % 5));
      auto series = std::make_unique<ShortestSeries>();
      StartShortestSeries(*series, g);
      const long dims = 4 + rng() % 30;
      for (long t = 2; t <= dims; t++) {
         const ZZ exact = BasisShortestSquare(DualBasis(g, t));
         const ZZ bound =
            rng() % 8 ? exact - 1 - RandomBelow(rng, exact) : exact + RandomBelow(rng, exact);
         ZZ got;
         const ShortestVerdict v = NextShortestSquare(got, *series, &bound);
         ASSERT_EQ(v, exact <= bound ? ShortestVerdict::WithinBound : ShortestVerdict::Above)
            << Describe(g, t) << " bound " << bound;
         if (v != ShortestVerdict::Above)
            break;
         ASSERT_EQ(got, exact) << Describe(g, t);
      }
   }
}

// Above MachineDims, where each dimension starts from the square of the one
// before: an LCG's series against the fresh calls, with bounds at the value.
TEST(ShortestSeries, HighDimensionsAsEachAfresh)
{
   std::mt19937_64 rng(33);
   for (int n = 0; n < 8; n++) {
      const ZZ m = RandomBits(rng, 2 + rng() % 130);
      const ZZ a = RandomBelow(rng, m);
      const long dims = 33 + rng() % 10;
      auto series = std::make_unique<ShortestSeries>();
      StartShortestSeries(*series, m, a);
      for (long t = 2; t <= dims; t++) {
         const ZZ exact = ExactShortestSquare(m, a, t);
         std::ostringstream what;
         what << "m=" << m << " a=" << a << " t=" << t;
         ZZ got;
         if (t <= shortest::MachineDims || n % 2 == 0) {
            ASSERT_EQ(NextShortestSquare(got, *series, nullptr), ShortestVerdict::Above)
               << what.str();
            ASSERT_EQ(got, exact) << what.str();
            continue;
         }
         const ZZ bound = rng() % 8 ? exact - 1 : exact;
         const ShortestVerdict v = NextShortestSquare(got, *series, &bound);
         ASSERT_EQ(v, bound < exact ? ShortestVerdict::Above : ShortestVerdict::WithinBound)
            << what.str();
         if (v != ShortestVerdict::Above)
            break;
         ASSERT_EQ(got, exact) << what.str();
      }
   }
}

// Above MachineDims the series carries each dimension's reduced basis into
// the next: to 48 dimensions on moduli of 31, 61, 64 (2^64 too), 127 and 128
// bits, each dimension against the fresh call and two of them against
// fplll's proved enumeration on the dual basis built from the definition.
TEST(ShortestSeries, CarriedBasisTo48AsAfreshAndFplll)
{
   std::mt19937_64 rng(48);
   const ZZ two(2);
   const ZZ moduli[] = {power(two, 31) - 1, power(two, 61) - 1,  power(two, 64) - 59,
                        power(two, 64),     power(two, 127) - 1, RandomBits(rng, 128)};
   for (const ZZ& m : moduli) {
      const ZZ a = RandomBelow(rng, m);
      const long dims = 40 + rng() % 9;
      const long checked[] = {33 + (long) (rng() % 4), 37 + (long) (rng() % (dims - 36))};
      auto series = std::make_unique<ShortestSeries>();
      StartShortestSeries(*series, m, a);
      for (long t = 2; t <= dims; t++) {
         std::ostringstream what;
         what << "m=" << m << " a=" << a << " t=" << t;
         ZZ got;
         ASSERT_EQ(NextShortestSquare(got, *series, nullptr), ShortestVerdict::Above) << what.str();
         if (t <= shortest::MachineDims)
            continue;
         ASSERT_EQ(got, ExactShortestSquare(m, a, t)) << what.str();
         if (t == checked[0] || t == checked[1]) {
            ASSERT_EQ(got, FplllBasisSquare(DualBasis(m, a, t))) << what.str();
         }
      }
   }
}

// DualBound's Y_j^2 against (G^-1)_jj, exact from the integer Gram matrix
// of reduced bases of 30 to 48 rows: never below it by more than the
// floating form's own error, and never far above.
TEST(DualBound, TheLengthsOfTheDualBasis)
{
   std::mt19937_64 rng(5);
   for (int n = 0; n < 30; n++) {
      Generator g;
      ASSERT_TRUE(RandomMrg(g, rng, 20 + rng() % 100, 2 + rng() % 4));
      const long t = 30 + rng() % 19;
      Mat<ZZ> B = DualBasis(g, t);
      LLL_FP(B, 0.99);
      if (n % 2)
         BKZ_FP(B, 0.99, 10);
      Mat<ZZ> gram;
      mul(gram, B, transpose(B));
      shortest::Orthogonal G;
      G.t = t;
      for (long k = 0; k < t; k++) {
         double row[MaxDims];
         for (long j = 0; j <= k; j++)
            row[j] = to_double(gram[k][j]);
         ASSERT_TRUE(shortest::Orthogonalize(G, k, row));
      }
      double Y[MaxDims];
      const double K = shortest::DualBound(G, Y);
      double sum = 0;
      ZZ d;
      Mat<ZZ> adjugate;
      inv(d, adjugate, gram);
      for (long j = 0; j < t; j++) {
         const double exact = to_double(adjugate[j][j]) / to_double(d);
         EXPECT_GE(Y[j] * Y[j], exact * (1 - 0x1p-30)) << Describe(g, t) << " j=" << j;
         EXPECT_LE(Y[j] * Y[j], exact * (1 + 0x1p-20)) << Describe(g, t) << " j=" << j;
         sum += Y[j] * G.length[j];
      }
      EXPECT_DOUBLE_EQ(K, sum);
   }
}

}   // namespace

namespace {

// A judge in ZZ with a member nodes, as the benchmark's: the enumeration
// counts its nodes by level.
struct CountingJudge {
   const Mat<ZZ>& B;
   ZZ best;
   long long nodes[MaxDims] = {0};

   double Radius() const { return to_double(best - 1); }

   shortest::Offered Offer(const double* x)
   {
      ZZ s, v;
      for (long l = 0; l < B.NumRows(); l++) {
         clear(v);
         for (long j = 0; j < B.NumRows(); j++)
            v += B[j][l] * (long) x[j];
         s += v * v;
      }
      if (s >= best)
         return shortest::Offered::NotShorter;
      best = s;
      return shortest::Offered::NewBest;
   }
};

}   // namespace

// The counted enumeration finds fplll's shortest square from the longest
// row of a reduced basis, and visits the top level and every level below
// down to one with a single node at least.
TEST(Enumeration, CountingJudgeAsFplll)
{
   std::mt19937_64 rng(12);
   for (int n = 0; n < 8; n++) {
      const ZZ m = RandomBits(rng, 31 + rng() % 98);
      const ZZ a = RandomBelow(rng, m);
      const long t = 12 + rng() % 25;
      Mat<ZZ> B = DualBasis(m, a, t);
      LLL_XD(B, 0.99);
      Mat<ZZ> gram;
      mul(gram, B, transpose(B));
      shortest::Orthogonal G;
      G.t = t;
      ZZ longest;
      for (long k = 0; k < t; k++) {
         double row[MaxDims];
         for (long j = 0; j <= k; j++)
            row[j] = to_double(gram[k][j]);
         ASSERT_TRUE(shortest::Orthogonalize(G, k, row));
         longest = std::max(longest, gram[k][k]);
      }
      CountingJudge judge{B, longest + 1};
      std::ostringstream what;
      what << "m=" << m << " a=" << a << " t=" << t;
      ASSERT_EQ(shortest::Enumerate(G, judge), shortest::Verdict::Settled) << what.str();
      EXPECT_EQ(judge.best, FplllBasisSquare(DualBasis(m, a, t))) << what.str();
      long long total = 0;
      for (long k = 0; k < t; k++)
         total += judge.nodes[k];
      EXPECT_GT(judge.nodes[t - 1], 0) << what.str();
      EXPECT_GE(total, t) << what.str();
   }
}
