// Both tools on hundreds of random argument vectors: whatever the input, a
// run ends by itself with status 0, 1 or 2 (operands missing), never by a
// signal, and explains a status of 1 or 2 on standard error; a refused
// argument leaves an earlier report as it was.  The seed is fixed so a failure replays.
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

namespace {

struct Generator {
   std::mt19937_64 rng;
   explicit Generator(unsigned long seed) : rng(seed) {}

   size_t Below(size_t n) { return rng() % n; }

   std::string Digits(size_t n)
   {
      std::string s;
      for (size_t i = 0; i < n; i++)
         s += char('0' + Below(10));
      return s;
   }

   // Numbers of every size and sign, junk and corner texts.
   std::string Number()
   {
      static const char* odd[] = {"",
                                  " ",
                                  "-",
                                  "+5",
                                  "--",
                                  "abc",
                                  "12abc",
                                  "0x1f",
                                  "1e9",
                                  "\t7",
                                  "007",
                                  "-0",
                                  "2147483647",
                                  "18446744073709551557",
                                  "99999999999999999999999999999",
                                  "3.5",
                                  "\xff\xfe",
                                  "1 2",
                                  "2^31-1",
                                  "0x7FFFFFFF",
                                  "2^61-1",
                                  "2^64-59",
                                  " 2^0x10+1 ",
                                  "-2^5+1",
                                  "2^31-1x",
                                  "0x",
                                  "2^",
                                  "2^3^4",
                                  "2^99999999999",
                                  "7^-2"};
      switch (Below(4)) {
      case 0:
         return odd[Below(sizeof odd / sizeof *odd)];
      case 1:
         return std::to_string((long) Below(40));
      case 2:
         return (Below(3) == 0 ? "-" : "") + Digits(1 + Below(12));
      default:
         return (Below(4) == 0 ? "-" : "") + Digits(1 + Below(30));
      }
   }

   std::string Report()
   {
      static const char* names[] = {"r.txt",       "r.txt", "r.txt",  "/dev/full",
                                    "nodir/r.txt", ".",     "-r.txt", ""};
      return names[Below(sizeof names / sizeof *names)];
   }

   // Options with good and bad values, sometimes in the wrong place.  Ranges
   // stay short so that every well-formed search is quick.
   std::string Option()
   {
      static const char* flags[] = {"--exact", "--merge", "--help", "--version",
                                    "--bogus", "-x",      "--",     "-j",
                                    "--jobs",  "--first", "--last", "--dims"};
      std::string f = flags[Below(sizeof flags / sizeof *flags)];
      if (f[0] == '-' && f.size() > 2 && f != "--" && Below(3) == 0)
         return f + "=" + (Below(2) ? std::to_string(Below(12)) : Number());
      return f;
   }

   std::string OptionValue() { return Below(4) ? std::to_string(Below(3000)) : Number(); }

   std::vector<std::string> Arguments(bool meter)
   {
      std::vector<std::string> args;
      size_t options = Below(3);
      for (size_t i = 0; i < options; i++) {
         std::string o = Option();
         args.push_back(o);
         if (o == "-j" || o == "--jobs" || o == "--first" || o == "--last" || o == "--dims")
            if (Below(6))
               args.push_back(OptionValue());
      }
      args.push_back(Report());
      size_t n = Below(meter ? 6 : 8);
      for (size_t i = 0; i < n; i++)
         args.push_back(Below(12)
                           ? (meter && i == 0 ? std::to_string((long) Below(30) - 3) : Number())
                           : Option());
      return args;
   }
};

const std::regex
   Note("gridmeter: (judged the LCG x\\(n\\+1\\) = a\\*x\\(n\\) \\+ c mod 2\\^[0-9]+, .*|"
        "the multiplier -?[0-9]+ cannot have full period: it is .*)");

void Survives(const char* path, bool meter, unsigned long seed)
{
   Generator gen(seed);
   for (int i = 0; i < 300; i++) {
      std::vector<std::string> args = gen.Arguments(meter);
      std::string shown;
      for (const std::string& a : args)
         shown += " '" + a + "'";
      args.insert(args.begin(), path);
      std::string dir = MakeTempDir();
      std::ofstream(dir + "/r.txt") << "kept\n";
      ProgramRun run = RunProgram(args, dir, 60);
      ASSERT_FALSE(run.timedOut) << "case " << i << ":" << shown;
      ASSERT_EQ(run.signal, 0) << "case " << i << ":" << shown;
      ASSERT_TRUE(run.status == 0 || run.status == 1 || run.status == 2)
         << "case " << i << ":" << shown;
      if (run.status == 2) {
         EXPECT_EQ(Lines(run.err).size(), 1u) << "case " << i << ":" << shown;
         EXPECT_EQ(run.err.rfind(meter ? "gridmeter <" : "gridhunt <", 0), 0u)
            << "case " << i << ":" << shown;
         EXPECT_EQ(run.out, "") << "case " << i << ":" << shown;
         EXPECT_EQ(ReadFile(dir + "/r.txt"), "kept\n") << "case " << i << ":" << shown;
      }
      else if (run.status == 1) {
         EXPECT_FALSE(run.err.empty()) << "case " << i << ":" << shown;
         // Only a failure while running ("cannot ...") may come after the
         // report is opened.
         if (run.err.find(": cannot ") == std::string::npos) {
            EXPECT_EQ(ReadFile(dir + "/r.txt"), "kept\n") << "case " << i << ":" << shown;
         }
      }
      else if (meter) {
         // gridmeter may name the kind it judged and a multiplier short of
         // full period, and nothing else.
         for (const std::string& line : Lines(run.err))
            EXPECT_TRUE(std::regex_match(line, Note)) << "case " << i << ":" << shown;
      }
      else {
         EXPECT_EQ(run.err, "") << "case " << i << ":" << shown;
      }
      EXPECT_TRUE(run.err.empty() || run.err.back() == '\n') << shown;
   }
}

}   // namespace

TEST(RandomArguments, Gridmeter)
{
   Survives(GRIDMETER_PATH, true, 1);
}

TEST(RandomArguments, Gridhunt)
{
   Survives(GRIDHUNT_PATH, false, 2);
}
