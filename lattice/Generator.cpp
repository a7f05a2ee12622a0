#include "lattice/Generator.h"

#include <sstream>

using namespace NTL;

namespace {

std::string Decimal(const ZZ& x)
{
   std::ostringstream s;
   s << x;
   return s.str();
}

void SetLattice(Generator& g, GeneratorKind kind, const ZZ& m, const ZZ& a, const ZZ& modulus,
                const ZZ& multiplier)
{
   g.kind = kind;
   g.m = m;
   g.a = a;
   g.modulus = modulus;
   g.multiplier = multiplier;
   rem(g.residue, multiplier, modulus);   // NTL's remainder takes the sign of the modulus
}

}   // namespace

bool LcgGenerator(Generator& g, const ZZ& m, const ZZ& a, std::string& why)
{
   if (m < 1) {
      why = "the modulus " + Decimal(m) + " is below 1";
      return false;
   }
   SetLattice(g, GeneratorKind::Lcg, m, a, m, a);
   return true;
}

bool McgGenerator(Generator& g, const ZZ& m, const ZZ& a, std::string& why)
{
   ZZ modulus, multiplier;
   if (!MultiplicativeLattice(modulus, multiplier, m, a, why))
      return false;
   SetLattice(g, GeneratorKind::Mcg, m, a, modulus, multiplier);
   return true;
}

long PowerOfTwoExponent(const ZZ& m)
{
   if (sign(m) <= 0 || m == 1)
      return 0;
   const long k = NumBits(m) - 1;
   return m == power2_ZZ(k) ? k : 0;
}

std::string ModulusAsPower(const ZZ& m)
{
   const long k = PowerOfTwoExponent(m);
   if (k > 0 || m == 1)
      return Decimal(m) + " = 2^" + Decimal(ZZ(k));
   return Decimal(m) + ", no power of two";
}

bool MultiplicativeLattice(ZZ& latticeModulus, ZZ& latticeMultiplier, const ZZ& m, const ZZ& a,
                           std::string& why)
{
   const long k = PowerOfTwoExponent(m);
   if (k < 3) {
      why = "a multiplicative generator needs a modulus 2^k with k >= 3, not " + ModulusAsPower(m);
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

Mat<ZZ> DualBasis(const ZZ& m, const ZZ& a, long t)
{
   Mat<ZZ> B;
   B.SetDims(t, t);
   B[0][0] = m;
   ZZ power(1);
   for (long j = 1; j < t; j++) {
      power *= a;   // a^j, exactly
      NTL::negate(B[j][0], power);
      B[j][j] = 1;
   }
   return B;
}

Mat<ZZ> DualBasis(const Generator& g, long t)
{
   return DualBasis(g.modulus, g.multiplier, t);
}

Mat<ZZ> ProjectionDualBasis(const Generator& g, const std::vector<long>& lags)
{
   Mat<ZZ> B;
   const long s = lags.size();
   if (s == 0 || lags[0] != 0)
      return B;
   for (long r = 1; r < s; r++)
      if (lags[r] <= lags[r - 1])
         return B;
   B.SetDims(s, s);
   B[0][0] = g.modulus;
   ZZ power;
   for (long r = 1; r < s; r++) {
      if (g.modulus == 1)   // the library's PowerMod takes moduli above 1
         clear(power);
      else
         PowerMod(power, g.residue, lags[r], g.modulus);
      NTL::negate(B[r][0], power);
      B[r][r] = 1;
   }
   return B;
}
