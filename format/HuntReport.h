// The report of a multiplier search, written and read in one place.
//
//   m p1 p2 ...                                   the modulus and the listed primes (2^k alone)
//   settings first <F> last <L> dims <T> mode <estimate|exact>
//            [space range|sample min <A> max <B> [generator mcg] [seed <S>[,<S>...]]]
//            [figure projections <T1>,...,<TD>|[figure geometric] [figure lag <L>]]
//            [norm rogers|bestlat|upper] [record <X>] [log step <X>]
//            [table top <N>|table above <X> [per lattice]]
//                                                 only when they are not the defaults; the
//                                                 seeds for a sample only, one per shard merged
//   time <s> n <e> l <a> <merit>                  an improvement; with a log step, one that
//                                                 reaches a higher multiple of it, and the
//                                                 best last if none did after it
//   entry <e> <a> <merit> <f2> ... <fT>           a candidate entering the table of results,
//                                                 its reals in the fewest digits that read back;
//                                                 over sets of coordinates, each family's
//                                                 minimum and the index of its set instead
//   checkpoint <s> through <E> n <e> l <a> <merit>
//                                                 positions up to E are done; the best so far
//   time <s> l <a> <merit>                        the summary, last
// (with --mrg, improvements, entries and the summary end with the
// candidate's coefficients, "[a_1,...,a_k]" per component)
//
// Fields after the first line are tab-separated.  Seconds, positions and
// multipliers are decimal integers; merits are doubles as the standard
// stream writes them by default.  A position is the exponent e of g^e, the
// index of a multiplier in its range (1 for the first admissible one), or
// the number of a draw.
#ifndef GRID_FORMAT_HUNTREPORT_H
#define GRID_FORMAT_HUNTREPORT_H

#include "format/HuntSettings.h"
#include "format/ResultTable.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <functional>
#include <string>
#include <vector>

std::string EchoLine(const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors);

// The most CPU seconds a line records, and a reader takes back.
const long MaxReportSeconds = (1L << 62) - 1;

// A search of whole generators (--mrg) ends its improvements, entries and
// summary with a last field that shows the candidate, its coefficient
// vectors "[a_1,...,a_k]..." (a reader keeps it in HuntLine::shown); the
// multiplier field is then the candidate's number in its space.
std::string ImprovementLine(long seconds, const NTL::ZZ& position, const NTL::ZZ& multiplier,
                            double merit, const std::string& shown = "");

std::string CheckpointLine(long seconds, const NTL::ZZ& through, const NTL::ZZ& position,
                           const NTL::ZZ& multiplier, double merit);

std::string EntryLine(const ResultRow& row, const std::string& shown = "");

std::string SummaryLine(long seconds, const NTL::ZZ& multiplier, double merit,
                        const std::string& shown = "");

// The first line: false unless it is a modulus followed by at least one
// number, each a decimal integer, or a power of two alone.
bool ParseEchoLine(NTL::ZZ& m, NTL::Vec<NTL::ZZ>& factors, const std::string& line);

// A line after the first.  The merit is kept as written, so that a reader can
// compare it with the text a recomputed merit gives.
struct HuntLine {
   enum Kind { Settings, Improvement, Checkpoint, Entry, Summary, Unknown } kind = Unknown;
   long number = 0;    // its line number in the file
   long seconds = 0;   // 0 .. MaxReportSeconds
   NTL::ZZ through;    // checkpoints
   NTL::ZZ position;   // improvements and checkpoints (the best's)
   NTL::ZZ multiplier;
   std::string merit;
   std::string shown;       // the candidate as shown, of a search of whole generators
   HuntSettings settings;   // settings lines
   ResultRow row;           // entries
};

HuntLine ParseHuntLine(const std::string& line);

// The longest line a reader takes: a modulus and its factors of the largest
// size the tools accept, with room to spare.
const long MaxHuntLineBytes = 1L << 22;

// A report as read back.  Lines that do not parse are kept as Unknown, so
// that the reader can decide what a damaged tail means.
struct HuntReportFile {
   std::string path;
   std::string echo;
   NTL::ZZ m;
   NTL::Vec<NTL::ZZ> factors;
   bool hasSettings = false;
   HuntSettings settings;
   std::vector<HuntLine> lines;   // after the first line and the settings
   bool cutShort = false;         // the last line has no newline
   long headerBytes = 0;          // the first line and the settings, newlines included
   // Bytes up to and including the last whole checkpoint line, and its index
   // in lines; headerBytes and -1 when there is none.
   long checkpointBytes = 0;
   long lastCheckpoint = -1;
};

// Reads a regular file, line by line and bounded; false with the reason for
// a file that cannot be read, is not a regular file, holds a line that is too
// long, or does not begin as a search report.
bool ReadHuntReport(HuntReportFile& report, const std::string& path, std::string& error);

// The same, but each line after the first and the settings goes to line as
// it is read, and report.lines stays empty, so that a report of any length
// is read in the memory of one line.  line returns false, with error set, to
// stop the reading, which then returns false.
bool ScanHuntReport(HuntReportFile& report, const std::string& path, std::string& error,
                    const std::function<bool(const HuntLine&)>& line);

// Whether path holds the report of a search that did not finish, one a new
// report must not cut: a whole checkpoint line and no summary.  Then the
// settings it records and the position its last checkpoint reached.  False
// for a missing file, one that is not regular or not a search report, and
// a finished search.  The file is read once, in bounded memory.
bool UnfinishedSearch(const std::string& path, HuntSettings& settings, NTL::ZZ& through);

// Refuses a new report at path where another run holds the report, or over
// an unfinished search: false with a message that says how far the search
// got and the command that continues it, with -j jobs and --table table (a
// placeholder when empty) where the report keeps a table.
bool CheckNewReport(const std::string& path, std::string& error, long jobs = 1,
                    const std::string& table = "");

#endif
