// The search space of an MRG, x(n) = a_1 x(n-1) + ... + a_k x(n-k) mod m for a
// prime m, or of a combination of two: each coefficient ranges over a set of
// integers that its pattern item names, and the space is their product, a
// box whose vectors are numbered 1 .. size in mixed radix, the last
// coefficient of the last component running fastest.  A candidate's number
// in the box is its identity in the record, the table and the report.
//
// Pattern items, one per coefficient: 0; + (0 < a < L); - (-L < a < 0); *
// (either); an integer; LO..HI.  L is 2^B with --coefficient-bits B, else
// m.  With --fast each set keeps only the a with |a| (m mod |a|) < m, the
// condition of the approximate-factoring implementation (L'Ecuyer 1999):
// every a below sqrt(m), and above it, in each block of a with one quotient
// q = floor(m/a), the a at the top of the block, since there a (m - q a)
// falls as a grows (its derivative m - 2 q a is negative for a > m/(2q),
// which holds for a > m/(q+1)).  The sets are sorted lists of intervals
// with prefix counts, so a number decodes in a binary search per coefficient.
#ifndef GRID_SEARCH_MRGSPACE_H
#define GRID_SEARCH_MRGSPACE_H

#include "lattice/Generator.h"

#include <NTL/ZZ.h>

#include <string>
#include <vector>

// The admissible values of one coefficient: the intervals lo[j] .. hi[j] in
// increasing order, before[j] values ahead of interval j, count in all.
struct CoefficientSet {
   std::vector<NTL::ZZ> lo, hi, before;
   NTL::ZZ count;
};

struct MrgComponentSpace {
   NTL::ZZ m;
   std::string pattern;
   std::vector<CoefficientSet> sets;   // a_1 .. a_k
};

struct MrgSpace {
   std::vector<MrgComponentSpace> components;
   long order = 0;
   long bits = 0;   // --coefficient-bits, 0 for |a| < m
   bool fast = false;
   NTL::ZZ size;      // vectors in the box
   NTL::ZZ modulus;   // the lattice's: the product of the moduli
   // For a combination, a_i = sum_j (a_(j,i) n_j mod m_j) (m / m_j) mod m
   // with n_j = (m / m_j)^-1 mod m_j (as MrgGenerator).
   std::vector<NTL::ZZ> others, inverses;
};

// The most intervals a coefficient's set may have under --fast.
const long MaxFastIntervals = 1L << 22;

// The space of one or two (pattern, modulus) pairs; false with the reason
// for a pattern that is not k items, a modulus that is not a prime of 3 or
// more, moduli that are equal, orders that differ or are below 2, an empty
// set, or a last coefficient that can only be 0.  A last coefficient's set
// loses 0.
bool StartMrgSpace(MrgSpace& space, const std::vector<std::string>& patterns,
                   const std::vector<NTL::ZZ>& moduli, long bits, bool fast, std::string& why);

// The coefficient vectors of number n (1 .. size), one per component.
void MrgVectors(std::vector<std::vector<NTL::ZZ>>& a, const MrgSpace& space, const NTL::ZZ& n);

// The generator of those vectors, as MrgGenerator builds it, without its
// checks, which the space has made once.
void MrgSpaceGenerator(Generator& g, const MrgSpace& space,
                       const std::vector<std::vector<NTL::ZZ>>& a);

// "[1403580,0,-810728]" or "[0,1403580,-810728][527612,0,-1370589]".
std::string MrgVectorsText(const std::vector<std::vector<NTL::ZZ>>& a);

// Whether |a| (m mod |a|) < m (0 passes).
bool FastCoefficient(const NTL::ZZ& a, const NTL::ZZ& m);

#endif
