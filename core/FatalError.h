// How a run ends when it cannot go on: one line "tool: reason" on standard
// error and exit status 1.  Report lines are flushed as they are written, so
// whatever reached the report stays there, complete.
#ifndef GRID_FATAL_ERROR_H
#define GRID_FATAL_ERROR_H

#include <string>

// Names the tool in messages and routes the library's terminal errors of the
// calling thread here instead of to abort().  The library's hooks are per
// thread: every worker thread calls this too.
void InstallErrorHandler(const char* tool);

const char* ToolName();

[[noreturn]] void Fatal(const std::string& message);

// Whether a live status line is on the terminal: a message then clears it
// first, so that it stands on a line of its own.
void SetStatusLine(bool shown);

#endif
