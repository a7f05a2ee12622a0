#include "search/Draws.h"

#include <cstdint>

using namespace NTL;

namespace {

// SplitMix64's finalizer (Steele, Lea and Flood, OOPSLA 2014): a bijection of
// 64-bit words whose every output bit depends on every input bit.
uint64_t Mix(uint64_t z)
{
   z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
   z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
   return z ^ (z >> 31);
}

uint64_t Low64(const ZZ& x)
{
   return conv<unsigned long>(trunc_ZZ(x, 64));
}

}   // namespace

ZZ DrawIndexZZ(const ZZ& seed, const ZZ& j, const ZZ& count)
{
   const long bits = NumBits(count - 1);
   if (bits == 0)
      return ZZ(0);
   const long words = (bits + 63) / 64;
   // One stream of words per (seed, draw): its key mixes both, and the
   // draw's high words too, so that no two draws share a stream.
   uint64_t key = Mix(Low64(seed) ^ 0x9e3779b97f4a7c15ULL);
   for (ZZ rest = j; !IsZero(rest); rest >>= 64)
      key = Mix(key ^ Mix(Low64(rest) + 0x632be59bd9b4e019ULL));
   // Rejection keeps the draw uniform: each try takes bits fresh bits and
   // succeeds with probability above 1/2.
   ZZ x, part;
   for (uint64_t n = 0;; n++) {
      clear(x);
      for (long w = 0; w < words; w++) {
         conv(part, (unsigned long) Mix(key + 0x9e3779b97f4a7c15ULL * (n * words + w + 1)));
         x += part << (64 * w);
      }
      trunc(x, x, bits);
      if (x < count)
         return x;
   }
}

// The same steps in words, where count and j fit one: a single word of x a
// try, cut to bits as trunc cuts it.
ZZ DrawIndex(const ZZ& seed, const ZZ& j, const ZZ& count)
{
   if (NumBits(count) > 64 || NumBits(j) > 64 || sign(count) <= 0 || sign(j) < 0)
      return DrawIndexZZ(seed, j, count);
   const uint64_t c = conv<unsigned long>(count), draw = conv<unsigned long>(j);
   const long bits = c == 1 ? 0 : 64 - __builtin_clzll(c - 1);
   if (bits == 0)
      return ZZ(0);
   const uint64_t mask = bits == 64 ? ~(uint64_t) 0 : ((uint64_t) 1 << bits) - 1;
   uint64_t key = Mix(Low64(seed) ^ 0x9e3779b97f4a7c15ULL);
   if (draw != 0)
      key = Mix(key ^ Mix(draw + 0x632be59bd9b4e019ULL));
   for (uint64_t n = 0;; n++) {
      const uint64_t x = Mix(key + 0x9e3779b97f4a7c15ULL * (n + 1)) & mask;
      if (x < c) {
         ZZ index;
         conv(index, (unsigned long) x);
         return index;
      }
   }
}
