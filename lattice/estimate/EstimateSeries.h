// The LLL estimates of one lattice (m, a) in dimensions 2, 3, ... in turn,
// shaped like the exact ShortestSeries: each dimension's reduction goes on
// from the previous one's, which gives the library's fresh reduction of
// DualBasis(m, a, t) row for row (DualReduction.h).  Dimension 2 of a
// modulus below 2^127 is replayed in machine integers, its state handed on only if
// needed; the rest in fixed limbs while the modulus and dimension allow
// (LimbReduction.h), then in NTL's integers.
#ifndef GRID_LATTICE_ESTIMATE_ESTIMATESERIES_H
#define GRID_LATTICE_ESTIMATE_ESTIMATESERIES_H

#include "lattice/Generator.h"
#include "lattice/estimate/DualReduction.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/estimate/LimbReduction.h"
#include "lattice/estimate/PlaneReplay.h"
#include "lattice/estimate/QuadPlaneReplay.h"
#include "lattice/estimate/WordReplay.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

#include <vector>

struct EstimateSeries {
   // The lattice's modulus and multiplier as DualBasis takes them: the
   // caller's, left in place while the series runs (a copy per candidate
   // cost a search more than the series' own bookkeeping).
   const NTL::ZZ* m = nullptr;
   const NTL::ZZ* a = nullptr;
   long t = 1;             // the last dimension done
   bool small = false;     // 1 <= m <= PlaneReplayMaxModulus and 0 <= a < m
   bool middle = false;    // PlaneReplayMaxModulus < m <= WidePlaneReplayMaxModulus, 0 <= a < m
   bool quad = false;      // WidePlaneReplayMaxModulus < m <= QuadPlaneReplayMaxModulus, 0 <= a < m
   bool pending = false;   // dimension 2 is in state, not yet in a reduction
   bool limbs = false;     // the reduction is in the limb replay
   bool words = false;     // the reduction is in the word replay, in word[current]
   bool broken = false;    // the resumed reduction gave up: fresh ones from here
   bool stopped = false;   // the last dimension met its stop: the series ends there
   bool loaded = false;    // dimension 2 is in state already, its square in loadedSquare
   double loadedSquare = 0;
   PlaneReplayState state;
   WidePlaneReplayState wideState;   // the same for middle
   QuadPlaneReplayState quadState;   // and for quad
   WordReplayState word[2];
   int current = 0;
   DualReduction reduction;
   LimbReduction replay;
   NTL::Mat<NTL::ZZ> fresh;   // the last fresh reduction, once broken or for a general lattice
   // A lattice above order 1 (Generator.h), left in place while the series
   // runs: its dual basis grows by a row a dimension, so the library's LLL
   // of each is resumed from the last as for order 1 (DualReduction.h).
   const Generator* general = nullptr;
   std::vector<std::vector<NTL::ZZ>> coefficients;   // its c(j, i), j < MaxDims
};

// m >= 1, any a, both left in place until the series starts again.  The
// series is large (its reductions hold every dimension's
// rows): keep one per thread and start it again for each lattice.
inline void StartEstimateSeries(EstimateSeries& s, const NTL::ZZ& m, const NTL::ZZ& a)
{
   s.m = &m;
   s.a = &a;
   s.small = m <= PlaneReplayMaxModulus && sign(a) >= 0 && a < m;
   s.middle = !s.small && m <= WidePlaneReplayMaxModulus && sign(a) >= 0 && a < m;
   s.quad = !s.small && !s.middle && NumBits(m) <= 127 && sign(a) >= 0 && a < m;
   s.t = 1;
   s.pending = s.limbs = s.words = s.broken = s.stopped = s.loaded = false;
   s.general = nullptr;
}

// Dimension 2 of a series just started, for 1 <= m <= PlaneReplayMaxModulus
// and 0 <= a < m, from a replay done elsewhere: its square and state as
// ReducedShortestSquare2 gives them.
inline void LoadEstimatePlane(EstimateSeries& s, double square, const PlaneReplayState& state)
{
   s.loaded = s.small;
   s.loadedSquare = square;
   s.state = state;
}

// The same for any generator: one of order 1 by its lattice (m', a'), the
// multiplier as DualBasis takes it; above, by its own dual basis.
void StartEstimateSeries(EstimateSeries& s, const Generator& g);

// StartDualReduction2 from the wide plane replay's state.
void StartDualReduction2(DualReduction& r, const NTL::ZZ& m, const NTL::ZZ& a,
                         const WidePlaneReplayState& state);

// The same from the quad plane replay's.
void StartDualReduction2(DualReduction& r, const NTL::ZZ& m, const NTL::ZZ& a,
                         const QuadPlaneReplayState& state);

// The word replay's state in reduction, from which ExtendDualReduction goes
// on.
void HandOverWords(EstimateSeries& s);

// The general lattice's next dimension.
double NextGeneralEstimateSquare(EstimateSeries& s);

// Dimension s.t + 1 (at most MaxDims): what ReducedShortestSquare gives for
// the library's LLL of DualBasis(m, a, t), converted to double (infinite
// beyond the range of a double).  With stop >= 0 the reduction may end as
// soon as that square is known to be at or below stop: s.stopped then says
// so, the square returned is stop, and the series goes no further.
inline double NextEstimateSquare(EstimateSeries& s, double stop = -1);

// The same smallest squared row length of the last dimension done, exactly.
void EstimateSquare(NTL::ZZ& square, EstimateSeries& s);

// Inline: a search takes every dimension of every candidate through it.
inline __attribute__((always_inline)) double NextEstimateSquare(EstimateSeries& s, double stop)
{
   if (s.general)
      return NextGeneralEstimateSquare(s);
   const NTL::ZZ &m = *s.m, &a = *s.a;
   const long t = ++s.t;
   if (t == 2) {
      if (s.small) {
         s.pending = true;
         if (s.loaded)
            return s.loadedSquare;
         return ReducedShortestSquare2(NTL::conv<unsigned long>(m), NTL::conv<unsigned long>(a),
                                       &s.state);
      }
      if (s.middle) {
         s.pending = true;
         return ReducedShortestSquare2Wide(NTL::conv<unsigned long>(m), NTL::conv<unsigned long>(a),
                                           s.wideState);
      }
      if (s.quad) {
         s.pending = true;
         const double square =
            ReducedShortestSquare2Quad(ToUWide(m), ToUWide(a), s.quadState, stop, s.stopped);
         s.pending = !s.stopped;
         return square;
      }
      s.limbs = StartLimbReduction(s.replay, m, a);
      if (!s.limbs)
         StartDualReduction(s.reduction, m, a);
   }
   else if (s.pending && s.middle) {
      s.pending = false;
      s.limbs = StartLimbReduction2(s.replay, m, a, s.wideState);
      if (!s.limbs)
         StartDualReduction2(s.reduction, m, a, s.wideState);
   }
   else if (s.pending && s.quad) {
      s.pending = false;
      s.limbs = StartLimbReduction2(s.replay, m, a, s.quadState);
      if (!s.limbs)
         StartDualReduction2(s.reduction, m, a, s.quadState);
   }
   else if (s.pending && m <= WordReplayMaxModulus) {
      s.pending = false;
      s.words = true;
      s.current = 0;
      StartWordReplay(s.word[0], NTL::conv<unsigned long>(m), NTL::conv<unsigned long>(a), s.state);
   }
   else if (s.pending) {
      s.pending = false;
      s.limbs = StartLimbReduction2(s.replay, m, a, s.state);
      if (!s.limbs)
         StartDualReduction2(s.reduction, m, a, s.state.x1, s.state.y1, s.state.x2, s.state.y2,
                             NTL::conv<NTL::ZZ>(s.state.d1), NTL::conv<NTL::ZZ>(s.state.lambda));
      s.pending = false;
   }
   double square;
   if (s.words) {
      const WordOutcome o =
         ExtendWordReplay(square, s.word[1 - s.current], s.word[s.current],
                          NTL::conv<unsigned long>(m), NTL::conv<unsigned long>(a), stop);
      if (o == WordOutcome::Done) {
         s.current = 1 - s.current;
         return square;
      }
      if (o == WordOutcome::Stopped) {
         s.stopped = true;
         return square;
      }
      s.words = false;   // the limbs go on from the dimension before
      s.limbs = StartLimbReduction(s.replay, m, a, s.word[s.current]);
      if (!s.limbs)   // never expected: m is within the first width
         HandOverWords(s);
   }
   if (s.limbs) {
      s.replay.stop = stop;
      if (ExtendLimbReduction(square, s.replay, s.reduction)) {
         s.stopped = s.replay.stopped;
         return square;
      }
      s.limbs = false;   // reduction now holds dimension t - 1
   }
   if (!s.broken && ExtendDualReduction(square, s.reduction))
      return square;
   s.broken = true;   // never expected for a modulus >= 1
   s.fresh = DualBasis(m, a, t);
   return ReducedShortestSquare(s.fresh);
}

#endif
