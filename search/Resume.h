// Continuing an interrupted search from the last checkpoint of its report.
#ifndef GRID_SEARCH_RESUME_H
#define GRID_SEARCH_RESUME_H

#include "format/HuntReport.h"
#include "search/HuntSetup.h"
#include "search/Record.h"

#include <NTL/ZZ.h>

#include <string>

struct ResumePoint {
   HuntSettings settings;
   HuntSetup setup;
   NTL::ZZ through;        // positions up to here are done
   BestRecord best;        // the record there, its merit recomputed
   ResultTable table;      // the table of results there, from the report's entries
   long seconds = 0;       // CPU seconds the report has recorded so far
   long keepBytes = 0;     // the report up to its last whole checkpoint
   bool waiting = false;   // best is not logged yet: below the log step of the last one
};

// Reads the report of an interrupted search and checks it: refused, with the
// reason, when it is complete, is not a search report, or is damaged before
// its last whole checkpoint.  Every entry and improvement kept is computed
// again, and the stretch after the last of them up to the checkpoint is
// searched again (with jobs threads), no further back than the checkpoint
// before: a candidate logged there means the checkpoint passed over it.
// What follows that checkpoint is work to redo.
bool ReadResumePoint(ResumePoint& point, const std::string& path, long jobs, std::string& error);

#endif
