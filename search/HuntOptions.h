// The command line of gridhunt: options first, in the POSIX manner, then the
// positional arguments.
#ifndef GRID_HUNT_OPTIONS_H
#define GRID_HUNT_OPTIONS_H

#include <NTL/ZZ.h>

#include <string>
#include <vector>

const long MaxJobs = 1024;

struct HuntOptions {
   long jobs = 1;
   NTL::ZZ first{1}, last{10000};
   long dims = 8;
   bool merge = false;
   bool exact = false;      // merits from the true shortest vectors
   bool help = false, version = false;
   std::vector<const char*> positional;
};

// Fills options from argv; on a bad option returns false with the message.
// Parsing stops at "--" or at the first argument that is not an option, so
// later arguments such as negative numbers stay positional.
bool ParseHuntOptions(HuntOptions& options, std::string& error, int argc, char* argv[]);

#endif
