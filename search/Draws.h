// Uniform draws for a sample, computed from the seed and the draw's number
// alone, so that any thread, shard or resumed run finds draw j where every
// other does.
#ifndef GRID_SEARCH_DRAWS_H
#define GRID_SEARCH_DRAWS_H

#include <NTL/ZZ.h>

// The seeds a sample takes: 0 .. 2^64 - 1.
const long SeedBits = 64;

// Draw number j (j >= 1) of the seed: an integer uniform in 0 .. count - 1
// (count >= 1), independent of every other draw up to the quality of the
// mixing below.  Not for cryptography.
NTL::ZZ DrawIndex(const NTL::ZZ& seed, const NTL::ZZ& j, const NTL::ZZ& count);

// The same in ZZ throughout; DrawIndex takes machine words where count and j
// fit one, as a search's samples of up to 64-bit positions do.
NTL::ZZ DrawIndexZZ(const NTL::ZZ& seed, const NTL::ZZ& j, const NTL::ZZ& count);

#endif
