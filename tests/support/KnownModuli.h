// The known prime moduli, each with every prime of m - 1: one list for the
// tests and the benchmarks.  Header only, on NTL alone, so that bench/ takes
// it without linking the test support.
#ifndef GRID_TESTS_SUPPORT_KNOWNMODULI_H
#define GRID_TESTS_SUPPORT_KNOWNMODULI_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>
#include <vector>

// Decimal texts as integers, in the order given.
inline NTL::Vec<NTL::ZZ> Factors(const std::vector<const char*>& texts)
{
   NTL::Vec<NTL::ZZ> v;
   for (const char* p : texts)
      v.append(NTL::conv<NTL::ZZ>(p));
   return v;
}

// A prime modulus with every prime of m - 1, once each, in increasing order.
struct KnownPrime {
   const char* m;
   std::vector<const char*> primes;
   const char* name;   // as the benchmarks label it, e.g. "2^31-1"

   NTL::ZZ Modulus() const { return NTL::conv<NTL::ZZ>(m); }
   NTL::Vec<NTL::ZZ> Primes() const { return Factors(primes); }

   // m and its primes as gridhunt takes them on the command line.
   std::vector<std::string> Words() const
   {
      std::vector<std::string> words = {m};
      words.insert(words.end(), primes.begin(), primes.end());
      return words;
   }
};

inline const KnownPrime Prime7 = {"7", {"2", "3"}, "7"};
inline const KnownPrime Prime11 = {"11", {"2", "5"}, "11"};
inline const KnownPrime Prime23 = {"23", {"2", "11"}, "23"};
inline const KnownPrime Prime1000003 = {"1000003", {"2", "3", "166667"}, "1000003"};
inline const KnownPrime Mersenne31 = {
   "2147483647", {"2", "3", "7", "11", "31", "151", "331"}, "2^31-1"};
inline const KnownPrime Mersenne61 = {
   "2305843009213693951",
   {"2", "3", "5", "7", "11", "13", "31", "41", "61", "151", "331", "1321"},
   "2^61-1"};
// 2^64 - 59, the largest prime below 2^64.
inline const KnownPrime Prime64 = {
   "18446744073709551557", {"2", "11", "137", "547", "5594472617641"}, "2^64-59"};
inline const KnownPrime Mersenne89 = {
   "618970019642690137449562111",
   {"2", "3", "5", "17", "23", "89", "353", "397", "683", "2113", "2931542417"},
   "2^89-1"};
inline const KnownPrime Mersenne127 = {
   "170141183460469231731687303715884105727",
   {"2", "3", "7", "19", "43", "73", "127", "337", "5419", "92737", "649657", "77158673929"},
   "2^127-1"};

inline const std::vector<const KnownPrime*> KnownPrimes = {
   &Prime7,     &Prime11, &Prime23,    &Prime1000003, &Mersenne31,
   &Mersenne61, &Prime64, &Mersenne89, &Mersenne127};

#endif
