// The search report's lines after the first: an improvement, and the
// summary that ends it.  The seconds come as text, so that the merge can sum
// them in ZZ.
#ifndef GRID_REPORT_LINES_H
#define GRID_REPORT_LINES_H

#include "Search.h"

#include <string>

std::string ImprovementLine(const std::string& seconds, const BestRecord& b);

std::string SummaryLine(const std::string& seconds, const BestRecord& best);

#endif
