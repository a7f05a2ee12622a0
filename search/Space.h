// A search's space as a whole: the source of its candidates, and, for a
// reader of its report, the multiplier at each position and its merit.
#ifndef GRID_SEARCH_SPACE_H
#define GRID_SEARCH_SPACE_H

#include "format/HuntReport.h"
#include "lattice/merit/FigureOfMerit.h"
#include "search/Candidates.h"
#include "search/HuntSetup.h"

#include <NTL/ZZ.h>

#include <memory>
#include <string>
#include <vector>

// The candidates of positions first .. last.
std::unique_ptr<CandidateSource> MakeSource(const HuntSetup& setup, const HuntSettings& settings,
                                            const NTL::ZZ& first, const NTL::ZZ& last);

// The multiplier at a position, and whether it is a candidate of the search:
// false for an exponent not coprime to m - 1, a multiplier of a prime's
// range that is no primitive root, or a position outside the space.
bool CandidateAt(NTL::ZZ& a, const HuntSetup& setup, const HuntSettings& settings,
                 const NTL::ZZ& position);

// The figure of merit a search scores by: its dimensions and mode, with the
// normalization of its setup, which must outlive the rule.
MeritRule SearchMeritRule(const HuntSetup& setup, const HuntSettings& settings);

// The merit of multiplier a as the search computes it, with its values
// (MeritValues: f_2 .. f_T, or each family's minimum and set) when values
// is not null; false if an exact value could not be computed.
bool MeritOf(double& merit, const HuntSetup& setup, const HuntSettings& settings, const NTL::ZZ& a,
             std::vector<double>* values = nullptr);

// The name of the lattice that multiplier a is judged on, shared by every
// multiplier whose lattice is the same up to the order and the signs of the
// coordinates, and so has the same values: the least of b and its inverse
// modulo the lattice's modulus m' (b = a mod m', so that with --mcg
// a + j 2^(k-2) share it), and, for a prime m = 1 mod 4, where -b is a
// primitive root too, of -b and its inverse.
void LatticeName(NTL::ZZ& name, const HuntSetup& setup, const NTL::ZZ& a);

// The candidate a as a report shows it beside its number: an MRG search's
// coefficient vectors; empty for a multiplier, which shows itself.
std::string ShownCandidate(const HuntSetup& setup, const HuntSettings& settings, const NTL::ZZ& a);

#endif
