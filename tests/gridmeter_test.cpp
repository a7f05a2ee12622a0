// gridmeter run as a process: report layout, console lines, exit status and
// every way a run can fail.
#include "Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Rule(62, '=');

std::vector<std::string> Header(const std::string& m, const std::string& a, const std::string& dim)
{
   return {Rule,
           "Modul:\t\t\t" + m,
           "Multiplikator:\t\t" + a,
           "Dimension bis:\t\t" + dim,
           Rule,
           "[k]\t[dim]\t[n_spect]\t",
           ""};
}

struct Report {
   std::vector<std::string> header;
   std::vector<std::pair<int, double>> data;
   bool closed = false;   // the empty line and the time line are there
};

// Splits a report into header, data and closing, failing the test on any line
// out of place.
Report ParseReport(const std::string& text)
{
   Report r;
   std::vector<std::string> lines = Lines(text);
   EXPECT_TRUE(text.empty() || text.back() == '\n');
   size_t i = 0;
   for (; i < lines.size() && i < 7; i++)
      r.header.push_back(lines[i]);
   std::regex data("([0-9]+)\t(.+)");
   for (; i < lines.size() && !lines[i].empty(); i++) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(lines[i], match, data)) << lines[i];
      if (match.empty())
         continue;
      double value = std::stod(match[2]);
      char printed[64];
      std::snprintf(printed, sizeof printed, "%g", value);
      EXPECT_EQ(match[2].str(), printed) << "not in the default double format";
      r.data.emplace_back(std::stoi(match[1]), value);
   }
   if (i + 2 == lines.size()) {
      EXPECT_EQ(lines[i], "");
      EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex("Time \\[s\\]:\t[0-9]+")))
         << lines[i + 1];
      r.closed = true;
   }
   else {
      EXPECT_EQ(i, lines.size()) << "unexpected trailing lines";
   }
   return r;
}

const std::regex TotalTime("total time elapsed\t[0-9]+\n");

}   // namespace

TEST(Gridmeter, MinimalStandardGenerator)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Meter(dir, {"r.txt", "8", "16807", "2147483647"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_TRUE(std::regex_match(run.out, TotalTime)) << run.out;
   EXPECT_EQ(run.err, "");
   Report r = ParseReport(ReadFile(dir + "/r.txt"));
   EXPECT_EQ(r.header, Header("2147483647", "16807", "8"));
   ASSERT_EQ(r.data.size(), 7u);
   const double published[] = {0.3375, 0.4412, 0.5752, 0.7361, 0.6454};
   for (int t = 2; t <= 8; t++) {
      EXPECT_EQ(r.data[t - 2].first, t);
      if (t <= 6) {
         EXPECT_NEAR(r.data[t - 2].second, published[t - 2], 5e-5) << "t=" << t;
      }
   }
   EXPECT_TRUE(r.closed);
}

// How many data lines each highest dimension gives; the dimension text keeps
// atoi's reading.
TEST(Gridmeter, DimensionRange)
{
   struct Case {
      const char* dim;
      const char* shown;
      int lines;
   };
   const Case cases[] = {
      {"0", "0", 0},   {"1", "1", 0},    {"2", "2", 1},   {"24", "24", 23},
      {"abc", "0", 0}, {"3xyz", "3", 2}, {" +4", "4", 3}, {"", "0", 0},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, {"r.txt", c.dim, "6364136223846793005", "18446744073709551557"});
      ASSERT_EQ(run.status, 0) << c.dim << ": " << run.err;
      EXPECT_TRUE(std::regex_match(run.out, TotalTime)) << run.out;
      Report r = ParseReport(ReadFile(dir + "/r.txt"));
      EXPECT_EQ(r.header, Header("18446744073709551557", "6364136223846793005", c.shown));
      ASSERT_EQ(r.data.size(), (size_t) c.lines) << c.dim;
      for (int k = 0; k < c.lines; k++) {
         EXPECT_EQ(r.data[k].first, k + 2);
         EXPECT_GT(r.data[k].second, 0.0);
      }
      EXPECT_TRUE(r.closed);
   }
}

// Multiplier 0 leaves unit vectors, so each value is the factor itself,
// 1 / (2 (delta_t m)^(1/t)), here with the centre densities of the densest
// packings written exactly.
TEST(Gridmeter, MultiplierZeroGivesTheFactors)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Meter(dir, {"r.txt", "8", "0", "1000003"});
   ASSERT_EQ(run.status, 0) << run.err;
   Report r = ParseReport(ReadFile(dir + "/r.txt"));
   const long double delta[] = {1 / (2 * std::sqrt(3.0L)),
                                1 / (4 * std::sqrt(2.0L)),
                                1.0L / 8,
                                1 / (8 * std::sqrt(2.0L)),
                                1 / (8 * std::sqrt(3.0L)),
                                1.0L / 16,
                                1.0L / 16};
   ASSERT_EQ(r.data.size(), 7u);
   for (int t = 2; t <= 8; t++) {
      long double expect = 1 / (2 * std::pow(delta[t - 2] * 1000003.0L, 1.0L / t));
      EXPECT_NEAR(r.data[t - 2].second / expect, 1.0L, 5e-6) << "t=" << t;
   }
}

TEST(Gridmeter, SignsAndSizesOfTheArguments)
{
   // Negative multipliers, multipliers above the modulus, modulus 1 and a
   // 128-bit modulus all run to the end and print the numbers as given.
   struct Case {
      const char* a;
      const char* m;
      const char* shownA;
      const char* shownM;
   };
   const Case cases[] = {
      {"-16807", "2147483647", "-16807", "2147483647"},
      {"2147500454", "2147483647", "2147500454", "2147483647"},
      {"5", "1", "5", "1"},
      {"0012", " 0019", "12", "19"},
      {"123456789012345678901234567890", "170141183460469231731687303715884105727",
       "123456789012345678901234567890", "170141183460469231731687303715884105727"},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, {"r.txt", "12", c.a, c.m});
      ASSERT_EQ(run.status, 0) << c.a << " " << c.m << ": " << run.err;
      Report r = ParseReport(ReadFile(dir + "/r.txt"));
      EXPECT_EQ(r.header, Header(c.shownM, c.shownA, "12"));
      EXPECT_EQ(r.data.size(), 11u);
      EXPECT_TRUE(r.closed);
   }
}

TEST(Gridmeter, ExtraArgumentsChangeNothing)
{
   std::string dir = MakeTempDir();
   ProgramRun plain = Meter(dir, {"a.txt", "10", "48271", "2147483647"});
   ProgramRun extra = Meter(dir, {"b.txt", "10", "48271", "2147483647", "junk", "-5"});
   ASSERT_EQ(plain.status, 0);
   ASSERT_EQ(extra.status, 0);
   EXPECT_EQ(plain.out, extra.out);
   EXPECT_EQ(ReadFile(dir + "/a.txt"), ReadFile(dir + "/b.txt"));
}

TEST(Gridmeter, TooFewArgumentsPrintUsage)
{
   const std::vector<std::vector<std::string>> cases = {{}, {"r.txt"}, {"r.txt", "8", "16807"}};
   for (const auto& args : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, args);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, "gridmeter <output-file-name> <dim> <mult> <modul>\n");
      EXPECT_EQ(run.err, "");
      EXPECT_FALSE(FileExists(dir + "/r.txt"));
   }
}

// Each failure: exit status 1, one line on standard error, and the report as
// far as it got.
TEST(Gridmeter, Failures)
{
   enum Left { NoFile, Empty, HeaderOnly, Unchecked };
   struct Case {
      std::vector<std::string> args;
      std::string err;
      Left left;
      std::string dimShown = "";
   };
   const Case cases[] = {
      {{"r.txt", "8", "abc", "7"}, "gridmeter: bad conversion from char*\n", Empty},
      {{"r.txt", "8", "5", ""}, "gridmeter: bad conversion from char*\n", Empty},
      {{"r.txt", "8", "5", "-"}, "gridmeter: bad conversion from char*\n", Empty},
      {{"r.txt", "-3", "16807", "2147483647"}, "gridmeter: SetDims: bad args\n", HeaderOnly, "-3"},
      {{"r.txt", "-99999999999999999999", "3", "7"},
       "gridmeter: SetDims: bad args\n",
       HeaderOnly,
       "-2147483648"},
      {{"r.txt", "25", "16807", "2147483647"},
       "gridmeter: dimension 25 is above 24, the highest supported\n",
       Empty},
      {{"r.txt", "99999999999999999999", "3", "7"},
       "gridmeter: dimension 99999999999999999999 is above 24, the highest supported\n",
       Empty},
      {{"nodir/r.txt", "8", "3", "7"},
       "gridmeter: cannot open report file 'nodir/r.txt': No such file or directory\n",
       NoFile},
      {{".", "8", "3", "7"}, "gridmeter: cannot open report file '.': Is a directory\n", Unchecked},
      {{"/dev/full", "8", "3", "7"},
       "gridmeter: cannot write report file '/dev/full': No space left on device\n",
       Unchecked},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, c.args);
      std::string what = c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3];
      EXPECT_EQ(run.signal, 0) << what;
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_EQ(run.err, c.err) << what;
      EXPECT_EQ(run.out, "") << what;
      std::string path = dir + "/" + c.args[0];
      switch (c.left) {
      case NoFile:
         EXPECT_FALSE(FileExists(path)) << what;
         break;
      case Empty:
         EXPECT_EQ(ReadFile(path), "") << what;
         break;
      case HeaderOnly: {
         Report r = ParseReport(ReadFile(path));
         EXPECT_EQ(r.header, Header(c.args[3], c.args[2], c.dimShown));
         EXPECT_TRUE(r.data.empty());
         EXPECT_FALSE(r.closed);
         break;
      }
      case Unchecked:
         break;
      }
   }
}

// Permissions do not bind root, so as root the run drops to nobody.
TEST(Gridmeter, UnwritableFolder)
{
   std::string dir = MakeTempDir();
   ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
   ASSERT_EQ(mkdir((dir + "/locked").c_str(), 0555), 0);
   const int nobody = 65534;
   ProgramRun run = RunProgram({GRIDMETER_PATH, "locked/r.txt", "8", "3", "7"}, dir, 0,
                               geteuid() == 0 ? nobody : -1);
   if (run.status == 126 || run.status == 127)
      GTEST_SKIP() << "the program cannot be run as an unprivileged user from here";
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridmeter: cannot open report file 'locked/r.txt': Permission denied\n");
}

TEST(Gridmeter, HelpVersionAndOptions)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Meter(dir, {"--help"});
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.out.rfind("gridmeter <output-file-name> <dim> <mult> <modul>\n", 0), 0u);
   EXPECT_NE(run.out.find("--exact"), std::string::npos);
   run = Meter(dir, {"--version"});
   EXPECT_EQ(run.status, 0);
   EXPECT_TRUE(std::regex_match(run.out, std::regex("gridmeter [0-9]+\\.[0-9]+\\.[0-9]+\n")));

   run = Meter(dir, {"--bogus", "r.txt", "2", "3", "7"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridmeter: unknown option '--bogus'\n");
   EXPECT_FALSE(FileExists(dir + "/r.txt"));

   run = Meter(dir, {"--", "-r.txt", "2", "3", "7"});
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(Lines(ReadFile(dir + "/-r.txt")).size(), 10u);   // 7 + 1 + 2
}

// Exact mode: true shortest vectors, labelled as such; only a mod m matters.
// The values of 742938285 are those tabulated by Fishman and Moore (1986).
TEST(Gridmeter, ExactValues)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Meter(dir, {"--exact", "r.txt", "24", "742938285", "2147483647"});
   ASSERT_EQ(run.status, 0) << run.err;
   Report r = ParseReport(ReadFile(dir + "/r.txt"));
   std::vector<std::string> header = Header("2147483647", "742938285", "24");
   header[5] = "[k]\t[dim]\t[n_exact]\t";
   EXPECT_EQ(r.header, header);
   ASSERT_EQ(r.data.size(), 23u);
   const double published[] = {0.8673, 0.8607, 0.8627, 0.8320, 0.8342};
   for (int t = 2; t <= 6; t++)
      EXPECT_NEAR(r.data[t - 2].second, published[t - 2], 1e-4) << "t=" << t;

   // Never above the estimate.
   Meter(dir, {"e.txt", "24", "742938285", "2147483647"});
   Report estimate = ParseReport(ReadFile(dir + "/e.txt"));
   ASSERT_EQ(estimate.data.size(), 23u);
   for (int k = 0; k < 23; k++)
      EXPECT_LE(r.data[k].second, estimate.data[k].second) << "t=" << k + 2;

   const std::string data = ReadFile(dir + "/r.txt").substr(ReadFile(dir + "/r.txt").find("\n\n"));
   for (const char* a : {"-1404545362", "2890421932", "5037905579"}) {
      ProgramRun other = Meter(dir, {"--exact", "o.txt", "24", a, "2147483647"});
      ASSERT_EQ(other.status, 0) << other.err;
      std::string text = ReadFile(dir + "/o.txt");
      EXPECT_EQ(text.substr(text.find("\n\n")), data) << a;
   }
}
