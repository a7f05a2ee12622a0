// The exact merit of the moduli of the Wide rows (beyond 2^64, up to 2^128)
// for a batch of multipliers: their planes and the rough part of their
// dimension 3 taken first for the whole batch (WidePlanes.h), the series
// of each going on from them.
#ifndef GRID_LATTICE_MERIT_WIDEMERIT_H
#define GRID_LATTICE_MERIT_WIDEMERIT_H

#include "lattice/merit/FigureOfMerit.h"
#include "lattice/shortest/WidePlanes.h"

#include <NTL/ZZ.h>

#include <vector>

// The planes of a[i], i < n, 0 <= a[i] < m, under bound, for the rule's
// exact merit by dimensions (no sets of coordinates, no lag, no G_T); false,
// nothing done, for other rules or moduli (WidePlanesModulus).  A plane
// rejected under bound is rejected under every bound above it.
bool WideMeritPlanes(std::vector<shortest::WidePlane>& planes, const NTL::ZZ& m, const NTL::ZZ* a,
                     long n, const MeritRule& rule, double bound, SquareBounds& cache);

// FigureOfMeritAbove with dimensions 2 and 3 from the plane of a that
// WideMeritPlanes gave for m and rule, under a bound at most this one.
bool PlannedWideMeritAbove(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                           double bound, SquareBounds& cache, double* values,
                           const shortest::WidePlane& plane);

#endif
