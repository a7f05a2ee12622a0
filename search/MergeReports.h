// Merging the reports of searches over disjoint (or overlapping) exponent
// ranges into the report of one search over their union.
#ifndef GRID_MERGE_REPORTS_H
#define GRID_MERGE_REPORTS_H

#include <vector>

// Reads and checks every shard, re-computing each logged merit over
// dimensions 2 .. dims (from the true shortest vectors when exact), then
// writes the merged report to out.  A fault in any shard ends the run before
// out is touched.
void MergeReports(const char* out, const std::vector<const char*>& shards, long dims, bool exact);

#endif
