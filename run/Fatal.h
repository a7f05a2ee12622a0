// How a run ends when it cannot go on: one line "tool: reason" on standard
// error and exit status 1.  Report lines are flushed as they are written, so
// whatever reached the report stays there, complete.
#ifndef GRID_RUN_FATAL_H
#define GRID_RUN_FATAL_H

#include <string>

// Names the tool in messages and routes the library's terminal errors of the
// calling thread here instead of to abort().  The library's hooks are per
// thread: every worker thread calls this too.
void InstallErrorHandler(const char* tool);

const char* ToolName();

[[noreturn]] void Fatal(const std::string& message);

// Text that goes out just before a message, such as the codes that clear a
// live line on the terminal, so that the message stands on a line of its
// own; null for none.  The text must outlive the run.
void SetFatalPrefix(const char* text);

#endif
