// The record of a search's results: the best candidate so far, and the
// table of the best ones or of every one above a merit.
#ifndef GRID_SEARCH_RECORD_H
#define GRID_SEARCH_RECORD_H

#include "format/ResultTable.h"

#include <NTL/ZZ.h>

#include <cmath>
#include <vector>

// The best multiplier so far, at its position (the exponent e of g^e, the
// index in a range of multipliers or the number of a draw); merit 0 before
// the first.  A record that starts at a merit keeps only a candidate above it.
struct BestRecord {
   NTL::ZZ position;
   NTL::ZZ multiplier;
   double merit = 0.0;
   double start = 0.0;
};

// Keeps the candidate if it beats the best and the start strictly, so that
// ties go to the earlier position; true if it was kept.
inline bool OfferCandidate(BestRecord& best, const NTL::ZZ& position, const NTL::ZZ& multiplier,
                           double merit)
{
   if (!(merit > best.merit && merit > best.start))
      return false;
   best.position = position;
   best.multiplier = multiplier;
   best.merit = merit;
   return true;
}

// The merit a candidate must beat to change the record: the bound for
// abandoning it early.
inline double RecordBound(const BestRecord& best)
{
   return best.merit > best.start ? best.merit : best.start;
}

// Whether an improvement to merit goes to the log at once, logged being the
// merit of the last one logged (the record's start before the first): with a
// step above 0 only when it reaches a higher multiple of the step, so that
// at most 1/step + 1 lines are logged; otherwise always.  Every improvement
// that does so for a union of disjoint ranges does so in its own range,
// since its record there is no higher, so shards merge.
inline bool RaisesLevel(double merit, double logged, double step)
{
   return step > 0 ? std::floor(merit / step) > std::floor(logged / step) : merit > logged;
}

// The candidates a search keeps beside its best: the top best (ties to the
// earlier position), or every one whose merit is at least above; either only
// above the record's start.  Rows are offered in increasing order of
// position.
struct ResultTable {
   long top = 0;
   double above = 0;
   std::vector<ResultRow> rows;   // for top, a heap with the worst row first
   double start = 0;              // the record's
};

// Keeps the row if it belongs in the table; true if it was kept (a later
// row may still push it out of a top table).
bool OfferRow(ResultTable& table, const ResultRow& row);

// The merit at or below which a candidate can no longer enter the table:
// for top N, the N-th best so far (0 before there are N); for above X, the
// largest double below X; at least the record's start.
double TableBound(const ResultTable& table);

#endif
