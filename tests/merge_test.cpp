// gridhunt --merge: shards merged against one run, and every refusal.
#include "Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

void Search(const std::string& dir, const std::string& out, std::vector<std::string> options)
{
   options.push_back(out);
   for (const std::string& w : Mersenne31.Words())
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

}   // namespace

TEST(Merge, ShardsGiveTheReportOfOneRun)
{
   std::string dir = MakeTempDir();
   Search(dir, "whole.txt", {"-j", "4", "--last", "40000"});
   const std::string whole = WithoutSeconds(ReadFile(dir + "/whole.txt"), HuntReportSeconds);

   const std::vector<std::vector<std::pair<const char*, const char*>>> splits = {
      {{"1", "9999"}, {"10000", "40000"}},
      {{"20001", "40000"}, {"1", "12000"}, {"8000", "20000"}},   // overlapping, out of order
      {{"1", "1"}, {"2", "4"}, {"5", "39999"}, {"40000", "40000"}},
   };
   int n = 0;
   for (const auto& split : splits) {
      std::vector<std::string> args = {"--merge", "merged" + std::to_string(n) + ".txt"};
      long seconds = 0;
      for (const auto& [first, last] : split) {
         std::string shard = "shard" + std::to_string(n) + "-" + first + ".txt";
         Search(dir, shard, {"--first", first, "--last", last});
         seconds += SummarySeconds(ReadFile(dir + "/" + shard));
         args.push_back(shard);
      }
      ProgramRun run = Hunt(dir, args);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      std::string merged = ReadFile(dir + "/" + args[1]);
      EXPECT_EQ(WithoutSeconds(merged, HuntReportSeconds), whole) << "split " << n;
      EXPECT_EQ(SummarySeconds(merged), seconds);
      n++;
   }
}

TEST(Merge, DimsMustMatchTheShards)
{
   std::string dir = MakeTempDir();
   Search(dir, "whole.txt", {"--dims", "5", "--last", "6000"});
   Search(dir, "a.txt", {"--dims", "5", "--last", "2500"});
   Search(dir, "b.txt", {"--dims", "5", "--first", "2501", "--last", "6000"});
   ProgramRun run = Hunt(dir, {"--merge", "--dims", "5", "m.txt", "a.txt", "b.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(WithoutSeconds(ReadFile(dir + "/m.txt"), HuntReportSeconds),
             WithoutSeconds(ReadFile(dir + "/whole.txt"), HuntReportSeconds));

   run = Hunt(dir, {"--merge", "m8.txt", "a.txt", "b.txt"});
   EXPECT_EQ(run.status, 1);
   EXPECT_TRUE(std::regex_match(
      run.err,
      std::regex(
         "gridhunt: a.txt:[0-9]+: merit [0-9.]+ of multiplier [0-9]+ does not match --dims 8, "
         "which gives [0-9.]+\n")))
      << run.err;
   EXPECT_FALSE(FileExists(dir + "/m8.txt"));
}

TEST(Merge, Refusals)
{
   std::string dir = MakeTempDir();
   Search(dir, "good.txt", {"--last", "3000"});
   const std::string good = ReadFile(dir + "/good.txt");
   std::vector<std::string> lines = Lines(good);
   ASSERT_GE(lines.size(), 4u);
   auto join = [](const std::vector<std::string>& ls) {
      std::string s;
      for (const std::string& l : ls)
         s += l + "\n";
      return s;
   };
   std::vector<std::string> noSummary(lines.begin(), lines.end() - 1);
   std::vector<std::string> junk = lines;
   junk.insert(junk.begin() + 2, "time\t0\tn\tseven\tl\t7\t0.5");
   std::vector<std::string> wrongA = lines;
   wrongA[2] = std::regex_replace(wrongA[2], std::regex("\tl\t[0-9]+\t"), "\tl\t16808\t");
   std::vector<std::string> wrongMerit = lines;
   wrongMerit[2] = std::regex_replace(wrongMerit[2], std::regex("\t[0-9.e-]+$"), "\t0.9");
   std::vector<std::string> otherFactors = lines;
   otherFactors[0] = "2147483647 331 151 31 11 7 3 2";   // same set: accepted
   std::vector<std::string> otherModulus = {"1000003 2 3 166667", "time\t0\tl\t0\t0"};

   Write(dir + "/nosummary.txt", join(noSummary));
   Write(dir + "/cut.txt", good.substr(0, good.size() - 5));
   Write(dir + "/junk.txt", join(junk));
   Write(dir + "/wronga.txt", join(wrongA));
   Write(dir + "/wrongmerit.txt", join(wrongMerit));
   Write(dir + "/reordered.txt", join(otherFactors));
   Write(dir + "/othermodulus.txt", join(otherModulus));
   Write(dir + "/empty.txt", "");

   struct Case {
      std::vector<std::string> shards;
      std::string err;
   };
   const Case cases[] = {
      {{"good.txt", "nosummary.txt"}, "nosummary.txt: no summary line \\(interrupted run\\?\\)"},
      {{"cut.txt"}, "cut.txt: last line is incomplete \\(interrupted run\\?\\)"},
      {{"junk.txt"}, "junk.txt:3: cannot parse line"},
      {{"wronga.txt"}, "wronga.txt:3: multiplier 16808 is not 7\\^.*"},
      {{"wrongmerit.txt"},
       "wrongmerit.txt:3: merit 0.9 of multiplier .* does not match --dims 8.*"},
      {{"good.txt", "othermodulus.txt"}, "shard reports disagree on modulus and factors: .*"},
      {{"empty.txt"}, "empty.txt: empty report"},
      {{"missing.txt"}, "cannot open shard report 'missing.txt': No such file or directory"},
   };
   for (const Case& c : cases) {
      std::vector<std::string> args = {"--merge", "out.txt"};
      args.insert(args.end(), c.shards.begin(), c.shards.end());
      ProgramRun run = Hunt(dir, args);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_TRUE(std::regex_match(run.err, std::regex("gridhunt: " + c.err + "\n"))) << run.err;
      EXPECT_FALSE(FileExists(dir + "/out.txt")) << c.err;
   }

   // The factors in another order are the same search.
   ProgramRun run = Hunt(dir, {"--merge", "out.txt", "good.txt", "reordered.txt"});
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(ReadFile(dir + "/out.txt"), good.substr(0, good.rfind("time\t")) + "time\t" +
                                            std::to_string(2 * SummarySeconds(good)) +
                                            good.substr(good.rfind("\tl\t")));
}

TEST(Merge, ExactShards)
{
   std::string dir = MakeTempDir();
   Search(dir, "whole.txt", {"--exact", "-j", "3", "--last", "20000"});
   Search(dir, "a.txt", {"--exact", "--last", "7000"});
   Search(dir, "b.txt", {"--exact", "-j", "2", "--first", "7001", "--last", "20000"});
   ProgramRun run = Hunt(dir, {"--merge", "--exact", "m.txt", "b.txt", "a.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(WithoutSeconds(ReadFile(dir + "/m.txt"), HuntReportSeconds),
             WithoutSeconds(ReadFile(dir + "/whole.txt"), HuntReportSeconds));

   // For m = 1000003 the multiplier 919028 = 2^15071 has LLL
   // estimate 0.644728 but exact merit 0.636408 (its reduced rows miss the
   // shortest vector), so each mode refuses the other's line.
   const std::string head = "1000003 2 3 166667\ntime\t0\tn\t15071\tl\t919028\t";
   Write(dir + "/estimate.txt", head + "0.644728\ntime\t0\tl\t919028\t0.644728\n");
   Write(dir + "/exact.txt", head + "0.636408\ntime\t0\tl\t919028\t0.636408\n");
   EXPECT_EQ(Hunt(dir, {"--merge", "e1.txt", "estimate.txt"}).status, 0);
   EXPECT_EQ(Hunt(dir, {"--merge", "--exact", "e2.txt", "exact.txt"}).status, 0);
   run = Hunt(dir, {"--merge", "n.txt", "exact.txt"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridhunt: exact.txt:2: merit 0.636408 of multiplier 919028 does not match "
                      "--dims 8, which gives 0.644728\n");
   run = Hunt(dir, {"--merge", "--exact", "n.txt", "estimate.txt"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridhunt: estimate.txt:2: merit 0.644728 of multiplier 919028 does not "
                      "match --dims 8 --exact, which gives 0.636408\n");
   EXPECT_FALSE(FileExists(dir + "/n.txt"));
}
