// A search's figure M_{t_1, ..., t_d} over sets of coordinates
// (Projections.h), for generators of order 1: every set of s coordinates
// has a dual lattice of determinant m, so its value is normalized as
// dimension s of the run's own table, and its squared-length bound is that
// dimension's.  A candidate is abandoned at the first set at or below the
// bound, the sets taken in the order that rejects most candidates soonest
// for their cost (docs/performance.md measures it).
#ifndef GRID_LATTICE_MERIT_PROJECTIONMERIT_H
#define GRID_LATTICE_MERIT_PROJECTIONMERIT_H

#include "lattice/merit/FigureOfMerit.h"

#include <NTL/ZZ.h>

#include <vector>

// One set of the figure.  Family 0 is the successive dimensions, t = 2 ..
// t_1; family f >= 1 the sets of f + 1 coordinates.
struct ProjectionStep {
   long family = 0;
   long t = 0;     // family 0: the dimension
   long set = 0;   // family f >= 1: the index in ProjectionRule::sets
};

struct ProjectionRule {
   std::vector<long> t;                   // t_1 .. t_d
   std::vector<std::vector<long>> sets;   // MeritProjections(t), family by family
   std::vector<long> start;               // start[f]: the index in sets of family f's first set
   long top = 0;                          // the largest coordinate of any set
   std::vector<ProjectionStep> order;     // every set once; family 0 in increasing t
};

// The rule of t_1 .. t_d, which CheckMeritDimensions accepts, in the order
// of evaluation: the pairs, each a plane in machine words, the successive
// dimensions up to EarlyDims, the triples, the quadruples and so on, then
// the successive dimensions left, whose enumerations cost the most and
// reject the fewest.
void StartProjectionRule(ProjectionRule& rule, const std::vector<long>& t);

// The successive dimensions evaluated before the sets of three or more.
const long EarlyDims = 8;

// A figure's values, two per family, successive first: the family's
// minimum and the index in the family of the first set that attains it
// (for the successive dimensions t - 2).
inline long ProjectionValues(const ProjectionRule& rule)
{
   return 2 * (long) rule.t.size();
}

// The values before any set: each family's minimum above every value, so
// that its first set replaces it.
inline void StartFamilyValues(double* values, const ProjectionRule& rule)
{
   for (size_t f = 0; f < rule.t.size(); f++) {
      values[2 * f] = 2;
      values[2 * f + 1] = 0;
   }
}

// Folds the value of family f's set of that index into its minimum, ties to
// the first set.
inline void FoldFamilyValue(double* values, long family, double value, long index)
{
   double& least = values[2 * family];
   double& at = values[2 * family + 1];
   if (value < least || (value == least && index < at)) {
      least = value;
      at = (double) index;
   }
}

// The coordinates of family f's set of that index; empty for none.
std::vector<long> FamilySet(const ProjectionRule& rule, long family, long index);

// The merit of multiplier a mod m over the rule's sets, as FigureOfMerit
// and FigureOfMeritAbove (cache not null) give it, with rule.projections's
// values.  The order decides only where a candidate is abandoned: a merit
// above the bound is the full one.
bool ProjectionMerit(double& merit, const NTL::ZZ& m, const NTL::ZZ& a, const MeritRule& rule,
                     double bound, SquareBounds* cache, double* values);

#endif
