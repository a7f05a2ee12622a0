// gridmeter: the normalized spectral value of x(n+1) = a*x(n) + c mod m in
// every dimension from 2 up to a chosen one, on the lattice of its kind.

#include "format/HuntReport.h"
#include "format/MeterReport.h"
#include "format/MeterTable.h"
#include "lattice/Generator.h"
#include "lattice/Limits.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/Profile.h"
#include "run/CpuSeconds.h"
#include "run/Fatal.h"
#include "run/Options.h"
#include "run/ParseNumber.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "run/WholeFile.h"
#include "search/PrimitiveRoot.h"

#include <NTL/ZZ.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace NTL;

namespace {

enum { Exact, Mcg, Norm, Merits, Table, NameRows, Help, Version, MeterOptionCount };

using MeterEntries = std::array<OptionEntry, MeterOptionCount>;

// Each entry at its option's place, so that the table keeps the enum's order.
constexpr MeterEntries Entries()
{
   MeterEntries t{};
   t[Exact] = {"exact", 0, nullptr, nullptr,
               "values from the true shortest vectors, the ones to publish, not LLL estimates"};
   t[Mcg] = {"mcg", 0, nullptr, nullptr,
             "multiplicative generator mod 2^k: the lattice of 2^(k-2)"};
   t[Norm] = {"norm", 0, "NAME", nullptr,
              "normalize by hermite (default: densest lattices to 8, Rogers above), rogers, "
              "bestlat or upper"};
   t[Merits] = {"merits", 0, nullptr, nullptr,
                "print the figures of merit M_T and H_T, T = 2..dim, on standard output"};
   t[Table] = {"table", 0, "FILE", nullptr, "also write t, squared length, value and norm to FILE"};
   t[NameRows] = {"name-rows", 0, nullptr, nullptr,
                  "each row of the table also names its generator: lcg or mcg, modul, mult"};
   t[Help] = {"help", 'h', nullptr, nullptr, "show this text"};
   t[Version] = {"version", 0, nullptr, nullptr, "show the version"};
   return t;
}

constexpr MeterEntries MeterEntryTable = Entries();

static_assert(EveryOptionHasItsEntry(MeterEntryTable),
              "an option of the enum has no entry in the table");

const std::vector<OptionEntry> Options(MeterEntryTable.begin(), MeterEntryTable.end());

struct MeterOptions {
   bool exact = false, mcg = false, merits = false, nameRows = false, help = false, version = false;
   NormKind norm = NormKind::Standard;
   const char* table = nullptr;
};

bool Take(void* target, int option, const char* value, std::string& error)
{
   MeterOptions& o = *static_cast<MeterOptions*>(target);
   if (option == Norm) {
      if (NormOptionByName(o.norm, value))
         return true;
      error = std::string("--norm must be hermite, rogers, bestlat or upper, not '") + value + "'";
      return false;
   }
   if (option == Table) {
      o.table = value;
      return true;
   }
   bool& flag = option == Exact      ? o.exact
                : option == Mcg      ? o.mcg
                : option == Merits   ? o.merits
                : option == NameRows ? o.nameRows
                : option == Help     ? o.help
                                     : o.version;
   flag = true;
   return true;
}

const char* const Usage = "gridmeter <output-file-name> <dim> <mult> <modul>";

void usage()
{
   ConsoleLine(Usage);
}

void help()
{
   usage();
   ConsoleLine("");
   ConsoleLine("Writes the normalized spectral value of a generator's lattice in every");
   ConsoleLine("dimension from 2 to dim (at most " + Text(MaxDims) +
               ") to the report file. The kinds it");
   ConsoleLine("judges, on the lattice of modul and mult unless said:");
   ConsoleLine("  modul prime: x(n+1) = mult * x(n) mod modul, mult a primitive root;");
   ConsoleLine("  modul = 2^k: the full-period LCG x(n+1) = mult * x(n) + c mod 2^k, c odd,");
   ConsoleLine("    mult = 1 mod 4; with --mcg the MCG x(n+1) = mult * x(n) mod 2^k, k >= 3,");
   ConsoleLine("    mult = 5 mod 8, odd seed, on the lattice of 2^(k-2);");
   ConsoleLine("  any other modul: the LCG x(n+1) = mult * x(n) + c mod modul.");
   ConsoleLine("Standard error names the kind judged for 2^k without --mcg, and a multiplier");
   ConsoleLine("that cannot give its kind full period.");
   ConsoleLine("");
   ConsoleLine("By default a value is an LLL estimate, which can only be too high; the values");
   ConsoleLine("to publish are those of --exact, from the true shortest vectors.");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   for (const std::string& line : OptionHelp(Options))
      ConsoleLine(line);
}

}   // namespace

int main(int argc, char* argv[])
{
   InstallErrorHandler("gridmeter");
   MeterOptions options;
   std::string error;
   int first = argc;
   if (!ParseOptions(Options, Take, &options, argc, argv, first, error))
      Fatal(error);
   if (options.help) {
      help();
      return 0;
   }
   if (options.version) {
      ConsoleLine(std::string("gridmeter ") + GRID_VERSION);
      return 0;
   }
   char** args = argv + first;
   if (argc - first < 4)
      UsageFailure(Usage);
   if (argc - first > 4)
      Fatal(std::string("unexpected argument '") + args[4] + "' (options come first)\n" + Usage);
   if (options.nameRows && !options.table)
      Fatal("--name-rows needs --table FILE");

   // Every argument is checked before the report is opened, so that a
   // refused run leaves an existing report as it was.
   ZZ d = NumberArgument("dimension", args[1]);
   ZZ a = NumberArgument("multiplier", args[2]);
   ZZ m = NumberArgument("modulus", args[3]);
   if (d < 1)
      Fatal("dimension " + Text(d) + " is below 1, the lowest supported");
   if (d > MaxDims)
      Fatal("dimension " + Text(d) + " is above " + Text(MaxDims) + ", the highest supported");
   if (m < 2)
      Fatal("the modulus " + Text(m) + " is below 2");
   const long dim = conv<long>(d);

   // A multiplicative generator mod 2^k is judged on the lattice of its
   // outputs, that of 2^(k-2); the report still names m and a as given.
   Generator g;
   std::string why;
   if (!(options.mcg ? McgGenerator(g, m, a, why) : LcgGenerator(g, m, a, why)))
      Fatal(why);
   if (options.table && !*options.table)
      Fatal("--table needs a file name");
   if (options.table && SameFile(options.table, args[0]))
      Fatal(std::string("the table '") + options.table + "' cannot be the report");
   if (options.table && !CanReplaceFile(options.table, why))
      Fatal(why);
   // Nor is the report written over one in use or an unfinished search's.
   if (!CheckNewReport(args[0], why))
      Fatal(why);

   ReportStream report;
   OpenReport(report, args[0]);
   // What was judged, where the modulus alone does not say it; the report
   // stays as it was.
   const long k = PowerOfTwoExponent(m);
   if (k && !options.mcg)
      NoteLine("judged the LCG x(n+1) = a*x(n) + c mod 2^" + Text(k) +
               ", c odd, on the lattice of 2^" + Text(k) +
               (k >= 3 ? " (the MCG x(n+1) = a*x(n) is judged with --mcg, on that of 2^" +
                            Text(k - 2) + ")"
                       : ""));
   const std::string shortPeriod = ShortPeriod(g);
   if (!shortPeriod.empty())
      NoteLine(shortPeriod);
   for (const std::string& line : MeterHeader(
           m, a, dim, options.exact, options.mcg ? &g.modulus : nullptr, NormName(options.norm)))
      ReportLine(report, line);

   NormTable norm;
   MeterNormTable(norm, g.modulus, options.norm, std::max(2L, dim));
   // The rows name the generator as the report does, by m and a as given.
   const std::string named = options.nameRows ? MeterTableGenerator(options.mcg, m, a) : "";
   std::string table =
      std::string(MeterTableHeader) + (options.nameRows ? MeterTableGeneratorColumns : "") + "\n";
   std::vector<DimensionValue> profile;
   static ProfileSeries series;   // too large for the stack
   StartProfile(series, g, norm, options.exact);
   for (long t = 2; t <= dim; t++) {
      DimensionValue v;
      if (NextDimensionValue(v, series) != ShortestVerdict::Above)
         Fatal("cannot compute the shortest vector of dimension " + Text(t));
      ReportLine(report, MeterValueLine(v));
      table += MeterTableRow(v) + named + "\n";
      if (options.merits)
         profile.push_back(v);
   }

   // The report is complete before the console is written to, so that a
   // closed standard output cannot cost its last lines.
   long seconds = CpuSeconds();
   for (const std::string& line : MeterClosing(seconds))
      ReportLine(report, line);
   CloseReport(report);
   if (options.table && !ReplaceFile(options.table, table, why))
      Fatal(why);
   for (const std::string& line : MeterMeritLines(profile))
      ConsoleLine(line);
   ConsoleLine("total time elapsed\t" + Text(seconds));
   return 0;
}
