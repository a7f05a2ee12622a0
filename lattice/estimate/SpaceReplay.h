// Dimension 3 of the library's exact-integer LLL, replayed in machine words
// from the plane replay's state, for moduli below 2^31: the search's
// candidates that pass the plane spend most of their time here, and the
// limb replay's general steps cost several times these.
#ifndef GRID_LATTICE_ESTIMATE_SPACEREPLAY_H
#define GRID_LATTICE_ESTIMATE_SPACEREPLAY_H

#include "lattice/estimate/PlaneReplay.h"

// Below this the replay takes the modulus (the limb replay's narrowest width).
const unsigned long SpaceReplayMaxModulus = (1UL << 31) - 1;

// The reduction's final state in the library's terms (1-based as
// DualReduction's): rows b_1 .. b_3, d_1, d_2 (d_0 = 1, d_3 = m^2) and the
// coefficients lambda_21, lambda_31, lambda_32, all size-reduced.
struct SpaceReplayState {
   long b[4][3];
   long d[3];
   long lambda[4][3];
};

enum class SpaceOutcome {
   Done,      // square and state are the library's
   Stopped,   // the reduction's shortest square is at or below the stop
   Refused,   // a value left the words, or a tie met the reduced power: the limbs go on
};

// For 1 <= m <= SpaceReplayMaxModulus, 0 <= a < m and the state
// ReducedShortestSquare2 left: what ReducedShortestSquare(DualBasis(m, a, 3))
// gives, or Stopped under stop (negative: never) as the limb replay stops.
SpaceOutcome ReplaySpace(double& square, SpaceReplayState& state, unsigned long m, unsigned long a,
                         const PlaneReplayState& plane, double stop);

#endif
