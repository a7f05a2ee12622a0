// The library's exact-integer LLL of the dual basis from dimension 3 on,
// replayed in machine words for moduli below 2^31, one dimension at a time
// from the plane replay's state: the search's candidates that pass the
// plane spend most of their time in the dimensions after it, and the limb
// replay's general steps cost several times these.
#ifndef GRID_LATTICE_ESTIMATE_WORDREPLAY_H
#define GRID_LATTICE_ESTIMATE_WORDREPLAY_H

#include "lattice/arith/WordArithmetic.h"
#include "lattice/estimate/PlaneReplay.h"

#include <cstdint>

// The moduli it takes (the limb replay's narrowest width) and its last
// dimension.
const unsigned long WordReplayMaxModulus = (1UL << 31) - 1;
const long WordReplayDims = 8;

// The reduction's state in the library's terms (1-based as DualReduction's):
// rows b_1 .. b_t modulo 2^64, d_0 .. d_t, the coefficients lambda_kj.
struct WordReplayState {
   long t = 0;
   uint64_t b[WordReplayDims + 1][WordReplayDims];
   Int d[WordReplayDims + 1];
   Wide lambda[WordReplayDims + 1][WordReplayDims + 1];
   uint64_t power = 0;   // a^(t-1) mod m, the last row's, with the sign changed
   bool exact = true;    // a^(t-1) < m: the last row is the library's own
};

enum class WordOutcome {
   Done,      // square and state are the library's
   Stopped,   // the reduction's shortest square is at or below the stop
   Refused,   // a value left the words, or a tie met the reduced power: next is undefined
};

// The plane's state as dimension 2, for 1 <= m <= WordReplayMaxModulus and
// 0 <= a < m.
void StartWordReplay(WordReplayState& s, unsigned long m, unsigned long a,
                     const PlaneReplayState& plane);

// Dimension s.t + 1 <= WordReplayDims of s into next: what
// ReducedShortestSquare(DualBasis(m, a, t)) gives, or Stopped under stop
// (negative: never) as the limb replay stops.  s stays as it was.
WordOutcome ExtendWordReplay(double& square, WordReplayState& next, const WordReplayState& s,
                             unsigned long m, unsigned long a, double stop);

#endif
