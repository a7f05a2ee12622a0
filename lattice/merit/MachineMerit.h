// The exact figure of merit over successive dimensions in machine words: the
// series of ShortestSeries on its machine path, called directly, with the
// bounds and squares in Wide instead of ZZ.  A search of a modulus below
// 2^MachineModulusBits spends most of a candidate in the plane and the
// greedy dimension 3, and the ZZ around them had come to a sixth of it.
#ifndef GRID_LATTICE_MERIT_MACHINEMERIT_H
#define GRID_LATTICE_MERIT_MACHINEMERIT_H

#include "lattice/merit/FigureOfMerit.h"

#include <NTL/ZZ.h>

// What the successive exact merit of FigureOfMeritAbove (cache not null) or
// FigureOfMerit (cache null, bound 0) gives, merit and values alike, for 0 <=
// a < m < 2^MachineModulusBits and dims below MachineDims.  False, with
// merit and values perhaps written in part, where the machine path does not settle the
// candidate (a reduction that stops, a modulus or a rule it does not take):
// the caller then takes the general path.
bool MachineMerit(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                  double bound, SquareBounds* cache, double* values);

#endif
