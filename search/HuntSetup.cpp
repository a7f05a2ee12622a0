#include "search/HuntSetup.h"

#include "lattice/Generator.h"
#include "run/Fatal.h"
#include "run/Text.h"
#include "search/MrgSearch.h"
#include "search/MwcSearch.h"
#include "search/PrimitiveRoot.h"

#include <cmath>

using namespace NTL;

// The largest lattice modulus a search takes, in bits (PrepareHunt).
const long MaxLatticeModulusBits = 2043;

namespace {

// The part of m - 1 that the listed primes leave: 1 when they are complete.
ZZ Unfactored(const ZZ& m, const Vec<ZZ>& primes)
{
   ZZ rest = m - 1, q, r;
   for (long i = 0; i < primes.length(); i++)
      for (;;) {
         DivRem(q, r, rest, primes[i]);
         if (!IsZero(r))
            break;
         rest = q;
      }
   return rest;
}

bool PreparePrime(HuntSetup& s, std::string& error)
{
   const ZZ& m = s.m;
   const Vec<ZZ>& factors = s.factors;
   if (m < 3)
      return Fail(error,
                  "the modulus " + Text(m) + " is too small: it must be a prime of 3 or more");
   if (!ProbPrime(m, PrimeTestRounds))
      return Fail(error, "the modulus " + Text(m) + " is not prime");
   for (long i = 0; i < factors.length(); i++) {
      const ZZ& p = factors[i];
      if (p < 2 || !ProbPrime(p, PrimeTestRounds))
         return Fail(error, "the factor " + Text(p) + " is not prime");
      if (!IsZero((m - 1) % p))
         return Fail(error, "the factor " + Text(p) + " does not divide m-1");
   }
   ZZ rest = Unfactored(m, factors);
   if (!IsOne(rest))
      return Fail(error, "the factors leave " + Text(rest) + " of m-1 unfactored");
   // With a complete list this cannot fail; the bound of the root's loop
   // stays as a last guard.
   s.g = FindPrimitiveRoot(m, factors);
   if (IsZero(s.g))
      return Fail(error, "no primitive root of " + Text(m) + " passes the listed factors");
   s.lattice = m;
   return true;
}

// The lattice of 2^k itself, an LCG's; PrepareHunt sets an MCG's.
bool PreparePowerOfTwo(HuntSetup& s, const HuntSettings& settings, std::string& error)
{
   const std::string m = Text(s.m);
   if (s.factors.length() > 0)
      return Fail(error, "the modulus " + m +
                            " is a power of two, which takes no factors: its multipliers are "
                            "chosen by their residue mod 4 or 8");
   if (settings.space == HuntSpace::Exponents)
      return Fail(error, "the modulus " + m +
                            " is a power of two, which has no primitive root: search a range "
                            "of multipliers (--bits, --min-multiplier, --max-multiplier)");
   s.lattice = s.m;
   return true;
}

// The admissible multipliers of min .. max: every one for a prime (whether
// it is a primitive root is asked only of a candidate that would be kept),
// 1 mod 4 or 5 mod 8 for a power of two.
bool PrepareRange(HuntSetup& s, const HuntSettings& settings, std::string& error)
{
   const ZZ &lo = settings.min, &hi = settings.max;
   if (lo < 1 || hi > s.m - 1 || lo > hi)
      return Fail(error, "the multipliers " + Text(lo) + ".." + Text(hi) +
                            " are not a range within 1..m-1 = 1.." + Text(s.m - 1));
   long residue = 0;
   s.step = 1;
   if (s.twoPower) {
      s.step = settings.mcg ? 8 : 4;
      residue = settings.mcg ? 5 : 1;
   }
   s.start = lo + ((residue - lo) % s.step);   // NTL's % takes the sign of the divisor
   s.count = s.start > hi ? ZZ(0) : (hi - s.start) / s.step + 1;
   if (IsZero(s.count))
      return Fail(error, "the multipliers " + Text(lo) + ".." + Text(hi) + " hold none of " +
                            Text(residue) + " mod " + Text(s.step));
   return true;
}

}   // namespace

bool PrepareHunt(HuntSetup& s, const ZZ& m, const Vec<ZZ>& factors, const HuntSettings& settings,
                 std::string& error)
{
   if (IsMrgSearch(settings))
      return PrepareMrgHunt(s, m, factors, settings, error);
   if (IsMwcSearch(settings))
      return PrepareMwcHunt(s, m, factors, settings, error);
   s.m = m;
   s.factors = factors;
   // 2 is taken as the prime it is, too small for a search.
   s.twoPower = m > 2 ? PowerOfTwoExponent(m) : 0;
   if (!s.twoPower && settings.space != HuntSpace::Exponents && m >= 3 &&
       !ProbPrime(m, PrimeTestRounds))
      return Fail(error, "the modulus " + Text(m) + " is neither a prime nor a power of two");
   if (s.twoPower ? !PreparePowerOfTwo(s, settings, error) : !PreparePrime(s, error))
      return false;
   // An MCG's range holds multipliers of 5 mod 8 alone, and all of them lie
   // on the lattice of one modulus, which the library derives from any one.
   // The refusal names the option, as gridhunt's messages do.
   ZZ multiplier;
   std::string why;
   if (settings.mcg && !MultiplicativeLattice(s.lattice, multiplier, m, ZZ(5), why))
      return Fail(error, "--mcg needs a modulus 2^k with k >= 3, not " + ModulusAsPower(m));
   if (settings.space != HuntSpace::Exponents && !PrepareRange(s, settings, error))
      return false;
   // A set of s coordinates is normalized as dimension s.
   const long dims = std::max(settings.dims, (long) settings.projections.size());
   HuntNormTable(s.norm, s.lattice, settings.norm, std::max(2L, std::min(dims, MaxDims)));
   if (!settings.projections.empty())
      StartProjectionRule(s.projections, settings.projections);
   // Every value is at least its factor, which falls fastest in dimension 2:
   // as long as that one is a normal double, so is every merit.  The factor
   // is about 0.93 / sqrt(m), normal up to m of about 2^2043.8 under every
   // normalization; the limit is stated in whole bits, of the lattice's modulus.
   if (NumBits(s.lattice) > MaxLatticeModulusBits || !std::isnormal(s.norm.factor[1]))
      return Fail(error, "the modulus has " + Text(NumBits(m)) +
                            " bits: merits could fall below the range of a double, so the "
                            "search takes moduli of at most 2043 bits" +
                            std::string(settings.mcg ? " (2045 with --mcg)" : ""));
   return true;
}

ZZ SpaceSize(const HuntSetup& s, const HuntSettings& settings)
{
   switch (settings.space) {
   case HuntSpace::Exponents:
      return s.m - 1;
   case HuntSpace::Range:
      return s.count;
   case HuntSpace::Sample:
      break;
   }
   return settings.last;
}
