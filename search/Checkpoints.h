// Checkpoints of a long search: a report line that records the last position
// committed and the best so far, written at least every few seconds of wall
// time, at SIGINT, SIGTERM and SIGHUP, and before a failure ends the run.
#ifndef GRID_SEARCH_CHECKPOINTS_H
#define GRID_SEARCH_CHECKPOINTS_H

#include "run/ReportStream.h"
#include "search/Record.h"

#include <NTL/ZZ.h>

#include <chrono>
#include <functional>
#include <string>

// Seconds of wall time between checkpoints, unless asked for fewer.
const long DefaultCheckpointSeconds = 60;

struct CheckpointState {
   ReportStream* report = nullptr;
   NTL::ZZ through;                         // every position up to here is committed
   BestRecord best;                         // the record at that point
   long secondsOffset = 0;                  // CPU seconds of the runs this one continues
   long every = DefaultCheckpointSeconds;   // seconds of wall time between checkpoints
   std::chrono::steady_clock::time_point written;
   // Saves what goes with a checkpoint, such as the table of results, just
   // before its line is written (optional); false with the reason.
   std::function<bool(std::string& error)> save;
};

// SIGINT, SIGTERM and SIGHUP only set a flag, which the search reads after
// each commit.  A SIGHUP the process was started with ignored (nohup) stays
// ignored.
void CatchStopSignals();

// The signal caught, or 0.
int StopSignal();

// The CPU seconds to write: this run's and those it continues.
long ReportSeconds(const CheckpointState& c);

// The state after a commit that reached through with the given record.
void Committed(CheckpointState& c, const NTL::ZZ& through, const BestRecord& best);

// Writes a checkpoint if the interval has passed.
void CheckpointIfDue(CheckpointState& c);

// Writes a checkpoint now.  A failed save still gets its line, from which
// --resume rebuilds the table out of the report's entries; then the run
// ends with the reason.
void WriteCheckpoint(CheckpointState& c);

// Makes a failure that ends the run write a checkpoint of c first.
void CheckpointOnFatal(CheckpointState& c);

#endif
