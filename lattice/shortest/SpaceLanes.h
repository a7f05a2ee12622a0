// Dimension 3 of several multipliers at once, after their planes: the rough
// part of the greedy reduction (WideGreedySpace.cpp) in the lanes of
// AVX-512, eight bases at a time, whose rows the exact rounds then check and
// finish one by one.  Internal to the shortest vector.
//
// The rough rounds of one basis are some twenty dependent steps, each
// waiting on its division and its branches; eight bases stepped together in
// vector lanes take the same steps without a branch per basis.
#ifndef GRID_LATTICE_SHORTEST_SPACELANES_H
#define GRID_LATTICE_SHORTEST_SPACELANES_H

#include "lattice/shortest/PlaneLanes.h"

namespace shortest {

// Each basis *rows[i] in place: three Int rows of a lattice of dimension 3,
// entries below 2^60 in absolute value, replaced by rows of the same
// lattice that are shorter, nearly greedy-reduced, entries again below
// 2^62.6.  Only unimodular steps on exact integers: whatever the rounding of
// the doubles that choose them, the rows span the lattice they spanned.  A
// basis stops once one of its rows is seen at most the bound (NoBound: never).
// Nothing is done without AVX-512 (VectorPlanes).
void RoughSpaces(SpaceRows* const* rows, long n, Wide bound);

// Rows of Wide entries (H below), for the same rounds: their doubles, and
// the unimodular U that the rounds apply to them, the identity at the start
// (SpaceLanes.cpp).
struct WideSpaceJob {
   double d[3][3];
   Int u[3][3];
};

// The rounds of RoughSpaces on the rows H = (u, 0), (v, 0), (w, 1) that a
// plane of m > 2^64 hands over (StartWideReduction), entries below 2^65,
// from their doubles in each job, until the rows are seen below 2^59.5: U H
// is then a basis of the same lattice, shorter, most often within the Int
// rows that RoughSpaces takes on, and U's entries are below 2^50.  Nothing
// is done without AVX-512 (U stays as it was).
void RoughWideSpaces(WideSpaceJob* const* jobs, long n, Wide bound);

// The rows that the planes hand over to dimension 3 (LoadMachinePlane), for
// every settled plane whose rows fit the stages, kept in the planes
// (MachinePlane::handed), and reduced by RoughSpaces under the bound of
// dimension 3 (MachinePlane::space) for the exact rounds to finish
// (LoadRoughSpace).  In lanes the rough rounds pay for the rows of small
// moduli too, which alone take the exact rounds from the start
// (SpaceMachineReduction).  m and a as MachinePlanes took them, or for
// planes whose rows are kept already (LongMachinePlanes) none (a null).
// Unless wanted the planes are left as they were (a rule that ends in
// dimension 2 never reads them); without AVX-512 none is rough.
void MachineSpaces(MachinePlane* planes, Int m, const Int* a, long n, Wide bound, bool wanted);

// What SpaceMachineReduction(square, r, bound) gives, from the rows that
// MachineSpaces kept in plane, r as LoadMachinePlane left it from the same
// plane.
Verdict LoadRoughSpace(Wide& square, MachineReduction& r, const MachinePlane& plane, Wide bound);

}   // namespace shortest

#endif
