#include "format/MeterReport.h"

#include "run/Text.h"

using namespace NTL;

std::vector<std::string> MeterHeader(const ZZ& m, const ZZ& a, long dim, bool exact)
{
   const std::string rule(62, '=');
   return {
      rule,
      "Modul:\t\t\t" + Text(m),
      "Multiplikator:\t\t" + Text(a),
      "Dimension bis:\t\t" + Text(dim),
      rule,
      exact ? "[k]\t[dim]\t[n_exact]\t" : "[k]\t[dim]\t[n_spect]\t",
      "",
   };
}

std::string MeterValueLine(long t, double value)
{
   return Text(t) + "\t" + Text(value);
}

std::vector<std::string> MeterClosing(long seconds)
{
   return {"", "Time [s]:\t" + Text(seconds)};
}
