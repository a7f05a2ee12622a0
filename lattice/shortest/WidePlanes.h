// The planes of several multipliers of one modulus beyond the Int rows (the
// Wide rows, up to 2^128), reduced one by one and kept for the series to
// take, and their dimension 3 taken as far as the Int rows in Wide rows and
// on from there eight at a time in vector lanes (SpaceLanes.h).  Internal
// to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_WIDEPLANES_H
#define GRID_LATTICE_SHORTEST_WIDEPLANES_H

#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/WideReduction.h"

#include <NTL/ZZ.h>

namespace shortest {

// One plane as StartWideReduction leaves it under the bound it was reduced
// under: the verdict (Unsettled: the series reduces it alone), the square
// where Settled, and where fit the rows 0 .. 2 it hands over.  Where rough
// too: dimension 3's rows after the rough rounds.
struct WidePlane {
   Verdict verdict = Verdict::Unsettled;
   UWide square = 0;
   bool fit = false, rough = false;
   Wide handed[3][3];
   SpaceRows space;
   bool spaced = false, four = false;   // as MachinePlane's
   SpaceFinish finish;                  // dimension 4's rows are Int rows
};

// The moduli whose every plane takes the Wide rows (PlaneSquare in
// ShortestSeries.cpp): beyond the Int rows, up to 2^128.
bool WidePlanesModulus(const NTL::ZZ& m);

// The planes of a[i], i < n, 0 <= a[i] < m, WidePlanesModulus(m), under
// bound (the plane's, QuadBound), and with rough the rough rounds of
// dimension 3 under bound3 (NoBound or >= 0); with four too, dimension 3
// finished and dimension 4 begun in lanes under bound4 (FourLanes.h).
void WidePlanes(WidePlane* planes, const NTL::ZZ& m, const NTL::ZZ* a, long n, const Quad& bound,
                bool rough, Wide bound3, bool four = false, Wide bound4 = NoBound);

// What StartWideReduction(square, r, m, a, bound) gives, from the plane of
// a reduced under a bound <= this one: Unsettled where the plane was not
// settled, and the caller reduces it alone.
Verdict LoadWidePlane(UWide& square, WideReduction& r, const WidePlane& plane, const NTL::ZZ& m,
                      const Quad& bound);

// What SpaceWideReduction(square, r, bound) gives, from the rows that
// WidePlanes kept in plane (rough), r as LoadWidePlane left it.
Verdict LoadRoughWideSpace(Wide& square, WideReduction& r, const WidePlane& plane, Wide bound);

// The same from a spaced plane under bound >= its bound3 (LoadFinishedSpace).
Verdict LoadFinishedWideSpace(Wide& square, WideReduction& r, const WidePlane& plane, Wide bound);

// Dimension 4 from a plane's four rows (FourStageReduction) in the Int rows
// of to, which go on from there as after the Wide rows' hand-over
// (ExtendWideReduction narrowed), r as dimension 3 left it.
Verdict FourWideReduction(Wide& square, const WideReduction& r, MachineReduction& to,
                          const WidePlane& plane, Wide bound, Wide ceiling);

}   // namespace shortest

#endif
