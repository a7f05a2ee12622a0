#include "tests/support/Support.h"

#include "search/PrimitiveRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using namespace NTL;

namespace {

// The distinct primes of n, by trial division.
std::vector<long> PrimesOf(long n)
{
   std::vector<long> primes;
   for (long p = 2; p * p <= n; p++)
      if (n % p == 0) {
         primes.push_back(p);
         while (n % p == 0)
            n /= p;
      }
   if (n > 1)
      primes.push_back(n);
   return primes;
}

long Order(long g, long m)
{
   long x = g % m, k = 1;
   while (x != 1) {
      x = x * g % m;
      k++;
   }
   return k;
}

}   // namespace

TEST(FindPrimitiveRoot, KnownRootsInEveryFactorOrder)
{
   struct Case {
      const KnownPrime* p;
      long root;
   };
   const Case cases[] = {
      {&Prime7, 3}, {&Prime11, 2}, {&Prime23, 5}, {&Mersenne31, 7}, {&Mersenne61, 37},
   };
   auto before = [](const char* x, const char* y) { return std::strcmp(x, y) < 0; };
   for (const Case& c : cases) {
      std::vector<const char*> primes = c.p->primes;
      std::sort(primes.begin(), primes.end(), before);
      int orders = 0;
      do {
         EXPECT_EQ(FindPrimitiveRoot(c.p->Modulus(), Factors(primes)), c.root) << c.p->m;
      } while (std::next_permutation(primes.begin(), primes.end(), before) && ++orders < 50);
   }
}

// Against the definition: the smallest g of multiplicative order m - 1.
TEST(FindPrimitiveRoot, AgreesWithBruteForceOrders)
{
   for (long m = 3; m < 600; m++) {
      if (PrimesOf(m).size() != 1 || PrimesOf(m)[0] != m)
         continue;
      Vec<ZZ> factors;
      for (long p : PrimesOf(m - 1))
         factors.append(ZZ(p));
      long g = 2;
      while (Order(g, m) != m - 1)
         g++;
      EXPECT_EQ(FindPrimitiveRoot(ZZ(m), factors), g) << "m=" << m;
   }
}

TEST(FindPrimitiveRoot, IncompleteListsAndSmallModuli)
{
   // Without 11, 2 already passes: the result need not be a primitive root.
   EXPECT_EQ(FindPrimitiveRoot(ZZ(23), Factors({"11"})), 2);
   EXPECT_EQ(FindPrimitiveRoot(ZZ(23), Factors({"2"})), 5);
   // Below 3 no g lies under the modulus.
   EXPECT_EQ(FindPrimitiveRoot(ZZ(2), Factors({"2"})), 0);
   EXPECT_EQ(FindPrimitiveRoot(ZZ(1), Factors({"2"})), 0);
   EXPECT_EQ(FindPrimitiveRoot(ZZ(-5), Factors({"2"})), 0);
}

// The primes of m - 1 of every known prime, found by trial division to 2^20
// (the last of 2^127 - 2 is 77158673929, left over as a prime); a rest that
// is composite is no factorization.
TEST(TrialFactors, KnownPrimesAndCompositeRests)
{
   for (const KnownPrime* p : KnownPrimes) {
      Vec<ZZ> primes;
      ASSERT_TRUE(TrialFactors(primes, p->Modulus() - 1, 1L << 20)) << p->m;
      EXPECT_EQ(primes, p->Primes()) << p->m;
   }
   struct Case {
      ZZ n;
      long bound;
      bool found;
      std::vector<const char*> primes;
   };
   const Case cases[] = {
      {ZZ(1), 100, true, {}},
      {ZZ(2), 100, true, {"2"}},
      {ZZ(1000003), 100, true, {"1000003"}},
      {ZZ(1000003) * 1000033, 1L << 20, true, {"1000003", "1000033"}},
      {ZZ(1000003) * 1000033, 1000000, false, {}},
      {ZZ(12) * 1000003 * 1000033, 1000, false, {}},
   };
   for (const Case& c : cases) {
      Vec<ZZ> primes;
      EXPECT_EQ(TrialFactors(primes, c.n, c.bound), c.found) << c.n;
      if (c.found) {
         EXPECT_EQ(primes, Factors(c.primes)) << c.n;
      }
   }
}

namespace {

// Trial division one prime at a time, as TrialFactors divided before its
// groups.
bool PlainTrialFactors(Vec<ZZ>& primes, const ZZ& n, long bound)
{
   primes.SetLength(0);
   ZZ rest = n;
   PrimeSeq seq;
   for (long p = seq.next(); p && p < bound && SqrRoot(rest) >= p; p = seq.next()) {
      if (rem(rest, p) != 0)
         continue;
      primes.append(ZZ(p));
      while (rem(rest, p) == 0)
         rest /= p;
   }
   if (rest == 1)
      return true;
   if (!ProbPrime(rest))
      return false;
   primes.append(rest);
   return true;
}

}   // namespace

// The rho path and the grouped division against division one prime at a
// time: random products of powers of small primes, of primes about 2^20 on
// either side and beyond, and of a random rest, with bounds anywhere in a
// group of primes and at 2^20.
TEST(TrialFactors, AsOnePrimeAtATime)
{
   std::mt19937_64 rng(20);
   const long small[] = {2,     3,      5,       7,       11,      13,      43,
                         47,    53,     59,      61,      1021,    1031,    65521,
                         65537, 999983, 1000003, 1048573, 1048583, 4194301, 16777213};
   for (int n = 0; n < 1000; n++) {
      ZZ x(1);
      for (long j = rng() % 6; j > 0; j--)
         x *= power(ZZ(small[rng() % (sizeof small / sizeof *small)]), 1 + rng() % 4);
      if (rng() % 2)
         x *= RandomBits(rng, 1 + rng() % 120);
      if (IsZero(x))
         x = 1;
      const long bound = rng() % 4 ? 2 + rng() % 100000 : 1L << 20;
      Vec<ZZ> got, want;
      ASSERT_EQ(TrialFactors(got, x, bound), PlainTrialFactors(want, x, bound))
         << x << " " << bound;
      ASSERT_EQ(got, want) << x << " " << bound;
   }
}
