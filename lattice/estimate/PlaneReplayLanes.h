// The plane replays of several multipliers of one modulus at once, each as
// ReducedShortestSquare2 replays it alone: eight at a time in the 64-bit
// lanes of AVX-512 where the machine has them, one after another elsewhere.
// A search computes dimension 2 of every candidate and leaves most of them
// there.
#ifndef GRID_LATTICE_ESTIMATE_PLANEREPLAYLANES_H
#define GRID_LATTICE_ESTIMATE_PLANEREPLAYLANES_H

#include "lattice/estimate/PlaneReplay.h"

// One plane.  stopped: its square is at or below the stop it was replayed
// under, and nothing else is kept.  Otherwise square is what
// ReducedShortestSquare2 returns and state the state it leaves.
struct ReplayedPlane {
   bool stopped = false;
   double square = 0;
   PlaneReplayState state;
};

// The planes of a[i] mod m, i < n, for 1 <= m <= PlaneReplayMaxModulus and
// 0 <= a[i] < m, each stopped where its square is at or below stop (a
// double; negative: never).  With vectors false, never in the vector lanes
// (for the tests of both).
void ReplayPlanes(ReplayedPlane* planes, unsigned long m, const long* a, long n, double stop,
                  bool vectors = true);

// Whether this machine replays planes in vector lanes (AVX-512).
bool VectorPlaneReplays();

#endif
