// The estimate's figure of merit with dimension 2 of many candidates
// replayed at once (PlaneReplayLanes.h), as the search of a modulus up to
// PlaneReplayMaxModulus takes it: most candidates end in the plane, and those
// never reach the series.
#ifndef GRID_LATTICE_MERIT_ESTIMATEPLANES_H
#define GRID_LATTICE_MERIT_ESTIMATEPLANES_H

#include "lattice/estimate/PlaneReplayLanes.h"
#include "lattice/merit/FigureOfMerit.h"

#include <NTL/ZZ.h>

#include <vector>

// The planes of a[0] .. a[n-1] mod m replayed together, each stopped where
// its value is at or below bound, planes[i] for a[i], for
// PlannedEstimateAbove to take under this bound or a higher one.  False,
// with no planes, unless the rule is the estimate's minimum over successive
// dimensions, 1 <= m <= PlaneReplayMaxModulus and every 0 <= a[i] < m.
bool EstimateMeritPlanes(std::vector<ReplayedPlane>& planes, const NTL::ZZ& m, const NTL::ZZ* a,
                         long n, const MeritRule& rule, double bound, SquareBounds& cache);

// The same with a[i] already in machine words.
bool EstimateMeritPlanes(std::vector<ReplayedPlane>& planes, const NTL::ZZ& m, const long* a,
                         long n, const MeritRule& rule, double bound, SquareBounds& cache);

// FigureOfMeritAbove with dimension 2 from the plane of a that
// EstimateMeritPlanes gave for m and rule (under a bound at most this one),
// which checked them.
bool PlannedEstimateAbove(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                          double bound, SquareBounds& cache, double* values,
                          const ReplayedPlane& plane);

#endif
