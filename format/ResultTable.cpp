#include "format/ResultTable.h"

#include "run/ParseNumber.h"
#include "run/Text.h"

#include <algorithm>

using namespace NTL;

bool BetterRow(const ResultRow& x, const ResultRow& y)
{
   return x.merit > y.merit || (x.merit == y.merit && x.position < y.position);
}

double HarmonicScore(const std::vector<double>& values, long first)
{
   double sum = 0, weights = 0;
   for (size_t i = 0; i < values.size(); i++) {
      const double w = 1.0 / (double) (first + (long) i - 1);   // 1 / (t - 1), t = first + i
      sum += values[i] * w;
      weights += w;
   }
   return weights > 0 ? sum / weights : 0;
}

std::string TableHeader(long dims, const char* positionName)
{
   std::string line = "merit\tH" + Text(dims) + "\tmultiplier\thex\t" + positionName;
   for (long t = 2; t <= dims; t++)
      line += "\tf" + Text(t);
   return line;
}

std::string HexText(const ZZ& x)
{
   if (IsZero(x))
      return "0x0";
   std::string digits;
   ZZ r = abs(x);
   while (!IsZero(r)) {
      digits += "0123456789abcdef"[rem(r, 16)];
      r >>= 4;
   }
   std::reverse(digits.begin(), digits.end());
   return (sign(x) < 0 ? "-0x" : "0x") + digits;
}

std::string TableRowLine(const ResultRow& row, long skip)
{
   const std::vector<double> scored(row.values.begin() + std::min<size_t>(skip, row.values.size()),
                                    row.values.end());
   std::string line =
      ExactText(row.merit) + "\t" + ExactText(HarmonicScore(skip ? scored : row.values, 2 + skip)) +
      "\t" + Text(row.multiplier) + "\t" + HexText(row.multiplier) + "\t" + Text(row.position);
   for (double f : row.values)
      line += "\t" + ExactText(f);
   return line;
}

bool ParseTableRow(ResultRow& row, const std::string& line, long dims)
{
   std::vector<std::string> f = Split(line, '\t');
   double h;
   ZZ hex;
   if ((long) f.size() != 5 + dims - 1 || !ParseReal(row.merit, f[0].c_str()) ||
       !ParseReal(h, f[1].c_str()) || !ParseStrictInteger(row.multiplier, f[2].c_str()) ||
       !ParseInteger(hex, f[3].c_str()) || hex != row.multiplier ||
       !ParseStrictInteger(row.position, f[4].c_str()))
      return false;
   row.values.assign(dims - 1, 0.0);
   for (long i = 0; i + 1 < dims; i++)
      if (!ParseReal(row.values[i], f[5 + i].c_str()))
         return false;
   return true;
}
