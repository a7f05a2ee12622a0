// Merging the reports of searches over disjoint (or overlapping) exponent
// ranges into the report of one search over their union.
#ifndef GRID_SEARCH_MERGE_H
#define GRID_SEARCH_MERGE_H

#include <string>
#include <vector>

// Reads and checks every shard, re-computing each logged merit over
// dimensions 2 .. dims (from the true shortest vectors when exact), then
// writes the merged report to out.  False with the reason when a shard is
// refused, before out is touched.
bool MergeReports(std::string& error, const char* out, const std::vector<const char*>& shards,
                  long dims, bool exact);

#endif
