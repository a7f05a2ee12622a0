// gridhunt --mrg and --mwc as programs: what its report, table and JSON show of each
// candidate, checked against gridmeter's merit of the coefficients shown; a
// resumed run that ends in the report of one run; shards by seed merged;
// and the refusals of what does not apply.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

const std::string M1 = "4294967087", M2 = "4294944443";   // 2^32 - 209, 2^32 - 22853

// The fields of a tab-separated line.
std::vector<std::string> Fields(const std::string& line)
{
   std::vector<std::string> f;
   std::string::size_type start = 0, end;
   while ((end = line.find('\t', start)) != std::string::npos) {
      f.push_back(line.substr(start, end - start));
      start = end + 1;
   }
   f.push_back(line.substr(start));
   return f;
}

// "[1,2,3][4,5,6]" as gridmeter's arguments: "1,2,3" M1 "4,5,6" M2.
std::vector<std::string> MeterArguments(const std::string& shown,
                                        const std::vector<std::string>& moduli)
{
   std::vector<std::string> args;
   std::string::size_type at = 0;
   for (const std::string& m : moduli) {
      const std::string::size_type close = shown.find(']', at);
      args.push_back(shown.substr(at + 1, close - at - 1));
      args.push_back(m);
      at = close + 1;
   }
   return args;
}

std::string MeterMerit(const std::string& dir, const std::string& shown,
                       const std::vector<std::string>& moduli, long dims)
{
   std::vector<std::string> args = {"--mrg", "--exact", "--merits", "meter.txt",
                                    std::to_string(dims)};
   for (const std::string& a : MeterArguments(shown, moduli))
      args.push_back(a);
   ProgramRun run = Meter(dir, args);
   EXPECT_EQ(run.status, 0) << run.err;
   for (const std::string& line : Lines(run.out))
      if (line.rfind("M_" + std::to_string(dims) + "\t", 0) == 0)
         return Fields(line)[1];
   return "";
}

}   // namespace

// A short form of the README's search among pairs of MRG32k3a's shape: its
// best, as the report, the table and the JSON show it, has gridmeter's
// merit, and the runs on four threads and with --period-first are the run on
// one.
TEST(GridhuntMrg, CombinedSampleShowsItsCoefficients)
{
   const std::string dir = MakeTempDir();
   const std::vector<std::string> search = {
      "--mrg",  "--exact", "--dims", "16",      "--coefficient-bits", "21",    "--sample",
      "400",    "--seed",  "3",      "--table", "table.txt",          "--top", "4",
      "--json", "out.json"};
   auto args = [&](const std::string& jobs, const std::string& report) {
      std::vector<std::string> a = search;
      a.insert(a.begin(), {"-j", jobs});
      a.insert(a.end(), {report, "0,+,-", M1, "+,0,-", M2});
      return a;
   };
   ProgramRun one = Hunt(dir, args("1", "one.txt"));
   ASSERT_EQ(one.status, 0) << one.err;
   const std::string table = ReadFile(dir + "/table.txt");
   ProgramRun four = Hunt(dir, args("4", "four.txt"));
   ASSERT_EQ(four.status, 0) << four.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/one.txt")),
             ComparableHuntReport(ReadFile(dir + "/four.txt")));
   EXPECT_EQ(ReadFile(dir + "/table.txt"), table);
   // Full period tested first: the same search.
   std::vector<std::string> first = args("3", "first.txt");
   first.insert(first.begin(), "--period-first");
   ProgramRun early = Hunt(dir, first);
   ASSERT_EQ(early.status, 0) << early.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/one.txt")),
             ComparableHuntReport(ReadFile(dir + "/first.txt")));
   EXPECT_EQ(ReadFile(dir + "/table.txt"), table);

   const std::vector<std::string> report = Lines(ReadFile(dir + "/one.txt"));
   ASSERT_GE(report.size(), 3u);
   const std::vector<std::string> summary = Fields(report.back());
   ASSERT_EQ(summary.size(), 5u + 1);
   const std::string shown = summary[5];
   ASSERT_EQ(shown[0], '[');
   EXPECT_EQ(MeterMerit(dir, shown, {M1, M2}, 16).substr(0, 8), summary[4].substr(0, 8));

   const std::vector<std::string> rows = Lines(table);
   ASSERT_EQ(rows.size(), 5u);
   EXPECT_EQ(Fields(rows[0]).back(), "coefficients");
   EXPECT_EQ(Fields(rows[1]).back(), shown);
   std::ifstream in(dir + "/out.json");
   const nlohmann::json j = nlohmann::json::parse(in);
   EXPECT_EQ(j["settings"]["generator"], "mrg");
   EXPECT_EQ(j["settings"]["components"][1]["pattern"], "+,0,-");
   const nlohmann::json& a = j["rows"][0]["coefficients"];
   ASSERT_EQ(a.size(), 2u);
   EXPECT_EQ("[" + a[0][0].get<std::string>() + "," + a[0][1].get<std::string>() + "," +
                a[0][2].get<std::string>() + "][" + a[1][0].get<std::string>() + "," +
                a[1][1].get<std::string>() + "," + a[1][2].get<std::string>() + "]",
             shown);
   EXPECT_EQ(j["best"]["coefficients"], a);
}

// A report cut at an improvement with a checkpoint there resumes to the
// report of one run; two shards by seed merge, their best the better one.
TEST(GridhuntMrg, ResumesAndMerges)
{
   const std::string dir = MakeTempDir();
   auto args = [&](const std::string& seed, const std::string& report) {
      return std::vector<std::string>{"--mrg", "--exact", "--dims", "10",      "--sample",
                                      "3000",  "--seed",  seed,     "--table", "t" + seed + ".txt",
                                      "--top", "3",       report,   "+,0,-",   "2147483647"};
   };
   ProgramRun whole = Hunt(dir, args("1", "whole.txt"));
   ASSERT_EQ(whole.status, 0) << whole.err;
   const std::string wholeText = ReadFile(dir + "/whole.txt");
   const std::string wholeTable = ReadFile(dir + "/t1.txt");
   // Cut after the third improvement, with a checkpoint naming it.
   std::string cut;
   long improvements = 0;
   for (const std::string& line : Lines(wholeText)) {
      cut += line + "\n";
      const std::vector<std::string> f = Fields(line);
      if (f[0] == "time" && f.size() == 8 && ++improvements == 3) {
         cut += "checkpoint\t0\tthrough\t" + f[3] + "\tn\t" + f[3] + "\tl\t" + f[5] + "\t" + f[6] +
                "\n";
         break;
      }
   }
   ASSERT_EQ(improvements, 3);
   std::ofstream(dir + "/cut.txt") << cut;
   ProgramRun resumed =
      Hunt(dir, {"-j", "3", "--period-first", "--table", "t1.txt", "--resume", "cut.txt"});
   ASSERT_EQ(resumed.status, 0) << resumed.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), ComparableHuntReport(wholeText));
   EXPECT_EQ(ReadFile(dir + "/t1.txt"), wholeTable);

   ProgramRun second = Hunt(dir, args("2", "second.txt"));
   ASSERT_EQ(second.status, 0) << second.err;
   ProgramRun merged = Hunt(
      dir, {"--merge", "--table", "merged.txt", "merged.txt.report", "whole.txt", "second.txt"});
   ASSERT_EQ(merged.status, 0) << merged.err;
   const std::vector<std::string> m = Lines(ReadFile(dir + "/merged.txt.report"));
   const std::vector<std::string> a = Lines(wholeText), b = Lines(ReadFile(dir + "/second.txt"));
   const double best = std::max(std::stod(Fields(a.back())[4]), std::stod(Fields(b.back())[4]));
   EXPECT_EQ(std::stod(Fields(m.back())[4]), best);
   EXPECT_EQ(Fields(m.back()).back(),
             Fields(std::stod(Fields(a.back())[4]) == best ? a.back() : b.back()).back());
}

TEST(GridhuntMrg, RefusesWhatDoesNotApply)
{
   const std::string dir = MakeTempDir();
   const std::vector<std::vector<std::string>> cases = {
      {"--mrg", "--bits", "20", "r.txt", "+,-", "2147483647"},
      {"--fast", "r.txt", "2147483647", "2", "3", "7", "11", "31", "151", "331"},
      {"--mrg", "r.txt", "+,q", "2147483647"},
      {"--mrg", "r.txt", "+,-", "2147483646"},
      {"--mrg", "--dims", "3", "r.txt", "+,0,-", "2147483647"},
      {"--mrg", "r.txt", "+,-", "2147483647", "+,-"},
   };
   for (const std::vector<std::string>& c : cases) {
      ProgramRun run = Hunt(dir, c);
      EXPECT_NE(run.status, 0) << c[1];
      EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
      // A wrong count of arguments gets the usage line.
      EXPECT_TRUE(run.err.rfind("gridhunt: ", 0) == 0 || run.err.rfind("gridhunt --mrg", 0) == 0)
         << run.err;
   }
}

// A short form of the README's MWC search of base 2^32 and lag 1 by G_8:
// its best, with the modulus it shows, has gridmeter's G_8, and four threads
// give the run of one.
TEST(GridhuntMwc, RangeByGeometricMeanIsGridmeters)
{
   const std::string dir = MakeTempDir();
   auto args = [&](const std::string& jobs, const std::string& report) {
      return std::vector<std::string>{"-j",          jobs,
                                      "--mwc",       "--exact",
                                      "--geometric", "--dims",
                                      "8",           "--min-multiplier",
                                      "4294000000",  "--max-multiplier",
                                      "4294019999",  "--table",
                                      "t.txt",       "--top",
                                      "3",           "--json",
                                      "w.json",      report,
                                      "4294967296",  "1"};
   };
   ProgramRun one = Hunt(dir, args("1", "one.txt"));
   ASSERT_EQ(one.status, 0) << one.err;
   ProgramRun four = Hunt(dir, args("4", "four.txt"));
   ASSERT_EQ(four.status, 0) << four.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/one.txt")),
             ComparableHuntReport(ReadFile(dir + "/four.txt")));
   const std::vector<std::string> summary = Fields(Lines(ReadFile(dir + "/one.txt")).back());
   ASSERT_EQ(summary.size(), 6u);
   const std::string a = summary[3];
   NTL::ZZ m = NTL::conv<NTL::ZZ>(a.c_str()) * NTL::power2_ZZ(32) - 1;
   std::ostringstream text;
   text << "[" << m << "]";
   EXPECT_EQ(summary[5], text.str());
   ProgramRun meter = Meter(
      dir, {"--mwc", "--exact", "--merits", "--geometric", "m.txt", "8", a, "4294967296", "1"});
   ASSERT_EQ(meter.status, 0) << meter.err;
   std::string g8;
   for (const std::string& line : Lines(meter.out))
      if (line.rfind("G_8\t", 0) == 0)
         g8 = Fields(line)[1];
   EXPECT_NEAR(std::stod(g8), std::stod(summary[4]), 5e-6);
   const std::vector<std::string> rows = Lines(ReadFile(dir + "/t.txt"));
   EXPECT_EQ(Fields(rows[0]).back(), "modulus");
   EXPECT_EQ(Fields(rows[1])[2], a);
   // The table's value is gridmeter's to the last digit: each kept candidate
   // is scored by the table of its own modulus.
   EXPECT_EQ(Fields(rows[1])[0], g8);
   std::ifstream in(dir + "/w.json");
   const nlohmann::json j = nlohmann::json::parse(in);
   std::ostringstream decimal;
   decimal << m;
   EXPECT_EQ(j["rows"][0]["modulus"], decimal.str());
   EXPECT_EQ(j["settings"]["generator"], "mwc");
}

// A sample of MRGs with a table, stopped by SIGINT after each of its first
// two checkpoints and resumed (with other threads, once testing full period
// first), ends in the report and table of one uninterrupted run.
TEST(GridhuntMrg, InterruptedSampleResumesToOneRun)
{
   const std::string dir = MakeTempDir();
   auto args = [&](const std::string& report) {
      return std::vector<std::string>{
         GRIDHUNT_PATH,   "-j",     "2", "--checkpoint", "1",       "--mrg",
         "--exact",       "--dims", "8", "--sample",     "3000000", "--table",
         report + ".tsv", "--top",  "4", report,         "+,0,-",   "2147483647"};
   };
   ProgramRun whole = RunProgram(args("whole.txt"), dir);
   ASSERT_EQ(whole.status, 0) << whole.err;
   std::vector<std::string> run = args("r.txt");
   bool finished = false;
   for (int round = 0; round < 2 && !finished; round++) {
      const std::string report = dir + "/r.txt";
      auto checkpoints = [&] {
         long n = 0;
         for (const std::string& line : Lines(ReadFile(report)))
            n += line.rfind("checkpoint\t", 0) == 0;
         return n;
      };
      const long before = checkpoints();
      const int pid = StartProgram(run, dir);
      for (int i = 0; i < 2000 && checkpoints() <= before; i++)
         usleep(5000);
      kill(pid, SIGINT);
      ProgramRun stopped = WaitProgram(pid);
      finished = stopped.status == 0;
      EXPECT_TRUE(round > 0 || !finished) << "the search ended before the signal";
      if (!finished) {
         EXPECT_EQ(stopped.status, 128 + SIGINT) << stopped.err;
         EXPECT_NE(stopped.err.find("continue with: gridhunt"), std::string::npos);
      }
      run = {GRIDHUNT_PATH, "-j", round ? "3" : "1", "--table", "r.txt.tsv", "--resume", "r.txt"};
      if (round == 0)
         run.insert(run.begin() + 1, "--period-first");
   }
   if (!finished) {
      ProgramRun last = RunProgram(run, dir);
      ASSERT_EQ(last.status, 0) << last.err;
   }
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/r.txt")),
             ComparableHuntReport(ReadFile(dir + "/whole.txt")));
   EXPECT_EQ(ReadFile(dir + "/r.txt.tsv"), ReadFile(dir + "/whole.txt.tsv"));
}

// The README's combination above MRG32k3a's M_32, and MRG32k3a itself, as
// boxes of one vector: both of full period, with their exact M_32.
TEST(GridhuntMrg, PublishedCombinationsOfOneVector)
{
   const std::string dir = MakeTempDir();
   const struct {
      const char *first, *second, *merit;
   } cases[] = {
      {"0,249936,-1466047", "1327566,0,-1358291", "0.634896"},
      {"0,1403580,-810728", "527612,0,-1370589", "0.633593"},
   };
   for (const auto& c : cases) {
      ProgramRun run =
         Hunt(dir, {"--mrg", "--exact", "--dims", "32", "one.txt", c.first, M1, c.second, M2});
      ASSERT_EQ(run.status, 0) << run.err;
      const std::vector<std::string> f = Fields(Lines(ReadFile(dir + "/one.txt")).back());
      ASSERT_EQ(f.size(), 6u);
      EXPECT_EQ(f[4], c.merit);
      EXPECT_EQ(f[5], std::string("[") + c.first + "][" + c.second + "]");
   }
}
