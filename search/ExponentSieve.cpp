/*
 * Marks which numbers of a stretch are coprime to m - 1. PrepareSieve runs first and reduces m - 1
 * to its distinct primes, accepting the caller's factors only once they test prime and no
 * composite cofactor is left. SieveExponents then strikes the multiples of those primes, or takes
 * a binary gcd per number when the word-sized preparation gave up.
 */
#include "search/ExponentSieve.h"

#include "lattice/arith/WordArithmetic.h"

#include <algorithm>

using namespace NTL;

namespace {

// Binary gcd: shifts and subtractions instead of Euclid's divisions.
unsigned long Gcd(unsigned long u, unsigned long v)
{
   if (u == 0)
      return v;
   if (v == 0)
      return u;
   // The common power of two is set aside and restored at the end; u stays odd, so v - u is even
   // and shifts again. For 12 and 18: shift = 1, u = 3, v = 9, 6, 3, 0, and 3 << 1 = 6.
   int shift = __builtin_ctzl(u | v);
   u >>= __builtin_ctzl(u);
   do {
      v >>= __builtin_ctzl(v);
      if (u > v)
         std::swap(u, v);
      v -= u;
   } while (v != 0);
   return u << shift;
}

}   // namespace

bool IsPrime64(unsigned long n)
{
   static const unsigned long bases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
   if (n < 2)
      return false;
   for (unsigned long p : bases)
      if (n % p == 0)
         return n == p;
   unsigned long d = n - 1;
   int s = 0;
   while ((d & 1) == 0) {
      d >>= 1;
      s++;
   }
   for (unsigned long a : bases) {
      unsigned long x = PowerModWord(a, d, n);
      if (x == 1 || x == n - 1)
         continue;
      bool witness = true;
      for (int i = 1; i < s && witness; i++) {
         x = MulModWord(x, x, n);
         witness = x != n - 1;
      }
      if (witness)
         return false;
   }
   return true;
}

void PrepareSieve(AdmissibleSieve& sieve, unsigned long m1, const Vec<ZZ>& factors)
{
   sieve.usable = false;
   sieve.m1 = m1;
   sieve.primes.clear();
   if (m1 == 0)
      return;
   unsigned long rest = m1;
   for (long i = 0; i < factors.length(); i++) {
      if (NumBits(factors[i]) > 64 || sign(factors[i]) <= 0)
         return;
      unsigned long p = conv<unsigned long>(factors[i]);
      if (m1 % p != 0)
         continue;   // not a factor: it changes nothing coprime to m - 1
      // Also turns away p = 1, on which the division loop below would never end.
      if (!IsPrime64(p))
         return;
      if (std::find(sieve.primes.begin(), sieve.primes.end(), p) == sieve.primes.end())
         sieve.primes.push_back(p);
      while (rest % p == 0)
         rest /= p;
   }
   // With m1 = 30 and factors 2 and 3, rest = 5 joins the list; with 2 alone, rest = 15 leaves the
   // sieve unusable.
   if (rest > 1) {
      if (!IsPrime64(rest))
         return;
      sieve.primes.push_back(rest);
   }
   sieve.usable = true;
}

void PrepareSieve(AdmissibleSieve& sieve, const ZZ& m1, const Vec<ZZ>& factors)
{
   sieve.usable = false;
   // Stays 0 even on success, as m1 may not fit a word; SieveExponents reads it only for an
   // unusable sieve.
   sieve.m1 = 0;
   sieve.primes.clear();
   if (sign(m1) <= 0)
      return;
   auto prime = [](const ZZ& p) {
      return NumBits(p) <= 64 ? IsPrime64(conv<unsigned long>(p)) : ProbPrime(p, 40) != 0;
   };
   ZZ rest = m1;
   for (long i = 0; i < factors.length(); i++) {
      const ZZ& p = factors[i];
      if (sign(p) <= 0)
         return;
      if (!divide(m1, p))
         continue;
      if (!prime(p))
         return;
      while (divide(rest, p))
         rest /= p;
      if (NumBits(p) <= 64) {
         unsigned long q = conv<unsigned long>(p);
         if (std::find(sieve.primes.begin(), sieve.primes.end(), q) == sieve.primes.end())
            sieve.primes.push_back(q);
      }
   }
   if (rest > 1) {
      if (!prime(rest))
         return;
      if (NumBits(rest) <= 64)
         sieve.primes.push_back(conv<unsigned long>(rest));
   }
   sieve.usable = true;
}

void SieveExponents(std::vector<char>& admissible, const AdmissibleSieve& sieve,
                    unsigned long start, long length)
{
   admissible.assign(length, 1);
   if (!sieve.usable) {
      for (long i = 0; i < length; i++)
         admissible[i] = Gcd(start + i, sieve.m1) == 1;
      return;
   }
   for (unsigned long p : sieve.primes) {
      // For start = 10 and p = 7 this is (7 - 3) % 7 = 4, the offset of 14; the outer remainder
      // gives 0 when start is itself a multiple.
      unsigned long first = (p - start % p) % p;   // offset of the first multiple
      for (unsigned long i = first; i < (unsigned long) length; i += p)
         admissible[i] = 0;
   }
}
