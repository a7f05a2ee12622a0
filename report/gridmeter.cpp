// gridmeter: the normalized spectral value of x(n+1) = a*x(n) mod m in every
// dimension from 2 up to a chosen one.

#include "CpuSeconds.h"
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

} // namespace

int main(int argc, char* argv[])
{
   InstallErrorHandler("gridmeter");
   if (argc < 5) {
      usage();
      return 0;
   }

   ReportStream report;
   OpenReport(report, argv[1]);

   int dim = ParseDimension(argv[2]);
   if (dim > DensityDims)
      Fatal(std::string("dimension ") + argv[2] + " is above " + Text(DensityDims) + ", the highest supported");
   ZZ a = ParseBigInteger(argv[3]);
   ZZ m = ParseBigInteger(argv[4]);

   const std::string rule(62, '=');
   ReportLine(report, rule);
   ReportLine(report, "Modul:\t\t\t" + Text(m));
   ReportLine(report, "Multiplikator:\t\t" + Text(a));
   ReportLine(report, "Dimension bis:\t\t" + Text(dim));
   ReportLine(report, rule);
   ReportLine(report, "[k]\t[dim]\t[n_spect]\t");
   ReportLine(report, "");

   double factor[DensityDims];
   DensityNormTable(factor, m);

   // A negative dimension is refused here, by the library ("SetDims: bad args").
   Mat<ZZ> size;
   size.SetDims(dim, dim);

   for (long t = 2; t <= dim; t++)
      ReportLine(report, Text(t) + "\t" + Text(SpectralValue(m, a, t, factor[t - 1])));

   long seconds = CpuSeconds();
   ConsoleLine("total time elapsed\t" + Text(seconds));
   ReportLine(report, "");
   ReportLine(report, "Time [s]:\t" + Text(seconds));
   CloseReport(report);
   return 0;
}
