#include "lattice/Generators.h"

#include <sstream>

using namespace NTL;

namespace {

std::string Decimal(const ZZ& x)
{
   std::ostringstream s;
   s << x;
   return s.str();
}

}   // namespace

long PowerOfTwoExponent(const ZZ& m)
{
   if (sign(m) <= 0 || m == 1)
      return 0;
   const long k = NumBits(m) - 1;
   return m == power2_ZZ(k) ? k : 0;
}

bool MultiplicativeLattice(ZZ& latticeModulus, ZZ& latticeMultiplier, const ZZ& m, const ZZ& a,
                           std::string& why)
{
   const long k = PowerOfTwoExponent(m);
   if (k < 3) {
      why = "a multiplicative generator needs a modulus 2^k with k >= 3, not " + Decimal(m);
      return false;
   }
   const long r = conv<long>(a % 8);   // NTL's remainder takes the sign of 8
   if (r == 3) {
      why = "the multiplier " + Decimal(a) +
            " is 3 mod 8: its points form two cosets of the lattice of 2^(k-2), not a copy "
            "of it; take a multiplier of 5 mod 8";
      return false;
   }
   if (r != 5) {
      why = "the multiplier " + Decimal(a) + " is " + Decimal(ZZ(r)) +
            " mod 8: a multiplicative generator mod 2^" + Decimal(ZZ(k)) +
            " has its longest period only for 3 or 5 mod 8, and is judged for 5 mod 8";
      return false;
   }
   latticeModulus = m >> 2;
   latticeMultiplier = a % latticeModulus;
   return true;
}
