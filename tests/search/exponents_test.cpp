#include "tests/support/Support.h"

#include "search/Exponents.h"

#include <gtest/gtest.h>

#include <random>

using namespace NTL;

// A stretch's candidates against their definition: every e = start + i
// coprime to m - 1 (and, with the mirror, not one whose mirror m - 1 - e lies
// in floor .. e - 1), with g^e by PowerMod.  The word-sized source steps from
// one candidate to the next by g^gap, the mirror's gaps run past its table of
// steps; the larger moduli keep a product per position.
TEST(ExponentSource, StretchMatchesPowersAndGcds)
{
   std::mt19937_64 rng(31);
   for (const KnownPrime* p : KnownPrimes) {
      const ZZ m = p->Modulus(), m1 = m - 1;
      for (int trial = 0; trial < 12; trial++) {
         const ZZ g = 2 + conv<ZZ>((unsigned long) rng()) % (m - 3 > 0 ? m - 3 : ZZ(1));
         // starts near 1, near the middle of the range and anywhere in it
         ZZ start;
         if (trial % 3 == 0)
            start = 1 + (long) (rng() % 50);
         else if (trial % 3 == 1)
            start = m1 / 2 - (long) (rng() % 400);
         else
            start = 1 + conv<ZZ>((unsigned long) rng()) % m1;
         if (start < 1)
            start = 1;
         const long length = 1 + (long) (rng() % 900);
         ExponentSource source;
         PrepareExponents(source, m, g, p->Primes(), start, start + length - 1);
         source.mirror = trial % 2 == 1;
         source.mirrorFloor = (long) (rng() % 100);
         CandidateList list;
         source.Stretch(list, start, length);
         long n = 0;
         for (long i = 0; i < length; i++) {
            const ZZ e = start + i;
            const ZZ mirror = m1 - e;
            if (GCD(e, m1) != 1 ||
                (source.mirror && mirror >= source.mirrorFloor && mirror <= e - 1))
               continue;
            ASSERT_LT(n, list.count) << p->name << " e=" << e;
            EXPECT_EQ(list.offset[n], i) << p->name << " e=" << e;
            EXPECT_EQ(list.multiplier[n], PowerMod(g % m, e, m)) << p->name << " e=" << e;
            n++;
         }
         EXPECT_EQ(list.count, n) << p->name << " start=" << start;
      }
   }
}

// LastPossible against the definition: no position after it, up to last,
// holds a candidate, for ranges of small primes whose last is m - 1, m - 2,
// the middle and around it, with and without the mirror and its floor at 1
// or above.  The whole range's second half is left out with the mirror.
TEST(ExponentSource, NothingAfterTheLastPossible)
{
   for (long mm : {11L, 1021L, 8191L}) {
      const ZZ m(mm), m1 = m - 1;
      Vec<ZZ> factors;
      for (long q = 2; q <= mm; q++)
         if ((mm - 1) % q == 0 && ProbPrime(ZZ(q)))
            factors.append(ZZ(q));
      for (long floor : {1L, 2L, 7L})
         for (const ZZ& last : {m1, m1 - 1, m1 / 2, m1 / 2 + 1, m1 - floor, m1 - floor + 1}) {
            for (bool mirror : {false, true}) {
               ExponentSource source;
               PrepareExponents(source, m, ZZ(2), factors, ZZ(floor), last);
               source.mirror = mirror;
               source.mirrorFloor = floor;
               const ZZ possible = source.LastPossible(last);
               ASSERT_LE(possible, last);
               if (possible < last) {
                  CandidateList list;
                  source.Stretch(list, possible + 1, conv<long>(last - possible));
                  EXPECT_EQ(list.count, 0) << mm << " floor " << floor << " last " << last;
               }
               if (mirror && floor == 1 && last == m1) {
                  EXPECT_EQ(possible, m1 / 2) << mm;
               }
            }
         }
   }
}
