// The general path of the shortest vector: the basis in ZZ, reduced by NTL's
// floating-point LLL, then enumerated in machine words when its entries
// allow, in ZZ when its lengths fit double, and by fplll otherwise.
// Internal to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_GENERALSHORTEST_H
#define GRID_LATTICE_SHORTEST_GENERALSHORTEST_H

#include "lattice/shortest/ShortestVector.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

namespace shortest {

// The basis of the dual lattice of (m, a) in dimension t: m e_0 and, for
// j >= 1, e_j less a^j mod m, centred, times e_0.
void CenteredBasis(NTL::Mat<NTL::ZZ>& B, const NTL::ZZ& m, const NTL::ZZ& a, long t);

// Any m >= 1, 0 <= a < m, 2 <= t <= MaxDims; bound null for none; known as
// for BasisShortest (below).
ShortestVerdict GeneralShortest(NTL::ZZ& square, const NTL::ZZ& m, const NTL::ZZ& a, long t,
                                const NTL::ZZ* bound, const NTL::ZZ* known = nullptr);

// The same for the lattice of any square basis B of full rank, 2 <= t <=
// MaxDims rows, which it reduces in place.  known, if not null, is the
// squared length of some nonzero vector of the lattice: the enumeration
// starts from it where it is below every row's.  ceiling, if not null, is
// above bound: only squares below it are sought, and an Above square at or
// above it says only that the shortest is no shorter.
ShortestVerdict BasisShortest(NTL::ZZ& square, NTL::Mat<NTL::ZZ>& B, const NTL::ZZ* bound,
                              const NTL::ZZ* known = nullptr, const NTL::ZZ* ceiling = nullptr);

}   // namespace shortest

#endif
