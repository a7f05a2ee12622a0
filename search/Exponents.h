// The candidates of the classic search: the powers g^e mod m of a primitive
// root g, at the positions e coprime to m - 1.
#ifndef GRID_SEARCH_EXPONENTS_H
#define GRID_SEARCH_EXPONENTS_H

#include "search/Candidates.h"
#include "search/ExponentSieve.h"

#include <NTL/vector.h>

#include <vector>

struct ExponentSource : CandidateSource {
   NTL::ZZ g, m1;
   // In machine words when m and every exponent fit: g^e from g^(e-1) by
   // Shoup's multiplication, and the gcd test by a sieve.  Both give exactly
   // PowerMod's and GCD's values.
   bool wordSized = false;
   unsigned long mWord = 0, gWord = 0, gShoup = 0;
   // g^d mod m and its Shoup quotient for d = 0 .. PowerSteps (d = 0 unused):
   // a stretch goes from one admissible exponent to the next by one product
   // (a gap above PowerSteps by several), where a product per position made a
   // long chain of dependent multiplications, three in four of them for
   // exponents the sieve has struck out (2^31-1).
   static const long PowerSteps = 64;
   std::vector<unsigned long> stepPower, stepShoup;
   // For larger m the sieve still serves while the exponents fit a word.
   bool sieved = false;
   AdmissibleSieve sieve;
   // With mirror, the exponents e whose mirror m - 1 - e lies in mirrorFloor
   // .. e - 1 are left out.  g^(m-1-e) is the inverse of g^e, whose exact
   // merit is the same (the dual lattice of a^-1 in dimension t is that of a
   // with its coordinates reversed): the mirror, examined earlier, already
   // holds the record at least as high, and ties go to the earlier position,
   // so e can change nothing.  Only for exact merits and a search without a
   // table, whose entries would want both.
   bool mirror = false;
   NTL::ZZ mirrorFloor;

   void Stretch(CandidateList& list, const NTL::ZZ& start, long length) const override;
   // With mirror, the exponents m1 / 2 < e <= m1 - mirrorFloor are left out:
   // the second half of a whole range.
   NTL::ZZ LastPossible(const NTL::ZZ& last) const override;
};

// The source of the exponents first .. last; the factors only speed up the
// coprimality test.
void PrepareExponents(ExponentSource& source, const NTL::ZZ& m, const NTL::ZZ& g,
                      const NTL::Vec<NTL::ZZ>& factors, const NTL::ZZ& first, const NTL::ZZ& last);

#endif
