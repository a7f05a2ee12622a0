// gridhunt: the multiplier with the best spectral figure of merit among the
// powers g^e mod m of the smallest primitive root g of a prime m.

#include "format/HuntReport.h"
#include "run/CpuSeconds.h"
#include "run/Fatal.h"
#include "run/ParseNumber.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "search/Exponents.h"
#include "search/HuntOptions.h"
#include "search/HuntSetup.h"
#include "search/LiveProgress.h"
#include "search/Merge.h"
#include "search/Scan.h"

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
   if (o.firstGiven && o.first > m1)
      Fatal("--first " + Text(o.first) + " is above m-1 = " + Text(m1));
   if (o.lastGiven && o.last > m1)
      Fatal("--last " + Text(o.last) + " is above m-1 = " + Text(m1));
}

void usage()
{
   ConsoleLine("gridhunt <output-file-name> <modul> <prime factors of modul-1>");
}

void help()
{
   usage();
   ConsoleLine("gridhunt --merge [--dims T] [--exact] <output-file-name> <shard-report>...");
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
                        options.dims, options.exact))
         Fatal(error);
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
   HuntSetup setup;
   if (!PrepareHunt(setup, m, factors, error))
      Fatal(error);
   CheckRange(options, m);

   ReportStream report;
   OpenReport(report, args[0]);
   ReportLine(report, EchoLine(m, factors));
   ConsoleLine("primitive root " + Text(setup.g));

   ExponentSource source;
   PrepareExponents(source, m, setup.g, factors, options.first, options.last);
   ScanSpec spec;
   spec.source = &source;
   spec.first = options.first;
   spec.last = options.last;
   spec.merit.dims = options.dims;
   spec.merit.norm = &setup.norm;
   spec.merit.exact = options.exact;
   spec.jobs = options.jobs;

   BestRecord best;
   LiveProgress live;
   StartLiveProgress(live, spec.last - spec.first + 1);
   ScanEvents events;
   events.improved = [&](const BestRecord& b) {
      ReportLine(report, ImprovementLine(ZZ(CpuSeconds()), b.position, b.multiplier, b.merit));
   };
   events.progress = [&](const ZZ& d) {
      EndLiveProgress(live);
      ConsoleLine(Text(d) + "\t" + Text(CpuSeconds()));
   };
   events.advanced = [&](const ZZ& done, double merit) { UpdateLiveProgress(live, done, merit); };
   if (!ScanCandidates(best, spec, events))
      Fatal("cannot compute the exact merit of a candidate");
   EndLiveProgress(live);

   long seconds = CpuSeconds();
   ConsoleLine("total time elapsed\t" + Text(seconds));
   ReportLine(report, SummaryLine(ZZ(seconds), best.multiplier, best.merit));
   CloseReport(report);
   return 0;
}
