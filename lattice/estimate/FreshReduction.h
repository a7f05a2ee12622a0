// The estimate of a shortest vector: the library's exact-integer LLL
// (delta 3/4) of a basis, and its shortest row.  The replays of this folder
// reach the same rows one dimension at a time; this is their oracle and the
// path of any basis they do not take.
#ifndef GRID_LATTICE_ESTIMATE_FRESHREDUCTION_H
#define GRID_LATTICE_ESTIMATE_FRESHREDUCTION_H

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

// Reduces B in place and returns the smallest squared row length,
// converted to double.
double ReducedShortestSquare(NTL::Mat<NTL::ZZ>& B);

// The same smallest squared length, exactly.
void ReducedShortestSquare(NTL::ZZ& square, NTL::Mat<NTL::ZZ>& B);

// The smallest squared row length of B as it is, exactly.
void ShortestRowSquare(NTL::ZZ& square, const NTL::Mat<NTL::ZZ>& B);

#endif
