// Dimension 3 for the moduli of the Wide rows, from 2^62 up to 2^127: the
// greedy reduction on the inner products in double first, then the exact
// rounds of GreedySpace.h, which check and finish.  Internal to the
// shortest vector.
#ifndef GRID_LATTICE_SHORTEST_WIDEGREEDYSPACE_H
#define GRID_LATTICE_SHORTEST_WIDEGREEDYSPACE_H

#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/Enumeration.h"
#include "lattice/shortest/GreedySpace.h"

namespace shortest {

// The rows u = (u0, u1, 0), v = (v0, v1, 0), w = (w0, w1, 1) that
// StartWideReduction leaves in rows 0 .. 2, entries below 2^100 in absolute
// value (Unsettled beyond), with the verdicts of SpaceShortest: Settled
// with the shortest squared length (at most 2^(1/3) m^(2/3) < 2^86) and a
// basis reaching the successive minima in order, Rejected as soon as a
// vector of squared length <= bound is met (bound < 0 rejects nothing).
Verdict WideSpaceShortest(Wide& square, Wide basis[3][3], const Wide u[2], const Wide v[2],
                          const Wide w[2], Wide bound);

// The same, rough rounds then exact ones, for the Int rows of SpaceShortest
// (entries below 2^60), with its verdicts, square and kind of basis.
Verdict RoughSpaceShortest(Wide& square, Int basis[3][3], const Int u[2], const Int v[2],
                           const Int w[2], Wide bound);

// The rough rounds of WideSpaceShortest on the same rows until every row
// fits Int (squared lengths seen below 2^120, entries below 2^60.01):
// true with those rows in the order the rounds left them, a basis of the
// same lattice; false where the rounds stop before (a row seen within the
// bound, a step beyond their limits), and WideSpaceShortest takes the rows.
bool NarrowRoughSpace(SpaceRows& rows, const Wide u[2], const Wide v[2], const Wide w[2],
                      Wide bound);

}   // namespace shortest

#endif
