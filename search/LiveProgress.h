// A live progress line on standard error for long searches, only when
// standard error is a terminal: logs and pipes stay clean.
#ifndef GRID_SEARCH_LIVEPROGRESS_H
#define GRID_SEARCH_LIVEPROGRESS_H

#include <NTL/ZZ.h>

#include <chrono>

struct LiveProgress {
   bool on = false;
   bool drawn = false;
   NTL::ZZ total;
   const char* unit = "exponents";   // what is counted
   std::chrono::steady_clock::time_point start, shown;
};

void StartLiveProgress(LiveProgress& p, const NTL::ZZ& total);

// Redraws the line, at most a few times a second.
void UpdateLiveProgress(LiveProgress& p, const NTL::ZZ& done, double best);

// Clears the line, to be drawn again at the next update: before a line on
// standard output, which may share the terminal.
void EndLiveProgress(LiveProgress& p);

#endif
