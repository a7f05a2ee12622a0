// The exact shortest vectors of one multiplier in dimensions 2, 3, ... in
// turn, each dimension's reduction going on from the one before where the
// machine path serves, instead of starting again: a report to dimension 24
// reduces its basis once, not 23 times.
#ifndef GRID_LATTICE_SHORTEST_SHORTESTSERIES_H
#define GRID_LATTICE_SHORTEST_SHORTESTSERIES_H

#include "lattice/Generator.h"
#include "lattice/shortest/HighBasis.h"
#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/ShortestVector.h"
#include "lattice/shortest/WidePlanes.h"
#include "lattice/shortest/WideReduction.h"

#include <NTL/ZZ.h>

struct ShortestSeries {
   NTL::ZZ m, a;    // a reduced mod m
   long bits = 0;   // of m
   long t = 1;      // the last dimension done
   // Where the next dimension comes from: the reduction in Int or in Wide
   // rows carried on, the general path (a plane too large for the machine
   // rows), or each dimension afresh (a machine reduction that stopped);
   // or the reduced basis of a lattice above order 1, carried on.
   enum class Path { Machine, Wide, General, Fresh, Basis } path = Path::Fresh;
   shortest::MachineReduction reduction;
   shortest::WideReduction wide;
   const Generator* general = nullptr;        // the lattice above order 1, left in place
   std::vector<std::vector<NTL::ZZ>> state;   // its c(j, i), j < t, built as t grows
   // the reduced basis of dimension t above order 1, in ZZ or (rows) in the
   // machine rows of reduction
   NTL::Mat<NTL::ZZ> basis;
   enum class Rows { None, Int, Wide } rows = Rows::None;
   shortest::HighBasis high;   // an LCG's from MachineDims + 1 on
   NTL::ZZ last;   // the shortest square of dimension t, from MachineDims on or above order 1
   // A plane reduced beforehand in a batch (WidePlanes.h), set after the
   // start where the caller has one: the Wide rows' dimensions 2 and 3 take
   // it.
   const shortest::WidePlane* plane = nullptr;
};

// m >= 1, any a.
void StartShortestSeries(ShortestSeries& s, const NTL::ZZ& m, const NTL::ZZ& a);

// Any generator: one of order 1 by its lattice (m', a' mod m'); above, by
// its dual basis, each dimension's reduction going on from the one before.
void StartShortestSeries(ShortestSeries& s, const Generator& g);

// Dimension s.t + 1 (at most MaxDims): what ExactShortestSquareAbove(square,
// m, a, t, *bound) gives, or with no bound (null) what ExactShortestSquare
// gives (Failed for its 0).  After WithinBound or Failed the series ends.
// With ceiling > 0 (above the bound) the series may look only below it
// where its path takes that: an Above square at or above the ceiling then
// says only that the shortest is no shorter.
ShortestVerdict NextShortestSquare(NTL::ZZ& square, ShortestSeries& s, const NTL::ZZ* bound,
                                   long ceiling = 0);

#endif
