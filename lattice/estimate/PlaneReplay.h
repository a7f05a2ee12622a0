// The exact-integer LLL of the two-dimensional dual basis, replayed step for
// step in 128-bit machine integers.  It is the search's hot path: dimension 2
// is computed for every candidate.
#ifndef GRID_LATTICE_ESTIMATE_PLANEREPLAY_H
#define GRID_LATTICE_ESTIMATE_PLANEREPLAY_H

#include "lattice/arith/WordArithmetic.h"

// Largest modulus for which every intermediate value fits (see the .cpp).
const unsigned long PlaneReplayMaxModulus = 1UL << 31;

// The reduction's final state: rows (x1, y1), (x2, y2), d1 = |b1*|^2 and
// lambda = <b2, b1>, all of which fit a long.
struct PlaneReplayState {
   long x1, y1, x2, y2, d1, lambda;
};

// The value ReducedShortestSquare(DualBasis(m, a, 2)) gives, for
// 1 <= m <= PlaneReplayMaxModulus and 0 <= a < m; the state too, if asked.
double ReducedShortestSquare2(unsigned long m, unsigned long a, PlaneReplayState* state = nullptr);

// The same for PlaneReplayMaxModulus < m < 2^63, on the rows in words and
// their squares and products in Wides: d1 and lambda do not fit a long.
const unsigned long WidePlaneReplayMaxModulus = (1UL << 63) - 1;

struct WidePlaneReplayState {
   long x1, y1, x2, y2;
   Wide d1, lambda;
};

double ReducedShortestSquare2Wide(unsigned long m, unsigned long a, WidePlaneReplayState& state);

#endif
