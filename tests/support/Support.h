// What the suites share: random integers, the known prime moduli with the
// primes of m - 1 (KnownModuli.h, which the benchmarks share too), the
// programs run as processes, and CPU seconds masked so that two runs' texts
// compare equal.
#ifndef GRID_TESTS_SUPPORT_SUPPORT_H
#define GRID_TESTS_SUPPORT_SUPPORT_H

#include "tests/support/KnownModuli.h"
#include "tests/support/RunProgram.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Uniform among the integers of exactly bits bits (bits >= 1): the top bit
// is always set.
NTL::ZZ RandomBits(std::mt19937_64& rng, long bits);

// Uniform in [0, 2^bits) (bits >= 0): at most bits bits, zero included.
NTL::ZZ RandomUpToBits(std::mt19937_64& rng, long bits);

// In [0, n) for n >= 1, off uniform by less than 2^-64.
NTL::ZZ RandomBelow(std::mt19937_64& rng, const NTL::ZZ& n);

// One improvement as a scan reports it.
struct Logged {
   NTL::ZZ position, multiplier;
   double merit;
   bool operator==(const Logged& o) const
   {
      return position == o.position && multiplier == o.multiplier && merit == o.merit;
   }
};

inline void PrintTo(const Logged& l, std::ostream* out)
{
   *out << "n=" << l.position << " a=" << l.multiplier << " merit=" << l.merit;
}

// The CPU-second fields WithoutSeconds blanks, to be or-ed together.
enum SecondsField : unsigned {
   HuntReportSeconds = 1,    // gridhunt's "time<TAB>s<TAB>" at the start of a line
   ConsoleSeconds = 2,       // gridhunt's "d<TAB>s" progress lines, "total time elapsed<TAB>s"
   MeterReportSeconds = 4,   // gridmeter's "Time [s]:<TAB>s"
   AllSeconds = 7
};

// text with each chosen field's seconds replaced by "-".
std::string WithoutSeconds(const std::string& text, unsigned fields = AllSeconds);

// A gridhunt report as every run of one search writes it: without its
// checkpoint lines and with its CPU seconds masked.
std::string ComparableHuntReport(const std::string& report);

// The centre densities of the densest lattice packings of dimensions 2 .. 8
// (Conway and Sloane, table 1.2), written exactly.
inline const long double DensestCentreDensity[7] = {1 / (2 * std::sqrt(3.0L)),
                                                    1 / (4 * std::sqrt(2.0L)),
                                                    1.0L / 8,
                                                    1 / (8 * std::sqrt(2.0L)),
                                                    1 / (8 * std::sqrt(3.0L)),
                                                    1.0L / 16,
                                                    1.0L / 16};

// The built programs, run in dir; the paths are known to the program tests
// only.
#ifdef GRIDHUNT_PATH
inline ProgramRun Hunt(const std::string& dir, std::vector<std::string> args)
{
   args.insert(args.begin(), GRIDHUNT_PATH);
   return RunProgram(args, dir);
}
#endif
#ifdef GRIDMETER_PATH
inline ProgramRun Meter(const std::string& dir, std::vector<std::string> args)
{
   args.insert(args.begin(), GRIDMETER_PATH);
   return RunProgram(args, dir);
}
#endif

#endif
