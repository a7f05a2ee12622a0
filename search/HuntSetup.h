// What a search and a merge of search reports both start from: the modulus,
// the listed primes of m - 1, the primitive root and the normalization table.
#ifndef GRID_SEARCH_HUNT_SETUP_H
#define GRID_SEARCH_HUNT_SETUP_H

#include "lattice/NormTables.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>

struct HuntSetup {
   NTL::ZZ m;
   NTL::Vec<NTL::ZZ> factors;   // as listed
   NTL::ZZ g;                   // the smallest primitive root
   NormTable norm;              // the Hermite table of m
};

// Rounds of the probabilistic prime test: a composite passes all of them
// with probability below 4^-40.
const long PrimeTestRounds = 40;

// Checks that m is a prime of at least 3 and that the listed numbers are
// primes that account for all of m - 1 (a prime listed twice counts once, in
// any order), then finds g and builds the table.  False with the reason
// otherwise.
bool PrepareHunt(HuntSetup& setup, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors,
                 std::string& error);

#endif
