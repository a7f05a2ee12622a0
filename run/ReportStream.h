// The report file and the console lines.  Every line is written whole,
// newline included, and flushed at once, so an interrupted run leaves only
// complete lines behind.  Failures end the run (FatalError.h).
#ifndef GRID_REPORT_STREAM_H
#define GRID_REPORT_STREAM_H

#include <fstream>
#include <string>

struct ReportStream {
   std::string path;
   std::ofstream out;
};

// Creates or truncates the file.
void OpenReport(ReportStream& report, const char* path);

// Writes text and a newline, then flushes.
void ReportLine(ReportStream& report, const std::string& text);

void CloseReport(ReportStream& report);

// The same for standard output.
void ConsoleLine(const std::string& text);

#endif
