// An LCG's dual basis above MachineDims, carried in ZZ from one dimension to
// the next.  Internal to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_HIGHBASIS_H
#define GRID_LATTICE_SHORTEST_HIGHBASIS_H

#include "lattice/shortest/MachineShortest.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

namespace shortest {

// The reduced basis of L_t (t = reduced.NumRows()) and a vector of L_t with
// last coordinate 1, or an empty one.  A vector h of L_(t-1) with a zero
// appended lies in L_t, and so does the shift (0, w) of a w in L_(t-1) that
// ends in 1 (the congruence of w times a); any h of L_t less h_(t-1) (0, w)
// ends in 0, so the two span L_t.  The shift keeps w's entries, so a short w
// of the machine reduction stays short in every dimension above.
struct HighBasis {
   NTL::Mat<NTL::ZZ> reduced;
   NTL::Vec<NTL::ZZ> joined;
};

// From the machine reduction of dimension r.B.t, its stages settled: the rows
// and the row that joined last.  False, h left empty, when that row does not
// end in 1.
bool HandOverReduction(HighBasis& h, const MachineReduction& r);

// Empty: the next dimension starts from the centred basis of (m, a).
void ClearHighBasis(HighBasis& h);

// The shortest square of dimension t = h.reduced.NumRows() + 1 (at most
// MaxDims), or of t afresh when h is empty, as BasisShortest gives it with
// bound, known and ceiling; h then holds the reduced basis of t.  The row
// added is (0, joined) where joined is set, else (-a^(t-1) mod m centred, 0,
// ..., 0, 1), which becomes joined.  0 <= a < m.
ShortestVerdict NextHighSquare(NTL::ZZ& square, HighBasis& h, const NTL::ZZ& m, const NTL::ZZ& a,
                               long t, const NTL::ZZ* bound, const NTL::ZZ* known,
                               const NTL::ZZ* ceiling = nullptr);

}   // namespace shortest

#endif
