#include "search/HuntOptions.h"

#include "run/Text.h"
#include "search/HuntFigure.h"

// What does not apply is refused rather than ignored: each refusal names
// the option and what it does not go with.
bool CheckHuntOptions(const HuntOptions& o, std::string& error)
{
   const HuntOption notForMerge[] = {
      Jobs, Resume,          Checkpoint, MinMultiplier, MaxMultiplier, Bits,   Mcg, Mrg,
      Mwc,  CoefficientBits, Fast,       PeriodPrimes,  PeriodFirst,   Sample, Seed};
   const HuntOption fromShards[] = {Projections, Lag, Geometric, Norm,      Record,
                                    LogStep,     Top, Above,     PerLattice};
   const HuntOption notForResume[] = {First,
                                      Last,
                                      Dims,
                                      Exact,
                                      Norm,
                                      MinMultiplier,
                                      MaxMultiplier,
                                      Bits,
                                      Mcg,
                                      Sample,
                                      Seed,
                                      Record,
                                      LogStep,
                                      Top,
                                      Above,
                                      PerLattice,
                                      Merge,
                                      Projections,
                                      Lag,
                                      Geometric,
                                      Mrg,
                                      CoefficientBits,
                                      Fast,
                                      PeriodPrimes,
                                      Mwc};
   for (HuntOption k : notForMerge)
      if (o.merge && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name + " does not apply to --merge";
         return false;
      }
   for (HuntOption k : fromShards)
      if (o.merge && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name +
                 " does not apply to --merge: the shards record it";
         return false;
      }
   for (HuntOption k : notForResume)
      if (o.resume && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name +
                 " does not apply to --resume: the report records its settings";
         return false;
      }
   if (o.bits && (o.given[MinMultiplier] || o.given[MaxMultiplier])) {
      error = std::string("--bits and --") +
              HuntOptionTable[o.given[MinMultiplier] ? MinMultiplier : MaxMultiplier].name +
              " exclude each other";
      return false;
   }
   if (!CheckFigureOptions(o, error))
      return false;
   for (HuntOption k : {MinMultiplier, MaxMultiplier, Bits, Mcg, Lag, PerLattice})
      if (o.mrg && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name + " does not apply to --mrg";
         return false;
      }
   for (HuntOption k : {Mrg, Mcg, Lag, PerLattice})
      if (o.mwc && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name + " does not apply to --mwc";
         return false;
      }
   if (o.mwc && !RangeGiven(o)) {
      error = "--mwc needs a range of multipliers: --bits N or --min-multiplier and "
              "--max-multiplier";
      return false;
   }
   for (HuntOption k : {CoefficientBits, Fast, PeriodPrimes, PeriodFirst})
      if (!o.mrg && !(k == PeriodFirst && o.resume) && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name + " applies only to --mrg";
         return false;
      }
   if (o.given[Top] && o.given[Above]) {
      error = "--top and --above exclude each other";
      return false;
   }
   for (HuntOption k : {Top, Above, PerLattice, JsonFile})
      if (o.given[k] && !o.table) {
         error = std::string("--") + HuntOptionTable[k].name + " needs --table FILE";
         return false;
      }
   if (o.table && !o.merge && !o.resume && !o.given[Top] && !o.given[Above]) {
      error = "--table needs --top N or --above X";
      return false;
   }
   if (o.given[Seed] && !o.given[Sample]) {
      error = "--seed applies only to --sample";
      return false;
   }
   for (HuntOption k : {First, Last})
      if (o.given[Sample] && o.given[k]) {
         error = std::string("--") + HuntOptionTable[k].name +
                 " does not apply to --sample: a sample is split into shards by seed";
         return false;
      }
   // A merge takes its range from the shards, and a range of multipliers
   // its last index from the range, unless both ends are given.
   if (o.first > o.last && ((!o.merge && !RangeGiven(o)) || (o.given[First] && o.given[Last]))) {
      error = "--first " + Text(o.first) + " is above --last " + Text(o.last);
      return false;
   }
   return true;
}
