/*
 * Checks the search for the smallest primitive root and the scan of its powers for ever better
 * multipliers. The root search is compared with known values and with orders found by repeated
 * multiplication. The scan tests go through one helper that derives the root from the listed
 * primes, fills the norm table for the modulus and records what the two callbacks deliver. Scans
 * with and without abandoning are then compared, and the logged records are checked for order,
 * admissibility and ties.
 */
#include "NormTables.h"
#include "PrimitiveRoot.h"
#include "Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace NTL;

namespace {

// Keeps the order of the list, which the permutation test below relies on.
Vec<ZZ> Factors(std::vector<const char*> list)
{
   Vec<ZZ> v;
   for (const char* p : list)
      v.append(conv<ZZ>(p));
   return v;
}

// The distinct primes of n, by trial division.
std::vector<long> PrimesOf(long n)
{
   std::vector<long> primes;
   // Dividing each p out completely means only primes can divide what remains, and it shrinks the
   // bound p * p <= n as well.
   for (long p = 2; p * p <= n; p++)
      if (n % p == 0) {
         primes.push_back(p);
         while (n % p == 0) n /= p;
      }
   // What remains above 1 is one prime: 22 leaves 11 after p = 2, and the loop stops at p = 4. For
   // n = 1 the list stays empty.
   if (n > 1) primes.push_back(n);
   return primes;
}

// Multiplies by g until the power returns to 1, as in 2, 4, 1 modulo 7 for order 3. It needs m > 1
// and g coprime to m, or the loop would not end.
long Order(long g, long m)
{
   long x = g % m, k = 1;
   while (x != 1) {
      x = x * g % m;
      k++;
   }
   return k;
}

struct Scan {
   std::vector<BestRecord> improvements;
   std::vector<ZZ> progress;
   BestRecord best;
};

Scan RunScan(const char* modulus, std::vector<const char*> primes, long first, long last,
             long dims, bool abandon)
{
   // Shared by all calls and refilled for each modulus before the scan, so two runs must not
   // overlap.
   static double factor[HermiteDims];
   SearchRun run;
   run.m = conv<ZZ>(modulus);
   run.g = FindPrimitiveRoot(run.m, Factors(primes));
   run.first = first;
   run.last = last;
   run.dims = dims;
   HermiteNormTable(factor, run.m);
   run.factor = factor;
   run.abandon = abandon;
   Scan s;
   ScanExponents(s.best, run, [&](const BestRecord& b) { s.improvements.push_back(b); },
                 [&](const ZZ& d) { s.progress.push_back(d); });
   return s;
}

} // namespace

TEST(FindPrimitiveRoot, KnownRootsInEveryFactorOrder)
{
   struct Case { const char* m; std::vector<const char*> primes; long root; };
   const std::vector<Case> cases = {
      {"7", {"2", "3"}, 3},
      {"11", {"2", "5"}, 2},
      {"23", {"2", "11"}, 5},
      {"2147483647", {"2", "3", "7", "11", "31", "151", "331"}, 7},
      {"2305843009213693951",
       {"2", "3", "5", "7", "11", "13", "31", "41", "61", "151", "331", "1321"}, 37},
   };
   for (Case c : cases) {
      // Sorts pointers, not text; next_permutation compares the same way, so starting from the
      // lowest arrangement lets it reach every order, up to the cap of 50.
      std::sort(c.primes.begin(), c.primes.end());
      int orders = 0;
      do {
         EXPECT_EQ(FindPrimitiveRoot(conv<ZZ>(c.m), Factors(c.primes)), c.root) << c.m;
      } while (std::next_permutation(c.primes.begin(), c.primes.end()) && ++orders < 50);
   }
}

// Against the definition: the smallest g of multiplicative order m - 1.
TEST(FindPrimitiveRoot, AgreesWithBruteForceOrders)
{
   for (long m = 3; m < 600; m++) {
      // The second condition drops prime powers: 9 has the single prime 3, which is not 9 itself.
      if (PrimesOf(m).size() != 1 || PrimesOf(m)[0] != m) continue;
      Vec<ZZ> factors;
      for (long p : PrimesOf(m - 1)) factors.append(ZZ(p));
      long g = 2;
      while (Order(g, m) != m - 1) g++;
      EXPECT_EQ(FindPrimitiveRoot(ZZ(m), factors), g) << "m=" << m;
   }
}

TEST(FindPrimitiveRoot, IncompleteListsAndSmallModuli)
{
   // Without 11, 2 already passes: the result need not be a primitive root.
   EXPECT_EQ(FindPrimitiveRoot(ZZ(23), Factors({"11"})), 2);
   // 2, 3 and 4 have order 11 modulo 23, so their 11th power is 1 and the prime 2 alone rules them
   // out.
   EXPECT_EQ(FindPrimitiveRoot(ZZ(23), Factors({"2"})), 5);
   // Below 3 no g lies under the modulus.
   EXPECT_EQ(FindPrimitiveRoot(ZZ(2), Factors({"2"})), 0);
   EXPECT_EQ(FindPrimitiveRoot(ZZ(1), Factors({"2"})), 0);
   EXPECT_EQ(FindPrimitiveRoot(ZZ(-5), Factors({"2"})), 0);
}

// Abandoning hopeless candidates must not change a single line.
TEST(ScanExponents, AbandoningMatchesTheFullComputation)
{
   struct Case { const char* m; std::vector<const char*> primes; long last; };
   const std::vector<Case> cases = {
      {"7", {"2", "3"}, 10000},
      {"1000003", {"2", "3", "166667"}, 3000},
      {"2147483647", {"2", "3", "7", "11", "31", "151", "331"}, 3000},
      {"2305843009213693951",
       {"2", "3", "5", "7", "11", "13", "31", "41", "61", "151", "331", "1321"}, 1500},
      {"170141183460469231731687303715884105727",
       {"2", "3", "7", "19", "43", "73", "127", "337", "5419", "92737", "649657", "77158673929"},
       400},
   };
   for (const Case& c : cases) {
      Scan fast = RunScan(c.m, c.primes, 1, c.last, 8, true);
      Scan full = RunScan(c.m, c.primes, 1, c.last, 8, false);
      // Equal sizes must hold before the loop indexes both lists; the merits are then compared
      // exactly, without tolerance.
      ASSERT_EQ(fast.improvements.size(), full.improvements.size()) << c.m;
      for (size_t i = 0; i < fast.improvements.size(); i++) {
         EXPECT_EQ(fast.improvements[i].exponent, full.improvements[i].exponent) << c.m;
         EXPECT_EQ(fast.improvements[i].multiplier, full.improvements[i].multiplier) << c.m;
         EXPECT_EQ(fast.improvements[i].merit, full.improvements[i].merit) << c.m;
      }
      EXPECT_EQ(fast.progress, full.progress);
   }
}

TEST(ScanExponents, ImprovementsAreAdmissibleAndStrictlyBetter)
{
   Scan s = RunScan("2147483647", {"2", "3", "7", "11", "31", "151", "331"}, 1, 10000, 8, true);
   ASSERT_FALSE(s.improvements.empty());
   EXPECT_EQ(s.improvements[0].exponent, 1);
   EXPECT_EQ(s.improvements[0].multiplier, 7);
   // Exponents 2, 3 and 4 share a factor with 2147483646, so 5 is the next candidate after 1.
   EXPECT_EQ(s.improvements[1].multiplier, 16807);   // 7^5, the minimal standard
   const ZZ m(2147483647);
   for (size_t i = 0; i < s.improvements.size(); i++) {
      const BestRecord& b = s.improvements[i];
      EXPECT_EQ(GCD(b.exponent, m - 1), 1);
      EXPECT_EQ(b.multiplier, PowerMod(ZZ(7), b.exponent, m));
      EXPECT_GT(b.merit, 0.0);
      EXPECT_LE(b.merit, 1.0);
      if (i > 0) {
         EXPECT_GT(b.exponent, s.improvements[i - 1].exponent);
         EXPECT_GT(b.merit, s.improvements[i - 1].merit);
      }
   }
   EXPECT_EQ(s.best.multiplier, s.improvements.back().multiplier);
   EXPECT_EQ(s.best.merit, s.improvements.back().merit);
   // Progress is the distance from the first exponent, which ends at 9999, so 10000 is not
   // reported.
   EXPECT_EQ(s.progress, std::vector<ZZ>({ZZ(10), ZZ(100), ZZ(1000)}));
}

// Modulo 7 the candidates repeat with period 6 (3, 5, 3, 5, ...): every
// repeat ties with its first showing and is never logged.
TEST(ScanExponents, TiesAreNotLogged)
{
   Scan s = RunScan("7", {"2", "3"}, 1, 10000, 8, true);
   ASSERT_GE(s.improvements.size(), 1u);
   // Only exponents congruent to 1 or 5 modulo 6 are coprime to 6, which leaves two distinct
   // multipliers.
   ASSERT_LE(s.improvements.size(), 2u);
   EXPECT_EQ(s.improvements[0].exponent, 1);
   EXPECT_EQ(s.improvements[0].multiplier, 3);
   // The second line appears only if 5 = 3^5 mod 7 has a strictly better merit than 3, so both
   // outcomes are accepted.
   if (s.improvements.size() == 2) {
      EXPECT_EQ(s.improvements[1].exponent, 5);
      EXPECT_EQ(s.improvements[1].multiplier, 5);
   }
}
