// A search's weighted geometric figure G_T = exp(sum ln S_t / (t-1) / sum
// 1 / (t-1)) over t = 2 .. T (GeometricScore, Projections.h), at most 1.
// A candidate is abandoned once the values still to come cannot lift it
// above the bound: an exact value is at most 1 under a normalization by an
// upper bound (every table but bestlat, where nothing is abandoned), an
// estimate at most 2^((t-1)/2) times the exact one (LLL with delta 3/4).
#ifndef GRID_LATTICE_MERIT_GEOMETRICMERIT_H
#define GRID_LATTICE_MERIT_GEOMETRICMERIT_H

#include "lattice/merit/FigureOfMerit.h"
#include "lattice/merit/Profile.h"

// G_T of the series, started, over dimensions order + 1 .. rule.dims (up to
// an MRG's order k the points fill the grid), with S_t in values[t - 2] for
// every t from 2 when values is not null; with abandon, set to bound as soon
// as it is known to stay below it.  False when an exact value could not be
// computed.
bool GeometricMerit(double& merit, ProfileSeries& series, const MeritRule& rule, bool abandon,
                    double bound, double* values, long order = 1);

#endif
