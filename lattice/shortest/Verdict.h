// What a stage of the shortest vector concludes, how it gets to the callers
// of ShortestVector.h, and how every path spells its bound.  Internal to the
// shortest vector.
#ifndef GRID_LATTICE_SHORTEST_VERDICT_H
#define GRID_LATTICE_SHORTEST_VERDICT_H

#include "lattice/arith/WordArithmetic.h"
#include "lattice/shortest/ShortestVector.h"

#include <NTL/ZZ.h>

#include <cstdint>

namespace shortest {

// The result of a stage that may not settle the call by itself.
enum class Verdict {
   Rejected,   // a nonzero vector of squared length <= bound exists
   Settled,    // the shortest squared length is known, and > bound
   Unsettled   // this stage cannot tell: the next one takes over
};

// A verdict that settles the call (not Unsettled, which the next path
// takes) as the callers': Rejected is WithinBound, Settled is Above.
inline ShortestVerdict CallersVerdict(Verdict o)
{
   return o == Verdict::Rejected ? ShortestVerdict::WithinBound : ShortestVerdict::Above;
}

// The same, square set to the shortest squared length w (Wide or UWide,
// >= 0) when Settled.  w goes by reference, read only when Settled: taken
// by value, it was loaded before the tests, a cost to every Rejected.
template <class W>
inline ShortestVerdict CallersVerdict(NTL::ZZ& square, Verdict o, const W& w)
{
   if (o == Verdict::Rejected)
      return ShortestVerdict::WithinBound;
   FromUWide(square, (UWide) w);
   return ShortestVerdict::Above;
}

// The same for any verdict, next() the callers' verdict of the path that
// takes over from Unsettled.  Rejected, a search's usual verdict, is tested
// first.
template <class W, class Next>
inline ShortestVerdict CallersVerdict(NTL::ZZ& square, Verdict o, const W& w, Next next)
{
   if (o == Verdict::Rejected)
      return ShortestVerdict::WithinBound;
   if (o == Verdict::Unsettled)
      return next();
   FromUWide(square, (UWide) w);
   return ShortestVerdict::Above;
}

// Bounds.  A path rejects as soon as it meets a nonzero vector of squared
// length <= bound; without a bound it rejects nothing.  "No bound" is spelt
// by the type of the bound:
// - ZZ: a null pointer.  A negative ZZ (ExactShortestSquareAbove's) does the
//   same, since every squared length is at least 1, and the paths take it
//   as it is.
// - machine numbers (Int, Wide, Quad, double): NoBound, -1; again any
//   negative value does.
// ClipBound and QuadBound turn both ZZ spellings into NoBound, and clip a
// larger bound at a ceiling at least every squared length their path meets
// (WideMax for the machine rows, 2^250 for the plane in Quad); IntBound
// clips again at INT64_MAX for squared lengths in Int.  A ceiling changes no
// comparison, and is no third spelling: it rejects at the first vector met.
const Wide NoBound = -1;

// A bound >= INT64_MIN, NoBound or clipped, for squared lengths below 2^63.
inline Int IntBound(Wide bound)
{
   return bound > INT64_MAX ? INT64_MAX : (Int) bound;
}

}   // namespace shortest

#endif
