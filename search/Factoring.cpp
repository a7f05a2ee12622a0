#include "search/Factoring.h"

#include "search/HuntSetup.h"

#include <ecm.h>
#include <gmp.h>

#include <vector>

// GMP-ECM 7.0.5 leaks the residues of its curve on every call (ecm() sets
// the curve by ell_curve_set_z and never clears it); under AddressSanitizer,
// LeakSanitizer ignores what ecm_factor allocates.
#if defined(__SANITIZE_ADDRESS__)
#define GRID_IGNORE_ECM_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRID_IGNORE_ECM_LEAKS 1
#endif
#endif
#ifdef GRID_IGNORE_ECM_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

using namespace NTL;

namespace {

// NTL's ZZ and GMP's mpz_t through their bytes, least significant first.
void ToMpz(mpz_t z, const ZZ& n)
{
   std::vector<unsigned char> bytes(NumBytes(n) + 1);
   BytesFromZZ(bytes.data(), n, bytes.size());
   mpz_import(z, bytes.size(), -1, 1, 0, 0, bytes.data());
}

ZZ FromMpz(const mpz_t z)
{
   std::vector<unsigned char> bytes((mpz_sizeinbase(z, 2) + 7) / 8 + 1);
   size_t count = 0;
   mpz_export(bytes.data(), &count, -1, 1, 0, 0, z);
   return ZZFromBytes(bytes.data(), count);
}

// n = root^j for the largest such j >= 2, or false.
bool PerfectPower(ZZ& root, const ZZ& n)
{
   mpz_t z, s;
   mpz_init(z);
   mpz_init(s);
   ToMpz(z, n);
   bool found = false;
   if (mpz_perfect_power_p(z))
      for (long j = NumBits(n); j >= 2 && !found; j--)
         if (mpz_root(s, z, j)) {
            root = FromMpz(s);
            found = true;
         }
   mpz_clear(z);
   mpz_clear(s);
   return found;
}

// A proper factor of the composite n by one curve of the given stage-1
// bound and sigma, or 0.
ZZ EcmCurve(const ZZ& n, double b1, unsigned long sigma)
{
   mpz_t z, f;
   mpz_init(z);
   mpz_init(f);
   ToMpz(z, n);
   ecm_params params;
   ecm_init(params);
   params->method = ECM_ECM;
   params->param = ECM_PARAM_SUYAMA;
   mpz_set_ui(params->sigma, sigma);
   gmp_randseed_ui(params->rng, sigma);   // unused with sigma given; fixed all the same
   int status;
   {
#ifdef GRID_IGNORE_ECM_LEAKS
      __lsan::ScopedDisabler ignore;
#endif
      status = ecm_factor(f, z, b1, params);
   }
   ZZ factor(0);
   if (ECM_FACTOR_FOUND_P(status) && mpz_cmp_ui(f, 1) > 0 && mpz_cmp(f, z) < 0)
      factor = FromMpz(f);
   ecm_clear(params);
   mpz_clear(z);
   mpz_clear(f);
   return factor;
}

// The number of curves of the levels below level: sigma numbers every curve
// of the effort once.
long CurvesBefore(long level)
{
   long n = 0;
   for (long i = 0; i < level; i++)
      n += EcmCurves[i];
   return n;
}

}   // namespace

void AddPrime(Vec<ZZ>& primes, const ZZ& p)
{
   for (long i = 0; i < primes.length(); i++)
      if (primes[i] == p)
         return;
   primes.append(p);
}

void FactorWithin(Vec<ZZ>& primes, ZZ& rest, const ZZ& n)
{
   rest = 1;
   ZZ m = n;
   PrimeSeq seq;
   for (long p = seq.next(); p && p < (1L << 16) && m > 1; p = seq.next()) {
      if (rem(m, p) != 0)
         continue;
      AddPrime(primes, ZZ(p));
      while (rem(m, p) == 0)
         m /= p;
   }
   // The pieces to split, each with the level and curve it resumes at, so
   // that a factor's halves do not repeat the curves that failed on both.
   struct Piece {
      ZZ n;
      long level, curve;
   };
   std::vector<Piece> pieces;
   if (m > 1)
      pieces.push_back({m, 0, 0});
   while (!pieces.empty()) {
      Piece piece = pieces.back();
      pieces.pop_back();
      if (ProbPrime(piece.n, PrimeTestRounds)) {
         AddPrime(primes, piece.n);
         continue;
      }
      ZZ root;
      if (PerfectPower(root, piece.n)) {
         pieces.push_back({root, piece.level, piece.curve});
         continue;
      }
      ZZ factor(0);
      while (IsZero(factor) && piece.level < FactorLevels) {
         factor =
            EcmCurve(piece.n, EcmBounds[piece.level], 7 + CurvesBefore(piece.level) + piece.curve);
         if (++piece.curve == EcmCurves[piece.level]) {
            piece.level++;
            piece.curve = 0;
         }
      }
      if (IsZero(factor)) {
         rest *= piece.n;
         continue;
      }
      pieces.push_back({piece.n / factor, piece.level, piece.curve});
      pieces.push_back({factor, piece.level, piece.curve});
   }
}
