/*
 * Maps positions to multipliers, start + index * step, where the index is the position less one
 * or, in a sample, a seeded draw. PrepareRangeSource must fill a source before Stretch runs, and
 * the setup must outlive the source, which keeps a pointer to it.
 */
#include "search/Multipliers.h"

#include "search/Draws.h"
#include "search/PrimitiveRoot.h"

using namespace NTL;

void PrepareRangeSource(RangeSource& s, const HuntSetup& setup, const HuntSettings& settings)
{
   s.m = setup.lattice;
   s.reduce = ReducesMultipliers(setup);
   s.setup = &setup;
   s.sample = settings.space == HuntSpace::Sample;
   if (s.sample)
      s.seed = settings.seeds.at(0);
}

ZZ RangeMultiplier(const HuntSetup& setup, const HuntSettings& settings, const ZZ& position)
{
   ZZ index = position - 1;
   if (settings.space == HuntSpace::Sample) {
      const long k = (long) settings.seeds.size();
      const ZZ n = settings.last / k;   // draws of each seed
      ZZ i, draw;
      // Each seed owns n consecutive positions: with last = 10 and two seeds, position 7 is draw 2
      // of the second seed.
      DivRem(i, draw, position - 1, n);
      index = DrawIndex(settings.seeds.at(conv<long>(i)), draw + 1, setup.count);
   }
   return setup.start + index * setup.step;
}

void RangeSource::Stretch(CandidateList& list, const ZZ& start, long length) const
{
   list.count = 0;
   const HuntSetup& r = *setup;
   ZZ a = r.start + (start - 1) * r.step, j = start;
   for (long i = 0; i < length; i++) {
      if (sample) {
         a = r.start + DrawIndex(seed, j, r.count) * r.step;
         j++;
      }
      // The offset i counts from start, so an entry can be traced back to its position.
      KeepCandidate(list, i, a);
      if (!sample)
         a += r.step;
   }
}

bool RangeAdmissible(const HuntSetup& setup, const ZZ& a)
{
   return setup.twoPower || IsPrimitiveRoot(a, setup.m, setup.factors);
}

bool RangeSource::Admissible(const ZZ& a) const
{
   return RangeAdmissible(*setup, a);
}
