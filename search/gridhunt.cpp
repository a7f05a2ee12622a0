// gridhunt: the multiplier with the best spectral figure of merit among the
// powers g^e mod m of the smallest primitive root g of a prime m.

#include "CpuSeconds.h"
#include "FatalError.h"
#include "HuntOptions.h"
#include "LiveProgress.h"
#include "MergeReports.h"
#include "NormTables.h"
#include "ParseBigInteger.h"
#include "PrimitiveRoot.h"
#include "ReportLines.h"
#include "ReportStream.h"
#include "Search.h"
#include "Text.h"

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
   ConsoleLine("gridhunt --merge [--dims T] [--exact] <output-file-name> <shard-report>...");
   ConsoleLine("");
   ConsoleLine("Searches the multipliers g^e mod m, g the smallest primitive root of the prime m");
   ConsoleLine("and e coprime to m-1, for the best spectral figure of merit: the smallest");
   ConsoleLine("normalized spectral value over dimensions 2..T. Each improvement is logged to");
   ConsoleLine("the report file as it is found.");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   ConsoleLine("  -j, --jobs N   worker threads (default 1)");
   ConsoleLine("  --first E      first exponent (default 1)");
   ConsoleLine("  --last E       last exponent (default 10000)");
   ConsoleLine("  --dims T       highest dimension of the figure of merit, 2..8 (default 8)");
   ConsoleLine("  --exact        merits from the true shortest vectors, not LLL estimates");
   ConsoleLine("  --merge        merge shard reports into one report");
   ConsoleLine("  --help         show this text");
   ConsoleLine("  --version      show the version");
}

} // namespace

// Runs one of four things: help, version, a merge or a scan. Help and version are handled before
// the positional arguments are counted, so they need none.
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
      // A merge needs the output name and at least one shard. With fewer, the usage is shown and
      // the exit status is still 0.
      if (args.size() < 2) {
         usage();
         return 0;
      }
      MergeReports(args[0], std::vector<const char*>(args.begin() + 1, args.end()),
                   options.dims, options.exact);
      return 0;
   }
   // A scan needs the output name, the modulus and at least one factor.
   if (args.size() < 3) {
      usage();
      return 0;
   }

   ReportStream report;
   OpenReport(report, args[0]);

   ZZ m = ParseBigInteger(args[1]);
   Vec<ZZ> factors;
   for (size_t i = 2; i < args.size(); i++)
      factors.append(ParseBigInteger(args[i]));

   // Built from the parsed numbers in the order given: modulus 23 with factors 11 and 2 gives "23
   // 11 2". The line goes to the report before the factors are checked.
   std::string echo = Text(m);
   for (long i = 0; i < factors.length(); i++)
      echo += " " + Text(factors[i]);
   ReportLine(report, echo);

   // A listed number outside 2 .. m-1 has quotient 0 or 1 and rejects every g.
   for (long i = 0; i < factors.length(); i++)
      if (factors[i] < 2 || factors[i] > m - 1)
         Fatal("factor " + Text(factors[i]) + " is not between 2 and the modulus minus 1");
   ZZ g = FindPrimitiveRoot(m, factors);
   // Zero stands for no root found. The scan must not start with it, since every power of 0 it
   // would examine is 0.
   if (IsZero(g))
      Fatal("no primitive root of " + Text(m) + " passes the listed factors");
   ConsoleLine("primitive root " + Text(g));

   // The run only borrows this table through run.factor, so it must stay alive until ScanExponents
   // returns.
   double factor[HermiteDims];
   HermiteNormTable(factor, m);

   // run.abandon keeps its default of true, so a candidate that cannot beat the best is cut short.
   SearchRun run;
   run.m = m;
   run.g = g;
   run.factors = factors;
   run.first = options.first;
   run.last = options.last;
   run.dims = options.dims;
   run.factor = factor;
   run.jobs = options.jobs;
   run.exact = options.exact;

   BestRecord best;
   LiveProgress live;
   // Both ends are scanned, hence the + 1: the default range 1 to 10000 counts 10000 exponents.
   StartLiveProgress(live, run.last - run.first + 1);
   // The callbacks run on this thread in increasing order of exponent, so they use report and live
   // without locking, whatever the number of jobs.
   ScanExponents(best, run,
      [&](const BestRecord& b) {
         ReportLine(report, ImprovementLine(Text(CpuSeconds()), b));
      },
      [&](const ZZ& d) {
         // The live display is ended before a lasting line is printed; later calls of the last
         // callback update it again.
         EndLiveProgress(live);
         ConsoleLine(Text(d) + "\t" + Text(CpuSeconds()));
      },
      [&](const ZZ& done, double merit) { UpdateLiveProgress(live, done, merit); });
   EndLiveProgress(live);

   // Read once, so that the console and the report give the same time.
   long seconds = CpuSeconds();
   ConsoleLine("total time elapsed\t" + Text(seconds));
   ReportLine(report, SummaryLine(Text(seconds), best));
   CloseReport(report);
   return 0;
}
