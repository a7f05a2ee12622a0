// gridhunt: the multiplier with the best spectral figure of merit among the
// powers g^e mod m of the smallest primitive root g of a prime m.

#include "format/HuntReport.h"
#include "run/Fatal.h"
#include "run/ParseNumber.h"
#include "run/ReportStream.h"
#include "run/Text.h"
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

// Refuses a range reaching past the exponents of m when it was asked for
// explicitly.  The default range may pass m - 1 on a small prime, as it
// always has.  A range without an exponent coprime to m - 1 is kept: it is a
// shard like any other, and its report merges.
void CheckRange(const HuntOptions& o, const ZZ& m)
{
   const ZZ m1 = m - 1;
   if (o.given[First] && o.first > m1)
      Fatal("--first " + Text(o.first) + " is above m-1 = " + Text(m1));
   if (o.given[Last] && o.last > m1)
      Fatal("--last " + Text(o.last) + " is above m-1 = " + Text(m1));
}

void usage()
{
   ConsoleLine("gridhunt <output-file-name> <modul> <prime factors of modul-1>");
}

void help()
{
   usage();
   ConsoleLine("gridhunt --merge [--first E] [--last E] [--dims T] [--exact] <output-file-name> "
               "<shard-report>...");
   ConsoleLine("gridhunt [-j N] --resume <report>");
   ConsoleLine("");
   ConsoleLine("Searches the multipliers g^e mod m, g the smallest primitive root of the prime m");
   ConsoleLine("and e coprime to m-1, for the best spectral figure of merit: the smallest");
   ConsoleLine("normalized spectral value over dimensions 2..T. Each improvement is logged to");
   ConsoleLine("the report file as it is found.");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   for (const std::string& line : OptionHelp(HuntOptionTable))
      ConsoleLine(line);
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
      if (!ReadResumePoint(job.point, job.report, error))
         Fatal(error);
      job.setup = job.point.setup;
      job.settings = job.point.settings;
      RunHunt(job);
      return 0;
   }
   if (args.size() < 3) {
      usage();
      return 0;
   }

   // Every argument is checked before the report is opened, so that a
   // refused run leaves an existing report as it was.
   ZZ m = NumberArgument("modulus", args[1]);
   Vec<ZZ> factors;
   for (size_t i = 2; i < args.size(); i++)
      factors.append(NumberArgument("factor", args[i]));
   if (!PrepareHunt(job.setup, m, factors, error))
      Fatal(error);
   CheckRange(options, m);
   job.report = args[0];
   job.settings.first = options.first;
   job.settings.last = options.last;
   job.settings.dims = options.dims;
   job.settings.exact = options.exact;
   RunHunt(job);
   return 0;
}
