#include "MergeReports.h"

#include "FatalError.h"
#include "NormTables.h"
#include "ParseBigInteger.h"
#include "PrimitiveRoot.h"
#include "ReportLines.h"
#include "ReportStream.h"
#include "Search.h"
#include "Text.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

using namespace NTL;

// Every improvement of the union is an improvement of its own shard (fewer
// exponents come before it there), and the best of any shard before e is
// reached by one of that shard's logged lines.  So the union's lines are
// those logged lines, in order of e, whose merit beats every logged merit of
// a smaller exponent.

namespace {

struct Logged {
   long seconds;
   ZZ a;
   double merit;
};

struct Shard {
   std::string path;
   std::string echo;
   ZZ m;
   std::vector<ZZ> factors;      // sorted, for comparison
   std::map<ZZ, Logged> lines;   // by exponent
   long total = 0;
};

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

[[noreturn]] void Refuse(const Shard& s, long line, const std::string& why)
{
   Fatal(s.path + (line > 0 ? ":" + Text(line) : "") + ": " + why);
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

std::vector<std::string> ReadLines(Shard& s)
{
   errno = 0;
   std::ifstream in(s.path, std::ios::binary);
   if (!in)
      Fatal("cannot open shard report '" + s.path + "': " +
            (errno ? std::strerror(errno) : "I/O error"));
   std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   if (in.bad())
      Fatal("cannot read shard report '" + s.path + "'");
   if (text.empty())
      Refuse(s, 0, "empty report");
   if (text.back() != '\n')
      Refuse(s, 0, "last line is incomplete (interrupted run?)");
   text.pop_back();
   return Split(text, '\n');
}

void ReadShard(Shard& s, long dims, bool exact)
{
   std::vector<std::string> lines = ReadLines(s);

   std::vector<std::string> echo = Split(lines[0], ' ');
   if (echo.size() < 2 || !Number(s.m, echo[0]))
      Refuse(s, 1, "not the first line of a search report");
   for (size_t i = 1; i < echo.size(); i++) {
      ZZ p;
      if (!Number(p, echo[i]) || p < 2 || p > s.m - 1)
         Refuse(s, 1, "not the first line of a search report");
      s.factors.push_back(p);
   }
   s.echo = lines[0];
   std::sort(s.factors.begin(), s.factors.end());

   Vec<ZZ> factors;
   for (const ZZ& p : s.factors) factors.append(p);
   ZZ g = FindPrimitiveRoot(s.m, factors);
   if (IsZero(g))
      Refuse(s, 1, "no primitive root passes the listed factors");
   double factor[HermiteDims];
   HermiteNormTable(factor, s.m);

   bool summary = false;
   ZZ lastE(0);
   Logged last{0, ZZ(0), 0.0};
   std::string lastMerit = "0";
   for (size_t n = 1; n < lines.size(); n++) {
      long at = (long) n + 1;
      if (summary)
         Refuse(s, at, "line after the summary line");
      std::vector<std::string> f = Split(lines[n], '\t');
      Logged entry;
      ZZ e;
      if (f.size() == 7 && f[0] == "time" && f[2] == "n" && f[4] == "l" &&
          Seconds(entry.seconds, f[1]) && Number(e, f[3]) && Number(entry.a, f[5])) {
         if (e <= lastE)
            Refuse(s, at, "exponents out of order");
         if (GCD(e, s.m - 1) != 1 || entry.a != PowerMod(g, e, s.m))
            Refuse(s, at, "multiplier " + f[5] + " is not " + Text(g) + "^" + f[3] +
                          " mod " + Text(s.m) + " for an admissible exponent");
         entry.merit = FigureOfMerit(s.m, entry.a, factor, dims, -1.0, exact);
         if (Text(entry.merit) != f[6])
            Refuse(s, at, "merit " + f[6] + " of multiplier " + f[5] + " does not match --dims " +
                          Text(dims) + (exact ? " --exact" : "") + ", which gives " +
                          Text(entry.merit));
         if (entry.merit <= last.merit)
            Refuse(s, at, "merit does not improve on the line before");
         s.lines[e] = entry;
         lastE = e;
         last = entry;
         lastMerit = f[6];
      }
      else if (f.size() == 5 && f[0] == "time" && f[2] == "l" && Seconds(s.total, f[1])) {
         ZZ a;
         if (!Number(a, f[3]) || a != last.a || f[4] != lastMerit)
            Refuse(s, at, "summary line does not repeat the last improvement");
         summary = true;
      }
      else
         Refuse(s, at, "cannot parse line");
   }
   if (!summary)
      Refuse(s, 0, "no summary line (interrupted run?)");
}

} // namespace

void MergeReports(const char* out, const std::vector<const char*>& paths, long dims, bool exact)
{
   std::vector<Shard> shards(paths.size());
   for (size_t i = 0; i < paths.size(); i++) {
      shards[i].path = paths[i];
      ReadShard(shards[i], dims, exact);
      if (shards[i].m != shards[0].m || shards[i].factors != shards[0].factors)
         Fatal("shard reports disagree on modulus and factors: '" + shards[0].echo +
               "' in " + shards[0].path + ", '" + shards[i].echo + "' in " + shards[i].path);
   }

   // Overlapping shards log the same exponent alike; keep one.
   std::map<ZZ, Logged> all;
   ZZ total(0);
   for (const Shard& s : shards) {
      total += s.total;
      all.insert(s.lines.begin(), s.lines.end());
   }

   ReportStream report;
   OpenReport(report, out);
   ReportLine(report, shards[0].echo);
   BestRecord best;
   for (const auto& [e, line] : all) {
      if (line.merit <= best.merit)
         continue;
      best.exponent = e;
      best.multiplier = line.a;
      best.merit = line.merit;
      ReportLine(report, ImprovementLine(Text(line.seconds), best));
   }
   ReportLine(report, SummaryLine(Text(total), best));
   CloseReport(report);
}
