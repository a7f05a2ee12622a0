// The planes of several multipliers of one modulus reduced at once, each
// exactly as StartMachineReduction reduces it alone.  Internal to the
// shortest vector.
//
// A Lagrange step waits on its own quotient: a product, a conversion, a
// division and a conversion back, some thirty cycles on one chain, with
// little else to do meanwhile.  Four planes stepped in turn keep four such
// chains in flight; each lane takes the next multiplier as its plane ends.
// Where the machine has AVX-512, the planes up to IntPlaneModulus step eight
// at a time in vector lanes instead, without a branch per plane.
#ifndef GRID_LATTICE_SHORTEST_PLANELANES_H
#define GRID_LATTICE_SHORTEST_PLANELANES_H

#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/MachineShortest.h"

namespace shortest {

// One plane, reduced and kept for the reduction to take later.  Rejected:
// some vector of squared length <= the bound it was reduced under.
// Settled: square is the shortest squared length, (u, v) the basis that
// Lagrange (PlaneReduction.h) leaves, u shortest.  Unsettled: the series
// takes the candidate elsewhere (LongMachinePlanes).
//
// Where kept: the rows of dimension 3 that the plane hands over; where rough
// too, the same lattice's rows after the rough rounds (SpaceLanes.h); where
// spaced, dimension 3 finished in finish, and where four, dimension 4's rows
// too (FourLanes.h).  The flags share the first cache line with what the
// planes write, so that a batch that goes no further than dimension 2 does
// not touch the rest.
struct MachinePlane {
   Wide square = 0;
   Int u[2] = {0, 0}, v[2] = {0, 0};
   Verdict verdict = Verdict::Rejected;
   bool kept = false, rough = false, spaced = false, four = false;
   SpaceRows handed, space;
   SpaceFinish finish;
};

// The planes of a[i] mod m, i < n, for 0 <= a[i] < m < 2^MachineModulusBits
// and one bound (NoBound or >= 0, clipped as ClipBound clips it), none kept
// (MachineSpaces keeps them where the rule goes on).  With
// vectors false, never in the vector lanes (for the tests of both).
void MachinePlanes(MachinePlane* planes, Int m, const Int* a, long n, Wide bound,
                   bool vectors = true);

// Whether this machine reduces planes in vector lanes (AVX-512), up to
// IntPlaneModulus.
bool VectorPlanes();

// What StartMachineReduction(square, r, m, a, bound) gives, from the plane of
// a reduced under a bound <= this one (or NoBound): a plane it had rejected
// is rejected here too, and a settled plane within this bound is.
Verdict LoadMachinePlane(Wide& square, MachineReduction& r, const MachinePlane& plane, Wide m,
                         Wide a, Wide bound);

// The planes of 2^63 <= m <= 2^64 as StartLongMachineReduction reduces them
// under bound, one by one, their rows kept; a plane that the Int rows
// cannot take on is Unsettled.
void LongMachinePlanes(MachinePlane* planes, Wide m, const Wide* a, long n, Wide bound);

}   // namespace shortest

#endif
