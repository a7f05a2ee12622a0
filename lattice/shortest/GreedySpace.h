// Dimension 3 in machine words: the greedy reduction of the basis that the
// reduced plane gives, exact in integers.  Internal to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_GREEDYSPACE_H
#define GRID_LATTICE_SHORTEST_GREEDYSPACE_H

#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/Enumeration.h"

namespace shortest {

// Three rows of a lattice of dimension 3, as the batches of planes keep
// them (PlaneLanes.h, SpaceLanes.h).
struct SpaceRows {
   Int b[3][3];
};

// The same for dimension 4 (FourLanes.h).
struct FourRows {
   Int b[4][4];
};

// What a batch keeps of a plane's dimensions 3 and 4 (FourLanes.h), where
// the plane says so: dimension 3 finished by the exact rounds, its verdict
// under the batch's bound, with the square and the greedy basis where
// Settled; the rows of dimension 4 begun in lanes and a row of its lattice
// that ends in 1, for the shift of dimension 5.
struct SpaceFinish {
   Verdict verdict3 = Verdict::Unsettled;
   Wide square3 = 0;
   SpaceRows basis3;
   FourRows rows4;
   Int joined4[4];
};

// The rows u = (u0, u1, 0), v = (v0, v1, 0), w = (w0, w1, 1) of a basis of
// the lattice of dimension 3, as the plane hands them over: u, v a reduced
// basis of the plane, w = (0, -a mod m, 1) less the rounded combination of
// u, v nearest to it (any combination serves; this one keeps w short),
// entries below 2^60 in absolute value.
//
// Settled: square is the shortest squared length (> bound) and basis a
// basis whose rows reach the successive minima in order (so it is
// Minkowski-reduced), basis[0] a shortest vector.  Rejected: a nonzero
// vector of squared length <= bound exists (bound < 0 rejects nothing).
// Unsettled: rows too long for the bounds proved here; the caller takes
// another path.
Verdict SpaceShortest(Wide& square, Int basis[3][3], const Int u[2], const Int v[2], const Int w[2],
                      Wide bound);

// Rows whose squared lengths are all below SpaceIntSpan take the exact rounds
// in Int inner products from the start (GreedySpace.cpp), at half the cost
// a round of the rounds above it.
const Wide SpaceIntSpan = Wide(1) << 59;

// The Wide entries SpaceBasisShortest takes are below SpaceEntryLimit in
// absolute value (GreedySpace.cpp: the rounds in Quad).
const Wide SpaceEntryLimit = Wide(1) << 100;

// The same from any basis of a lattice of dimension 3: Wide rows with
// entries below SpaceEntryLimit, or any Int rows.  Unsettled for
// larger entries, and where the shortest squared length passes 2^127 (of
// determinant m it is at most 2^(1/3) m^(2/3)).  Squared lengths beyond
// Wide are taken in Quad until the rows are short enough for Wide.
Verdict SpaceBasisShortest(Wide& square, Wide basis[3][3], const Wide rows[3][3], Wide bound);
Verdict SpaceBasisShortest(Wide& square, Wide basis[3][3], const Int rows[3][3], Wide bound);

}   // namespace shortest

#endif
