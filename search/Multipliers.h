// The candidates of a range of multipliers, in increasing order, and of a
// sample drawn from them.  For a prime modulus every multiplier of the range
// is a candidate until it would be kept: only then is it asked whether it is
// a primitive root, so that the test costs nothing on the rest.
#ifndef GRID_SEARCH_MULTIPLIERS_H
#define GRID_SEARCH_MULTIPLIERS_H

#include "search/Candidates.h"
#include "search/HuntSetup.h"

struct RangeSource : CandidateSource {
   const HuntSetup* setup = nullptr;
   NTL::ZZ seed;          // a sample's
   bool sample = false;   // positions are draws, not indices

   void Stretch(CandidateList& list, const NTL::ZZ& start, long length) const override;
   bool Admissible(const NTL::ZZ& a) const override;
};

void PrepareRangeSource(RangeSource& source, const HuntSetup& setup, const HuntSettings& settings);

// Whether a multiplier of the range belongs to the search: for a prime,
// whether it is a primitive root; for 2^k every one of the class does.
bool RangeAdmissible(const HuntSetup& setup, const NTL::ZZ& a);

// The multiplier at a position: the index-th admissible multiplier of the
// range, or the one the draw picks.
NTL::ZZ RangeMultiplier(const HuntSetup& setup, const HuntSettings& settings,
                        const NTL::ZZ& position);

#endif
