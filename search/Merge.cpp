#include "search/Merge.h"

#include "lattice/Limits.h"
#include "run/Fatal.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "run/WholeFile.h"
#include "search/HuntSetup.h"
#include "search/MergeShards.h"
#include "search/Record.h"
#include "search/ResultJson.h"
#include "search/ShardFiles.h"
#include "search/Space.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <unistd.h>

using namespace NTL;
using namespace merge;

// With disjoint shards, every improvement of the union is an improvement of
// its own shard (fewer positions come before it there), and the best of any
// shard before position e is reached by one of that shard's logged lines.  So
// the union's lines are those logged lines, in order of e, whose merit beats
// every logged merit of a smaller position.  Entries of a table of results
// merge the same way: a candidate that enters the union's table is among
// the best before it in its own shard too, so its shard logged it, and
// offering every shard's entries in order of e rebuilds the union's table
// and its entries.
//
// The shards are read line by line, in order of position, each line merged
// as it is checked; the merged lines wait in a scratch file until every
// shard has passed, so that a refused merge writes nothing, and the memory
// is the table's, whatever the shards' size.

namespace {

// The shards, by first position, must cover the range without overlap: from
// the given first, or else from the space's first position, so that a missing
// first shard is caught as a missing last one is with --last; up to the given
// last, or else to the union's.
bool CheckCoverage(std::string& error, const std::vector<const Shard*>& order,
                   const MergeOptions& o)
{
   const Shard& low = *order.front();
   if (!o.first && low.settings.first > 1)
      return Fail(error, InNoShard(low.settings, ZZ(1), low.settings.first - 1) +
                            " (a merge covers from 1 unless --first says otherwise)");
   if (o.first && low.settings.first > o.settings.first)
      return Fail(error, InNoShard(low.settings, o.settings.first, low.settings.first - 1) +
                            " (--first " + Text(o.settings.first) + ")");
   if (o.first && low.settings.first < o.settings.first)
      return Fail(error, low.file.path + " covers " +
                            Positions(low.settings, low.settings.first, o.settings.first - 1) +
                            ", below --first " + Text(o.settings.first));
   const Shard* reacher = &low;
   for (size_t i = 1; i < order.size(); i++) {
      const HuntSettings& t = order[i]->settings;
      const ZZ& reach = reacher->settings.last;
      if (t.first <= reach)
         return Fail(error, reacher->file.path + " and " + order[i]->file.path +
                               " overlap: both cover " +
                               Positions(low.settings, t.first, std::min(t.last, reach)));
      if (t.first > reach + 1)
         return Fail(error, InNoShard(low.settings, reach + 1, t.first - 1));
      reacher = order[i];
   }
   const ZZ& high = reacher->settings.last;
   if (o.last && high < o.settings.last)
      return Fail(error, InNoShard(low.settings, high + 1, o.settings.last) + " (--last " +
                            Text(o.settings.last) + ")");
   if (o.last && high > o.settings.last)
      return Fail(error, reacher->file.path + " covers " +
                            Positions(low.settings, o.settings.last + 1, high) + ", above --last " +
                            Text(o.settings.last));
   return true;
}

// Samples merge by seed: each shard one seed, drawn from 1 to the same
// last draw, no seed twice.  A merge of several seeds merges only alone,
// which rewrites it (and its table).
bool CheckSeeds(std::string& error, const std::vector<const Shard*>& order, const MergeOptions& o)
{
   if (o.first || o.last)
      return Fail(error, std::string(o.first ? "--first" : "--last") +
                            " does not apply to a merge of samples, which merges by seed");
   const Shard& s0 = *order[0];
   for (size_t i = 0; i < order.size(); i++) {
      const Shard& s = *order[i];
      const std::vector<ZZ>& seeds = s.settings.seeds;
      if (seeds.size() != 1 && order.size() > 1)
         return Fail(error, s.file.path + " is a merge of several seeds: merge the shards it "
                                          "came from");
      // As a merge writes them: increasing, each with as many draws.
      const long k = (long) seeds.size();
      if (k > 1 && (!std::is_sorted(seeds.begin(), seeds.end(), std::less_equal<ZZ>()) ||
                    s.settings.last % k != 0))
         return FailAt(error, s.file.path, 2, "settings out of range");
      if (s.settings.first != 1 || s.settings.last != s0.settings.last)
         return Fail(error, s0.file.path + " draws 1.." + Text(s0.settings.last) + " and " +
                               s.file.path + " draws " + Text(s.settings.first) + ".." +
                               Text(s.settings.last) + "; sample shards must draw alike");
      if (i > 0 && s.settings.seeds == order[i - 1]->settings.seeds)
         return Fail(error, order[i - 1]->file.path + " and " + s.file.path +
                               " draw with the same seed " + Text(s.settings.seeds[0]));
   }
   return true;
}

// The merged lines until the report is opened.
struct Spool {
   std::FILE* file = nullptr;
   ~Spool()
   {
      if (file)
         std::fclose(file);
   }
};

bool OpenSpool(Spool& spool, const char* out, std::string& error)
{
   const int fd = ScratchFile(out, error);
   if (fd < 0)
      return false;
   spool.file = fdopen(fd, "w+");
   if (!spool.file) {
      close(fd);
      return Fail(error, std::string("cannot create a scratch file for '") + out + "'");
   }
   return true;
}

void Spooled(Spool& spool, const std::string& line)
{
   std::fputs(line.c_str(), spool.file);
   std::fputc('\n', spool.file);
}

// Copies the spooled lines to the report, each in one write as ReportLine
// writes.
bool Unspool(Spool& spool, ReportStream& report, std::string& error)
{
   if (std::fflush(spool.file) != 0 || std::ferror(spool.file) ||
       std::fseek(spool.file, 0, SEEK_SET) != 0)
      return Fail(error, std::string("cannot keep the merged lines: ") + std::strerror(errno));
   char* line = nullptr;
   size_t size = 0;
   ssize_t n;
   while ((n = getline(&line, &size, spool.file)) > 0)
      ReportLine(report, std::string(line, n - 1));
   std::free(line);
   if (std::ferror(spool.file))
      return Fail(error, std::string("cannot read back the merged lines: ") + std::strerror(errno));
   return true;
}

void OfferEntry(ResultTable& table, ResultRow row, const ZZ& offset, Spool& spool,
                const std::string& shown)
{
   row.position += offset;
   if (OfferRow(table, row))
      Spooled(spool, EntryLine(row, shown));
}

}   // namespace

bool MergeReports(std::string& error, const char* out, const std::vector<const char*>& paths,
                  const MergeOptions& options)
{
   if (paths.empty())
      return Fail(error, "no shard reports to merge");
   if (!CheckShardFiles(error, out, paths))
      return false;
   std::vector<Shard> shards(paths.size());
   HuntSetup setup;
   for (size_t i = 0; i < paths.size(); i++) {
      Shard& s = shards[i];
      const Shard& s0 = shards[0];
      if (!ReadShard(s, error, paths[i], options))
         return false;
      std::string why;
      if (i == 0 && !PrepareHunt(setup, s.file.m, s.file.factors, s.settings, why))
         return FailAt(error, s.file.path, s.file.hasSettings ? 2 : 1, why);
      if (s.file.m != s0.file.m || s.primes != s0.primes)
         return Fail(error, "shard reports disagree on modulus and factors: '" + s0.file.echo +
                               "' in " + s0.file.path + ", '" + s.file.echo + "' in " +
                               s.file.path);
      if (!SameScoring(s.settings, s0.settings))
         return Fail(error, s0.file.path + " was searched with " + Flags(s0.settings) + " and " +
                               s.file.path + " with " + Flags(s.settings) + "; shards must agree");
      if (!SameSpace(s.settings, s0.settings))
         return Fail(error, s0.file.path + " and " + s.file.path +
                               " search different multipliers; shards must agree");
   }

   std::vector<const Shard*> order;
   for (const Shard& s : shards)
      order.push_back(&s);
   const bool sample = shards[0].settings.space == HuntSpace::Sample;
   std::stable_sort(order.begin(), order.end(), [&](const Shard* a, const Shard* b) {
      return sample ? a->settings.seeds < b->settings.seeds : a->settings.first < b->settings.first;
   });
   if (sample ? !CheckSeeds(error, order, options) : !CheckCoverage(error, order, options))
      return false;
   if (options.table && !HasTable(shards[0].settings))
      return Fail(error, "the shards keep no table of results");

   // The draws of the i-th seed follow those of the seeds before it.
   HuntSettings whole = shards[0].settings;
   whole.first = order.front()->settings.first;
   whole.last = order.back()->settings.last;
   std::vector<ZZ> offset(order.size());
   if (sample) {
      whole.seeds.clear();
      for (size_t i = 0; i < order.size(); i++) {
         const std::vector<ZZ>& seeds = order[i]->settings.seeds;
         whole.seeds.insert(whole.seeds.end(), seeds.begin(), seeds.end());
         offset[i] = order[i]->settings.last * i;
      }
      whole.last = order[0]->settings.last * (long) order.size();
   }
   Spool spool;
   if (!OpenSpool(spool, out, error))
      return false;
   BestRecord best;
   best.start = whole.record;
   ResultTable table;
   StartTable(table, SearchTableRule(setup, whole));
   // With a log step, the union's best is the best of the shards' last
   // lines, logged last unless it reached a step.
   double logged = whole.record;
   bool waiting = false;
   long waitingSeconds = 0;
   std::vector<bool> checked(shards.size(), false);
   for (size_t i = 0; i < order.size(); i++) {
      ShardLines use;
      // At one position the entry comes before the improvement, as in a run.
      use.entry = [&](const ResultRow& row) {
         OfferEntry(table, row, offset[i], spool, ShownCandidate(setup, whole, row.multiplier));
      };
      use.improvement = [&](const LoggedLine& line) {
         const ZZ e = line.e + offset[i];
         if (!OfferCandidate(best, e, line.a, line.merit))
            return;
         waiting = !RaisesLevel(line.merit, logged, whole.logStep);
         waitingSeconds = line.seconds;
         if (!waiting) {
            Spooled(spool, ImprovementLine(line.seconds, e, line.a, line.merit,
                                           ShownCandidate(setup, whole, line.a)));
            logged = line.merit;
         }
      };
      const size_t k = order[i] - shards.data();
      if (!CheckLines(shards[k], error, setup, &use)) {
         // A shard given before it that fails too speaks first, as if the
         // shards were checked in the order given.
         for (size_t j = 0; j < k; j++)
            if (!checked[j] && !CheckLines(shards[j], error, setup))
               return false;
         return false;
      }
      checked[k] = true;
   }
   // The summary's seconds are the shards', which a report must still hold.
   long total = 0;
   for (const Shard& s : shards) {
      if (s.total > MaxReportSeconds - total)
         return Fail(error, "the shards' CPU seconds add up to more than a report records, " +
                               Text(MaxReportSeconds));
      total += s.total;
   }
   ReportStream report;
   OpenReport(report, out);
   ReportLine(report, EchoLine(setup.m, setup.factors));
   if (!IsDefault(whole))
      ReportLine(report, SettingsLine(whole));
   if (!Unspool(spool, report, error))
      return false;
   if (waiting)
      ReportLine(report, ImprovementLine(waitingSeconds, best.position, best.multiplier, best.merit,
                                         ShownCandidate(setup, whole, best.multiplier)));
   if (options.table && !WriteTable(options.table, table, PositionName(whole), error))
      return false;
   if (options.json && !WriteResultJson(options.json, setup, whole, best, table, error))
      return false;
   ReportLine(report, SummaryLine(total, best.multiplier, best.merit,
                                  ShownCandidate(setup, whole, best.multiplier)));
   CloseReport(report);
   return true;
}
