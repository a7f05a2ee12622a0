// The bounds that size the limb replay's widths (LimbReduction.h).
#ifndef GRID_LATTICE_ESTIMATE_LIMBBOUNDS_H
#define GRID_LATTICE_ESTIMATE_LIMBBOUNDS_H

// Bits by which rows and quotients may exceed L, and lambdas 3L, in t
// dimensions; one bit more than the recursion gives, for rounding.
struct Growth {
   double row, quotient, lambda;
};

// The growth in t dimensions, 0 <= t <= MaxDims (t < 2 as t = 2).
const Growth& GrowthAt(long t);

#endif
