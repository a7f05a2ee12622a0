// The library's exact-integer LLL of the dual basis, one dimension at a time
// as in DualReduction.h, replayed in fixed stacks of 64-bit limbs for moduli
// below 2^127 and multipliers 0 <= a < m.  Every row, Gram determinant and
// scaled coefficient is the library's own, step for step; the bounds that
// make each fit its width are proved in LimbBounds.cpp.
//
// Two things the library does are done otherwise, with the same outcome.
// The new row's Gram-Schmidt coefficients come from those of e_0, and its
// first column is a^(t-1) mod m rather than a^(t-1): the two rows differ by a
// vector of the older rows' lattice, and size reduction against those rows
// ends in the same row unless it meets a coefficient of exactly one half,
// where the library's rounding looks at the sign.  There the replay hands the
// previous dimension to the general one, which adds the true row.
#ifndef GRID_LATTICE_ESTIMATE_LIMBREDUCTION_H
#define GRID_LATTICE_ESTIMATE_LIMBREDUCTION_H

#include "lattice/Limits.h"
#include "lattice/arith/LimbArithmetic.h"

#include <NTL/ZZ.h>

struct DualReduction;
struct PlaneReplayState;
struct WidePlaneReplayState;
struct QuadPlaneReplayState;
struct WordReplayState;

// The reduction at one width: rows of R limbs, Gram determinants d_0 .. d_t
// of D, scaled coefficients lambda_kj of W (1-based, as DualReduction's), up
// to T rows.
template <int R, int D, int W, int T = MaxDims>
struct LimbState {
   long t = 0;           // rows so far
   int spare = 0;        // the most trailing zeros a divisor may have (ExactQuotient)
   int spareD = 0;       // the same for a quotient of d's size
   double rowBits = 0;   // log2 of a bound on rows outside a reduction (SwapUpdates)
   Limbs<R> b[T + 1][T];
   Limbs<D> d[T + 1];
   double da[T + 1];   // d within a relative 2^-52
   Limbs<W> lambda[T + 1][T + 1];
   Limbs<D> e0[T + 1];   // lambda_j of e_0 against rows 1 .. t
   ExactDivisor<D> divisor[T + 1];
};

struct LimbReduction {
   int width = 0;            // which state below holds the reduction: 1 .. 5; 0 for none
   long bits = 0;            // of m
   bool exactPower = true;   // a^(t-1) < m: the last row is the library's own
   bool slowPaths = false;   // tests: swaps in NTL's arithmetic, swap tests exact
   bool narrow = false;      // the narrow state of the width holds the reduction
   // The caller's stop: a dimension's loop ends as soon as |b_1|^2 is known
   // to be at or below it (negative: never), and stopped says so; the
   // reduction is then left unfinished and goes no further.
   double stop = -1;
   bool stopped = false;
   NTL::ZZ m, a, power;   // power = a^(t-1) mod m
   NTL::ZZ scratch[8];
   LimbState<1, 1, 2> small;            // m < 2^31
   LimbState<2, 2, 4> middle;           // m < 2^63
   LimbState<2, 2, 3> middleNarrow;     // the same where its lambdas fit 3 limbs
   LimbState<2, 3, 5> wide;             // m < 2^95
   LimbState<2, 3, 3> wideNarrow;       // the same where its lambdas fit 3 limbs
   LimbState<3, 4, 7> large;            // m < 2^127
   LimbState<3, 4, 5> largeNarrow;      // the same where its lambdas fit 5 limbs
   LimbState<1, 2, 2, 2> middlePlane;   // dimension 2 of the last three
   LimbState<2, 3, 3, 2> widePlane;
   LimbState<2, 4, 4, 2> largePlane;
   LimbState<3, 5, 8> huge;         // m < 2^159, among them 2^128
   LimbState<3, 5, 5> hugeNarrow;   // the same where its lambdas fit 5 limbs
   LimbState<3, 5, 5, 2> hugePlane;
};

// Starts with the one-row basis (m); false, and nothing started, unless
// 1 <= m < 2^159 and 0 <= a < m.
bool StartLimbReduction(LimbReduction& s, const NTL::ZZ& m, const NTL::ZZ& a);

// Starts at dimension 2 from the machine-integer reduction's state.
bool StartLimbReduction2(LimbReduction& s, const NTL::ZZ& m, const NTL::ZZ& a,
                         const PlaneReplayState& state);

// The same from the wide plane replay's state, PlaneReplayMaxModulus < m <=
// WidePlaneReplayMaxModulus.
bool StartLimbReduction2(LimbReduction& s, const NTL::ZZ& m, const NTL::ZZ& a,
                         const WidePlaneReplayState& state);

// The same from the quad plane replay's state, WidePlaneReplayMaxModulus < m
// <= QuadPlaneReplayMaxModulus.
bool StartLimbReduction2(LimbReduction& s, const NTL::ZZ& m, const NTL::ZZ& a,
                         const QuadPlaneReplayState& state);

// The same from the word replay's state of any dimension, for 1 <= m <=
// WordReplayMaxModulus.
bool StartLimbReduction(LimbReduction& s, const NTL::ZZ& m, const NTL::ZZ& a,
                        const WordReplayState& state);

// Adds the next row and returns what ExtendDualReduction would.  False when
// the widths or a halfway coefficient rule the dimension out: general then
// holds the previous dimension's state, and ExtendDualReduction(general)
// goes on from there.  True with s.stopped where the loop met s.stop: the
// library's reduction ends with a shortest row at or below shortest <= s.stop.
bool ExtendLimbReduction(double& shortest, LimbReduction& s, DualReduction& general);

// The state so far in general's form, from which ExtendDualReduction goes on.
void HandOverLimbReduction(DualReduction& general, const LimbReduction& s);

#endif
