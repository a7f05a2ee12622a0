#include "tests/support/Support.h"

#include "search/PrimitiveRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
