#include "format/HuntReport.h"

#include "run/ParseNumber.h"
#include "run/Text.h"

#include <vector>

using namespace NTL;

namespace {

std::vector<std::string> Split(const std::string& line, char sep)
{
   std::vector<std::string> fields;
   std::string::size_type start = 0;
   for (;;) {
      std::string::size_type end = line.find(sep, start);
      fields.push_back(line.substr(start, end - start));
      if (end == std::string::npos)
         return fields;
      start = end + 1;
   }
}

bool Number(ZZ& x, const std::string& text)
{
   return ParseStrictInteger(x, text.c_str());
}

bool Seconds(long& x, const std::string& text)
{
   ZZ z;
   if (!Number(z, text) || sign(z) < 0 || NumBits(z) > 62)
      return false;
   x = conv<long>(z);
   return true;
}

}   // namespace

std::string EchoLine(const ZZ& m, const Vec<ZZ>& factors)
{
   std::string line = Text(m);
   for (long i = 0; i < factors.length(); i++)
      line += " " + Text(factors[i]);
   return line;
}

std::string ImprovementLine(const ZZ& seconds, const ZZ& position, const ZZ& multiplier,
                            double merit)
{
   return "time\t" + Text(seconds) + "\tn\t" + Text(position) + "\tl\t" + Text(multiplier) + "\t" +
          Text(merit);
}

std::string SummaryLine(const ZZ& seconds, const ZZ& multiplier, double merit)
{
   return "time\t" + Text(seconds) + "\tl\t" + Text(multiplier) + "\t" + Text(merit);
}

bool ParseEchoLine(ZZ& m, Vec<ZZ>& factors, const std::string& line)
{
   std::vector<std::string> f = Split(line, ' ');
   if (f.size() < 2 || !Number(m, f[0]))
      return false;
   factors.SetLength(0);
   for (size_t i = 1; i < f.size(); i++) {
      ZZ p;
      if (!Number(p, f[i]))
         return false;
      factors.append(p);
   }
   return true;
}

HuntLine ParseHuntLine(const std::string& line)
{
   std::vector<std::string> f = Split(line, '\t');
   HuntLine h;
   if (f.size() == 7 && f[0] == "time" && f[2] == "n" && f[4] == "l" && Seconds(h.seconds, f[1]) &&
       Number(h.position, f[3]) && Number(h.multiplier, f[5])) {
      h.kind = HuntLine::Improvement;
      h.merit = f[6];
   }
   else if (f.size() == 5 && f[0] == "time" && f[2] == "l" && Seconds(h.seconds, f[1])) {
      // The summary's multiplier is checked by the reader against the last
      // improvement, so that it can say what is wrong.
      h.kind = HuntLine::Summary;
      if (!Number(h.multiplier, f[3]))
         h.multiplier = -1;
      h.merit = f[4];
   }
   return h;
}
