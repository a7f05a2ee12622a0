// What a search and a merge of search reports both start from: the modulus,
// the listed primes of m - 1, the primitive root and the normalization table.
#ifndef GRID_SEARCH_HUNTSETUP_H
#define GRID_SEARCH_HUNTSETUP_H

#include "format/HuntReport.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/ProjectionMerit.h"
#include "search/FullPeriod.h"
#include "search/MrgSpace.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>

struct HuntSetup {
   NTL::ZZ m;
   NTL::Vec<NTL::ZZ> factors;    // as listed
   NTL::ZZ g;                    // the smallest primitive root of a prime m; 0 for 2^k
   long twoPower = 0;            // k when m = 2^k
   NTL::ZZ lattice;              // the modulus of the lattice judged: m, or 2^(k-2) for --mcg
   NormTable norm;               // the Hermite table of that modulus
   ProjectionRule projections;   // the sets of --projections, if any
   // A range's admissible multipliers: start, start + step, ..., count of them.
   NTL::ZZ start, count;
   long step = 1;
   // An MRG search's box (HuntSettings::patterns), and each component's
   // primes for the test of full period.
   MrgSpace mrg;
   std::vector<PeriodPrimes> periods;
   // An MWC search's lag r, of base m; lattice is then the reference modulus,
   // and each candidate's own table is of the kind normKind.
   long mwcLag = 0;
   NormKind normKind = NormKind::Standard;
   // An MRG search asks every candidate whether it has full period before
   // judging it (--period-first): the same output, faster where few
   // candidates have it and the test costs less than a merit.
   bool periodFirst = false;
};

// Whether multipliers may exceed the lattice's modulus, which is then smaller
// than m (--mcg), and the range's largest reaches it: the MCG's 32-bit
// multipliers modulo 2^64, below 2^62, are their own residues, and their
// scan reduces their planes together (PlaneLanes.h).
inline bool ReducesMultipliers(const HuntSetup& setup)
{
   return setup.lattice < setup.m && sign(setup.count) > 0 &&
          setup.start + (setup.count - 1) * setup.step >= setup.lattice;
}

// Rounds of the probabilistic prime test: a composite passes all of them
// with probability below 4^-40.
const long PrimeTestRounds = 40;

// Checks the modulus, the factors and the search space, then finds g and
// builds the table.  A prime m of at least 3 needs listed numbers that are
// primes and account for all of m - 1 (a prime listed twice counts once, in
// any order); a power of two takes no factors and only a range or sample of
// multipliers, a = 1 mod 4 (the full-period LCG) or with --mcg a = 5 mod 8.
// False with the reason otherwise.
bool PrepareHunt(HuntSetup& setup, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors,
                 const HuntSettings& settings, std::string& error);

// The same for the powers of the primitive root.
inline bool PrepareHunt(HuntSetup& setup, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors,
                        std::string& error)
{
   return PrepareHunt(setup, m, factors, HuntSettings(), error);
}

// The number of positions of the space: m - 1 exponents, the range's
// admissible multipliers, or the draws asked for.
NTL::ZZ SpaceSize(const HuntSetup& setup, const HuntSettings& settings);

#endif
