#include "tests/support/Support.h"

#include <regex>

using namespace NTL;

ZZ RandomBits(std::mt19937_64& rng, long bits)
{
   ZZ x(1);
   for (long i = 1; i < bits; i++) {
      x <<= 1;
      if (rng() & 1)
         x += 1;
   }
   return x;
}

ZZ RandomUpToBits(std::mt19937_64& rng, long bits)
{
   ZZ x(0);
   for (long i = 0; i < bits; i++)
      x = 2 * x + (long) (rng() & 1);
   return x;
}

ZZ RandomBelow(std::mt19937_64& rng, const ZZ& n)
{
   ZZ x = RandomBits(rng, NumBits(n) + 64);
   return x % n;
}

std::string WithoutSeconds(const std::string& text, unsigned fields)
{
   std::string s = text;
   if (fields & HuntReportSeconds)
      s = std::regex_replace(s, std::regex("(^|\n)time\t[0-9]+\t"), "$1time\t-\t");
   if (fields & ConsoleSeconds) {
      s = std::regex_replace(s, std::regex("(^|\n)([0-9]+)\t[0-9]+(?=\n)"), "$1$2\t-");
      s = std::regex_replace(s, std::regex("total time elapsed\t[0-9]+"), "total time elapsed\t-");
   }
   if (fields & MeterReportSeconds)
      s = std::regex_replace(s, std::regex("Time \\[s\\]:\t[0-9]+"), "Time [s]:\t-");
   return s;
}

std::string ComparableHuntReport(const std::string& report)
{
   std::string out;
   for (const std::string& line : Lines(report))
      if (line.rfind("checkpoint\t", 0) != 0)
         out += line + "\n";
   return WithoutSeconds(out, HuntReportSeconds);
}
