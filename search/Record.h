// The record of a search's results: the best candidate so far, and the
// table of the best ones or of every one above a merit.
#ifndef GRID_SEARCH_RECORD_H
#define GRID_SEARCH_RECORD_H

#include "format/ResultTable.h"
#include "lattice/merit/MeritTies.h"
#include "search/HuntSetup.h"

#include <NTL/ZZ.h>

#include <cmath>
#include <memory>
#include <string>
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

// The candidates a search keeps beside its best: the top best, or every one
// whose merit is at least above, either only above the record's start,
// ranked by CompareMerits (MeritTies.h), ties
// to the earlier position.  Rows are offered in increasing order of position.
// A multiplier is listed once: a repeated draw of it is passed over.  With
// lattices, the table keeps one row per lattice (LatticeName, Space.h): the
// best of the multipliers that share it, which an estimate can tell apart.
struct TableRule {
   long top = 0;
   double above = 0;
   long dims = 2;                                 // rows hold dims - 1 values: f_2 .. f_dims, or
                                                  // a figure's over sets (MeritValues)
   const ProjectionRule* projections = nullptr;   // that figure's, which must outlive the table
   MeritTies ties;                                // exact ties where the normalization has them
   bool repeats = false;                          // a multiplier can come twice (a sample's draws)
   const HuntSetup* lattices = nullptr;           // one row per lattice; must outlive the table
   double start = 0;                              // the record's: only rows above it are kept
   bool mwc = false;                              // shown: an MWC's modulus, not coefficients
   const HuntSetup* shown = nullptr;              // an MRG search's, whose rows show their
                                                  // coefficients in a last column
};

// The table's rule for a search (or merge) of these settings; setup must
// outlive it.
TableRule SearchTableRule(const HuntSetup& setup, const HuntSettings& settings);

// Each row is kept in a slot of one size, 8 dims + 2 width bytes (3 width
// with lattices): the merit and its dims - 1 values, then the position, the
// multiplier and the lattice's name in width bytes each, width growing with
// the largest integer kept.  No row holds memory of its own.
struct ResultTable {
   TableRule rule;
   long width = 8;    // bytes of each integer, a multiple of 8
   long stride = 0;   // doubles per slot
   long count = 0;    // slots in use
   std::vector<std::unique_ptr<double[]>> blocks;
   std::vector<double> scratch;   // the row being offered
   std::vector<long> heap;        // top: the slots, a heap with the worst row first
   std::vector<long> place;       // top: each slot's index in heap
   std::vector<long> keys;        // the slots by multiplier or lattice, -1 for none
   long keyed = 0;
};

void StartTable(ResultTable& table, const TableRule& rule);

// Keeps the row if it belongs in the table; true if it was kept (a later
// row may still push it out of a top table).
bool OfferRow(ResultTable& table, const ResultRow& row);

// The merit at or below which a candidate can no longer enter the table:
// for top N, just below the N-th best so far as far as exact ties need (0
// before there are N); for above X, the largest double below X; at least the record's start.
double TableBound(const ResultTable& table);

// A copy of the table, rows and all (a table holds its rows in blocks of its
// own, so it is not copied by assignment).
void CopyTable(ResultTable& to, const ResultTable& from);

// The rows, best first.
long TableRows(const ResultTable& table);
std::vector<ResultRow> BestRows(const ResultTable& table);

// Replaces the file at path by the table, written as it goes rather than
// built whole: the header, then the rows best first (ResultTable.h, or
// ProjectionTable.h for a figure over sets), with lattices each with the
// name of its lattice in a last column, or for an MRG search with its
// coefficient vectors (ShownCandidate).  False with the reason.
bool WriteTable(const std::string& path, const ResultTable& table, const char* positionName,
                std::string& error);

#endif
