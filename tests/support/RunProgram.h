// Runs a program as a child process and collects what it did.
#ifndef GRID_TESTS_SUPPORT_RUNPROGRAM_H
#define GRID_TESTS_SUPPORT_RUNPROGRAM_H

#include <map>
#include <string>
#include <vector>

struct ProgramRun {
   int status = -1;         // exit status, or -1 when killed by a signal
   int signal = 0;          // the signal that ended it, if any
   std::string out;         // standard output
   std::string err;         // standard error
   bool timedOut = false;   // killed after the time limit
};

// argv[0] is the program path; the child runs in dir.  With a limit in
// seconds, a child still running then is killed and marked timedOut.  With a
// uid (the caller being root), the child drops to it before the exec: 126 if
// it cannot, 127 if the program is then out of its reach.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& dir,
                      double limit = 0, int uid = -1);

// Starts the program in dir with its output collected; returns its pid.
int StartProgram(const std::vector<std::string>& argv, const std::string& dir);

// Waits for the child; fills the run as RunProgram does.
ProgramRun WaitProgram(int pid);

// A fresh empty folder under the system's temporary folder, removed with
// its contents when the process exits normally (kept if GRID_KEEP_TEMP is
// set, to look at after a failure).
std::string MakeTempDir();

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// The regular files of a folder, by name, with their contents: what a
// refused run must leave as it was.
std::map<std::string, std::string> FolderFiles(const std::string& dir);

// Splits on '\n'; a final newline does not add an empty element.
std::vector<std::string> Lines(const std::string& text);

#endif
