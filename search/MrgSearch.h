// A search among MRGs and combined MRGs (gridhunt --mrg): the setup of its
// space, its candidates, and the generator at each of its positions.  A
// candidate is the number of its coefficient vectors in the box
// (MrgSpace.h); whether each component has full period is asked only of a
// candidate that would be kept.
#ifndef GRID_SEARCH_MRGSEARCH_H
#define GRID_SEARCH_MRGSEARCH_H

#include "search/HuntSetup.h"
#include "search/Multipliers.h"

#include <NTL/ZZ.h>

#include <string>
#include <vector>

// The setup of an MRG search whose report's first line holds m, the first
// component's modulus, and factors, the primes of m_j - 1 and of r_j =
// (m_j^k - 1)/(m_j - 1) given (--period-primes, or every one a report
// lists); the rest are found within a fixed effort.  On return the setup
// lists every prime the components use, so that a report names them all.
bool PrepareMrgHunt(HuntSetup& setup, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors,
                    const HuntSettings& settings, std::string& error);

struct MrgSource : RangeSource {
   void Stretch(CandidateList& list, const NTL::ZZ& start, long length) const override;
   void GeneratorOf(Generator& g, const NormTable*& norm, const NTL::ZZ& n) const override;
   bool Admissible(const NTL::ZZ& n) const override;
};

void PrepareMrgSource(MrgSource& source, const HuntSetup& setup, const HuntSettings& settings);

// Whether the vectors of number n have full period in every component.
bool MrgAdmissible(const HuntSetup& setup, const NTL::ZZ& n);

// The generator of number n.
void MrgAt(Generator& g, const HuntSetup& setup, const NTL::ZZ& n);

// The coefficient vectors of number n as text: "[a_1,...,a_k]" per component.
std::string MrgText(const HuntSetup& setup, const NTL::ZZ& n);

#endif
