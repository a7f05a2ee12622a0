// Normalization factors: the reciprocal of the largest shortest-vector length
// a t-dimensional lattice of determinant m can have.  Slot t-1 holds the
// factor of dimension t; the slot of dimension 1 is 0 and never used.
#ifndef GRID_NORM_TABLES_H
#define GRID_NORM_TABLES_H

#include "lattice/Limits.h"

#include <NTL/RR.h>
#include <NTL/ZZ.h>

// Center densities of the densest lattice packings (t <= 8) and Rogers'
// bound (9 <= t <= 24), dimension 1 first.
extern const double DensityTable[MaxDims];

// 1 / (2 (delta_t m)^(1/t)) for t = 2 .. 24.
void DensityNormTable(double (&factor)[MaxDims], const NTL::ZZ& m);

// 1 / (sqrt(gamma_t) m^(1/t)) for t = 2 .. 8, gamma_t Hermite's constant.
void HermiteNormTable(double (&factor)[HermiteDims], const NTL::ZZ& m);

// A table with each factor also kept as the real it is rounded from: for a
// modulus of a thousand bits or more the factor or the squared length leaves
// the range of a double, and values are then taken in reals.  The double
// slots hold exactly what the tables above give.
struct NormTable {
   long dims = 0;               // slots 1 .. dims are filled
   double factor[MaxDims] = {};
   NTL::RR real[MaxDims];
};

void DensityNormTable(NormTable& norm, const NTL::ZZ& m);
void HermiteNormTable(NormTable& norm, const NTL::ZZ& m);

#endif
