// gridhunt --merge: disjoint shards merged against one run, and every refusal.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/stat.h>

namespace {

using Args = std::vector<std::string>;

void Search(const std::string& dir, const std::string& out, Args options,
            const KnownPrime& prime = Mersenne31)
{
   options.push_back(out);
   for (const std::string& w : prime.Words())
      options.push_back(w);
   ProgramRun run = Hunt(dir, options);
   ASSERT_EQ(run.status, 0) << run.err;
}

long SummarySeconds(const std::string& report)
{
   std::smatch m;
   std::regex_search(report, m, std::regex("\ntime\t([0-9]+)\tl\t[^\n]*\n$"));
   return m.empty() ? -1 : std::stol(m[1]);
}

void Write(const std::string& path, const std::string& text)
{
   std::ofstream(path, std::ios::binary) << text;
}

std::string Join(const std::vector<std::string>& lines)
{
   std::string s;
   for (const std::string& l : lines)
      s += l + "\n";
   return s;
}

}   // namespace

TEST(Merge, ShardsGiveTheReportOfOneRun)
{
   struct Case {
      Args whole;                 // the single run's options
      std::vector<Args> shards;   // each shard's options, in the order merged
      Args merge;                 // the merge's options
   };
   const Case cases[] = {
      // The default range gives the default report, without a settings line.
      {{}, {{"--last", "3000"}, {"-j", "3", "--first", "3001"}}, {}},
      {{"-j", "4", "--last", "40000"},
       {{"-j", "4", "--first", "20001", "--last", "40000"},
        {"--last", "12000"},
        {"-j", "2", "--first", "12001", "--last", "20000"}},
       {"--first", "1", "--last", "40000"}},
      // Single exponents, and a shard without an admissible one (2..4).
      {{"--last", "40000"},
       {{"--last", "1"},
        {"--first", "2", "--last", "4"},
        {"--first", "5", "--last", "39999"},
        {"--first", "40000", "--last", "40000"}},
       {}},
      {{"--first", "5001", "--last", "20000"},
       {{"--first", "9001", "--last", "20000"}, {"--first", "5001", "--last", "9000"}},
       {"--first", "5001"}},
      {{"--dims", "5", "--last", "6000"},
       {{"--dims", "5", "--last", "2500"}, {"--dims", "5", "--first", "2501", "--last", "6000"}},
       {}},
      {{"--dims", "5", "--last", "6000"},
       {{"--dims", "5", "--last", "2500"}, {"--dims", "5", "--first", "2501", "--last", "6000"}},
       {"--dims", "5"}},
      {{"--exact", "-j", "3", "--last", "20000"},
       {{"--exact", "--last", "7000"},
        {"--exact", "-j", "2", "--first", "7001", "--last", "20000"}},
       {"--exact"}},
      {{"--exact", "--dims", "6"},
       {{"--exact", "--dims", "6", "--first", "4001"},
        {"--exact", "--dims", "6", "--last", "4000"}},
       {}},
   };
   std::string dir = MakeTempDir();
   int n = 0;
   for (const Case& c : cases) {
      const std::string tag = std::to_string(n++);
      Search(dir, "whole" + tag + ".txt", c.whole);
      Args args = {"--merge"};
      args.insert(args.end(), c.merge.begin(), c.merge.end());
      args.push_back("merged" + tag + ".txt");
      long seconds = 0;
      for (size_t i = 0; i < c.shards.size(); i++) {
         std::string shard = "shard" + tag + "-" + std::to_string(i) + ".txt";
         Search(dir, shard, c.shards[i]);
         seconds += SummarySeconds(ReadFile(dir + "/" + shard));
         args.push_back(shard);
      }
      ProgramRun run = Hunt(dir, args);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err + run.out, "");
      std::string merged = ReadFile(dir + "/merged" + tag + ".txt");
      EXPECT_EQ(WithoutSeconds(merged, HuntReportSeconds),
                WithoutSeconds(ReadFile(dir + "/whole" + tag + ".txt"), HuntReportSeconds))
         << "case " << tag;
      EXPECT_EQ(SummarySeconds(merged), seconds) << "case " << tag;
   }
   // The merged lines waited in a scratch file that left nothing behind.
   for (const auto& f : std::filesystem::directory_iterator(dir))
      EXPECT_TRUE(
         std::regex_match(f.path().filename().string(),
                          std::regex("(whole|merged)[0-9]+\\.txt|shard[0-9]+-[0-9]+\\.txt")))
         << f.path();
}

// An interrupted shard is refused until it is resumed; then its checkpoint
// lines are passed over.
TEST(Merge, ResumedShardMerges)
{
   std::string dir = MakeTempDir();
   Search(dir, "whole.txt", {"--last", "6000"});
   Search(dir, "a.txt", {"--last", "3000"});
   Search(dir, "b.txt", {"--first", "3001", "--last", "6000"});
   // Up to the fourth improvement (line 6), then a checkpoint naming it.
   std::vector<std::string> lines = Lines(ReadFile(dir + "/a.txt"));
   ASSERT_GE(lines.size(), 8u);
   lines.resize(6);
   std::smatch best;
   ASSERT_TRUE(std::regex_match(lines[5], best, std::regex("time\t0\tn\t([0-9]+)\t(.*)")));
   lines.push_back("checkpoint\t0\tthrough\t" + std::string(best[1]) + "\tn\t" +
                   std::string(best[1]) + "\t" + std::string(best[2]));
   Write(dir + "/cut.txt", Join(lines));

   ProgramRun run = Hunt(dir, {"--merge", "m.txt", "cut.txt", "b.txt"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridhunt: cut.txt: interrupted, done through exponent " +
                         std::string(best[1]) +
                         " of 1..3000; resume it first: gridhunt --resume cut.txt\n");
   EXPECT_FALSE(FileExists(dir + "/m.txt"));
   ASSERT_EQ(Hunt(dir, {"--resume", "cut.txt"}).status, 0);
   ASSERT_NE(ReadFile(dir + "/cut.txt").find("\ncheckpoint\t"), std::string::npos);
   run = Hunt(dir, {"--merge", "m.txt", "cut.txt", "b.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(WithoutSeconds(ReadFile(dir + "/m.txt"), HuntReportSeconds),
             WithoutSeconds(ReadFile(dir + "/whole.txt"), HuntReportSeconds));
}

// An interrupted shard is refused with the command that finishes it, in the
// shard's own terms: its positions, and the table it resumes with; that
// command then finishes it, and the merge goes through.
TEST(Merge, InterruptedShardSaysHowToFinishIt)
{
   const std::string m31 = "2147483647 2 3 7 11 31 151 331";
   const struct {
      Args search;   // the shard's options, to which the report and modulus are added
      std::string modulus, said;
      bool table;
   } cases[] = {
      {{"--table", "s.tsv", "--top", "3", "--last", "3000"}, m31, "exponent", true},
      {{"--bits", "20", "--table", "s.tsv", "--above", "0.6", "--last", "3000"},
       "2^32",
       "position",
       true},
      {{"--bits", "20", "--last", "3000"}, "2^32", "position", false},
   };
   for (const auto& c : cases) {
      std::string dir = MakeTempDir();
      Args args = c.search;
      args.push_back("whole.txt");
      for (const std::string& w : Lines(std::regex_replace(c.modulus, std::regex(" "), "\n")))
         args.push_back(w);
      ASSERT_EQ(Hunt(dir, args).status, 0);
      // Up to the third improvement, then a checkpoint there.
      std::vector<std::string> lines = Lines(ReadFile(dir + "/whole.txt")), kept;
      std::smatch best;
      for (const std::string& line : lines) {
         kept.push_back(line);
         if (std::regex_match(line, best, std::regex("time\t0\tn\t([0-9]+)\t(.*)")) &&
             std::count_if(kept.begin(), kept.end(),
                           [](const std::string& l) { return l.rfind("time\t", 0) == 0; }) == 3)
            break;
      }
      ASSERT_LT(kept.size(), lines.size());
      const std::string through = best[1];
      kept.push_back("checkpoint\t0\tthrough\t" + through + "\tn\t" + through + "\t" +
                     std::string(best[2]));
      Write(dir + "/cut.txt", Join(kept));

      const std::map<std::string, std::string> files = FolderFiles(dir);
      ProgramRun run = Hunt(dir, {"--merge", "m.txt", "cut.txt"});
      EXPECT_EQ(run.status, 1);
      const std::string command =
         std::string("gridhunt ") + (c.table ? "--table FILE " : "") + "--resume cut.txt";
      EXPECT_EQ(run.err, "gridhunt: cut.txt: interrupted, done through " + c.said + " " + through +
                            " of 1..3000; resume it first: " + command +
                            (c.table ? ", FILE its table of results" : "") + "\n");
      EXPECT_TRUE(FolderFiles(dir) == files) << c.said;

      Args finish =
         c.table ? Args{"--table", "t.tsv", "--resume", "cut.txt"} : Args{"--resume", "cut.txt"};
      run = Hunt(dir, finish);
      ASSERT_EQ(run.status, 0) << run.err;
      run = Hunt(dir, {"--merge", "m.txt", "cut.txt"});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/m.txt")),
                ComparableHuntReport(ReadFile(dir + "/whole.txt")));
   }
}

// Reports without a settings line were searched over 1..10000; the merge's
// --dims and --exact say how they scored, and the merits must agree.
TEST(Merge, OlderShardsTakeDimsAndModeFromTheMerge)
{
   std::string dir = MakeTempDir();
   Search(dir, "dims5.txt", {"--dims", "5"});
   std::vector<std::string> lines = Lines(ReadFile(dir + "/dims5.txt"));
   ASSERT_EQ(lines[1], "settings\tfirst\t1\tlast\t10000\tdims\t5\tmode\testimate");
   std::vector<std::string> old = lines;
   old.erase(old.begin() + 1);
   Write(dir + "/old5.txt", Join(old));
   ProgramRun run = Hunt(dir, {"--merge", "--dims", "5", "m5.txt", "old5.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(ReadFile(dir + "/m5.txt"), Join(lines));
   run = Hunt(dir, {"--merge", "m8.txt", "old5.txt"});
   EXPECT_EQ(run.status, 1);
   EXPECT_TRUE(std::regex_match(
      run.err, std::regex("gridhunt: old5.txt:[0-9]+: merit [0-9.]+ of multiplier "
                          "[0-9]+ does not match --dims 8, which gives [0-9.]+\n")))
      << run.err;

   // For m = 2^64 - 59 the multiplier 16104810496443776986 = 2^2787 has LLL
   // estimate 0.692546 but exact merit 0.682426 (its reduced rows miss the
   // shortest vector), so each mode refuses the other's line.
   const std::string head = Prime64.m + std::string(" 2 11 137 547 5594472617641\n");
   const std::string a = "16104810496443776986";
   const std::string estimate =
      "time\t0\tn\t2787\tl\t" + a + "\t0.692546\ntime\t0\tl\t" + a + "\t0.692546\n";
   const std::string exact =
      "time\t0\tn\t2787\tl\t" + a + "\t0.682426\ntime\t0\tl\t" + a + "\t0.682426\n";
   Write(dir + "/estimate.txt", head + estimate);
   Write(dir + "/exact.txt", head + exact);
   ASSERT_EQ(Hunt(dir, {"--merge", "e1.txt", "estimate.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/e1.txt"), head + estimate);
   ASSERT_EQ(Hunt(dir, {"--merge", "--exact", "e2.txt", "exact.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/e2.txt"),
             head + "settings\tfirst\t1\tlast\t10000\tdims\t8\tmode\texact\n" + exact);
   run = Hunt(dir, {"--merge", "n.txt", "exact.txt"});
   EXPECT_EQ(run.err, "gridhunt: exact.txt:2: merit 0.682426 of multiplier " + a +
                         " does not match --dims 8, which gives 0.692546\n");
   run = Hunt(dir, {"--merge", "--exact", "n.txt", "estimate.txt"});
   EXPECT_EQ(run.err, "gridhunt: estimate.txt:2: merit 0.692546 of multiplier " + a +
                         " does not match --dims 8 --exact, which gives 0.682426\n");
   EXPECT_FALSE(FileExists(dir + "/n.txt"));
}

TEST(Merge, Refusals)
{
   namespace fs = std::filesystem;
   std::string dir = MakeTempDir();
   Search(dir, "good.txt", {"--last", "3000"});
   Search(dir, "rest.txt", {"--first", "3001", "--last", "6000"});
   Search(dir, "gap.txt", {"--first", "3101", "--last", "6000"});
   Search(dir, "over.txt", {"--first", "2901", "--last", "6000"});
   Search(dir, "dims5.txt", {"--dims", "5", "--first", "3001", "--last", "6000"});
   const std::string good = ReadFile(dir + "/good.txt");
   std::vector<std::string> lines = Lines(good);
   ASSERT_GE(lines.size(), 9u);
   ASSERT_EQ(lines[1].rfind("settings\t", 0), 0u);

   auto edited = [&](size_t at, const std::string& from, const std::string& to) {
      std::vector<std::string> l = lines;
      l[at] = std::regex_replace(l[at], std::regex(from), to);
      return Join(l);
   };
   std::vector<std::string> junk = lines;
   junk.insert(junk.begin() + 2, "time\t0\tn\tseven\tl\t7\t0.5");
   std::vector<std::string> noSummary(lines.begin(), lines.end() - 1);
   Write(dir + "/junk.txt", Join(junk));
   Write(dir + "/nosummary.txt", Join(noSummary));
   Write(dir + "/cutsummary.txt", good.substr(0, good.size() - 5));
   Write(dir + "/after.txt", good + lines.back() + "\n");
   Write(dir + "/wronga.txt", edited(2, "\tl\t[0-9]+\t", "\tl\t16808\t"));
   Write(dir + "/wrongmerit.txt", edited(2, "\t[0-9.e-]+$", "\t0.9"));
   Write(dir + "/narrow.txt", edited(1, "\tlast\t3000\t", "\tlast\t100\t"));
   // Seconds each report holds, but not their sum: a long would overflow.
   const std::string most = "time\t4611686018427387903\t";
   Write(dir + "/spent.txt", edited(lines.size() - 1, "^time\t[0-9]+\t", most));
   std::vector<std::string> rest = Lines(ReadFile(dir + "/rest.txt"));
   rest.back() = std::regex_replace(rest.back(), std::regex("^time\t[0-9]+\t"), most);
   Write(dir + "/restspent.txt", Join(rest));
   Write(dir + "/othermodulus.txt", "1000003 2 3 166667\ntime\t0\tl\t0\t0\n");
   Write(dir + "/empty.txt", "");
   Write(dir + "/long.txt", lines[0] + "\n" + std::string((1 << 22) + 1, 'x') + "\n");
   fs::create_hard_link(dir + "/good.txt", dir + "/hard.txt");
   fs::create_symlink("good.txt", dir + "/sym.txt");
   fs::create_directory(dir + "/sub");
   ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);

   const std::string resume = "; resume it first: gridhunt --resume ";
   struct Case {
      Args args;   // the output and the shards, options first
      std::string err;
   };
   const Case cases[] = {
      {{"out.txt", "good.txt", "gap.txt"}, "exponents 3001..3100 are in no shard"},
      {{"out.txt", "over.txt", "good.txt"},
       "good.txt and over.txt overlap: both cover exponents 2901..3000"},
      {{"out.txt", "good.txt", "rest.txt", "good.txt"},
       "shards 'good.txt' and 'good.txt' are the same file"},
      {{"out.txt", "good.txt", "hard.txt"}, "shards 'good.txt' and 'hard.txt' are the same file"},
      {{"out.txt", "sym.txt", "rest.txt", "good.txt"},
       "shards 'sym.txt' and 'good.txt' are the same file"},
      {{"good.txt", "good.txt", "rest.txt"},
       "the output report 'good.txt' is the shard 'good.txt'"},
      {{"sym.txt", "rest.txt", "good.txt"}, "the output report 'sym.txt' is the shard 'good.txt'"},
      {{"out.txt", "nosummary.txt"},
       "nosummary.txt: interrupted before its first checkpoint" + resume + "nosummary.txt"},
      {{"out.txt", "cutsummary.txt"},
       "cutsummary.txt: interrupted before its first checkpoint" + resume + "cutsummary.txt"},
      {{"out.txt", "good.txt", "dims5.txt"},
       "good.txt was searched with --dims 8 and dims5.txt with --dims 5; shards must agree"},
      {{"--dims", "5", "out.txt", "good.txt", "dims5.txt"},
       "good.txt was searched with --dims 8, not with --dims 5"},
      {{"--exact", "out.txt", "good.txt", "rest.txt"},
       "good.txt was searched with --dims 8, not with --exact"},
      {{"out.txt", "sub"}, "report 'sub' is not a regular file"},
      {{"out.txt", "fifo"}, "report 'fifo' is not a regular file"},
      {{"out.txt", "/dev/zero"}, "report '/dev/zero' is not a regular file"},
      {{"out.txt", "long.txt"}, "long.txt:2: line longer than [0-9]+ bytes"},
      {{"--first", "1", "out.txt", "rest.txt"},
       "exponents 1..3000 are in no shard \\(--first 1\\)"},
      // Without --first a merge covers from 1: the first shard cannot go missing.
      {{"out.txt", "rest.txt"},
       "exponents 1..3000 are in no shard \\(a merge covers from 1 unless --first says "
       "otherwise\\)"},
      {{"--last", "6000", "out.txt", "gap.txt"},
       "exponents 1..3100 are in no shard \\(a merge covers from 1 unless --first says "
       "otherwise\\)"},
      {{"--last", "7000", "out.txt", "good.txt", "rest.txt"},
       "exponents 6001..7000 are in no shard \\(--last 7000\\)"},
      {{"--first", "2", "out.txt", "good.txt"}, "good.txt covers exponent 1, below --first 2"},
      {{"--last", "5000", "out.txt", "good.txt", "rest.txt"},
       "rest.txt covers exponents 5001..6000, above --last 5000"},
      {{"-j", "2", "out.txt", "good.txt"}, "--jobs does not apply to --merge"},
      {{"out.txt", "junk.txt"}, "junk.txt:3: cannot parse line"},
      {{"out.txt", "after.txt"}, "after.txt:[0-9]+: line after the summary line"},
      {{"out.txt", "wronga.txt"},
       "wronga.txt:3: multiplier 16808 is not 7\\^1 mod 2147483647 "
       "for an admissible exponent"},
      {{"out.txt", "wrongmerit.txt"},
       "wrongmerit.txt:3: merit 0.9 of multiplier 7 does not match --dims 8, which gives .*"},
      {{"out.txt", "narrow.txt"},
       "narrow.txt:[0-9]+: exponent [0-9]+ is outside the range 1..100 of the search"},
      {{"out.txt", "good.txt", "othermodulus.txt"},
       "shard reports disagree on modulus and factors: .*"},
      {{"out.txt", "empty.txt"}, "empty.txt: empty report"},
      {{"out.txt", "spent.txt", "restspent.txt"},
       "the shards' CPU seconds add up to more than a report records, 4611686018427387903"},
      {{"out.txt", "missing.txt"}, "cannot open report 'missing.txt': No such file or directory"},
   };
   const std::map<std::string, std::string> files = FolderFiles(dir);
   for (const Case& c : cases) {
      Args args = {"--merge"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ProgramRun run = Hunt(dir, args);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_TRUE(std::regex_match(run.err, std::regex("gridhunt: " + c.err + "\n"))) << run.err;
      EXPECT_FALSE(FileExists(dir + "/out.txt")) << c.err;
      EXPECT_TRUE(FolderFiles(dir) == files) << c.err;
      std::remove((dir + "/out.txt").c_str());
   }
   EXPECT_EQ(ReadFile(dir + "/good.txt"), good);

   // The factors in another order are the same search.
   Search(dir, "whole.txt", {"--last", "6000"});
   std::vector<std::string> reordered = Lines(ReadFile(dir + "/rest.txt"));
   reordered[0] = "2147483647 331 151 31 11 7 3 2";
   Write(dir + "/reordered.txt", Join(reordered));
   ProgramRun run = Hunt(dir, {"--merge", "out.txt", "good.txt", "reordered.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(WithoutSeconds(ReadFile(dir + "/out.txt"), HuntReportSeconds),
             WithoutSeconds(ReadFile(dir + "/whole.txt"), HuntReportSeconds));
}
