// How a run ends when it cannot go on: one line "tool: reason" on standard
// error and exit status 1.  Report lines are flushed as they are written, so
// whatever reached the report stays there, complete.
#ifndef GRID_RUN_FATAL_H
#define GRID_RUN_FATAL_H

#include <string>

// Names the tool in messages and routes the library's terminal errors of the
// calling thread here instead of to abort().  The library's hooks are per
// thread: every worker thread calls this too.  SIGPIPE is ignored, so that a
// closed pipe is a failed write.
void InstallErrorHandler(const char* tool);

const char* ToolName();

[[noreturn]] void Fatal(const std::string& message);

// The same with another exit status, such as 128 + a signal's number.
[[noreturn]] void FatalStatus(int status, const std::string& message);

// The exit status of a command line without its operands, apart from 1, so
// that a script can tell a call it got wrong from a run that failed.
const int UsageStatus = 2;

// Missing operands: the usage line on standard error, and UsageStatus.
[[noreturn]] void UsageFailure(const std::string& usage);

// Work to do before a fatal message ends the run, such as writing a
// search's checkpoint.  It runs once, and only when the failure comes from
// the thread that installed the handler with the tool's name; a failure
// inside it ends the run without it.
void SetFatalCleanup(void (*cleanup)());

// The other way a check fails: back to its caller, which decides whether the
// run ends.  error = why; false.
bool Fail(std::string& error, const std::string& why);

// The same, the reason prefixed by the file it concerns and its line:
// "path:line: why", or "path: why" for line 0.
bool FailAt(std::string& error, const std::string& path, long line, const std::string& why);

// Text that goes out just before a message, such as the codes that clear a
// live line on the terminal, so that the message stands on a line of its
// own; null for none.  The text must outlive the run.
void SetFatalPrefix(const char* text);

#endif
