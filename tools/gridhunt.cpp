// gridhunt: the multiplier with the best spectral figure of merit among the
// powers g^e mod m of the smallest primitive root g of a prime m, or among a
// range of multipliers or a sample drawn from it, for a prime m or m = 2^k
// (full-period LCGs, or with --mcg multiplicative generators); and the merge
// of shard reports and the resumption of an interrupted search.

#include "format/HuntReport.h"
#include "lattice/Generator.h"
#include "run/Fatal.h"
#include "run/ParseNumber.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "run/WholeFile.h"
#include "search/Checkpoints.h"
#include "search/Hunt.h"
#include "search/HuntOptions.h"
#include "search/HuntSetup.h"
#include "search/Merge.h"
#include "search/Resume.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>

using namespace NTL;

namespace {

void usage()
{
   ConsoleLine("gridhunt <output-file-name> <modul> <prime factors of modul-1>");
}

void help()
{
   usage();
   ConsoleLine("gridhunt --merge [--first E] [--last E] [--dims T] [--exact] [--table FILE] "
               "<output-file-name> <shard-report>...");
   ConsoleLine("gridhunt [options] (--bits N | --min-multiplier A --max-multiplier B) "
               "<output-file-name> <modul> [<prime factors of modul-1>]");
   ConsoleLine("gridhunt [-j N] [--table FILE] --resume <report>");
   ConsoleLine("");
   ConsoleLine("Searches the multipliers g^e mod m, g the smallest primitive root of the prime m");
   ConsoleLine("and e coprime to m-1, for the best spectral figure of merit: the smallest");
   ConsoleLine("normalized spectral value over dimensions 2..T. Each improvement is logged to");
   ConsoleLine("the report file as it is found. With a range of multipliers it searches the");
   ConsoleLine("primitive roots of the range for a prime m, and for m = 2^k, given alone, the");
   ConsoleLine("multipliers of 1 mod 4 (LCGs) or, with --mcg, of 5 mod 8.");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   for (const std::string& line : OptionHelp(HuntOptionTable))
      ConsoleLine(line);
}

// The table of results goes to its own file, never over the report; its
// directory is checked before anything is written.
void CheckTableFile(const HuntOptions& options, const char* report)
{
   std::string error;
   if (!options.table)
      return;
   if (SameFile(options.table, report))
      Fatal(std::string("the table '") + options.table + "' cannot be the report");
   if (!CanReplaceFile(options.table, error))
      Fatal(error);
}

}   // namespace

int main(int argc, char* argv[])
{
   InstallErrorHandler("gridhunt");
   HuntOptions options;
   std::string error;
   if (!ParseHuntOptions(options, error, argc, argv))
      Fatal(error);
   const std::vector<const char*>& args = options.positional;
   if (options.help) {
      help();
      return 0;
   }
   if (options.version) {
      ConsoleLine(std::string("gridhunt ") + GRID_VERSION);
      return 0;
   }

   if (options.merge) {
      if (args.size() < 2) {
         usage();
         return 0;
      }
      CheckTableFile(options, args[0]);
      if (!MergeReports(error, args[0], std::vector<const char*>(args.begin() + 1, args.end()),
                        MergeOptionsOf(options)))
         Fatal(error);
      return 0;
   }

   CatchStopSignals();
   HuntJob job;
   job.jobs = options.jobs;
   job.checkpointSeconds = options.checkpointSeconds;
   if (options.resume) {
      if (!args.empty())
         Fatal(std::string("--resume takes no other arguments, not '") + args[0] + "'");
      job.report = options.resume;
      job.resumed = true;
      if (!ReadResumePoint(job.point, job.report, job.jobs, error))
         Fatal(error);
      job.setup = job.point.setup;
      job.settings = job.point.settings;
      if (HasTable(job.settings) && !options.table)
         Fatal("the report keeps a table of results: give --table FILE");
      if (!HasTable(job.settings) && options.table)
         Fatal("the report keeps no table of results");
      CheckTableFile(options, job.report.c_str());
      job.table = options.table ? options.table : "";
      RunHunt(job);
      return 0;
   }
   if (args.size() < 2) {
      usage();
      return 0;
   }

   // Every argument is checked before the report is opened, so that a
   // refused run leaves an existing report as it was.  A power of two
   // stands alone; any other modulus is followed by the primes of m - 1.
   ZZ m = NumberArgument("modulus", args[1]);
   if (args.size() < 3 && !PowerOfTwoExponent(m)) {
      usage();
      return 0;
   }
   Vec<ZZ> factors;
   for (size_t i = 2; i < args.size(); i++)
      factors.append(NumberArgument("factor", args[i]));
   if (!SettleHunt(job.settings, job.setup, options, m, factors, error))
      Fatal(error);
   CheckTableFile(options, args[0]);
   job.table = options.table ? options.table : "";
   job.report = args[0];
   RunHunt(job);
   return 0;
}
