// gridhunt run as a process: report and console lines, exit status, failures.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <csignal>
#include <cstdio>
#include <numeric>
#include <regex>
#include <unistd.h>

namespace {

long PowMod(long g, long e, long m)
{
   long r = 1;
   for (g %= m; e > 0; e >>= 1, g = g * g % m)
      if (e & 1)
         r = r * g % m;
   return r;
}

bool DefaultFormat(const std::string& text)
{
   char printed[64];
   std::snprintf(printed, sizeof printed, "%g", std::stod(text));
   return text == printed;
}

}   // namespace

// The whole run on m = 23 (g = 5), line by line.
TEST(Gridhunt, SmallPrimeReport)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Hunt(dir, {"r.txt", "23", "11", "2"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(run.err, "");
   EXPECT_TRUE(std::regex_match(
      run.out,
      std::regex(
         "primitive root 5\n10\t[0-9]+\n100\t[0-9]+\n1000\t[0-9]+\ntotal time elapsed\t[0-9]+\n")))
      << run.out;

   std::string text = ReadFile(dir + "/r.txt");
   ASSERT_FALSE(text.empty());
   EXPECT_EQ(text.back(), '\n');
   std::vector<std::string> lines = Lines(text);
   ASSERT_GE(lines.size(), 3u);
   EXPECT_EQ(lines[0], "23 11 2");

   std::regex improvement("time\t[0-9]+\tn\t([0-9]+)\tl\t([0-9]+)\t(.+)");
   long lastE = 0;
   double lastMerit = 0;
   std::string lastA, lastMeritText;
   for (size_t i = 1; i + 1 < lines.size(); i++) {
      std::smatch f;
      ASSERT_TRUE(std::regex_match(lines[i], f, improvement)) << lines[i];
      long e = std::stol(f[1]);
      if (i == 1) {
         EXPECT_EQ(e, 1);
         EXPECT_EQ(f[2].str(), "5");
      }
      EXPECT_GT(e, lastE);
      EXPECT_EQ(std::gcd(e, 22L), 1) << e;
      EXPECT_EQ(std::stol(f[2]), PowMod(5, e, 23));
      EXPECT_TRUE(DefaultFormat(f[3])) << f[3];
      double merit = std::stod(f[3]);
      EXPECT_GT(merit, lastMerit);
      EXPECT_LE(merit, 1.0);
      lastE = e;
      lastMerit = merit;
      lastA = f[2];
      lastMeritText = f[3];
   }
   // Modulo 23 the candidates repeat with period 22: nothing past it can win.
   EXPECT_LT(lastE, 22);
   std::smatch f;
   ASSERT_TRUE(std::regex_match(lines.back(), f, std::regex("time\t[0-9]+\tl\t([0-9]+)\t(.+)")))
      << lines.back();
   EXPECT_EQ(f[1].str(), lastA);
   EXPECT_EQ(f[2].str(), lastMeritText);
}

// Missing operands are a failure a script must see: the usage line on
// standard error and status 2, no file made.  Until they were, the usage went
// to standard output with status 0, and a forgotten list of primes passed.
TEST(Gridhunt, MissingOperandsPrintUsageAndFail)
{
   const std::vector<std::vector<std::string>> cases = {
      {},
      {"r.txt"},
      {"r.txt", "23"},
      {"-j", "4", "r.txt", "23"},
      {"--bits", "32", "r.txt", "2^61-1"},   // the primes of m - 1 forgotten
      {"--bits", "4", "r.txt", "13"},
      {"--merge"},
      {"--merge", "r.txt"},
   };
   for (const auto& args : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Hunt(dir, args);
      EXPECT_EQ(run.status, 2) << args.size();
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "gridhunt <output-file-name> <modul> <prime factors of modul-1>\n");
      EXPECT_FALSE(FileExists(dir + "/r.txt"));
   }
}

// Every refused argument: one line naming it, status 1, nothing on standard
// output, and a report that was there before is left as it was.
TEST(Gridhunt, RefusedArgumentsLeaveTheReport)
{
   const std::string usage = "gridhunt <output-file-name> <modul> <prime factors of modul-1>";
   struct Case {
      std::vector<std::string> args;
      std::string err;
   };
   const Case cases[] = {
      {{"x", "2"}, "the modulus 'x' is not an integer"},
      {{"0x7FFFFFFFx", "2", "3"}, "the modulus '0x7FFFFFFFx' is not an integer"},
      {{"2^31-1x", "2"}, "the modulus '2^31-1x' is not an integer"},
      {{"23", "2", "eleven"}, "the factor 'eleven' is not an integer"},
      {{"23", "2", ""}, "the factor '' is not an integer"},
      {{"23", "2", "+"}, "the factor '+' is not an integer"},
      {{"23", "2", "1e1"}, "the factor '1e1' is not an integer"},
      {{"23", "0"}, "the factor 0 is not prime"},
      {{"23", "2", "1"}, "the factor 1 is not prime"},
      {{"23", "2", "-11"}, "the factor -11 is not prime"},
      {{"23", "2", "4"}, "the factor 4 is not prime"},
      {{"23", "23"}, "the factor 23 does not divide m-1"},
      {{"2147483647", "13"}, "the factor 13 does not divide m-1"},
      {{"18446744073709551557", "2", "18446744073709551557"},
       "the factor 18446744073709551557 does not divide m-1"},
      {{"2147483647", "2", "3", "7", "11", "31", "151", "331", "0"}, "the factor 0 is not prime"},
      {{"2147483647", "2", "3", "7", "11", "31", "151"}, "the factors leave 331 of m-1 unfactored"},
      {{"2305843009213693951", "2", "3", "5"},
       "the factors leave 5124095576030431 of m-1 unfactored"},
      {{"23", "2"}, "the factors leave 11 of m-1 unfactored"},
      {{"561", "2", "5", "7"}, "the modulus 561 is not prime"},
      {{"2^61+1", "2", "3"}, "the modulus 2305843009213693953 is not prime"},
      {{"2", "2"}, "the modulus 2 is too small: it must be a prime of 3 or more"},
      {{"-7", "2"}, "the modulus -7 is too small: it must be a prime of 3 or more"},
      {{"--last", "23", "--", "23", "2", "11"}, "--last 23 is above m-1 = 22"},
      {{"--first", "0x17", "--", "23", "2", "11"}, "--first 23 is above m-1 = 22"},
      // An option after the operands, as gridmeter says it.
      {{"23", "2", "11", "--exact"},
       "unexpected argument '--exact' (options come first)\n" + usage},
      {{"2^31-1", "--last", "20"}, "unexpected argument '--last' (options come first)\n" + usage},
      {{"23", "2", "-x"}, "unexpected argument '-x' (options come first)\n" + usage},
      {{"--bits", "8", "--", "2^32", "--mcg"},
       "unexpected argument '--mcg' (options come first)\n" + usage},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      const std::string kept = "2147483647 2 3 7 11 31 151 331\ntime\t0\tl\t7\t0.000141999\n";
      std::ofstream(dir + "/r.txt") << kept;
      // The report name goes after the options (and their "--"), before the rest.
      std::vector<std::string> args = c.args;
      auto at = std::find(args.begin(), args.end(), "--");
      args.insert(at == args.end() ? args.begin() : at + 1, "r.txt");
      ProgramRun run = Hunt(dir, args);
      std::string what;
      for (const std::string& a : args)
         what += a + " ";
      EXPECT_EQ(run.signal, 0) << what;
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_EQ(run.err, "gridhunt: " + c.err + "\n") << what;
      EXPECT_EQ(run.out, "") << what;
      EXPECT_EQ(ReadFile(dir + "/r.txt"), kept) << what;
   }
}

TEST(Gridhunt, ReportFileFailures)
{
   struct Case {
      std::string path, err;
   };
   const Case cases[] = {
      {"nodir/r.txt",
       "gridhunt: cannot open report file 'nodir/r.txt': No such file or directory\n"},
      {"/dev/full", "gridhunt: cannot write report file '/dev/full': No space left on device\n"},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Hunt(dir, {c.path, "23", "2", "11"});
      EXPECT_EQ(run.status, 1) << c.path;
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.out, "") << c.path;
   }
   EXPECT_FALSE(FileExists(MakeTempDir() + "/nodir/r.txt"));
}

// The forms moduli and factors are written in, each giving the report of its
// decimal spelling; a prime listed twice, in any order, counts once.
TEST(Gridhunt, AcceptedForms)
{
   std::string dir = MakeTempDir();
   auto report = [&](const std::vector<std::string>& args) {
      std::vector<std::string> all = {"--last", "300", "r.txt"};
      all.insert(all.end(), args.begin(), args.end());
      ProgramRun run = Hunt(dir, all);
      EXPECT_EQ(run.status, 0) << run.err;
      return std::make_pair(WithoutSeconds(run.out, ConsoleSeconds),
                            WithoutSeconds(ReadFile(dir + "/r.txt"), HuntReportSeconds));
   };
   auto decimal = report(Mersenne31.Words());
   const std::vector<std::vector<std::string>> forms = {
      {"2^31-1", "2", "3", "7", "11", "31", "151", "331"},
      {"0x7FFFFFFF", "0x2", "3", "7", "0xb", "31", "151", "331"},
      {" 2^0x1f-1 ", "+2", "3", "7", "11", "31", "151", "331"},
      {"2147483647", "331", "151", "31", "11", "7", "3", "2"},
      {"2147483647", "2", "3", "3", "7", "11", "31", "151", "331"},
   };
   for (const auto& f : forms) {
      auto got = report(f);
      EXPECT_EQ(got.first, decimal.first) << f[0];
      // The first line echoes the list as given, in decimal.
      std::string echo = "2147483647";
      for (size_t i = 1; i < f.size(); i++)
         echo += " " + std::to_string(std::stol(f[i], nullptr, 0));
      EXPECT_EQ(got.second.substr(0, got.second.find('\n')), echo);
      EXPECT_EQ(got.second.substr(got.second.find('\n')),
                decimal.second.substr(decimal.second.find('\n')))
         << f[0];
   }
}

TEST(Gridhunt, JobsRangesAndDimsKeepTheOutput)
{
   std::string dir = MakeTempDir();
   const std::vector<std::string> modulus = Mersenne31.Words();
   auto hunt = [&](std::vector<std::string> options, const std::string& out) {
      options.push_back(out);
      options.insert(options.end(), modulus.begin(), modulus.end());
      ProgramRun run = Hunt(dir, options);
      EXPECT_EQ(run.status, 0) << run.err;
      const unsigned seconds = HuntReportSeconds | ConsoleSeconds;
      return std::make_pair(WithoutSeconds(run.out, seconds),
                            WithoutSeconds(ReadFile(dir + "/" + out), seconds));
   };
   auto one = hunt({"--first", "1000", "--last", "41000", "--dims", "6"}, "one.txt");
   auto many = hunt({"-j", "7", "--first=1000", "--last=41000", "--dims=6"}, "many.txt");
   auto more =
      hunt({"-j13", "--jobs", "100000", "--first", "1000", "--last", "41000", "--dims", "6"},
           "more.txt");
   EXPECT_EQ(one, many);
   EXPECT_EQ(one, more);
   EXPECT_EQ(one.first,
             "primitive root 7\n10\t-\n100\t-\n1000\t-\n10000\t-\ntotal time elapsed\t-\n");

   // More threads than exponents.
   auto tiny = hunt({"-j", "64", "--first", "3", "--last", "6"}, "tiny.txt");
   // A search off the default range records its settings on the second line.
   EXPECT_EQ(tiny.second, "2147483647 2 3 7 11 31 151 331\n"
                          "settings\tfirst\t3\tlast\t6\tdims\t8\tmode\testimate\n"
                          "time\t-\tn\t5\tl\t16807\t0.337513\n"
                          "time\t-\tl\t16807\t0.337513\n");
}

// Worker threads take their stacks from the stack limit, and each gives
// the program's thread-local storage out of it: under a limit of 2 MB the
// workers of an exact search to 32 dimensions must neither overflow nor
// change the report.
TEST(Gridhunt, WorkersRunUnderASmallStackLimit)
{
#ifdef GRID_SANITIZED
   GTEST_SKIP() << "the sanitizers' own frames need larger stacks";
#endif
   std::string dir = MakeTempDir();
   const std::vector<std::string> modulus = Mersenne31.Words();
   std::vector<std::string> args = {"/bin/sh",     "-c",     "ulimit -s 2048 && exec \"$0\" \"$@\"",
                                    GRIDHUNT_PATH, "-j",     "3",
                                    "--exact",     "--dims", "32",
                                    "--last",      "30000",  "small.txt"};
   args.insert(args.end(), modulus.begin(), modulus.end());
   ProgramRun small = RunProgram(args, dir);
   ASSERT_EQ(small.status, 0) << small.err;
   std::vector<std::string> plain = {"--exact", "--dims", "32", "--last", "30000", "plain.txt"};
   plain.insert(plain.end(), modulus.begin(), modulus.end());
   ASSERT_EQ(Hunt(dir, plain).status, 0);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/small.txt")),
             ComparableHuntReport(ReadFile(dir + "/plain.txt")));
}

TEST(Gridhunt, OptionsStopAtTheFirstPositionalArgument)
{
   std::string dir = MakeTempDir();
   // After the report name, "-7" is the modulus, not an option.
   ProgramRun run = Hunt(dir, {"r.txt", "-7", "2"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridhunt: the modulus -7 is too small: it must be a prime of 3 or more\n");
   // "--" lets a report name start with a dash.
   run = Hunt(dir, {"--last", "20", "--", "-r.txt", "23", "2", "11"});
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_TRUE(FileExists(dir + "/-r.txt"));
   // Options alone count no positional argument: usage.
   run = Hunt(dir, {"-j", "4", "r.txt", "23"});
   EXPECT_EQ(run.status, 2);
   EXPECT_EQ(run.err, "gridhunt <output-file-name> <modul> <prime factors of modul-1>\n");
}

TEST(Gridhunt, BadOptionsAreRefusedBeforeAnyFile)
{
   struct Case {
      std::vector<std::string> options;
      std::string err;
   };
   const Case cases[] = {
      {{"-j", "0"}, "--jobs must be a whole number from 1 up, not '0'"},
      {{"--jobs=-3"}, "--jobs must be a whole number from 1 up, not '-3'"},
      {{"-jx"}, "--jobs must be a whole number from 1 up, not 'x'"},
      {{"--jobs", "4.5"}, "--jobs must be a whole number from 1 up, not '4.5'"},
      {{"--first", "0"}, "--first must be a whole number from 1 up, not '0'"},
      {{"--last", ""}, "--last must be a whole number from 1 up, not ''"},
      {{"--first", "20", "--last", "19"}, "--first 20 is above --last 19"},
      {{"--first", "10001"}, "--first 10001 is above --last 10000"},
      {{"--dims", "1"}, "--dims must be a whole number from 2 to 48, not '1'"},
      {{"--dims", "49"}, "--dims must be a whole number from 2 to 48, not '49'"},
      {{"--dims", "99999999999999999999999"},
       "--dims must be a whole number from 2 to 48, not '99999999999999999999999'"},
      {{"--frist", "3"}, "unknown option '--frist'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--merge=yes"}, "unknown option '--merge=yes'"},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      std::vector<std::string> args = c.options;
      for (const char* a : {"r.txt", "23", "2", "11"})
         args.push_back(a);
      ProgramRun run = Hunt(dir, args);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, "gridhunt: " + c.err + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(FileExists(dir + "/r.txt")) << c.err;
   }
   std::string dir = MakeTempDir();
   ProgramRun run = Hunt(dir, {"--dims"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridhunt: option --dims needs a value\n");
}

TEST(Gridhunt, HelpAndVersion)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Hunt(dir, {"--help"});
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.out.rfind("gridhunt <output-file-name> <modul> <prime factors of modul-1>\n", 0),
             0u);
   for (const char* option : {"--jobs", "--first", "--last", "--dims", "--merge", "--exact"})
      EXPECT_NE(run.out.find(option), std::string::npos) << option;
   // The kinds it judges, and which merits to publish.
   for (const char* said : {"m prime: x(n+1) = a * x(n) mod m, a a primitive root",
                            "the full-period LCG x(n+1) = a * x(n) + c mod m, c odd, a = 1 mod 4",
                            "the MCG x(n+1) = a * x(n) mod m, k >= 3, a = 5 mod 8",
                            "the merits to publish are those\nof --exact"})
      EXPECT_NE(run.out.find(said), std::string::npos) << said;
   run = Hunt(dir, {"--version"});
   EXPECT_EQ(run.status, 0);
   EXPECT_TRUE(std::regex_match(run.out, std::regex("gridhunt [0-9]+\\.[0-9]+\\.[0-9]+\n")));
}
