// The command line of gridhunt: its table of options, and the options of one
// run.
#ifndef GRID_SEARCH_HUNTOPTIONS_H
#define GRID_SEARCH_HUNTOPTIONS_H

#include "format/HuntReport.h"
#include "run/Options.h"
#include "search/HuntSetup.h"

#include <NTL/ZZ.h>

#include <string>
#include <vector>

const long MaxJobs = 1024;

// The most rows --top keeps: each is held in memory, with its T - 1 values.
const long MaxTableRows = 1L << 24;

// The options, in the order of the table, which places each entry by its
// option.
enum HuntOption {
   Jobs,
   First,
   Last,
   Dims,
   Projections,
   Lag,
   Geometric,
   Exact,
   Norm,
   MinMultiplier,
   MaxMultiplier,
   Bits,
   Mcg,
   Mrg,
   Mwc,
   CoefficientBits,
   Fast,
   PeriodPrimes,
   PeriodFirst,
   Sample,
   Seed,
   Record,
   LogStep,
   Table,
   Top,
   Above,
   PerLattice,
   JsonFile,
   Merge,
   Resume,
   Checkpoint,
   Help,
   Version,
   HuntOptionCount
};

// The values come from the table's defaults and the command line.
struct HuntOptions {
   long jobs;
   NTL::ZZ first, last;
   long dims;
   std::vector<long> projections;   // t_1 .. t_d of the figure over sets of coordinates
   long lag = 1;                    // the figure of the coordinates 0, lag, 2 lag, ...
   bool geometric = false;          // G_T instead of the minimum
   bool merge = false;
   bool exact = false;   // merits from the true shortest vectors
   NormKind norm = NormKind::Standard;
   NTL::ZZ minMultiplier, maxMultiplier;
   long bits = 0;      // the multipliers of this many bits
   bool mcg = false;   // 2^k: multiplicative generators
   bool mrg = false;   // MRGs: the positional arguments are patterns and moduli
   bool mwc = false;   // MWCs: the positional arguments are the base and lag
   NTL::ZZ mwcBase;
   long mwcLag = 0;
   long coefficientBits = 0;            // each coefficient below 2^B in magnitude
   bool fast = false;                   // |a| (m mod |a|) < m
   bool periodFirst = false;            // the test of full period before the merit
   NTL::Vec<NTL::ZZ> periodPrimes;      // primes of m-1 and r given for the test of full period
   std::vector<std::string> patterns;   // --mrg's, with their moduli
   std::vector<NTL::ZZ> moduli;
   NTL::ZZ sample, seed;           // draws from the range
   double record = 0;              // the merit the record starts at
   double logStep = 0;             // improvements logged at once by steps of this
   const char* table = nullptr;    // the file of the table of results
   long top = 0;                   // its rows: the top best, or
   double above = 0;               // every candidate of at least this merit
   bool perLattice = false;        // one row per lattice
   const char* json = nullptr;     // the table of results as JSON, too
   const char* resume = nullptr;   // the report to continue
   long checkpointSeconds;         // wall time between checkpoints
   bool help = false, version = false;
   std::vector<bool> given;   // by HuntOption: set on the command line
   std::vector<const char*> positional;
};

extern const std::vector<OptionEntry> HuntOptionTable;

// Whether the command line asks for a range of multipliers.
bool RangeGiven(const HuntOptions& options);

// The options given that exclude each other, or that do not apply to the
// mode or kind of the run (--merge, --resume, --mrg, --mwc, a sample);
// false with the message.
bool CheckHuntOptions(const HuntOptions& options, std::string& error);

// Fills options from argv; on a bad option returns false with the message.
bool ParseHuntOptions(HuntOptions& options, std::string& error, int argc, char* argv[]);

// The settings a search's options ask for, with the setup prepared for them;
// false with the reason.  A range's positions default to all of it; the
// exponents keep their default range, which may pass m - 1 on a small prime,
// as it always has.  A range of positions without an admissible candidate is
// kept: it is a shard like any other, and its report merges.
bool SettleHunt(HuntSettings& settings, HuntSetup& setup, const HuntOptions& options,
                const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors, std::string& error);

#endif
