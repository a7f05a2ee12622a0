// What a search and a merge of search reports both start from: the modulus,
// the listed primes of m - 1, the primitive root and the normalization table.
#ifndef GRID_SEARCH_HUNT_SETUP_H
#define GRID_SEARCH_HUNT_SETUP_H

#include "lattice/Limits.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>

struct HuntSetup {
   NTL::ZZ m;
   NTL::Vec<NTL::ZZ> factors;   // as listed
   NTL::ZZ g;                   // the smallest primitive root passing them
   double norm[HermiteDims];    // the Hermite table of m
};

// Checks the listed factors and finds g; false with the reason otherwise.
bool PrepareHunt(HuntSetup& setup, const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors,
                 std::string& error);

#endif
