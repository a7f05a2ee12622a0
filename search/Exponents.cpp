/*
 * Lists, for a stretch of positions e, the powers g^e mod m with e coprime to m - 1.
 * PrepareExponents must run first: it chooses between word arithmetic, ZZ arithmetic with a sieve
 * and ZZ arithmetic with a gcd per exponent, but leaves mirror and mirrorFloor to the caller.
 * Stretch does one full exponentiation and multiplies its way along from there, and LastPossible
 * applies the same mirror rule to the end of the range.
 */
#include "search/Exponents.h"

#include "lattice/arith/WordArithmetic.h"

using namespace NTL;

namespace {

// a < m < 2^63 fits the word list too.
void KeepWord(CandidateList& list, long offset, unsigned long a)
{
   if ((long) list.offset.size() <= list.count) {
      list.offset.push_back(offset);
      list.multiplier.push_back(conv<ZZ>(a));
   }
   else {
      list.offset[list.count] = offset;
      conv(list.multiplier[list.count], a);
   }
   // Sized apart from offset, because KeepCandidate grows offset and multiplier without this
   // vector.
   if ((long) list.word.size() <= list.count)
      list.word.push_back((long) a);
   else
      list.word[list.count] = (long) a;
   list.count++;
}

}   // namespace

void PrepareExponents(ExponentSource& s, const ZZ& m, const ZZ& g, const Vec<ZZ>& factors,
                      const ZZ& first, const ZZ& last)
{
   s.m = m;
   s.g = g;
   s.m1 = m - 1;
   const bool wordExponents = NumBits(last) <= 63 && sign(first) >= 0;
   s.wordSized = NumBits(m) <= 63 && sign(m) > 0 && wordExponents;
   s.sieved = false;
   if (s.wordSized) {
      s.mWord = conv<unsigned long>(m);
      s.gWord = conv<unsigned long>(g);
      s.gShoup = ShoupQuotient(s.gWord, s.mWord);
      s.stepPower.assign(ExponentSource::PowerSteps + 1, 1 % s.mWord);
      s.stepShoup.assign(ExponentSource::PowerSteps + 1, 0);
      for (long d = 1; d <= ExponentSource::PowerSteps; d++) {
         s.stepPower[d] = MulModShoup(s.stepPower[d - 1], s.gWord, s.gShoup, s.mWord);
         s.stepShoup[d] = ShoupQuotient(s.stepPower[d], s.mWord);
      }
      PrepareSieve(s.sieve, conv<unsigned long>(s.m1), factors);
   }
   else if (wordExponents) {
      PrepareSieve(s.sieve, s.m1, factors);
      // SieveExponents has no m1 for its gcd here, so an unusable sieve sends Stretch to its own
      // GCD loop.
      s.sieved = s.sieve.usable;
   }
}

namespace {

// The offsets from .. to (inclusive; empty when from > to) of the stretch
// whose mirrors lie in floor .. e - 1: m1 / 2 < e <= m1 - floor.
void MirroredOffsets(long& from, long& to, const ZZ& m1, const ZZ& floor, const ZZ& start,
                     long length)
{
   // For m1 = 30, floor = 1, start = 10 and length = 10, lo = 6 and hi = 19, cut to 9: exponents
   // 16 .. 19 go, their mirrors being 14 .. 11. Clamping before conv keeps distant bounds within a
   // long.
   ZZ lo = m1 / 2 + 1 - start, hi = m1 - floor - start;
   from = lo > 0 ? (lo < length ? conv<long>(lo) : length) : 0;
   to = hi < length ? (hi >= -1 ? conv<long>(hi) : -1) : length - 1;
}

}   // namespace

ZZ ExponentSource::LastPossible(const ZZ& last) const
{
   // m1 itself is no candidate (it shares every factor with m1), and the
   // whole range ends there
   const ZZ top = last >= m1 && m1 >= 2 ? m1 - 1 : last;
   const ZZ half = m1 / 2;
   // For m1 = 30, mirrorFloor = 1 and last = 30, top = 29 and the answer is 15. With mirrorFloor =
   // 2 the mirror of 29 falls below the floor, so 29 may still be a candidate and last stands.
   if (!mirror || top <= half || top > m1 - mirrorFloor)
      return last;
   return half;
}

void ExponentSource::Stretch(CandidateList& list, const ZZ& start, long length) const
{
   list.count = 0;
   // Empty unless mirror sets it, so that nothing is struck out below.
   long from = length, to = -1;
   if (mirror)
      MirroredOffsets(from, to, m1, mirrorFloor, start, length);
   if (from == 0 && to == length - 1)
      return;
   ZZ a = PowerMod(g, start, m);
   if (wordSized || sieved) {
      thread_local std::vector<char> coprime;
      SieveExponents(coprime, sieve, conv<unsigned long>(start), length);
      for (long i = from; i <= to; i++)
         coprime[i] = 0;
      if (!wordSized) {
         for (long i = 0; i < length; i++) {
            if (coprime[i])
               KeepCandidate(list, i, a);
            // Struck positions are multiplied through too, to keep a = g^(start + i).
            MulMod(a, a, g, m);
         }
         return;
      }
      // aWord = g^(start + at)
      unsigned long aWord = conv<unsigned long>(a);
      long at = 0;
      list.words = true;
      for (long i = 0; i < length; i++) {
         if (!coprime[i])
            continue;
         // A gap of 150 takes three products: 64, 64 and 22. The gap is 0 only at offset 0, where
         // aWord is already right.
         long gap = i - at;
         for (; gap > PowerSteps; gap -= PowerSteps)
            aWord = MulModShoup(aWord, stepPower[PowerSteps], stepShoup[PowerSteps], mWord);
         if (gap > 0)
            aWord = MulModShoup(aWord, stepPower[gap], stepShoup[gap], mWord);
         at = i;
         KeepWord(list, i, aWord);
      }
      return;
   }
   ZZ e = start;
   for (long i = 0; i < length; i++) {
      if ((i < from || i > to) && GCD(e, m1) == 1)
         KeepCandidate(list, i, a);
      MulMod(a, a, g, m);
      e++;
   }
}
