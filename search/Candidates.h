// A candidate source: the multipliers a search examines, numbered by
// position.  A source says, for a stretch of consecutive positions, which of
// them are admissible and what their multipliers are.
#ifndef GRID_SEARCH_CANDIDATES_H
#define GRID_SEARCH_CANDIDATES_H

#include <NTL/ZZ.h>

#include <vector>

// The admissible candidates of one stretch, in increasing order.  Slots are
// reused from stretch to stretch, so that their integers keep their storage.
struct CandidateList {
   long count = 0;
   std::vector<long> offset;   // position - start of the stretch
   std::vector<NTL::ZZ> multiplier;
};

struct CandidateSource {
   NTL::ZZ m;   // the modulus of every candidate

   virtual ~CandidateSource() {}
   // Fills list with the admissible positions start .. start + length - 1.
   virtual void Stretch(CandidateList& list, const NTL::ZZ& start, long length) const = 0;
};

#endif
