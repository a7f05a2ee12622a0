// The LLL estimates of one lattice (m, a) in dimensions 2, 3, ... in turn,
// shaped like the exact ShortestSeries: each dimension's reduction goes on
// from the previous one's, which gives the library's fresh reduction of
// DualBasis(m, a, t) row for row (DualReduction.h).  Dimension 2 of a small
// modulus is replayed in machine integers, its state handed on only if
// needed; the rest in fixed limbs while the modulus and dimension allow
// (LimbReduction.h), then in NTL's integers.
#ifndef GRID_LATTICE_ESTIMATE_ESTIMATESERIES_H
#define GRID_LATTICE_ESTIMATE_ESTIMATESERIES_H

#include "lattice/estimate/DualReduction.h"
#include "lattice/estimate/LimbReduction.h"
#include "lattice/estimate/PlaneReplay.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

struct EstimateSeries {
   NTL::ZZ m, a;   // the lattice's modulus and multiplier, as DualBasis takes them
   long t = 1;     // the last dimension done
   bool small = false;     // 1 <= m <= PlaneReplayMaxModulus and 0 <= a < m
   bool pending = false;   // dimension 2 is in state, not yet in a reduction
   bool limbs = false;     // the reduction is in the limb replay
   bool broken = false;    // the resumed reduction gave up: fresh ones from here
   PlaneReplayState state;
   DualReduction reduction;
   LimbReduction replay;
   NTL::Mat<NTL::ZZ> fresh;   // the last fresh reduction, once broken
};

// m >= 1, any a.  The series is large (its reductions hold every dimension's
// rows): keep one per thread and start it again for each lattice.
void StartEstimateSeries(EstimateSeries& s, const NTL::ZZ& m, const NTL::ZZ& a);

// Dimension s.t + 1 (at most MaxDims): what ReducedShortestSquare gives for
// the library's LLL of DualBasis(m, a, t), converted to double (infinite
// beyond the range of a double).
double NextEstimateSquare(EstimateSeries& s);

// The same smallest squared row length of the last dimension done, exactly.
void EstimateSquare(NTL::ZZ& square, EstimateSeries& s);

#endif
