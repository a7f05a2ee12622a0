// The record of a search's results: the best candidate so far.
#ifndef GRID_SEARCH_RECORD_H
#define GRID_SEARCH_RECORD_H

#include <NTL/ZZ.h>

// The best multiplier so far, at its position (the exponent e of g^e);
// merit 0 before the first.
struct BestRecord {
   NTL::ZZ position;
   NTL::ZZ multiplier;
   double merit = 0.0;
};

// Keeps the candidate if it beats the best strictly, so that ties go to the
// earlier position; true if it was kept.
inline bool OfferCandidate(BestRecord& best, const NTL::ZZ& position, const NTL::ZZ& multiplier,
                           double merit)
{
   if (!(merit > best.merit))
      return false;
   best.position = position;
   best.multiplier = multiplier;
   best.merit = merit;
   return true;
}

// The merit a candidate must beat to change the record: the bound for
// abandoning it early.
inline double RecordBound(const BestRecord& best)
{
   return best.merit;
}

#endif
