// gridhunt run as a process: report and console lines, exit status, failures.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <regex>

namespace {

ProgramRun Hunt(const std::string& dir, std::vector<std::string> args)
{
   args.insert(args.begin(), GRIDHUNT_PATH);
   return RunProgram(args, dir);
}

long PowMod(long g, long e, long m)
{
   long r = 1;
   for (g %= m; e > 0; e >>= 1, g = g * g % m)
      if (e & 1) r = r * g % m;
   return r;
}

bool DefaultFormat(const std::string& text)
{
   char printed[64];
   std::snprintf(printed, sizeof printed, "%g", std::stod(text));
   return text == printed;
}

} // namespace

// The whole run on m = 23 (g = 5), line by line.
TEST(Gridhunt, SmallPrimeReport)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Hunt(dir, {"r.txt", "23", "11", "2"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(run.err, "");
   EXPECT_TRUE(std::regex_match(run.out, std::regex(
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

TEST(Gridhunt, TooFewArgumentsPrintUsage)
{
   const std::vector<std::vector<std::string>> cases = {{}, {"r.txt"}, {"r.txt", "23"}};
   for (const auto& args : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Hunt(dir, args);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, "gridhunt <output-file-name> <modul> <prime factors of modul-1>\n");
      EXPECT_EQ(run.err, "");
      EXPECT_FALSE(FileExists(dir + "/r.txt"));
   }
}

TEST(Gridhunt, Failures)
{
   enum Left { NoFile, Empty, EchoOnly, Special };
   struct Case {
      std::vector<std::string> args;
      std::string err;
      Left left;
   };
   const std::string range = " is not between 2 and the modulus minus 1\n";
   const Case cases[] = {
      {{"r.txt", "x", "2"}, "gridhunt: bad conversion from char*\n", Empty},
      {{"r.txt", "23", "2", "eleven"}, "gridhunt: bad conversion from char*\n", Empty},
      {{"r.txt", "23", "2", ""}, "gridhunt: bad conversion from char*\n", Empty},
      {{"r.txt", "23", "0"}, "gridhunt: factor 0" + range, EchoOnly},
      {{"r.txt", "23", "2", "1"}, "gridhunt: factor 1" + range, EchoOnly},
      {{"r.txt", "23", "2", "-11"}, "gridhunt: factor -11" + range, EchoOnly},
      {{"r.txt", "23", "23"}, "gridhunt: factor 23" + range, EchoOnly},
      {{"r.txt", "18446744073709551557", "2", "18446744073709551557"},
       "gridhunt: factor 18446744073709551557" + range, EchoOnly},
      {{"r.txt", "2", "2"}, "gridhunt: factor 2" + range, EchoOnly},
      {{"r.txt", "-7", "2"}, "gridhunt: factor 2" + range, EchoOnly},
      {{"nodir/r.txt", "23", "2", "11"},
       "gridhunt: cannot open report file 'nodir/r.txt': No such file or directory\n", NoFile},
      {{"/dev/full", "23", "2", "11"},
       "gridhunt: cannot write report file '/dev/full': No space left on device\n", Special},
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Hunt(dir, c.args);
      std::string what;
      for (const std::string& a : c.args) what += a + " ";
      EXPECT_EQ(run.signal, 0) << what;
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_EQ(run.err, c.err) << what;
      EXPECT_EQ(run.out, "") << what;
      std::string path = dir + "/" + c.args[0];
      std::string echo = c.args[1];
      for (size_t i = 2; i < c.args.size(); i++) echo += " " + c.args[i];
      switch (c.left) {
      case NoFile: EXPECT_FALSE(FileExists(path)) << what; break;
      case Empty: EXPECT_EQ(ReadFile(path), "") << what; break;
      case EchoOnly: EXPECT_EQ(ReadFile(path), echo + "\n") << what; break;
      case Special: break;
      }
   }
}
