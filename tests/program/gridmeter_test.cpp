// gridmeter run as a process: report layout, console lines, exit status and
// every way a run can fail.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>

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
      {"1", "1", 0}, {"2", "2", 1}, {"24", "24", 23}, {" +4", "4", 3}, {"0x18", "24", 23},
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
   ASSERT_EQ(r.data.size(), 7u);
   for (int t = 2; t <= 8; t++) {
      long double expect = 1 / (2 * std::pow(DensestCentreDensity[t - 2] * 1000003.0L, 1.0L / t));
      EXPECT_NEAR(r.data[t - 2].second / expect, 1.0L, 5e-6) << "t=" << t;
   }
}

TEST(Gridmeter, SignsAndSizesOfTheArguments)
{
   // Negative multipliers, multipliers above the modulus and a 128-bit
   // modulus all run to the end and print the numbers in decimal.
   struct Case {
      const char* a;
      const char* m;
      const char* shownA;
      const char* shownM;
   };
   const Case cases[] = {
      {"-16807", "2147483647", "-16807", "2147483647"},
      {"2147500454", "2147483647", "2147500454", "2147483647"},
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

// An argument after the fourth is refused, so that an option written at the
// end is not silently dropped.
TEST(Gridmeter, ExtraArgumentsAreRefused)
{
   for (const char* extra : {"--exact", "junk"}) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, {"r.txt", "8", "16807", "2147483647", extra});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string("gridmeter: unexpected argument '") + extra +
                            "' (options come first)\n"
                            "gridmeter <output-file-name> <dim> <mult> <modul>\n");
      EXPECT_FALSE(FileExists(dir + "/r.txt"));
   }
}

// Missing operands: the usage line on standard error and status 2, so that
// a script stops (it went to standard output with status 0 until then).
TEST(Gridmeter, MissingOperandsPrintUsageAndFail)
{
   const std::vector<std::vector<std::string>> cases = {
      {}, {"r.txt"}, {"r.txt", "8", "16807"}, {"--exact", "--mcg", "r.txt", "8", "5"}};
   for (const auto& args : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, args);
      EXPECT_EQ(run.status, 2) << args.size();
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "gridmeter <output-file-name> <dim> <mult> <modul>\n");
      EXPECT_FALSE(FileExists(dir + "/r.txt"));
   }
}

// Every refused argument: one line naming it, status 1, nothing on standard
// output, and a report that was there before is left as it was.
TEST(Gridmeter, RefusedArgumentsLeaveTheReport)
{
   struct Case {
      std::vector<std::string> args;   // dim, mult, modul
      std::string err;
   };
   const std::string below = " is below 1, the lowest supported";
   const std::string above = " is above 48, the highest supported";
   const Case cases[] = {
      {{"8", "abc", "7"}, "the multiplier 'abc' is not an integer"},
      {{"8", "1e9", "2147483647"}, "the multiplier '1e9' is not an integer"},
      {{"8", "12abc", "2147483647"}, "the multiplier '12abc' is not an integer"},
      {{"8", "0x2360ED05x", "2147483647"}, "the multiplier '0x2360ED05x' is not an integer"},
      {{"8", "5", ""}, "the modulus '' is not an integer"},
      {{"8", "5", "-"}, "the modulus '-' is not an integer"},
      {{"8", "16807", "2^31-1x"}, "the modulus '2^31-1x' is not an integer"},
      {{"8", "16807", "2^31 - 1"}, "the modulus '2^31 - 1' is not an integer"},
      {{"8", "16807", "2147483648-1"}, "the modulus '2147483648-1' is not an integer"},
      {{"8", "16807", "\xef\xbc\x92"}, "the modulus '\xef\xbc\x92' is not an integer"},
      {{"8", "16807", "2^99999999999"},
       "the modulus '2^99999999999' is too large (more than 1048576 bits)"},
      {{"x", "16807", "2147483647"}, "the dimension 'x' is not an integer"},
      {{"3xyz", "16807", "2147483647"}, "the dimension '3xyz' is not an integer"},
      {{"", "16807", "2147483647"}, "the dimension '' is not an integer"},
      {{"0", "16807", "2147483647"}, "dimension 0" + below},
      {{"-3", "16807", "2147483647"}, "dimension -3" + below},
      {{"-99999999999999999999", "3", "7"}, "dimension -99999999999999999999" + below},
      {{"49", "16807", "2147483647"}, "dimension 49" + above},
      {{"99999999999999999999", "3", "7"}, "dimension 99999999999999999999" + above},
      {{"8", "5", "1"}, "the modulus 1 is below 2"},
      {{"8", "5", "0"}, "the modulus 0 is below 2"},
      {{"8", "5", "-2^31+1"}, "the modulus -2147483647 is below 2"},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      const std::string kept = "an earlier report\n";
      std::ofstream(dir + "/r.txt") << kept;
      std::vector<std::string> args = {"r.txt"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ProgramRun run = Meter(dir, args);
      std::string what = c.args[0] + " " + c.args[1] + " " + c.args[2];
      EXPECT_EQ(run.signal, 0) << what;
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_EQ(run.err, "gridmeter: " + c.err + "\n") << what;
      EXPECT_EQ(run.out, "") << what;
      EXPECT_EQ(ReadFile(dir + "/r.txt"), kept) << what;
   }
}

TEST(Gridmeter, ReportFileFailures)
{
   struct Case {
      std::string path, err;
   };
   const Case cases[] = {
      {"nodir/r.txt", "cannot open report file 'nodir/r.txt': No such file or directory"},
      {".", "cannot open report file '.': Is a directory"},
      {"/dev/full", "cannot write report file '/dev/full': No space left on device"},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, {c.path, "8", "3", "7"});
      EXPECT_EQ(run.status, 1) << c.path;
      EXPECT_EQ(run.err, "gridmeter: " + c.err + "\n");
      EXPECT_EQ(run.out, "") << c.path;
   }
}

// The forms moduli are written in give the report of their decimal
// spelling, which the report echoes.
TEST(Gridmeter, AcceptedForms)
{
   std::string dir = MakeTempDir();
   auto report = [&](const std::vector<std::string>& args) {
      std::vector<std::string> all = {"r.txt"};
      all.insert(all.end(), args.begin(), args.end());
      ProgramRun run = Meter(dir, all);
      EXPECT_EQ(run.status, 0) << run.err;
      return WithoutSeconds(ReadFile(dir + "/r.txt"), MeterReportSeconds);
   };
   const std::string decimal = report({"8", "16807", "2147483647"});
   const std::vector<std::vector<std::string>> forms = {
      {"8", "16807", "2^31-1"}, {"0x8", "0x41A7", "0x7FFFFFFF"},  {" 8 ", "+16807", "2^31-0x1"},
      {"8", "7^5", "2^0x1F-1"}, {"8", "16807", "\t2147483647\n"},
   };
   for (const auto& f : forms)
      EXPECT_EQ(report(f), decimal) << f[0] << " " << f[1] << " " << f[2];
   const std::string big = report({"4", "6364136223846793005", "18446744073709551557"});
   EXPECT_EQ(report({"4", "0x5851F42D4C957F2D", "2^64-59"}), big);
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
   EXPECT_NE(run.out.find("--mcg"), std::string::npos);
   // The kinds it judges, and which values to publish.
   for (const char* said : {"modul prime: x(n+1) = mult * x(n) mod modul, mult a primitive root",
                            "the full-period LCG x(n+1) = mult * x(n) + c mod 2^k, c odd",
                            "the MCG x(n+1) = mult * x(n) mod 2^k, k >= 3",
                            "the values\nto publish are those of --exact"})
      EXPECT_NE(run.out.find(said), std::string::npos) << said;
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
