// Integer arithmetic in machine words that the lattice code and the search
// share: the wide types, modular products, nearest-integer quotients (each
// named by its rule for ties) and centred residues.
#ifndef GRID_LATTICE_ARITH_WORDARITHMETIC_H
#define GRID_LATTICE_ARITH_WORDARITHMETIC_H

#include <NTL/ZZ.h>
#include <NTL/ZZ_limbs.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

typedef int64_t Int;
typedef __int128 Wide;
typedef unsigned __int128 UWide;

const Wide WideMax = ~(UWide) 0 >> 1;

// The integer nearest x, ties to even (the default rounding), for |x| <
// 2^63: one conversion instruction, where std::nearbyint is a library call
// on baseline x86-64.
inline Int RoundToInt(double x)
{
#if defined(__SSE2__)
   return _mm_cvtsd_si64(_mm_set_sd(x));
#else
   return (Int) std::nearbyint(x);
#endif
}

// x rounded to nearest, ties to even, as the library's conversion, without
// its call: beyond 2^64 the leading 64 bits of |x|, the last of them set
// when any bit below is, round as |x| does (the 11 bits under a double's 53
// decide it), and the scaling by a power of two is exact.
inline double NearestDouble(Wide x)
{
   if ((Int) x == x)
      return (double) (Int) x;
   const UWide u = x < 0 ? -(UWide) x : (UWide) x;
   const uint64_t high = (uint64_t) (u >> 64), low = (uint64_t) u;
   double d;
   if (high == 0)
      d = (double) low;
   else {
      const int n = __builtin_clzll(high), shift = 64 - n;
      const uint64_t top = (uint64_t) (u >> shift) | ((low << n) != 0);
      const uint64_t bits = (uint64_t) (1023 + shift) << 52;
      double scale;
      std::memcpy(&scale, &bits, sizeof scale);
      d = (double) top * scale;
   }
   return x < 0 ? -d : d;
}

// x within a relative 2^-51, in a few instructions, where the library's
// conversion of a Wide is a call: x = h 2^64 + l with l the low word taken as
// signed, exact in double when h = 0; else |x| >= 2^63, and the roundings of
// h, l (below 2^10) and their sum are each within 2^-53 |x|.  From 2^126 on
// x - l could overflow; there the low word is unsigned, its rounding (below
// 2^11) negligible against |x|.  |x| >= 2^126 but for x = -2^126 (exact
// either way) is where the top two bits of the high word differ: one
// addition tests it, instead of two 128-bit comparisons.
inline double RoughDouble(Wide x)
{
   const uint64_t top = (uint64_t) (x >> 64);
   if ((Int) (top + (uint64_t(1) << 62)) < 0)
      return (double) (Int) top * 0x1p64 + (double) (uint64_t) x;
   const Int low = (Int) (uint64_t) x;
   const Int high = (Int) ((x - low) >> 64);
   return (double) high * 0x1p64 + (double) low;
}

// Exact: the same name serves code written for rows of either type.
inline double RoughDouble(Int x)
{
   return (double) x;
}

// x - q y and x - c y - d z modulo the word (two's complement): the exact
// value whenever it fits the type, whatever the products on the way, as in
// the rows of a reduction whose results are known to be small.
inline Wide LowDifference(Wide x, Wide q, Wide y)
{
   return (Wide) ((UWide) x - (UWide) q * (UWide) y);
}

inline Int LowDifference(Int x, Int c, Int y, Int d, Int z)
{
   return (Int) ((uint64_t) x - (uint64_t) c * (uint64_t) y - (uint64_t) d * (uint64_t) z);
}

inline Wide LowDifference(Wide x, Wide c, Wide y, Wide d, Wide z)
{
   return (Wide) ((UWide) x - (UWide) c * (UWide) y - (UWide) d * (UWide) z);
}

// x y mod n for any 64-bit operands, n > 0.
inline unsigned long MulModWord(unsigned long x, unsigned long y, unsigned long n)
{
   return (unsigned long) ((UWide) x * y % n);
}

// x^e mod n, n > 0.
inline unsigned long PowerModWord(unsigned long x, unsigned long e, unsigned long n)
{
   unsigned long r = 1 % n;
   for (x %= n; e; e >>= 1, x = MulModWord(x, x, n))
      if (e & 1)
         r = MulModWord(r, x, n);
   return r;
}

// floor(g 2^64 / m), the precomputed quotient of Shoup's multiplication by g.
inline unsigned long ShoupQuotient(unsigned long g, unsigned long m)
{
   return (unsigned long) (((UWide) g << 64) / m);
}

// x g mod m for m < 2^63 and x, g < m, with gShoup = ShoupQuotient(g, m): the
// quotient estimate is off by at most one, so one subtraction corrects it.
inline unsigned long MulModShoup(unsigned long x, unsigned long g, unsigned long gShoup,
                                 unsigned long m)
{
   unsigned long q = (unsigned long) (((UWide) x * gShoup) >> 64);
   unsigned long r = x * g - q * m;
   return r >= m ? r - m : r;
}

// The integer nearest x / d for d > 0, ties rounded towards zero: the rule of
// the library's integral LLL.  In Int one truncating division does: its
// remainder has the sign of x, and a quotient moves off zero only when the
// remainder is more than half of d.
inline Int NearestQuotientTiesToZero(Int x, Int d)
{
   Int q = x / d, r = x - q * d;
   if (r > 0 && r > d - r)
      q++;
   else if (r < 0 && -r > d + r)
      q--;
   return q;
}

inline Wide NearestQuotientTiesToZero(Wide x, Wide d)
{
   Wide q = x / d, r = x % d;
   if (r < 0) {   // floor division
      q -= 1;
      r += d;
   }
   Wide r2 = r + r;
   if (r2 > d || (r2 == d && q < 0))
      q += 1;
   return q;
}

inline void NearestQuotientTiesToZero(NTL::ZZ& q, const NTL::ZZ& x, const NTL::ZZ& d,
                                      NTL::ZZ& scratch)
{
   NTL::DivRem(q, scratch, x, d);   // floor division, 0 <= scratch < d
   NTL::add(scratch, scratch, scratch);
   long cmp = NTL::compare(scratch, d);
   if (cmp > 0 || (cmp == 0 && q < 0))
      NTL::add(q, q, 1);
}

// The integer nearest x / d for d > 0 and |x / d| < 2^63, without a 128-bit
// division: the double estimate is refined by one correction step, which
// leaves an error below one, and finished exactly.  A tie goes to whichever
// neighbour the estimates reach (the even one when they are exact), so this
// serves only where either neighbour does.
inline Int NearestQuotientEitherTie(Wide x, Wide d)
{
   Int q = RoundToInt((double) x / (double) d);
   Wide r = x - (Wide) q * d;
   Int fix = RoundToInt((double) r / (double) d);
   q += fix;
   r -= (Wide) fix * d;
   while (r > 0 && r > d - r) {
      q++;
      r -= d;
   }
   while (r < 0 && -r > d + r) {
      q--;
      r += d;
   }
   return q;
}

// The integer nearest x / d for d > 0 and |x / d| < 2^50, without an integer
// division, which costs more than the rest of a plane step: the double
// estimate is off by less than 1/2 + 2^-2, so one exact step finishes it.
// Either neighbour of a tie.
inline Int NearestQuotientEitherTie(Int x, Int d)
{
   Int q = RoundToInt((double) x / (double) d);
   Wide r2 = 2 * ((Wide) x - (Wide) q * d);
   if (r2 > d)
      q++;
   else if (r2 < -(Wide) d)
      q--;
   return q;
}

// The integer nearest x / d for d > 0, ties rounded up: floor((2x + d) / 2d).
inline void NearestQuotientTiesUp(NTL::ZZ& q, const NTL::ZZ& x, const NTL::ZZ& d, NTL::ZZ& scratch)
{
   NTL::DivRem(q, scratch, 2 * x + d, 2 * d);
}

// -x mod m in (-m/2, m/2], for 0 <= x < m.
inline Int CenteredNegativeMod(Int x, Int m)
{
   Int c = x == 0 ? 0 : m - x;
   return c > m / 2 ? c - m : c;
}

// The same in ZZ, for 0 <= x < m.
inline void CenteredNegativeMod(NTL::ZZ& c, const NTL::ZZ& x, const NTL::ZZ& m)
{
   NTL::NegateMod(c, x, m);
   if (2 * c > m)
      c -= m;
}

static_assert(sizeof(NTL::ZZ_limb_t) == 8, "ToUWide and FromUWide take the limbs as words");

// 0 <= z < 2^128, from its limbs: the search converts a bound or a square
// per candidate, where the library's shifts and truncations allocated.
inline UWide ToUWide(const NTL::ZZ& z)
{
   const NTL::ZZ_limb_t* limb = NTL::ZZ_limbs_get(z);
   switch (z.size()) {
   case 0:
      return 0;
   case 1:
      return limb[0];
   default:
      return ((UWide) limb[1] << 64) | limb[0];
   }
}

inline void FromUWide(NTL::ZZ& z, UWide x)
{
   if (x == 0) {
      NTL::clear(z);
      return;
   }
   const NTL::ZZ_limb_t limb[2] = {(NTL::ZZ_limb_t) x, (NTL::ZZ_limb_t)(x >> 64)};
   NTL::ZZ_limbs_set(z, limb, limb[1] ? 2 : 1);
}

// a[0 .. n-1] in words, false unless each lies in 0 .. m - 1: the
// multipliers of a batch as the planes in lanes take them.
inline bool WordsBelow(std::vector<long>& words, const NTL::ZZ& m, const NTL::ZZ* a, long n)
{
   words.resize(n);
   for (long i = 0; i < n; i++) {
      if (sign(a[i]) < 0 || a[i] >= m)
         return false;
      words[i] = NTL::to_long(a[i]);
   }
   return true;
}

// The same for multipliers in words already.
inline bool WordsBelow(const long* a, long n, long m)
{
   for (long i = 0; i < n; i++)
      if (a[i] < 0 || a[i] >= m)
         return false;
   return true;
}

#endif
