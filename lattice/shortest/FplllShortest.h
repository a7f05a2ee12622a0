// The last resort of the shortest vector: fplll's proved enumeration.
// Internal to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_FPLLLSHORTEST_H
#define GRID_LATTICE_SHORTEST_FPLLLSHORTEST_H

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

namespace shortest {

// The squared length of a shortest nonzero vector of the lattice of the
// square basis B, rebuilt and measured here in integers from the
// coordinates fplll names.  False if fplll fails or names the zero vector.
bool FplllShortestSquare(NTL::ZZ& square, const NTL::Mat<NTL::ZZ>& B);

}   // namespace shortest

#endif
