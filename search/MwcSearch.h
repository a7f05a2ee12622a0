// A search among multiply-with-carry generators of one base b and lag r
// (gridhunt --mwc): the candidates are the multipliers a of a range or a
// sample, each on the lattice of its own modulus m = a b^r - 1 with
// multiplier b^-1 (Couture and L'Ecuyer 1997).  A candidate is admissible
// when m and (m-1)/2 are prime, asked only of one that would be kept.
//
// Each candidate's modulus normalizes its values: for a lattice of order 1
// the factor of dimension t is c_t m^(-1/t), c_t of the table's kind alone,
// so a candidate's table is the setup's, of a reference modulus m_0, scaled
// by (m_0/m)^(1/t), and no real power is taken per candidate.
#ifndef GRID_SEARCH_MWCSEARCH_H
#define GRID_SEARCH_MWCSEARCH_H

#include "search/HuntSetup.h"
#include "search/Multipliers.h"

#include <NTL/ZZ.h>

#include <string>

// The setup of an MWC search of settings.mwcBase and mwcLag over the range
// min .. max of multipliers; m is the base, as the report's first line
// holds it.  False with the reason.
bool PrepareMwcHunt(HuntSetup& setup, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors,
                    const HuntSettings& settings, std::string& error);

struct MwcSource : RangeSource {
   void GeneratorOf(Generator& g, const NormTable*& norm, const NTL::ZZ& a) const override;
   bool Admissible(const NTL::ZZ& a) const override;
   bool Rescore(double& merit, double* values, const MeritRule& rule,
                const NTL::ZZ& a) const override;
};

void PrepareMwcSource(MwcSource& source, const HuntSetup& setup, const HuntSettings& settings);

// The generator of multiplier a and the table that normalizes it: the
// setup's scaled, which decides what is abandoned, or with own the table of
// the candidate's modulus itself, whose values every kept candidate reports,
// as gridmeter gives them digit for digit.
void MwcAt(Generator& g, NormTable& norm, const HuntSetup& setup, const NTL::ZZ& a,
           bool own = false);

// Whether a b^r - 1 and (a b^r - 2)/2 are prime.
bool MwcAdmissible(const HuntSetup& setup, const NTL::ZZ& a);

// "[m]": the modulus a b^r - 1 of multiplier a.
std::string MwcText(const HuntSetup& setup, const NTL::ZZ& a);

#endif
