// gridmeter: the normalized spectral value of x(n+1) = a*x(n) mod m in every
// dimension from 2 up to a chosen one.

#include "format/MeterReport.h"
#include "lattice/ExactValue.h"
#include "lattice/NormTables.h"
#include "lattice/SpectralValue.h"
#include "run/CpuSeconds.h"
#include "run/Fatal.h"
#include "run/Options.h"
#include "run/ParseNumber.h"
#include "run/ReportStream.h"
#include "run/Text.h"

#include <NTL/ZZ.h>

#include <string>

using namespace NTL;

namespace {

enum { Exact, Help, Version };

const std::vector<OptionSpec> Table = {
   {"exact", 0, nullptr, nullptr, "values from the true shortest vectors, not LLL estimates"},
   {"help", 'h', nullptr, nullptr, "show this text"},
   {"version", 0, nullptr, nullptr, "show the version"},
};

struct MeterOptions {
   bool exact = false, help = false, version = false;
};

bool Take(void* target, int option, const char*, std::string&)
{
   MeterOptions& o = *static_cast<MeterOptions*>(target);
   (option == Exact ? o.exact : option == Help ? o.help : o.version) = true;
   return true;
}

void usage()
{
   ConsoleLine("gridmeter <output-file-name> <dim> <mult> <modul>");
}

void help()
{
   usage();
   ConsoleLine("");
   ConsoleLine("Writes the normalized spectral value of x(n+1) = mult * x(n) mod modul in every");
   ConsoleLine("dimension from 2 to dim (at most " + Text(MaxDims) + ") to the report file.");
   ConsoleLine("");
   ConsoleLine("Options (before the positional arguments):");
   for (const std::string& line : OptionHelp(Table))
      ConsoleLine(line);
}

}   // namespace

int main(int argc, char* argv[])
{
   InstallErrorHandler("gridmeter");
   MeterOptions options;
   std::string error;
   int first = argc;
   if (!ParseOptions(Table, Take, &options, argc, argv, first, error))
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
   if (argc - first < 4) {
      usage();
      return 0;
   }

   ReportStream report;
   OpenReport(report, args[0]);

   int dim = ParseDimension(args[1]);
   if (dim > MaxDims)
      Fatal(std::string("dimension ") + args[1] + " is above " + Text(MaxDims) +
            ", the highest supported");
   ZZ a = ParseBigInteger(args[2]);
   ZZ m = ParseBigInteger(args[3]);

   for (const std::string& line : MeterHeader(m, a, dim, options.exact))
      ReportLine(report, line);

   double norm[MaxDims];
   DensityNormTable(norm, m);

   // The library's own words for a matrix of negative size.
   if (dim < 0)
      Fatal("SetDims: bad args");

   for (long t = 2; t <= dim; t++) {
      double value;
      if (!options.exact)
         value = SpectralValue(m, a, t, norm[t - 1]);
      else if (!ExactSpectralValue(value, m, a, t, norm[t - 1]))
         Fatal("cannot compute the shortest vector of dimension " + Text(t));
      ReportLine(report, MeterValueLine(t, value));
   }

   long seconds = CpuSeconds();
   ConsoleLine("total time elapsed\t" + Text(seconds));
   for (const std::string& line : MeterClosing(seconds))
      ReportLine(report, line);
   CloseReport(report);
   return 0;
}
