#include "ReportLines.h"

#include "Text.h"

std::string ImprovementLine(const std::string& seconds, const BestRecord& b)
{
   return "time\t" + seconds + "\tn\t" + Text(b.exponent) + "\tl\t" + Text(b.multiplier) + "\t" +
          Text(b.merit);
}

std::string SummaryLine(const std::string& seconds, const BestRecord& best)
{
   return "time\t" + seconds + "\tl\t" + Text(best.multiplier) + "\t" + Text(best.merit);
}
