// gridhunt over ranges and samples of multipliers, run as a process: what it
// refuses, and shards, threads and resumptions that all end in the report
// of one run.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <unistd.h>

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
       "--mcg needs a modulus 2^k with k >= 3, not 2147483647"},
      {{"--mcg", "--bits", "2", "r.txt", "4"}, "--mcg needs a modulus 2^k with k >= 3, not 4"},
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
                              "range\tmin\t1048576\tmax\t2097151");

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
