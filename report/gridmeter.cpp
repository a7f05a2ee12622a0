// gridmeter: the normalized spectral value of x(n+1) = a*x(n) mod m in every
// dimension from 2 up to a chosen one.

#include "CpuSeconds.h"
#include "ExactValue.h"
#include "FatalError.h"
#include "NormTables.h"
#include "ParseBigInteger.h"
#include "ReportStream.h"
#include "SpectralValue.h"
#include "Text.h"

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

#include <string>

using namespace NTL;

namespace {

void usage()
{
   ConsoleLine("gridmeter <output-file-name> <dim> <mult> <modul>");
}

void help()
{
   usage();
   ConsoleLine("");
   ConsoleLine("Writes the normalized spectral value of x(n+1) = mult * x(n) mod modul in every");
   ConsoleLine("dimension from 2 to dim (at most 24) to the report file.");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   ConsoleLine("  --exact     values from the true shortest vectors, not LLL estimates");
   ConsoleLine("  --help      show this text");
   ConsoleLine("  --version   show the version");
}

struct MeterOptions {
   bool exact = false, help = false, version = false;
   int first = 1;   // index of the first positional argument
};

// Options come first; "--" or the first non-option ends them, so that a
// negative dimension or multiplier stays an argument.
MeterOptions ParseMeterOptions(int argc, char* argv[])
{
   MeterOptions o;
   int& i = o.first;
   for (; i < argc; i++) {
      std::string arg = argv[i];
      if (arg == "--") {
         i++;
         break;
      }
      if (arg.size() < 2 || arg[0] != '-')
         break;
      if (arg == "--exact")
         o.exact = true;
      else if (arg == "--help" || arg == "-h")
         o.help = true;
      else if (arg == "--version")
         o.version = true;
      else
         Fatal("unknown option '" + arg + "'");
   }
   return o;
}

} // namespace

int main(int argc, char* argv[])
{
   InstallErrorHandler("gridmeter");
   MeterOptions options = ParseMeterOptions(argc, argv);
   if (options.help) {
      help();
      return 0;
   }
   if (options.version) {
      ConsoleLine(std::string("gridmeter ") + GRID_VERSION);
      return 0;
   }
   char** args = argv + options.first;
   if (argc - options.first < 4) {
      usage();
      return 0;
   }

   ReportStream report;
   OpenReport(report, args[0]);

   int dim = ParseDimension(args[1]);
   if (dim > DensityDims)
      Fatal(std::string("dimension ") + args[1] + " is above " + Text(DensityDims) +
            ", the highest supported");
   ZZ a = ParseBigInteger(args[2]);
   ZZ m = ParseBigInteger(args[3]);

   const std::string rule(62, '=');
   ReportLine(report, rule);
   ReportLine(report, "Modul:\t\t\t" + Text(m));
   ReportLine(report, "Multiplikator:\t\t" + Text(a));
   ReportLine(report, "Dimension bis:\t\t" + Text(dim));
   ReportLine(report, rule);
   ReportLine(report, options.exact ? "[k]\t[dim]\t[n_exact]\t" : "[k]\t[dim]\t[n_spect]\t");
   ReportLine(report, "");

   double factor[DensityDims];
   DensityNormTable(factor, m);

   // A negative dimension is refused here, by the library ("SetDims: bad args").
   Mat<ZZ> size;
   size.SetDims(dim, dim);

   for (long t = 2; t <= dim; t++) {
      double value = options.exact ? ExactSpectralValue(m, a, t, factor[t - 1])
                                   : SpectralValue(m, a, t, factor[t - 1]);
      ReportLine(report, Text(t) + "\t" + Text(value));
   }

   long seconds = CpuSeconds();
   ConsoleLine("total time elapsed\t" + Text(seconds));
   ReportLine(report, "");
   ReportLine(report, "Time [s]:\t" + Text(seconds));
   CloseReport(report);
   return 0;
}
