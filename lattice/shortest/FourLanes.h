// Dimension 4 of several multipliers at once, after their dimension 3: the
// rough rounds of SpaceLanes.h on four rows, eight bases at a time in the
// lanes of AVX-512, from which the stages then go on one by one.  Internal
// to the shortest vector.
//
// The stages of dimension 4 take some fourteen swaps a candidate, which the
// lattice forces (the joined row's |b_3*|^2 = 1); the rough rounds in lanes
// take the same descent without a branch per basis, and leave the stages a
// basis they walk through in a few steps.
#ifndef GRID_LATTICE_SHORTEST_FOURLANES_H
#define GRID_LATTICE_SHORTEST_FOURLANES_H

#include "lattice/shortest/PlaneLanes.h"

namespace shortest {

// Each basis *rows[i] in place: four Int rows of a lattice of dimension 4,
// entries below 2^60, replaced by rows of the same lattice, shorter, nearly
// greedy-reduced, entries below 2^62.6, by unimodular steps on exact
// integers; a basis stops once a row is seen at most the bound (NoBound:
// never).  Nothing is done without AVX-512 (VectorPlanes).
void RoughFours(FourRows* const* rows, long n, Wide bound);

// The rows of dimension 4 from the greedy basis of dimension 3 and the row
// (w0, w1, 1) that joined it: L_3 x {0}, and (0, w) less its nearest point
// there (by rounding its coordinates), in joined too: any row of the
// lattice that ends in 1 serves the shift of dimension 5, and this one is
// near m^(1/3) like the rows.  False where an entry would reach 2^60.
bool FourRowsOf(FourRows& rows, Int joined[4], const Wide greedy[3][3], const Wide w[2]);

// Dimension 3 of rows begun in lanes (space) finished by the exact rounds
// under bound3 into f (spaced where they tell), and where it settles dimension 4's rows from the
// greedy basis and w (FourRowsOf): true where they are ready for the lanes.
bool FinishSpace(SpaceFinish& f, bool& spaced, const SpaceRows& space, const Wide w[2],
                 Wide bound3);

// For the planes whose dimension 3 began in lanes (MachinePlane::rough),
// FinishSpace, and dimension 4's rows begun in lanes under bound4.  Unless
// wanted, or without AVX-512, none is spaced.
void MachineFours(MachinePlane* planes, long n, Wide bound3, Wide bound4, bool wanted);

// What LoadRoughSpace gives under bound >= bound3, from a spaced plane's
// f, r as LoadMachinePlane left it from the same plane: the verdict of the
// exact rounds under bound3 holds under any bound above it.
Verdict LoadFinishedSpace(Wide& square, MachineReduction& r, const SpaceFinish& f, Wide bound);

}   // namespace shortest

#endif
