/*
 * Turns the settings of an MRG search into a HuntSetup and fits its box of coefficient vectors
 * into the machinery of a range search. PrepareMrgHunt comes first, since the other functions read
 * the box, the period primes and the norm table it leaves in the setup. From then on a candidate
 * is only a number: Stretch lists numbers, GeneratorOf decodes one into a generator, and
 * Admissible decodes it again to test its period.
 */
#include "search/MrgSearch.h"

#include "run/Text.h"

#include <algorithm>
#include <cmath>

using namespace NTL;

bool PrepareMrgHunt(HuntSetup& s, const ZZ& m, const Vec<ZZ>& factors, const HuntSettings& settings,
                    std::string& error)
{
   s = HuntSetup();
   if (settings.moduli.empty() || settings.moduli[0] != m) {
      error = "the report's modulus " + Text(m) + " is not its first component's";
      return false;
   }
   if (!StartMrgSpace(s.mrg, settings.patterns, settings.moduli, settings.coefficientBits,
                      settings.fast, error))
      return false;
   const long k = s.mrg.order;
   if (settings.dims <= k) {
      error = "--dims " + Text(settings.dims) + " must be above the order " + Text(k) +
              ": up to it an MRG's points fill the grid";
      return false;
   }
   if (!settings.projections.empty() && settings.projections[0] <= k) {
      error = "t_1 = " + Text(settings.projections[0]) +
              " of --projections must be above the "
              "order " +
              Text(k);
      return false;
   }
   // Entry c belongs to component c of the box; MrgAdmissible pairs the two by this index.
   s.periods.resize(s.mrg.components.size());
   for (size_t c = 0; c < s.mrg.components.size(); c++)
      if (!FindPeriodPrimes(s.periods[c], s.mrg.components[c].m, k, factors, error))
         return false;
   if (!GivenPrimesUsed(s.periods, factors, error))
      return false;
   std::vector<ZZ> primes;
   for (const PeriodPrimes& p : s.periods) {
      for (long i = 0; i < p.ofMMinus1.length(); i++)
         primes.push_back(p.ofMMinus1[i]);
      for (long i = 0; i < p.ofR.length(); i++)
         primes.push_back(p.ofR[i]);
   }
   // Two components can bring the same prime, such as 2, which divides both m_j - 1. The sort has
   // to come first, as std::unique drops only adjacent duplicates.
   std::sort(primes.begin(), primes.end());
   primes.erase(std::unique(primes.begin(), primes.end()), primes.end());
   s.m = m;
   s.factors.SetLength(0);
   for (const ZZ& p : primes)
      s.factors.append(p);
   // The lattice's modulus is the product over the components, while s.m above is the first one's
   // alone.
   s.lattice = s.mrg.modulus;
   const long dims = std::max(settings.dims, (long) settings.projections.size());
   HuntNormTable(s.norm, s.lattice, settings.norm, std::min(dims, MaxDims), k);
   // Entry k is that of dimension k + 1, the lowest one scored here, since dims and t_1 were both
   // required to exceed k. A zero, subnormal or infinite factor is refused.
   if (!std::isnormal(s.norm.factor[k])) {
      error = "the moduli have " + Text(NumBits(s.lattice)) +
              " bits in all: merits could fall below the range of a double";
      return false;
   }
   if (!settings.projections.empty())
      StartProjectionRule(s.projections, settings.projections);
   // With start and step both 1, the multiplier that RangeSource computes for index i is i + 1,
   // which is the candidate's number in the box.
   s.start = 1;
   s.step = 1;
   s.count = s.mrg.size;
   return true;
}

void PrepareMrgSource(MrgSource& source, const HuntSetup& setup, const HuntSettings& settings)
{
   PrepareRangeSource(source, setup, settings);
   source.general = true;
}

void MrgAt(Generator& g, const HuntSetup& setup, const ZZ& n)
{
   // Kept per thread to reuse its storage; MrgVectors resizes it and overwrites each entry, so
   // nothing of the previous candidate remains.
   thread_local std::vector<std::vector<ZZ>> a;
   MrgVectors(a, setup.mrg, n);
   MrgSpaceGenerator(g, setup.mrg, a);
}

void MrgSource::GeneratorOf(Generator& g, const NormTable*& norm, const ZZ& n) const
{
   MrgAt(g, *setup, n);
   // One table serves all candidates because they share one modulus. The pointer leads into the
   // setup, which must outlive its use.
   norm = &setup->norm;
}

bool MrgAdmissible(const HuntSetup& setup, const ZZ& n)
{
   std::vector<std::vector<ZZ>> a;
   MrgVectors(a, setup.mrg, n);
   for (size_t c = 0; c < a.size(); c++) {
      std::vector<ZZ> reduced(a[c].size());
      // Coefficients may be negative, so they are brought into 0 .. m_c - 1 first: with m_c = 7,
      // -5 becomes 2.
      for (size_t i = 0; i < a[c].size(); i++)
         rem(reduced[i], a[c][i], setup.mrg.components[c].m);
      if (!HasFullPeriod(setup.periods[c], reduced))
         return false;
   }
   return true;
}

// With periodFirst, the stretch keeps only the candidates of full period.
// The output is the same: a candidate without it never enters the record or
// the table, and the bounds come from those that do.
void MrgSource::Stretch(CandidateList& list, const ZZ& start, long length) const
{
   RangeSource::Stretch(list, start, length);
   if (!setup->periodFirst)
      return;
   long kept = 0;
   for (long i = 0; i < list.count; i++)
      if (MrgAdmissible(*setup, list.multiplier[i])) {
         // Offset and multiplier move together, so each number keeps its position. As kept never
         // passes i, the survivors stay in order: if only entries 1 and 3 of four pass, they end
         // as entries 0 and 1.
         std::swap(list.offset[kept], list.offset[i]);
         std::swap(list.multiplier[kept], list.multiplier[i]);
         kept++;
      }
   list.count = kept;
}

bool MrgSource::Admissible(const ZZ& n) const
{
   // Under periodFirst, Stretch has already dropped the numbers that fail, so this answer holds
   // only for numbers taken from its list.
   return setup->periodFirst || MrgAdmissible(*setup, n);
}

std::string MrgText(const HuntSetup& setup, const ZZ& n)
{
   std::vector<std::vector<ZZ>> a;
   MrgVectors(a, setup.mrg, n);
   return MrgVectorsText(a);
}
