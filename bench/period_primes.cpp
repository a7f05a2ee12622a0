// The cost of the primes that the full-period test needs (FindPeriodPrimes,
// none listed): for each modulus of the literature and each order, the wall
// time of one call, the number of primes of r and the bits of the largest,
// or the number the effort left.
//   period_primes [MAX_ORDER]
// default 8, orders from 2.
#include "search/FullPeriod.h"

#include <NTL/ZZ.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace NTL;

int main(int argc, char** argv)
{
   const long top = argc > 1 ? std::atol(argv[1]) : 8;
   const char* const moduli[][2] = {
      {"2147483647", "2^31-1"},
      {"2147462579", "2^31-21069"},
      {"4294967087", "2^32-209"},
      {"4294944443", "2^32-22853"},
      {"2305843009213693951", "2^61-1"},
      {"9223372036854775783", "2^63-25"},
      {"18446744073709551557", "2^64-59"},
   };
   std::printf("modulus\tk\tseconds\tprimes of r\tlargest bits\tleft\n");
   for (const auto& m : moduli)
      for (long k = 2; k <= top; k++) {
         PeriodPrimes p;
         std::string why;
         const auto start = std::chrono::steady_clock::now();
         const bool found = FindPeriodPrimes(p, conv<ZZ>(m[0]), k, Vec<ZZ>(), why);
         const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
         long bits = 0;
         for (long i = 0; i < p.ofR.length(); i++)
            bits = std::max(bits, NumBits(p.ofR[i]));
         std::string left = "-";
         if (!found) {
            // The reason names the number left after "leave ".
            const size_t at = why.find("leave ") + 6;
            left = why.substr(at, why.find(' ', at) - at);
            left = std::to_string(left.size()) + " digits";
         }
         if (found)
            std::printf("%s\t%ld\t%.4f\t%ld\t%ld\t-\n", m[1], k, seconds, p.ofR.length(), bits);
         else
            std::printf("%s\t%ld\t%.4f\t-\t-\t%s\n", m[1], k, seconds, left.c_str());
      }
   return 0;
}
