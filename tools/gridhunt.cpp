// gridhunt: the multiplier with the best spectral figure of merit among the
// powers g^e mod m of the smallest primitive root g of a prime m, or among a
// range of multipliers or a sample drawn from it, for a prime m or m = 2^k
// (full-period LCGs, or with --mcg multiplicative generators); and the merge
// of shard reports and the resumption of an interrupted search.

#include "format/HuntReport.h"
#include "lattice/Generator.h"
#include "run/Fatal.h"
#include "run/OutputFile.h"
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

const char* const Usage = "gridhunt <output-file-name> <modul> <prime factors of modul-1>";
const char* const MwcUsage = "gridhunt --mwc [options] (--bits N | --min-multiplier A "
                             "--max-multiplier B) <output-file-name> <base> <lag>";
const char* const MrgUsage =
   "gridhunt --mrg [options] <output-file-name> <pattern> <modul> [<pattern> <modul>]";

void usage()
{
   ConsoleLine(Usage);
}

void help()
{
   usage();
   ConsoleLine("gridhunt --merge [--first E] [--last E] [--dims T] [--exact] [--table FILE] "
               "<output-file-name> <shard-report>...");
   ConsoleLine("gridhunt [options] (--bits N | --min-multiplier A --max-multiplier B) "
               "<output-file-name> <modul> [<prime factors of modul-1>]");
   ConsoleLine(MrgUsage);
   ConsoleLine(MwcUsage);
   ConsoleLine("gridhunt [-j N] [--table FILE] --resume <report>");
   ConsoleLine("");
   ConsoleLine("Searches the multipliers g^e mod m, g the smallest primitive root of the prime m");
   ConsoleLine("and e coprime to m-1, for the best spectral figure of merit: the smallest");
   ConsoleLine("normalized spectral value over dimensions 2..T. Each improvement is logged to");
   ConsoleLine("the report file as it is found. With a range of multipliers it searches the");
   ConsoleLine("primitive roots of the range for a prime m, and for m = 2^k, given alone, the");
   ConsoleLine("multipliers of 1 mod 4 (LCGs) or, with --mcg, of 5 mod 8. The kinds it judges,");
   ConsoleLine("each on the lattice of m and a unless said:");
   ConsoleLine("  m prime: x(n+1) = a * x(n) mod m, a a primitive root;");
   ConsoleLine("  m = 2^k: the full-period LCG x(n+1) = a * x(n) + c mod m, c odd, a = 1 mod 4;");
   ConsoleLine("    with --mcg the MCG x(n+1) = a * x(n) mod m, k >= 3, a = 5 mod 8, odd seed,");
   ConsoleLine("    on the lattice of 2^(k-2).");
   ConsoleLine("  --mrg: x(n) = a_1 x(n-1) + ... + a_k x(n-k) mod m, m prime, of full period,");
   ConsoleLine("    or the combination of two of distinct moduli; a pattern is k items, one per");
   ConsoleLine("    coefficient: 0, + (0 < a < L), - (-L < a < 0), * (either), an integer or");
   ConsoleLine("    LO..HI; L = m, or 2^B with --coefficient-bits B. The figure of merit starts");
   ConsoleLine("    above the order k. The box of vectors is searched in order (--first, --last)");
   ConsoleLine("    or sampled (--sample); the table shows each candidate's coefficients.");
   ConsoleLine("  --mwc: multiply-with-carry x(n) = (a x(n-r) + c(n-1)) mod b, b a power of two,");
   ConsoleLine("    a of the range, on the lattice of (a b^r - 1, b^-1), admissible when");
   ConsoleLine("    a b^r - 1 and (a b^r - 2)/2 are prime; each normalized by its own modulus.");
   ConsoleLine("");
   ConsoleLine("By default a merit is taken from LLL estimates, which can only be too high, and");
   ConsoleLine("a search keeps the candidates they overstate; the merits to publish are those");
   ConsoleLine("of --exact, from the true shortest vectors (in a search also the faster).");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   for (const std::string& line : OptionHelp(HuntOptionTable))
      ConsoleLine(line);
}

// The table of results goes to its own file, never over the report or a
// shard, by whatever path; what can be checked of it is checked before
// anything is written.
void CheckTableFile(const HuntOptions& options, const char* report,
                    const std::vector<const char*>& shards = {})
{
   std::string error;
   if (!options.table)
      return;
   const std::string table = options.table;
   if (table.empty())
      Fatal("--table needs a file name");
   if (SameFile(table, report))
      Fatal("the table '" + table + "' cannot be the report");
   for (const char* shard : shards)
      if (SameFile(table, shard))
         Fatal("the table '" + table + "' is the shard '" + shard + "'");
   if (!CanReplaceFile(table, error))
      Fatal(error);
   std::vector<RunFile> others = {{report, "the report"}, {table, "the table"}};
   for (const char* shard : shards)
      others.push_back({shard, std::string("the shard '") + shard + "'"});
   if (options.json && !CheckOutputFile(options.json, "--json", "the JSON file", others, error))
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
      if (args.size() < 2)
         UsageFailure(Usage);
      const std::vector<const char*> shards(args.begin() + 1, args.end());
      CheckTableFile(options, args[0], shards);
      if (!CheckNewReport(args[0], error) ||
          !MergeReports(error, args[0], shards, MergeOptionsOf(options)))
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
      RefuseReportInUse(job.report);
      if (!ReadResumePoint(job.point, job.report, job.jobs, error))
         Fatal(error);
      job.setup = job.point.setup;
      job.setup.periodFirst = options.periodFirst;
      job.settings = job.point.settings;
      if (HasTable(job.settings) && !options.table)
         Fatal("the report keeps a table of results: give --table FILE");
      if (!HasTable(job.settings) && options.table)
         Fatal("the report keeps no table of results");
      CheckTableFile(options, job.report.c_str());
      job.table = options.table ? options.table : "";
      job.json = options.json ? options.json : "";
      RunHunt(job);
      return 0;
   }
   if (args.size() < 2)
      UsageFailure(Usage);

   // Every argument is checked before the report is opened, so that a
   // refused run leaves an existing report as it was.  A power of two
   // stands alone; any other modulus is followed by the primes of m - 1.
   for (size_t i = 1; i < args.size(); i++)
      if (LooksLikeOption(args[i]))
         Fatal(std::string("unexpected argument '") + args[i] + "' (options come first)\n" + Usage);
   ZZ m;
   Vec<ZZ> factors;
   if (options.mrg) {
      // REPORT PATTERN M [PATTERN M]: one MRG, or a combination of two.
      if (args.size() != 3 && args.size() != 5)
         UsageFailure(MrgUsage);
      for (size_t i = 1; i + 1 < args.size(); i += 2) {
         options.patterns.push_back(args[i]);
         options.moduli.push_back(NumberArgument("modulus", args[i + 1]));
      }
      m = options.moduli[0];
      factors = options.periodPrimes;
   }
   else if (options.mwc) {
      // REPORT BASE LAG.
      if (args.size() != 3)
         UsageFailure(MwcUsage);
      options.mwcBase = NumberArgument("base", args[1]);
      ZZ lag = NumberArgument("lag", args[2]);
      if (lag < 1 || lag > 1000000)
         Fatal("the lag " + Text(lag) + " is outside 1..1000000");
      options.mwcLag = conv<long>(lag);
      m = options.mwcBase;
   }
   else {
      m = NumberArgument("modulus", args[1]);
      if (args.size() < 3 && !PowerOfTwoExponent(m))
         UsageFailure(Usage);
      for (size_t i = 2; i < args.size(); i++)
         factors.append(NumberArgument("factor", args[i]));
   }
   if (!SettleHunt(job.settings, job.setup, options, m, factors, error))
      Fatal(error);
   job.setup.periodFirst = options.periodFirst;
   CheckTableFile(options, args[0]);
   job.table = options.table ? options.table : "";
   job.json = options.json ? options.json : "";
   if (!CheckNewReport(args[0], error, job.jobs, job.table))
      Fatal(error);
   job.report = args[0];
   RunHunt(job);
   return 0;
}
