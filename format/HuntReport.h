// The report of a multiplier search, written and read in one place.
//
//   m p1 p2 ...                                   the modulus and the listed primes
//   time <s> n <e> l <a> <merit>                  an improvement, tab-separated
//   time <s> l <a> <merit>                        the summary, last
//
// Seconds, positions and multipliers are decimal integers; merits are doubles
// as the standard stream writes them by default.
#ifndef GRID_FORMAT_HUNT_REPORT_H
#define GRID_FORMAT_HUNT_REPORT_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>

std::string EchoLine(const NTL::ZZ& m, const NTL::Vec<NTL::ZZ>& factors);

std::string ImprovementLine(const NTL::ZZ& seconds, const NTL::ZZ& position,
                            const NTL::ZZ& multiplier, double merit);

std::string SummaryLine(const NTL::ZZ& seconds, const NTL::ZZ& multiplier, double merit);

// The first line: false unless it is a modulus followed by at least one
// number, each a decimal integer.
bool ParseEchoLine(NTL::ZZ& m, NTL::Vec<NTL::ZZ>& factors, const std::string& line);

// A line after the first.  The merit is kept as written, so that a reader can
// compare it with the text a recomputed merit gives.
struct HuntLine {
   enum Kind { Improvement, Summary, Unknown } kind = Unknown;
   long seconds = 0;   // 0 .. 2^62
   NTL::ZZ position;   // improvements only
   NTL::ZZ multiplier;
   std::string merit;
};

HuntLine ParseHuntLine(const std::string& line);

#endif
