// The exact figure of merit over successive dimensions in machine words: the
// series of ShortestSeries on its machine path, called directly, with the
// bounds and squares in Wide instead of ZZ.  A search of a modulus below
// 2^MachineModulusBits spends most of a candidate in the plane and the
// greedy dimension 3, and the ZZ around them had come to a sixth of it.
#ifndef GRID_LATTICE_MERIT_MACHINEMERIT_H
#define GRID_LATTICE_MERIT_MACHINEMERIT_H

#include "lattice/merit/FigureOfMerit.h"
#include "lattice/shortest/PlaneLanes.h"

#include <NTL/ZZ.h>

#include <vector>

// What the successive exact merit of FigureOfMeritAbove (cache not null) or
// FigureOfMerit (cache null, bound 0) gives, merit and values alike, for 0 <=
// a < m < 2^MachineModulusBits, or m <= 2^64 where the multiplier allows
// (StartLongMachineReduction), and dims up to MaxDims (above MachineDims on
// the machine rows carried on in ZZ).  False, with merit and values perhaps
// written already, where the machine path does not settle the candidate (a
// reduction that stops, a modulus, multiplier or rule it does not take): the
// caller then takes the general path.  With plane not null, dimension 2
// comes from it (MachineMeritPlanes, under a bound at most this one).
bool MachineMerit(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                  double bound, SquareBounds* cache, double* values,
                  const shortest::MachinePlane* plane = nullptr);

// The planes of a[0] .. a[n-1] mod m reduced together (PlaneLanes.h) under
// the square bound of dimension 2 for bound, planes[i] for a[i], each for
// MachineMerit to take under this bound or a higher one, and their
// dimension 3 begun in lanes (SpaceLanes.h); from 2^63 to 2^64 the planes
// one by one (LongMachinePlanes).  False, with no planes, where
// MachineMerit does not take m and the rule, or some a[i] is outside 0 ..
// m - 1.
bool MachineMeritPlanes(std::vector<shortest::MachinePlane>& planes, const NTL::ZZ& m,
                        const NTL::ZZ* a, long n, const MeritRule& rule, double bound,
                        SquareBounds& cache);

// The same with a[i] already in machine words, as a word-sized source hands
// them over (a[i] < 0 or >= m is refused as in ZZ), for m below 2^63.
bool MachineMeritPlanes(std::vector<shortest::MachinePlane>& planes, const NTL::ZZ& m,
                        const long* a, long n, const MeritRule& rule, double bound,
                        SquareBounds& cache);

// FigureOfMeritAbove with dimension 2 from the plane of a that
// MachineMeritPlanes gave for m and rule (under a bound at most this one),
// which checked them.
bool PlannedMeritAbove(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                       double bound, SquareBounds& cache, double* values,
                       const shortest::MachinePlane& plane);

#endif
