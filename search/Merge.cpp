#include "search/Merge.h"

#include "format/HuntReport.h"
#include "lattice/FigureOfMerit.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "search/HuntSetup.h"
#include "search/Record.h"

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
   std::vector<ZZ> factors;   // sorted and each prime once, for comparison
   HuntSetup setup;
   std::map<ZZ, Logged> lines;   // by exponent
   long total = 0;
};

// A refusal: the shard, the line (when there is one) and why.
bool Refuse(std::string& error, const Shard& s, long line, const std::string& why)
{
   error = s.path + (line > 0 ? ":" + Text(line) : "") + ": " + why;
   return false;
}

bool ReadLines(std::vector<std::string>& lines, std::string& error, const Shard& s)
{
   errno = 0;
   std::ifstream in(s.path, std::ios::binary);
   if (!in) {
      error = "cannot open shard report '" + s.path +
              "': " + (errno ? std::strerror(errno) : "I/O error");
      return false;
   }
   std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   if (in.bad()) {
      error = "cannot read shard report '" + s.path + "'";
      return false;
   }
   if (text.empty())
      return Refuse(error, s, 0, "empty report");
   if (text.back() != '\n')
      return Refuse(error, s, 0, "last line is incomplete (interrupted run?)");
   std::string::size_type start = 0;
   while (start < text.size()) {
      std::string::size_type end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
   }
   return true;
}

bool ReadShard(Shard& s, std::string& error, long dims, bool exact)
{
   std::vector<std::string> lines;
   if (!ReadLines(lines, error, s))
      return false;

   ZZ m;
   Vec<ZZ> factors;
   if (!ParseEchoLine(m, factors, lines[0]))
      return Refuse(error, s, 1, "not the first line of a search report");
   s.echo = lines[0];
   std::string why;
   if (!PrepareHunt(s.setup, m, factors, why))
      return Refuse(error, s, 1, why);
   for (const ZZ& p : factors)
      s.factors.push_back(p);
   std::sort(s.factors.begin(), s.factors.end());
   s.factors.erase(std::unique(s.factors.begin(), s.factors.end()), s.factors.end());
   const ZZ& g = s.setup.g;
   MeritSpec spec;
   spec.dims = dims;
   spec.norm = &s.setup.norm;
   spec.exact = exact;

   bool summary = false;
   ZZ lastE(0);
   Logged last{0, ZZ(0), 0.0};
   std::string lastMerit = "0";
   for (size_t n = 1; n < lines.size(); n++) {
      long at = (long) n + 1;
      if (summary)
         return Refuse(error, s, at, "line after the summary line");
      HuntLine line = ParseHuntLine(lines[n]);
      if (line.kind == HuntLine::Improvement) {
         const ZZ& e = line.position;
         Logged entry{line.seconds, line.multiplier, 0.0};
         if (e <= lastE)
            return Refuse(error, s, at, "exponents out of order");
         if (GCD(e, m - 1) != 1 || entry.a != PowerMod(g, e, m))
            return Refuse(error, s, at,
                          "multiplier " + Text(entry.a) + " is not " + Text(g) + "^" + Text(e) +
                             " mod " + Text(m) + " for an admissible exponent");
         if (!FigureOfMerit(entry.merit, m, entry.a, spec))
            return Refuse(error, s, at, "cannot compute the merit of " + Text(entry.a));
         if (Text(entry.merit) != line.merit)
            return Refuse(error, s, at,
                          "merit " + line.merit + " of multiplier " + Text(entry.a) +
                             " does not match --dims " + Text(dims) + (exact ? " --exact" : "") +
                             ", which gives " + Text(entry.merit));
         if (entry.merit <= last.merit)
            return Refuse(error, s, at, "merit does not improve on the line before");
         s.lines[e] = entry;
         lastE = e;
         last = entry;
         lastMerit = line.merit;
      }
      else if (line.kind == HuntLine::Summary) {
         if (line.multiplier != last.a || line.merit != lastMerit)
            return Refuse(error, s, at, "summary line does not repeat the last improvement");
         s.total = line.seconds;
         summary = true;
      }
      else
         return Refuse(error, s, at, "cannot parse line");
   }
   if (!summary)
      return Refuse(error, s, 0, "no summary line (interrupted run?)");
   return true;
}

}   // namespace

bool MergeReports(std::string& error, const char* out, const std::vector<const char*>& paths,
                  long dims, bool exact)
{
   std::vector<Shard> shards(paths.size());
   for (size_t i = 0; i < paths.size(); i++) {
      shards[i].path = paths[i];
      if (!ReadShard(shards[i], error, dims, exact))
         return false;
      if (shards[i].setup.m != shards[0].setup.m || shards[i].factors != shards[0].factors) {
         error = "shard reports disagree on modulus and factors: '" + shards[0].echo + "' in " +
                 shards[0].path + ", '" + shards[i].echo + "' in " + shards[i].path;
         return false;
      }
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
   for (const auto& [e, line] : all)
      if (OfferCandidate(best, e, line.a, line.merit))
         ReportLine(report, ImprovementLine(ZZ(line.seconds), e, line.a, line.merit));
   ReportLine(report, SummaryLine(total, best.multiplier, best.merit));
   CloseReport(report);
   return true;
}
