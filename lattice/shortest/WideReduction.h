// The machine path for moduli from 2^MachineModulusBits up to 2^127, and
// from a series up to 2^128: the plane and the first stages in rows of Wide
// with exact Quad inner products, until the rows are short enough for Int.
// Internal to the shortest vector.
//
// The plane basis of such a modulus has entries near sqrt(m), up to 2^64,
// and the row that joins in dimension 4 is as long (it lies in a coset of
// the plane lattice); from dimension 4 on the rows are near m^(1/4) and the
// joined row near m^(1/3), and the reduction goes on in Int.
#ifndef GRID_LATTICE_SHORTEST_WIDEREDUCTION_H
#define GRID_LATTICE_SHORTEST_WIDEREDUCTION_H

#include "lattice/arith/QuadArithmetic.h"
#include "lattice/shortest/MachineShortest.h"

#include <NTL/ZZ.h>

namespace shortest {

// m < 2^WideModulusBits fits Wide, and so does every coordinate of the plane.
const long WideModulusBits = 127;

typedef ReductionOf<Wide> WideReduction;

// The bound of the plane, whose squared lengths (up to 2m / sqrt 3) may pass
// 2^127: exact up to 2^250, clipped there; NoBound when nothing is
// rejected (Verdict.h).
Quad QuadBound(const NTL::ZZ* bound);

// Lagrange reduction of (m, 0), (c, 1) for 0 < m < 2^WideModulusBits and
// |c| <= m / 2, u shortest: Settled with square = |u|^2 (below 2^128), or
// Rejected as soon as a vector of squared length <= bound is met; Unsettled
// when the shortest vector is shorter than 4, whose quotients leave the
// domain of the 256-bit division.
Verdict WideLagrange(UWide& square, Wide u[2], Wide v[2], const Quad& bound);

// Dimension 2 for 0 <= a < m < 2^WideModulusBits, as StartMachineReduction:
// rows 0 .. 2 of dimension 3 in place when they fit (r.fit).
Verdict StartWideReduction(UWide& square, WideReduction& r, Wide m, Wide a, const Quad& bound);

// The Wide rows also take 2^127 <= m <= 2^128, the modulus of a full-period
// LCG modulo 2^128 among them: m itself does not fit Wide, but the plane's
// first step leaves vectors that do.
bool WidePlaneModulus(const NTL::ZZ& m);

// The same for 0 <= a < m, WidePlaneModulus(m); Unsettled (r unfit) where
// the centred -a mod m is below 4 or reaches 2^127 in absolute value, where a
// first vector of the plane is shorter than about 8, or where the shortest
// squared length reaches 2^128: the general path takes those.
Verdict StartWideReduction(UWide& square, WideReduction& r, const NTL::ZZ& m, const NTL::ZZ& a,
                           const Quad& bound);

// Reduces on to dimension t (3 <= t <= MachineDims, above the last) and
// enumerates there.  As soon as the rows fit Int (below 2^HandOverBits, the
// joined row too) the reduction moves to the Int rows of to, and narrowed
// says so: to holds the state from then on, as ExtendMachineReduction leaves
// it.  Otherwise the dimension ends in Wide rows and enumerates in Int rows
// if they fit: Unsettled, with r still fit to go on, if not.
// With ceiling > 0 the enumeration looks only below it (MachineEnumerate).
Verdict ExtendWideReduction(Wide& square, WideReduction& r, MachineReduction& to, bool& narrowed,
                            long t, Wide bound, Wide ceiling = 0);

// Dimension 3 of a fit reduction just started, by the greedy reduction
// (WideGreedySpace.h), some ten times cheaper than the Wide stages: as
// SpaceMachineReduction for the Int rows, r then goes on to dimension 4 from
// the greedy basis.  Unsettled, with r as it was, where the greedy reduction
// cannot tell.
Verdict SpaceWideReduction(Wide& square, WideReduction& r, Wide bound);

// r after the greedy reduction of its dimension 3 gave o, with basis where
// Settled: as SpaceWideReduction leaves it.
Verdict TakeWideSpace(WideReduction& r, Verdict o, const Wide basis[3][3]);

// 0 <= a < m < 2^WideModulusBits, 3 <= t <= MachineDims, from the start.
Verdict WideShortest(Wide& square, Wide m, Wide a, long t, Wide bound);

// 0 <= z < 2^127.
Wide ToWide(const NTL::ZZ& z);

}   // namespace shortest

#endif
