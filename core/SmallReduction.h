// The exact-integer LLL of the two-dimensional dual basis, replayed step for
// step in 128-bit machine integers.  It is the search's hot path: dimension 2
// is computed for every candidate.
#ifndef GRID_SMALL_REDUCTION_H
#define GRID_SMALL_REDUCTION_H

// Largest modulus for which every intermediate value fits (see the .cpp).
const unsigned long SmallReductionMaxModulus = 1UL << 31;

// The value ReducedShortestSquare(DualBasis(m, a, 2)) gives, for
// 1 <= m <= SmallReductionMaxModulus and 0 <= a < m.
double ReducedShortestSquare2(unsigned long m, unsigned long a);

#endif
