// The machine path of the shortest vector: the basis in Int, its inner
// products exact in Wide, reduction and enumeration in double with every
// candidate judged in integers.  Internal to the shortest vector.
#ifndef GRID_LATTICE_SHORTEST_MACHINESHORTEST_H
#define GRID_LATTICE_SHORTEST_MACHINESHORTEST_H

#include "lattice/arith/QuadArithmetic.h"
#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/Enumeration.h"

#include <NTL/ZZ.h>

namespace shortest {

// The machine LLL takes dimensions up to MachineDims; beyond, its basis is
// too far from the shortest vector for a plain enumeration (GeneralShortest).
const long MachineDims = 32;

// MachineShortest takes m < 2^MachineModulusBits, the domain of the plane in
// machine words (PlaneModulusBits): the rows after the plane come from its
// reduced vectors, which must be below 2^HandOverBits, and from the centred
// c (|c| <= m / 2 < 2^62) only through arithmetic mod 2^64 whose results are
// that small (PlaneRows).  The lattice of an MCG modulo 2^64, of 2^62, is
// the largest power of two here.
const long MachineModulusBits = 63;

// The Int rows take 2^63 <= m <= 2^64 too (m < 2^LongModulusBits, at most
// 2^64), where the centred c = -a mod m is small enough that the first step
// of the plane lands in them (StartLongMachineReduction): the LCG modulo 2^64
// of a multiplier below 2^60.
const long LongModulusBits = 65;

// Machine basis entries of dimension t stay below EntryLimit(t) in absolute
// value, so that every inner product of two rows is exact in Wide: up to 32
// dimensions below 2^61, a product of two below 2^122 and a sum of 32 of
// them below 2^127; up to MaxDims = 48 below 2^60, products below 2^120 and
// sums of 48 below 2^126.
inline Int EntryLimit(long t)
{
   return t <= 32 ? Int(1) << 61 : Int(1) << 60;
}
static_assert(MaxDims <= 48, "EntryLimit keeps inner products exact up to 48 rows");

// Entries that come to the machine path from a reduction done elsewhere (the
// plane, NTL's LLL) must be below 2^HandOverBits, which is within
// EntryLimit(t) for every t.
const long HandOverBits = 60;

// |x| < 2^HandOverBits, for rows of Int or Wide.
template <class E>
inline bool HandOverEntry(E x)
{
   const E limit = E(1) << HandOverBits;
   return x < limit && x > -limit;
}

// The squared lengths and inner products of rows of entry type E, exact:
// Wide for Int rows, Quad for the Wide rows of moduli up to 2^127.
template <class E>
struct NormOf;
template <>
struct NormOf<Int> {
   typedef Wide type;
};
template <>
struct NormOf<Wide> {
   typedef Quad type;
};

template <class E>
struct BasisOf {
   long t;
   E b[MaxDims][MaxDims];
   typename NormOf<E>::type norm[MaxDims];   // |b_i|^2, exact
};
typedef BasisOf<Int> MachineBasis;

inline Wide Dot(const Int* x, const Int* y, long n)
{
   Wide s = 0;
   for (long l = 0; l < n; l++)
      s += (Wide) x[l] * y[l];
   return s;
}

// Entries below 2^125: products below 2^250 and sums of a few of them (the
// wide rows serve dimensions up to MachineDims) far inside 2^255.
inline Quad Dot(const Wide* x, const Wide* y, long n)
{
   Quad s = QuadOf(0);
   for (long l = 0; l < n; l++)
      s = s + Product(x[l], y[l]);
   return s;
}

// The library conversion of a Wide is a call of some twenty instructions;
// the inner products of small moduli fit Int, whose conversion is one, and
// the others take NearestDouble, which rounds as it does.
inline double ToDouble(Wide x)
{
   return NearestDouble(x);
}

// Rows 0 .. k of the basis live in coordinates 0 .. width-1.  Inlined into
// the reduction's inner loop, where a call costs a tenth of the search.
template <class E>
inline __attribute__((always_inline)) bool OrthogonalizeRow(Orthogonal& G, BasisOf<E>& B, long k,
                                                            long width, bool diagonal = true)
{
   double gram[MaxDims];
   for (long j = 0; j < k; j++)
      gram[j] = ToDouble(Dot(B.b[k], B.b[j], width));
   B.norm[k] = Dot(B.b[k], B.b[k], width);
   gram[k] = ToDouble(B.norm[k]);
   return Orthogonalize(G, k, gram, diagonal);
}

// The bound as a machine number: NoBound when nothing is rejected, clipped
// from above at limit, which is at least every squared length the caller
// meets (Verdict.h).
template <class W>
W ClipBound(const NTL::ZZ* bound, W limit)
{
   if (!bound || sign(*bound) < 0)
      return NoBound;
   const long bits = NumBits(*bound);
   if (bits > 127)
      return limit;
   UWide u = bits <= 64 ? (UWide) NTL::conv<unsigned long>(*bound) : ToUWide(*bound);
   return u >= (UWide) limit ? limit : (W) u;
}

// The machine LLL of the dual lattice of one multiplier, carried from one
// dimension to the next: after a settled extension to t, rows 0 .. t-1 of B
// are an LLL-reduced basis of the lattice of dimension t, and the state goes
// on to t + 1 as a reduction of t + 1 from the start would, its Gram-Schmidt
// data refreshed (MachineStages.h).  Int rows for moduli below 2^MachineModulusBits, Wide
// rows up to 2^127 (WideReduction.h).
template <class E>
struct ReductionOf {
   Orthogonal G;   // the reduction's own Gram-Schmidt data
   BasisOf<E> B;
   long k = 2, width = 2, swaps = 0;
   E joined[MaxDims];   // the row that joined last, as it joined
   double m = 0;
   bool fit = false;      // the stages can go on to the next dimension
   bool narrow = false;   // Wide rows stopped where they fit Int (WideReduction.h)
   bool staged = false;   // G holds the stages' data (StartStages)
   bool weak = true;      // an LCG's: LowDelta up to LowDeltaDims (MachineStages.h)
};
typedef ReductionOf<Int> MachineReduction;

// Dimension 2 for 0 <= a < m < 2^MachineModulusBits: the plane reduced,
// Settled with its shortest squared length or Rejected; when its basis is
// small enough for the stages (r.fit), rows 0 .. 2 of dimension 3 in place.
Verdict StartMachineReduction(Wide& square, MachineReduction& r, Int m, Int a, Wide bound);

// The same for 2^63 <= m <= 2^64 and 0 <= a < m, or Unsettled (r unfit)
// where the centred c = -a mod m has |c| < 16 or |c| >= 2^60.
Verdict StartLongMachineReduction(Wide& square, MachineReduction& r, Wide m, Wide a, Wide bound);

// 1 <= m <= 2^64: the moduli of the machine rows, those from 2^63 on by
// StartLongMachineReduction.
bool LongMachineModulus(const NTL::ZZ& m);

// Reduces on to dimension t (3 <= t <= MachineDims, above the last) and
// enumerates there.  A reduction that stops (Rejected, or Unsettled before
// the enumeration) leaves r unfit to go on.  With ceiling > 0 the
// enumeration looks only below it (MachineEnumerate).
Verdict ExtendMachineReduction(Wide& square, MachineReduction& r, long t, Wide bound,
                               Wide ceiling = 0);

// Dimension 4 from rows of its lattice already near one length (FourLanes.h)
// and a row of it that ends in 1 (the shift of dimension 5 takes it): the
// stages walk them from row 1, then the enumeration, and r goes on as after
// ExtendMachineReduction to 4.
Verdict FourStageReduction(Wide& square, MachineReduction& r, const Int rows[4][4],
                           const Int joined[4], Wide bound, Wide ceiling = 0);

// Dimension 3 of a fit reduction just started, by the greedy reduction
// (GreedySpace.h), several times cheaper than the stages: afterwards r
// goes on to dimension 4 as after ExtendMachineReduction to 3, its rows the
// greedy basis.  Unsettled, with r as it was, where the greedy reduction
// cannot tell.
Verdict SpaceMachineReduction(Wide& square, MachineReduction& r, Wide bound);

// Whether the rows 0 .. 2 that a plane hands over take the greedy rounds in
// double first (SpaceMachineReduction): entries beyond 2^28.
bool RoughSpaceRows(const MachineBasis& B);

// r after the greedy reduction of its dimension 3 gave o, with basis where
// Settled: as SpaceMachineReduction leaves it.
Verdict TakeSpace(MachineReduction& r, Verdict o, const Int basis[3][3]);

// Shortest vector of a machine basis already reduced, with G matching it;
// known > 0 is the squared length of some nonzero vector of the lattice.
// With ceiling > 0 only squares below it are sought: a Settled square at
// or above the ceiling says only that the shortest is no shorter.
Verdict MachineEnumerate(Wide& square, const Orthogonal& G, const MachineBasis& B, Wide bound,
                         Wide known = 0, Wide ceiling = 0);

// The same from scratch, with G taken from the exact inner products.
Verdict EnumerateBasis(Wide& square, MachineBasis& B, Wide bound);

// 0 <= a < m < 2^MachineModulusBits, 3 <= t <= MachineDims.
Verdict MachineShortest(Wide& square, Int m, Int a, long t, Wide bound);

}   // namespace shortest

#endif
