// An MRG's dual lattice on the machine rows.  Above its order k it grows as
// an LCG's does: with w in L_t ending in 1, L_(t+1) is spanned by L_t x {0}
// and the shift (0, w), and L_(k+1) by the rows m e_i, i < k, and the
// recurrence's row (-c(k, 0), ..., -c(k, k-1), 1).  Internal to the shortest
// vector.
#ifndef GRID_LATTICE_SHORTEST_MRGROWS_H
#define GRID_LATTICE_SHORTEST_MRGROWS_H

#include "lattice/shortest/MachineShortest.h"
#include "lattice/shortest/ShortestSeries.h"
#include "lattice/shortest/WideReduction.h"

#include <NTL/ZZ.h>

namespace shortest {

// Dimension k + 1 of the dual lattice of an MRG of order k, 2 <= k <
// MachineDims, modulus 0 < m < 2^HandOverBits: its rows m e_i, i < k, and w =
// (w_0, ..., w_(k-1), 1), w_i centred mod m, the row that ends in 1.  Each
// dimension above is the shift of the row that joined last away, as for an
// LCG (MachineStages.h), so ExtendMachineReduction goes on from here.
// Settled, Rejected or Unsettled as ExtendMachineReduction.
Verdict StartMrgReduction(Wide& square, MachineReduction& r, Int m, const Int* w, long k,
                          Wide bound, Wide ceiling = 0);

// StartMrgReduction in Wide rows, for 2^HandOverBits <= m < 2^WideMrgBits:
// the rows move to the Int rows of to as ExtendWideReduction moves them.
const long WideMrgBits = 120;
Verdict StartWideMrgReduction(Wide& square, WideReduction& r, MachineReduction& to, bool& narrowed,
                              Wide m, const Wide* w, long k, Wide bound, Wide ceiling = 0);

}   // namespace shortest

// Dimension t = s.t > k of the series of a lattice of order k on these rows
// (path Basis), in Int or, for larger moduli, first in Wide rows, up to
// MachineDims; at MachineDims + 1 the rows go on in ZZ (s.basis).  Failed
// where the ZZ basis takes the dimension: the rows unfit, unsettled or gone
// beyond.
ShortestVerdict MrgRowsSquare(NTL::ZZ& square, ShortestSeries& s, const NTL::ZZ* bound,
                              long ceiling);

#endif
