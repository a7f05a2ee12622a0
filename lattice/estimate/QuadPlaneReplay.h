// The plane of the estimate for moduli of 64 to 127 bits: the library's LLL
// of (m, 0), (-a, 1) on rows in Wides and their squares and products in
// Quads, as ReducedShortestSquare2Wide does below 2^63.
#ifndef GRID_LATTICE_ESTIMATE_QUADPLANEREPLAY_H
#define GRID_LATTICE_ESTIMATE_QUADPLANEREPLAY_H

#include "lattice/arith/QuadArithmetic.h"

// The largest modulus the replay takes.
const UWide QuadPlaneReplayMaxModulus = ((UWide) 1 << 127) - 1;

// The reduction's final state: rows (x1, y1), (x2, y2), d1 = |b1|^2 and
// lambda = <b2, b1>.
struct QuadPlaneReplayState {
   Wide x1, y1, x2, y2;
   Quad d1, lambda;
};

// The value ReducedShortestSquare(DualBasis(m, a, 2)) gives, for 1 <= m <=
// QuadPlaneReplayMaxModulus and 0 <= a < m, and the final state.  With stop
// >= 0 the reduction may end as soon as d1 is known to be at or below stop:
// stopped then says so, the value returned is stop and the state is unset.
double ReducedShortestSquare2Quad(UWide m, UWide a, QuadPlaneReplayState& state, double stop,
                                  bool& stopped);

#endif
