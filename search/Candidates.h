// A candidate source: the multipliers a search examines, numbered by
// position.  A source says, for a stretch of consecutive positions, which of
// them are admissible and what their multipliers are, or, for a source of
// whole generators, the integers that identify them.
#ifndef GRID_SEARCH_CANDIDATES_H
#define GRID_SEARCH_CANDIDATES_H

#include "lattice/Generator.h"
#include "lattice/merit/FigureOfMerit.h"
#include "lattice/merit/NormTables.h"

#include <NTL/ZZ.h>

#include <vector>

// The admissible candidates of one stretch, in increasing order.  Slots are
// reused from stretch to stretch, so that their integers keep their storage.
struct CandidateList {
   long count = 0;
   std::vector<long> offset;   // position - start of the stretch
   std::vector<NTL::ZZ> multiplier;
   // The multipliers again in machine words, where the source gives them so
   // (words; the scan clears the flag before each stretch).
   bool words = false;
   std::vector<long> word;
};

// Appends a candidate, reusing a slot's integer where there is one.
inline void KeepCandidate(CandidateList& list, long offset, const NTL::ZZ& a)
{
   if ((long) list.offset.size() <= list.count) {
      list.offset.push_back(offset);
      list.multiplier.push_back(a);
   }
   else {
      list.offset[list.count] = offset;
      list.multiplier[list.count] = a;
   }
   list.count++;
}

struct CandidateSource {
   NTL::ZZ m;             // the modulus of the lattice every candidate is judged on
   bool reduce = false;   // multipliers may exceed m: judge a mod m

   virtual ~CandidateSource() {}
   // Fills list with the candidates of positions start .. start + length - 1.
   virtual void Stretch(CandidateList& list, const NTL::ZZ& start, long length) const = 0;
   // Asked only of a candidate that would be kept: whether it belongs to the
   // search after all.
   virtual bool Admissible(const NTL::ZZ&) const { return true; }
   // A position at or below last after which, up to last, Stretch gives no
   // candidate: the scan commits the chunks beyond it empty, without its
   // workers.
   virtual NTL::ZZ LastPossible(const NTL::ZZ& last) const { return last; }

   // Candidates that are whole generators (an MRG's coefficients): each
   // identity names one, which GeneratorOf builds with the table that
   // normalizes it, and the scan judges it by GeneratorMerit.  Without
   // general, a candidate is the multiplier of the lattice of m.
   bool general = false;
   bool normPerCandidate = false;   // each candidate has a table of its own
   virtual void GeneratorOf(Generator&, const NormTable*& norm, const NTL::ZZ&) const
   {
      norm = nullptr;
   }
   // With normPerCandidate: the merit and values of a candidate that is kept,
   // in full, by the table that is its own where GeneratorOf's stands in for
   // it; false when an exact value could not be computed.
   virtual bool Rescore(double&, double*, const MeritRule&, const NTL::ZZ&) const { return true; }
};

// The multiplier as the lattice of modulus m judges it: a mod m, in reduced,
// when the multipliers may exceed m (an MCG's, judged on 2^(k-2)), else a
// itself.  The flag spares the scan a comparison per candidate.
inline const NTL::ZZ& LatticeMultiplier(NTL::ZZ& reduced, const NTL::ZZ& a, const NTL::ZZ& m,
                                        bool reduce)
{
   if (!reduce)
      return a;
   NTL::rem(reduced, a, m);
   return reduced;
}

#endif
