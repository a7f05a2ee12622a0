// Merits compared by their exact values where the normalization has an exact
// form, so that two merits that are equal rank as equal.
//
// Under Hermite's constants, t <= 8, the value of a squared length s is
// S_t = sqrt(s) / (sqrt(gamma_t) m^(1/t)), and S_t^(2t) = s^t / (gamma_t^t m^2)
// is rational (gamma_t^t = 4/3, 2, 4, 8, 64/3, 64, 256), so two values, of
// any dimensions, compare exactly in integers.  Their doubles need not: sqrt(54)/2^3.5
// (S_4 mod 2^13) and sqrt(216)/2^4.5 (S_3) are equal, and differ in the last bit.
//
// A merit is known here only by its doubles, as reports and tables write
// them: the merit and f_2 .. f_T.  The square behind f_t is read back from it
// when it is below 2^48, where distinct squares give doubles too far apart to
// be confused.  A merit stands for its exact value, the least of the
// dimensions whose doubles come near the merit's, when every one of them is
// read back; otherwise it stands for its double.  Either way it is a real
// number computed from the doubles alone, so that every run, resumption and
// merge orders the same rows alike.
#ifndef GRID_LATTICE_MERIT_MERITTIES_H
#define GRID_LATTICE_MERIT_MERITTIES_H

#include "lattice/merit/NormTables.h"

#include <NTL/ZZ.h>

// What exact comparisons need: the lattice's modulus and the table its
// values were computed with.
struct MeritTies {
   long dims = 0;   // 0: no exact form, the doubles decide
   NTL::ZZ m;
   const NormTable* norm = nullptr;
};

// Exact comparisons for merits over dimensions 2 .. dims normalized by norm
// (of modulus m, which must outlive ties), when every one of those dimensions
// is normalized by Hermite's constants; otherwise ties.dims is 0.
void StartMeritTies(MeritTies& ties, const NTL::ZZ& m, const NormTable& norm, long dims);

// -1, 0 or 1 as merit x, with values xv[t - 2] = f_t, is below, equal to or
// above merit y with values yv.  Merits whose doubles are apart by more than
// their rounding can account for are ranked by the doubles.
int CompareMerits(const MeritTies& ties, double x, const double* xv, double y, const double* yv);

// A merit at or below which a candidate ranks below y, whatever its values:
// y itself when the doubles decide.
double BelowTies(const MeritTies& ties, double y);

#endif
