// The report file and the console lines.  Every line goes out whole,
// newline included, in one write (retried on interruption and short
// writes), so an interrupted run leaves only complete lines behind.
// Failures end the run (Fatal.h).
#ifndef GRID_RUN_REPORTSTREAM_H
#define GRID_RUN_REPORTSTREAM_H

#include <string>

struct ReportStream {
   std::string path;
   int fd = -1;
};

// Creates the file, or truncates it to keep bytes (0: empty it).  The run
// holds an advisory lock on it from here to its end, so a second run on the
// same report is refused before anything is truncated.
void OpenReport(ReportStream& report, const char* path, long keep = 0);

// Whether another run holds the lock on the regular file at path, as it
// does on its report while it runs.
bool ReportInUse(const std::string& path);

// The message of a refusal to touch such a report.
std::string InUseMessage(const std::string& path);

// Ends the run with that message when the report at path is in use, so that
// a run which reads the report first (a resume) says so before anything it
// reads there.
void RefuseReportInUse(const std::string& path);

// Writes text and a newline.
void ReportLine(ReportStream& report, const std::string& text);

void CloseReport(ReportStream& report);

// The same for standard output.
void ConsoleLine(const std::string& text);

// A line "tool: text" on standard error, for what a run tells without
// failing.  A failed write is let go: standard error has no fallback.
void NoteLine(const std::string& text);

// Writes all of text to fd, retrying after interruptions and short writes;
// false with errno set on failure.
bool WriteWhole(int fd, const std::string& text);

#endif
