// gridhunt over ranges and samples of multipliers, run as a process: what it
// refuses, and shards, threads and resumptions that all end in the report
// of one run.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace {

std::string Succeed(const std::string& dir, std::vector<std::string> args)
{
   ProgramRun run = Hunt(dir, args);
   EXPECT_EQ(run.status, 0) << run.err;
   return run.err;
}

const std::vector<std::string> Lcg32 = {"--bits", "21"};   // 2^18 LCG multipliers mod 2^32

}   // namespace

TEST(GridhuntRanges, RefusalsLeaveTheReport)
{
   struct Case {
      std::vector<std::string> args;
      std::string err;
   };
   const std::string m31 = "2147483647";
   const Case cases[] = {
      {{"r.txt", "2^32", "2"},
       "the modulus 4294967296 is a power of two, which takes no factors: its multipliers are "
       "chosen by their residue mod 4 or 8"},
      {{"r.txt", "2^32"},
       "the modulus 4294967296 is a power of two, which has no primitive root: search a range of "
       "multipliers (--bits, --min-multiplier, --max-multiplier)"},
      {{"--mcg", "--bits", "8", "r.txt", m31, "2", "3", "7", "11", "31", "151", "331"},
       "--mcg needs a modulus 2^k with k >= 3, not 2147483647, no power of two"},
      {{"--mcg", "--bits", "2", "r.txt", "4"},
       "--mcg needs a modulus 2^k with k >= 3, not 4 = 2^2"},
      {{"--bits", "4", "r.txt", "1000", "2", "5"},
       "the modulus 1000 is neither a prime nor a power of two"},
      {{"--bits", "8", "--min-multiplier", "3", "r.txt", "2^32"},
       "--bits and --min-multiplier exclude each other"},
      {{"--seed", "3", "--bits", "8", "r.txt", "2^32"}, "--seed applies only to --sample"},
      {{"--sample", "10", "--last", "5", "--bits", "8", "r.txt", "2^32"},
       "--last does not apply to --sample: a sample is split into shards by seed"},
      {{"--bits", "33", "r.txt", "2^32"},
       "the multipliers 4294967296..8589934591 are not a range within 1..m-1 = 1..4294967295"},
      {{"--min-multiplier", "2", "--max-multiplier", "4", "r.txt", "2^32"},
       "the multipliers 2..4 hold none of 1 mod 4"},
      {{"--mcg", "--min-multiplier", "6", "--max-multiplier", "12", "r.txt", "2^32"},
       "the multipliers 6..12 hold none of 5 mod 8"},
      {{"--bits", "4", "--last", "5", "r.txt", "2^32"},
       "--last 5 is above the 2 multipliers of the range"},
      {{"--bits", "21", "--first", "300000", "r.txt", "2^32"},
       "--first 300000 is above the 262144 multipliers of the range"},
      {{"--bits", "21", "--first", "30000", "--last", "20000", "r.txt", "2^32"},
       "--first 30000 is above --last 20000"},
      {{"--sample", "0", "--bits", "8", "r.txt", "2^32"},
       "--sample must be a whole number from 1 up, not '0'"},
      {{"--seed", "2^64", "--sample", "3", "--bits", "8", "r.txt", "2^32"},
       "--seed must be a whole number from 0 to 2^64-1, not '2^64'"},
      {{"--merge", "--bits", "8", "o.txt", "r.txt"}, "--bits does not apply to --merge"},
      {{"--resume", "r.txt", "--mcg"},
       "--mcg does not apply to --resume: the report records its settings"},
      {{"--record", "1", "--bits", "8", "r.txt", "2^32"},
       "--record must be a merit from 0 to below 1, not '1'"},
      {{"--record", "-0.5", "--bits", "8", "r.txt", "2^32"},
       "--record must be a merit from 0 to below 1, not '-0.5'"},
      {{"--log-step", "1.5", "--bits", "8", "r.txt", "2^32"},
       "--log-step must be a merit from 0 to 1, not '1.5'"},
      {{"--merge", "--record", "0.5", "o.txt", "r.txt"},
       "--record does not apply to --merge: the shards record it"},
      {{"--merge", "--log-step", "0", "o.txt", "r.txt"},
       "--log-step does not apply to --merge: the shards record it"},
      {{"--resume", "r.txt", "--record", "0.5"},
       "--record does not apply to --resume: the report records its settings"},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      std::ofstream(dir + "/r.txt") << "kept\n";
      ProgramRun run = Hunt(dir, c.args);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, "gridhunt: " + c.err + "\n");
      EXPECT_EQ(ReadFile(dir + "/r.txt"), "kept\n") << c.err;
      EXPECT_FALSE(FileExists(dir + "/o.txt"));
   }
}

// A range split into shards of any -j, and a run interrupted and resumed,
// give the report of one run; the settings line says what was searched.
TEST(GridhuntRanges, ShardsAndResumptionsGiveOneRun)
{
   std::string dir = MakeTempDir();
   std::vector<std::string> args = Lcg32;
   for (const char* w : {"-j", "3", "whole.txt", "2^32"})
      args.push_back(w);
   Succeed(dir, args);
   const std::string whole = ComparableHuntReport(ReadFile(dir + "/whole.txt"));
   EXPECT_EQ(Lines(whole)[1], "settings\tfirst\t1\tlast\t262144\tdims\t8\tmode\testimate\tspace\t"
                              "range\tmin\t1048576\tmax\t2097151\tlog\tstep\t1e-04");

   const char* cuts[][3] = {
      {"1", "100000", "1"}, {"100001", "100002", "2"}, {"100003", "262144", "5"}};
   std::vector<std::string> merge = {"--merge", "merged.txt"};
   for (const auto& [first, last, jobs] : cuts) {
      std::string shard = std::string("shard-") + first + ".txt";
      std::vector<std::string> a = Lcg32;
      for (const std::string& w :
           {std::string("-j"), std::string(jobs), std::string("--first"), std::string(first),
            std::string("--last"), std::string(last), shard, std::string("2^32")})
         a.push_back(w);
      Succeed(dir, a);
      merge.push_back(shard);
   }
   Succeed(dir, merge);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/merged.txt")), whole);
   // Without its first shard the merge is refused, in positions.
   const std::map<std::string, std::string> files = FolderFiles(dir);
   ProgramRun missing = Hunt(dir, {"--merge", "m.txt", "shard-100001.txt", "shard-100003.txt"});
   EXPECT_EQ(missing.status, 1);
   EXPECT_EQ(missing.err, "gridhunt: positions 1..100000 are in no shard (a merge covers from 1 "
                          "unless --first says otherwise)\n");
   EXPECT_TRUE(FolderFiles(dir) == files);

   args = Lcg32;
   for (const char* w : {"--checkpoint", "1", "r.txt", "2^32"})
      args.push_back(w);
   args.insert(args.begin(), GRIDHUNT_PATH);
   int pid = StartProgram(args, dir);
   usleep(400000);
   kill(pid, SIGINT);
   ProgramRun stopped = WaitProgram(pid);
   if (stopped.status != 0) {
      EXPECT_EQ(stopped.status, 128 + SIGINT) << stopped.err;
      EXPECT_TRUE(std::regex_match(stopped.err,
                                   std::regex("gridhunt: interrupted by SIGINT at position [0-9]+; "
                                              "continue with: gridhunt --resume r\\.txt\n")))
         << stopped.err;
      Succeed(dir, {"-j", "4", "--resume", "r.txt"});
   }
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/r.txt")), whole);
}

// A sample's draws are the same for every -j and every resumption; shards
// of different seeds merge, the i-th seed's draws after the others'.
TEST(GridhuntRanges, SamplesMergeBySeed)
{
   std::string dir = MakeTempDir();
   const std::vector<std::string> sample = {"--sample", "3000", "--bits", "40"};
   auto draw = [&](const char* seed, const char* jobs, const std::string& report) {
      std::vector<std::string> a = sample;
      for (const std::string& w : {std::string("--seed"), std::string(seed), std::string("-j"),
                                   std::string(jobs), report, std::string("2^48")})
         a.push_back(w);
      Succeed(dir, a);
      return ComparableHuntReport(ReadFile(dir + "/" + report));
   };
   const std::string one = draw("2", "1", "one.txt");
   EXPECT_EQ(draw("2", "6", "six.txt"), one);
   EXPECT_EQ(Lines(one)[1], "settings\tfirst\t1\tlast\t3000\tdims\t8\tmode\testimate\tspace\t"
                            "sample\tmin\t549755813888\tmax\t1099511627775\tseed\t2");
   // Resumed from a checkpoint after its fourth improvement.
   const std::vector<std::string> lines = Lines(ReadFile(dir + "/one.txt"));
   ASSERT_GT(lines.size(), 7u);
   std::smatch f;
   ASSERT_TRUE(std::regex_match(lines[5], f, std::regex("time\t[0-9]+\tn\t([0-9]+)(.*)")));
   std::ofstream(dir + "/cut.txt") << lines[0] << "\n"
                                   << lines[1] << "\n"
                                   << lines[2] << "\n"
                                   << lines[3] << "\n"
                                   << lines[4] << "\n"
                                   << lines[5] << "\ncheckpoint\t0\tthrough\t"
                                   << std::stol(f[1]) + 5 << "\tn\t" << f[1] << f[2] << "\n";
   Succeed(dir, {"-j", "2", "--resume", "cut.txt"});
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), one);

   draw("7", "3", "seven.txt");
   Succeed(dir, {"--merge", "merged.txt", "seven.txt", "six.txt"});

   // The merged lines: seed 2's, then those of seed 7 that beat them, at
   // positions 3000 further on.
   std::vector<std::string> want = {Lines(one)[0],
                                    "settings\tfirst\t1\tlast\t6000\tdims\t8\tmode\testimate\t"
                                    "space\tsample\tmin\t549755813888\tmax\t1099511627775\t"
                                    "seed\t2,7"};
   const std::regex improvement("time\t-\tn\t([0-9]+)\tl\t([0-9]+)\t(.+)");
   std::string best = "0", bestA;
   for (const char* report : {"six.txt", "seven.txt"}) {
      const long offset = report[0] == 's' && report[1] == 'i' ? 0 : 3000;
      for (const std::string& line : Lines(ComparableHuntReport(ReadFile(dir + "/" + report)))) {
         std::smatch f;
         if (std::regex_match(line, f, improvement) && std::stod(f[3]) > std::stod(best)) {
            best = f[3];
            bestA = f[2];
            want.push_back("time\t-\tn\t" + std::to_string(std::stol(f[1]) + offset) + "\tl\t" +
                           bestA + "\t" + best);
         }
      }
   }
   want.push_back("time\t-\tl\t" + bestA + "\t" + best);
   EXPECT_EQ(Lines(ComparableHuntReport(ReadFile(dir + "/merged.txt"))), want);

   // A merge's report, even cut short, is never resumed.
   std::string merged = ReadFile(dir + "/merged.txt");
   merged.erase(merged.rfind("time\t"));
   std::ofstream(dir + "/cut-merge.txt") << merged;
   ProgramRun resumed = Hunt(dir, {"--resume", "cut-merge.txt"});
   EXPECT_EQ(resumed.status, 1);
   EXPECT_EQ(resumed.err, "gridhunt: cut-merge.txt:2: a sample of several seeds is a merge, "
                          "which cannot be resumed\n");

   ProgramRun twice = Hunt(dir, {"--merge", "again.txt", "one.txt", "six.txt"});
   EXPECT_EQ(twice.status, 1);
   EXPECT_EQ(twice.err, "gridhunt: one.txt and six.txt draw with the same seed 2\n");
   EXPECT_FALSE(FileExists(dir + "/again.txt"));
}

namespace {

// From the bottom of the 32-bit LCG multipliers mod 2^64, where S_2 grows
// with a and nearly every candidate is a record.
const std::vector<std::string> Bottom32 = {"--bits", "32", "--last", "30000"};
const std::string Bottom32Settings = "settings\tfirst\t1\tlast\t30000\tdims\t8\tmode\testimate\t"
                                     "space\trange\tmin\t2147483648\tmax\t4294967295";

struct Improvement {
   std::string position, multiplier, merit;   // as written
};

// The improvement lines of a comparable report.
std::vector<Improvement> Improvements(const std::string& report)
{
   std::vector<Improvement> found;
   const std::regex line("time\t-\tn\t([0-9]+)\tl\t([0-9]+)\t(.+)");
   for (const std::string& l : Lines(report)) {
      std::smatch f;
      if (std::regex_match(l, f, line))
         found.push_back({f[1], f[2], f[3]});
   }
   return found;
}

struct Candidate {
   std::string position, multiplier;
   double merit;
};

// A merit as an improvement line writes it, and as a settings line does.
std::string SixDigits(double x)
{
   std::ostringstream s;
   s << x;
   return s.str();
}

std::string Shortest(double x)
{
   char text[32];
   return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// The lines a search logs, worked out from the exact merit of every
// candidate in order: a record that beats its start and every earlier merit,
// logged at once when it reaches a higher multiple of the step than the
// last one logged (the start before the first), the best last otherwise.
std::vector<std::string> LoggedBy(const std::vector<Candidate>& all, double start, double step)
{
   std::vector<std::string> want;
   auto line = [](const Candidate& c) {
      return "time\t-\tn\t" + c.position + "\tl\t" + c.multiplier + "\t" + SixDigits(c.merit);
   };
   double best = 0, logged = start;
   const Candidate* holder = nullptr;
   bool waiting = false;
   for (const Candidate& c : all) {
      if (!(c.merit > best && c.merit > start))
         continue;
      best = c.merit;
      holder = &c;
      waiting = step > 0 && !(std::floor(c.merit / step) > std::floor(logged / step));
      if (!waiting) {
         want.push_back(line(c));
         logged = c.merit;
      }
   }
   if (waiting)
      want.push_back(line(*holder));
   want.push_back(holder ? "time\t-\tl\t" + holder->multiplier + "\t" + SixDigits(best)
                         : "time\t-\tl\t0\t0");
   return want;
}

}   // namespace

// A range logs by steps of 0.0001 unless told otherwise, and a record can
// start at a merit: the lines are those the rule picks from the exact merits
// of every candidate, the same for -j 1 and 8, and far fewer than the
// improvements.
TEST(GridhuntRanges, RecordAndLogStepPickTheRecordsHistory)
{
   const std::string dir = MakeTempDir();
   auto run = [&](std::vector<std::string> options, const std::string& report) {
      options.insert(options.end(), Bottom32.begin(), Bottom32.end());
      options.push_back(report);
      options.push_back("2^64");
      Succeed(dir, options);
      return ComparableHuntReport(ReadFile(dir + "/" + report));
   };
   // Every candidate enters a table above 1e-300, with its merit exact.
   const std::string allText =
      run({"--log-step", "0", "--table", "all.tsv", "--above", "1e-300"}, "all.txt");
   std::vector<Candidate> all;
   const std::regex entry("entry\t([0-9]+)\t([0-9]+)\t([^\t]+)\t.*");
   for (const std::string& l : Lines(allText)) {
      std::smatch f;
      if (std::regex_match(l, f, entry))
         all.push_back({f[1], f[2], std::stod(f[3])});
   }
   ASSERT_EQ(all.size(), 30000u);
   const std::vector<std::string> every = LoggedBy(all, 0, 0);
   ASSERT_GT(every.size(), 10000u);
   EXPECT_EQ(Improvements(run({"--log-step", "0"}, "every.txt")).size(), every.size() - 1);

   // Starts at the merits of two improvements, which themselves are not
   // above them.
   double starts[2];
   for (int i = 0; i < 2; i++) {
      double best = 0;
      size_t n = 0, at = i == 0 ? every.size() / 2 : every.size() - 20;
      for (const Candidate& c : all)
         if (c.merit > best && (best = c.merit, ++n == at))
            break;
      starts[i] = best;
   }
   struct Case {
      std::vector<std::string> options;
      double start, step;
      std::string settings;   // after the space's
   };
   const std::string low = Shortest(starts[0]), high = Shortest(starts[1]);
   const Case cases[] = {
      {{}, 0, 1e-4, "\tlog\tstep\t1e-04"},
      {{"--log-step", "0.01"}, 0, 0.01, "\tlog\tstep\t0.01"},
      {{"--log-step", "1"}, 0, 1, "\tlog\tstep\t1"},
      {{"--record", low, "--log-step", "0"}, starts[0], 0, "\trecord\t" + low},
      {{"--record", high}, starts[1], 1e-4, "\trecord\t" + high + "\tlog\tstep\t1e-04"},
   };
   for (const Case& c : cases) {
      std::vector<std::string> eight = c.options;
      eight.insert(eight.begin(), {"-j", "8"});
      const std::string one = run(c.options, "one.txt");
      EXPECT_EQ(run(eight, "eight.txt"), one) << c.settings;
      std::vector<std::string> want = LoggedBy(all, c.start, c.step);
      want.insert(want.begin(), {Lines(allText)[0], Bottom32Settings + c.settings});
      EXPECT_EQ(Lines(one), want) << c.settings;
      // At most one line per step between the start and the best, and the best.
      double best = 0;
      for (const Candidate& x : all)
         best = std::max(best, x.merit);
      if (c.step > 0) {
         EXPECT_LE(want.size() - 3, std::floor(best / c.step) - std::floor(c.start / c.step) + 1)
            << c.settings;
      }
   }
}

// A search with a record's start and its log step, cut into shards of any
// -j or resumed from checkpoints (one before the first line above the start,
// one naming a best that waits within the step), ends in the report and the
// table of one run; a shard edited against the rule is refused.
TEST(GridhuntRanges, RecordAndLogStepResumeAndMerge)
{
   const std::string dir = MakeTempDir();
   const std::vector<std::string> scoring = {"--bits",  "32",    "--record", "0.3",
                                             "--table", "t.tsv", "--top",    "3"};
   auto search = [&](std::vector<std::string> options, const std::string& report) {
      options.insert(options.begin(), scoring.begin(), scoring.end());
      options.push_back(report);
      options.push_back("2^64");
      Succeed(dir, options);
      return ReadFile(dir + "/" + report);
   };
   const std::string whole = ComparableHuntReport(search({"--last", "30000"}, "whole.txt"));
   const std::string table = ReadFile(dir + "/t.tsv");
   EXPECT_EQ(Lines(whole)[1], Bottom32Settings + "\trecord\t0.3\tlog\tstep\t1e-04\ttable\ttop\t3");
   const std::vector<Improvement> logged = Improvements(whole);
   ASSERT_GT(logged.size(), 10u);
   // Only candidates above the start enter the table.
   for (const std::string& l : Lines(whole))
      if (l.rfind("entry\t", 0) == 0) {
         EXPECT_GT(std::stod(std::regex_replace(l, std::regex("([^\t]*\t){3}([^\t]*).*"), "$2")),
                   0.3)
            << l;
      }

   Succeed(dir, {"--bits", "32", "--record", "0.3", "--log-step", "0", "--last", "30000",
                 "every.txt", "2^64"});
   const std::vector<Improvement> every =
      Improvements(ComparableHuntReport(ReadFile(dir + "/every.txt")));
   ASSERT_GT(every.size(), logged.size() + 10);

   search({"--last", "10000", "-j", "3"}, "shard-1.txt");
   search({"--first", "10001", "--last", "10002"}, "shard-2.txt");
   search({"--first", "10003", "--last", "30000", "-j", "8"}, "shard-3.txt");
   Succeed(dir, {"--merge", "--first", "1", "--table", "m.tsv", "merged.txt", "shard-3.txt",
                 "shard-1.txt", "shard-2.txt"});
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/merged.txt")), whole);
   EXPECT_EQ(ReadFile(dir + "/m.tsv"), table);

   // A best that waits: an improvement the step left out, not the last.
   const Improvement* wait = nullptr;
   for (size_t i = 0; i + 1 < every.size() && !wait; i++) {
      bool out = true;
      for (const Improvement& l : logged)
         out = out && l.position != every[i].position;
      if (out && i > 0)
         wait = &every[i];
   }
   ASSERT_TRUE(wait);
   // The lines of a report up to a position (the waiting last one left
   // out), then a checkpoint.
   const std::vector<std::string> lines = Lines(ReadFile(dir + "/whole.txt"));
   const std::vector<std::string> everyLines = Lines(ReadFile(dir + "/every.txt"));
   auto cut = [&](const std::vector<std::string>& from, long keep, bool waitingLast, long through,
                  const std::string& best) {
      std::string text = from[0] + "\n" + from[1] + "\n";
      const std::regex at("(time\t[0-9]+\tn|entry)\t([0-9]+)\t.*");
      for (size_t i = 2; i + (waitingLast ? 2 : 0) < from.size(); i++) {
         std::smatch f;
         if (!std::regex_match(from[i], f, at) || std::stol(f[2]) > keep)
            break;
         text += from[i] + "\n";
      }
      std::ofstream(dir + "/cut.txt")
         << text << "checkpoint\t0\tthrough\t" << through << "\t" << best << "\n";
   };
   auto named = [](const Improvement& i) {
      return "n\t" + i.position + "\tl\t" + i.multiplier + "\t" + i.merit;
   };
   // The search's best waits for the end, a step above 0.4653.
   const Improvement& last = logged.back();
   ASSERT_EQ(std::floor(std::stod(last.merit) * 1e4), 4653);
   ASSERT_EQ(std::floor(std::stod(logged[logged.size() - 2].merit) * 1e4), 4653);
   const long first = std::stol(logged[0].position), waits = std::stol(wait->position);
   struct Resumed {
      const std::vector<std::string>& from;
      long keep;
      bool waitingLast;
      long through;
      std::string best, err;   // err empty: resumes into the whole run
   };
   const Resumed resumed[] = {
      {lines, 0, false, first - 10, "n\t0\tl\t0\t0", ""},
      {lines, waits, false, waits, named(*wait), ""},
      {lines, 30000, true, 30000, named(last), ""},
      {everyLines, waits - 1, false, waits, named(*wait),
       "checkpoint does not name the last improvement"},
      {lines, std::stol(logged[5].position) - 1, false, std::stol(logged[5].position),
       named(logged[5]), "checkpoint's best is not within the log step of the last improvement"},
   };
   for (const Resumed& r : resumed) {
      cut(r.from, r.keep, r.waitingLast, r.through, r.best);
      const std::string before = ReadFile(dir + "/cut.txt");
      ProgramRun run = Hunt(dir, {"-j", "2", "--table", "c.tsv", "--resume", "cut.txt"});
      if (!r.err.empty()) {
         EXPECT_EQ(run.status, 1) << r.err;
         EXPECT_EQ(run.err, "gridhunt: cut.txt:" + std::to_string(Lines(before).size()) + ": " +
                               r.err + "\n");
         EXPECT_EQ(ReadFile(dir + "/cut.txt"), before);
         continue;
      }
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), whole) << r.best;
      EXPECT_EQ(ReadFile(dir + "/c.tsv"), table) << r.best;
   }

   // The best that waited, logged in the middle; every improvement logged
   // under settings that say otherwise.
   std::string early;
   size_t at = 2;
   for (; at < lines.size(); at++) {
      std::smatch f;
      if (std::regex_match(lines[at], f, std::regex("(time\t[0-9]+\tn|entry)\t([0-9]+)\t.*")) &&
          std::stol(f[2]) > std::stol(wait->position))
         break;
   }
   for (size_t i = 0; i < lines.size(); i++)
      early += (i == at ? "time\t0\tn\t" + wait->position + "\tl\t" + wait->multiplier + "\t" +
                             wait->merit + "\n"
                        : "") +
               lines[i] + "\n";
   const std::string everyText = ReadFile(dir + "/every.txt");
   const std::string plain = "\trecord\t0.3\n";
   std::string started = everyText;
   started.replace(started.find(plain), plain.size(), "\trecord\t0.46\n");
   struct Refused {
      std::string text, err;
   };
   const Refused refused[] = {
      {early, ":" + std::to_string(at + 1) +
                 ": improvement within the log step of the one before, and not the last"},
      {started, ":3: merit is not above the record's start 0.46"},
   };
   for (const Refused& r : refused) {
      std::ofstream(dir + "/edited.txt") << r.text;
      ProgramRun run = Hunt(dir, {"--merge", "out.txt", "edited.txt"});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "gridhunt: edited.txt" + r.err + "\n");
      EXPECT_FALSE(FileExists(dir + "/out.txt"));
   }
}

// The merge of several seeds merges alone, which rewrites it and its table
// as they were; with another shard it is refused, as are seeds or draws that
// no merge writes.
TEST(GridhuntRanges, MergedSampleMergesAlone)
{
   std::string dir = MakeTempDir();
   for (const std::string seed : {"3", "5"})
      Succeed(dir, {"--sample", "2000", "--bits", "40", "--seed", seed, "--table", "s.tsv", "--top",
                    "4", "s" + seed + ".txt", "2^48"});
   Succeed(dir, {"--merge", "--table", "m.tsv", "m.txt", "s3.txt", "s5.txt"});
   Succeed(dir, {"--merge", "--table", "again.tsv", "again.txt", "m.txt"});
   EXPECT_EQ(ReadFile(dir + "/again.txt"), ReadFile(dir + "/m.txt"));
   EXPECT_EQ(ReadFile(dir + "/again.tsv"), ReadFile(dir + "/m.tsv"));

   std::vector<std::string> lines = Lines(ReadFile(dir + "/m.txt"));
   ASSERT_NE(lines[1].find("\tlast\t4000\t"), std::string::npos) << lines[1];
   ASSERT_NE(lines[1].find("\tseed\t3,5\ttable\ttop\t4"), std::string::npos) << lines[1];
   auto edited = [&](const std::string& name, const std::string& from, const std::string& to) {
      std::vector<std::string> l = lines;
      l[1] = std::regex_replace(l[1], std::regex(from), to);
      std::ofstream out(dir + "/" + name);
      for (const std::string& line : l)
         out << line << "\n";
   };
   edited("disorder.txt", "\tseed\t3,5\t", "\tseed\t5,3\t");
   edited("twice.txt", "\tseed\t3,5\t", "\tseed\t3,3\t");
   edited("uneven.txt", "\tlast\t4000\t", "\tlast\t3999\t");
   const struct {
      std::vector<std::string> shards;
      std::string err;
   } cases[] = {
      {{"m.txt", "again.txt"}, "m.txt is a merge of several seeds: merge the shards it came from"},
      {{"m.txt", "s3.txt"}, "m.txt and s3.txt search different multipliers; shards must agree"},
      {{"disorder.txt"}, "disorder.txt:2: settings out of range"},
      {{"twice.txt"}, "twice.txt:2: settings out of range"},
      {{"uneven.txt"}, "uneven.txt:2: settings out of range"},
   };
   const std::map<std::string, std::string> files = FolderFiles(dir);
   for (const auto& c : cases) {
      std::vector<std::string> args = {"--merge", "out.txt"};
      args.insert(args.end(), c.shards.begin(), c.shards.end());
      ProgramRun run = Hunt(dir, args);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, "gridhunt: " + c.err + "\n");
      EXPECT_TRUE(FolderFiles(dir) == files) << c.err;
   }
}
