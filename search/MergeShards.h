// What a merge reads of each shard report and checks in it, line by line;
// a resume checks the lines it keeps of a report the same way.
#ifndef GRID_SEARCH_MERGESHARDS_H
#define GRID_SEARCH_MERGESHARDS_H

#include "format/HuntReport.h"
#include "search/HuntSetup.h"
#include "search/Merge.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <vector>

namespace merge {

struct LoggedLine {
   long seconds;
   NTL::ZZ e, a;
   double merit;
};

struct Shard {
   HuntReportFile file;
   HuntSettings settings;    // from its settings line, or the defaults and the merge's
   std::vector<NTL::ZZ> primes;   // sorted and each once, for comparison
   std::vector<LoggedLine> logged;
   std::vector<ResultRow> entries;
   long total = 0;
};

// "exponent 5" or "exponents 5..9", or the same of positions.
std::string Positions(const HuntSettings& s, const NTL::ZZ& from, const NTL::ZZ& to);
std::string InNoShard(const HuntSettings& s, const NTL::ZZ& from, const NTL::ZZ& to);

// The same multipliers at the same positions, whatever the range of
// positions; samples may differ in their seeds.
bool SameSpace(const HuntSettings& a, const HuntSettings& b);

// The same figure of merit and table.
bool SameScoring(const HuntSettings& a, const HuntSettings& b);

// The options that give a shard's scoring, for messages.
std::string Flags(const HuntSettings& s);

// Reads a shard and settles its settings; its lines are checked later.
bool ReadShard(Shard& s, std::string& error, const char* path, const MergeOptions& o);

// Checks every line after the settings, or only the first end of them, and
// keeps its improvements and entries; with jobs threads computing the merits.
bool CheckLines(Shard& s, std::string& error, const HuntSetup& setup, size_t end = SIZE_MAX,
                long jobs = 1);

}   // namespace merge

#endif
