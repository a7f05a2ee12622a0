// A scan run as a search runs it, of any candidate source or of the
// exponents of a primitive root, with its log of records and its table, for the tests that compare
// the abandoning scan with every candidate scored in full.
#ifndef GRID_TESTS_SEARCH_SCANRUN_H
#define GRID_TESTS_SEARCH_SCANRUN_H

#include "tests/support/Support.h"

#include "lattice/merit/FigureOfMerit.h"
#include "search/Exponents.h"
#include "search/Record.h"
#include "search/Scan.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <gtest/gtest.h>

#include <vector>

struct Scanned {
   std::vector<Logged> lines;
   std::vector<ResultRow> table;
};

// The candidates of source at positions first .. last, scored by merit on
// jobs threads, abandoned or in full, the table following rule.
inline Scanned ScanSource(const CandidateSource& source, const NTL::ZZ& first, const NTL::ZZ& last,
                          const MeritRule& merit, long jobs, bool abandon, const TableRule& rule)
{
   ScanPlan plan;
   plan.source = &source;
   plan.first = first;
   plan.last = last;
   plan.merit = merit;
   plan.jobs = jobs;
   plan.abandon = abandon;
   ResultTable table;
   StartTable(table, rule);
   Scanned o;
   BestRecord best;
   ScanEvents events;
   events.improved = [&](const BestRecord& b) {
      o.lines.push_back(Logged{b.position, b.multiplier, b.merit});
   };
   EXPECT_EQ(ScanCandidates(best, plan, events, &table), ScanEnd::Finished);
   o.table = BestRows(table);
   return o;
}

// Exponents first .. last of g mod m (factors the primes of m - 1), scored
// by merit on jobs threads, the table keeping the top best.
inline Scanned RunScan(const NTL::ZZ& m, const NTL::ZZ& g, const NTL::Vec<NTL::ZZ>& factors,
                       const MeritRule& merit, long first, long last, long jobs, bool abandon,
                       long top)
{
   ExponentSource source;
   PrepareExponents(source, m, g, factors, NTL::ZZ(first), NTL::ZZ(last));
   TableRule rule;
   rule.top = top;
   rule.dims = MeritValues(merit) + 1;
   rule.projections = merit.projections;
   return ScanSource(source, NTL::ZZ(first), NTL::ZZ(last), merit, jobs, abandon, rule);
}

#endif
