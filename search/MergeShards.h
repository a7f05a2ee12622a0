// What a merge reads of each shard report and checks in it, line by line;
// a resume checks the lines it keeps of a report the same way.
#ifndef GRID_SEARCH_MERGESHARDS_H
#define GRID_SEARCH_MERGESHARDS_H

#include "format/HuntReport.h"
#include "search/HuntSetup.h"
#include "search/Merge.h"

#include <NTL/ZZ.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace merge {

struct LoggedLine {
   long seconds;
   NTL::ZZ e, a;
   double merit;
};

// A shard as its first reading leaves it: its other lines are read again as
// they are checked, and not kept.
struct Shard {
   HuntReportFile file;
   HuntSettings settings;            // from its settings line, or the defaults and the merge's
   std::vector<NTL::ZZ> primes;      // sorted and each once, for comparison
   std::vector<LoggedLine> logged;   // CheckKeptLines': the improvements
   std::vector<ResultRow> entries;   // and the entries
   long total = 0;
};

// What the merge does with a shard's improvements and entries, each as it is
// checked, in the order of the file.
struct ShardLines {
   std::function<void(const LoggedLine&)> improvement;
   std::function<void(const ResultRow&)> entry;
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

// Reads the shard again and checks every line after the settings, handing
// its improvements and entries to use when it is not null.
bool CheckLines(Shard& s, std::string& error, const HuntSetup& setup,
                const ShardLines* use = nullptr);

// The same checks of the first end lines of the shard as read into memory
// (a resumed report's, up to its last checkpoint), keeping its improvements
// in logged and its entries in entries, with jobs threads computing the
// merits.
bool CheckKeptLines(Shard& s, std::string& error, const HuntSetup& setup, size_t end, long jobs);

}   // namespace merge

#endif
