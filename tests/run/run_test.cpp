// The run plumbing: the option table and the fatal path.
#include "run/Fatal.h"
#include "run/Options.h"

#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace NTL;

namespace {

// Take switches on these values as the option number it is handed, so their order must follow the
// rows of Table: Count is 1 and "count" is row 1.
enum { Name, Count, Flag };

// A row holds the long name, the short letter, the placeholder of the value, the default and the
// help text. A letter of 0 means there is no short form, and a null placeholder makes the option a
// switch.
const std::vector<OptionEntry> Table = {
   {"name", 'n', "TEXT", "plain", "what to call it"},
   {"count", 'c', "N", "3", "how many"},
   {"flag", 0, nullptr, nullptr, "a switch"},
};

// The initial values differ from the defaults in Table, "plain" and 3, so a default that was not
// applied shows up as an empty name or a count of -1.
struct Settings {
   std::string name;
   long count = -1;
   bool flag = false;
};

// ParseOptions knows the settings only as a void pointer, so typed values and defaults alike reach
// them through here. On false, the text left in error is what the caller of Parse sees.
bool Take(void* target, int option, const char* value, std::string& error)
{
   Settings& s = *static_cast<Settings*>(target);
   switch (option) {
   case Name:
      s.name = value;
      return true;
   case Count:
      // An empty value is refused too, since its terminating null is no digit. The cast keeps a
      // negative char out of isdigit, where it would be undefined.
      if (!std::isdigit((unsigned char) *value)) {
         error = std::string("bad count '") + value + "'";
         return false;
      }
      s.count = std::atol(value);
      return true;
   case Flag:
      s.flag = true;
      return true;
   }
   return false;
}

// ParseOptions over the table, with "tool" as argv[0].
bool Parse(Settings& s, int& first, std::string& error, std::vector<std::string> args)
{
   // args is a copy, so it can be changed here. The insertion must come before any pointer is
   // taken, because it moves the strings.
   args.insert(args.begin(), "tool");
   std::vector<char*> argv;
   for (std::string& w : args)
      argv.push_back(&w[0]);
   // The closing null matches the argv of main; the count passed on is args.size(), which leaves
   // it out.
   argv.push_back(nullptr);
   return ParseOptions(Table, Take, &s, (int) args.size(), argv.data(), first, error);
}

std::string Shown(const std::vector<std::string>& args)
{
   std::string shown;
   for (const std::string& w : args)
      shown += " '" + w + "'";
   return shown;
}

}   // namespace

TEST(ParseOptions, DefaultsOptionsAndTheFirstPositionalArgument)
{
   struct Case {
      std::vector<std::string> args;
      int first;
      std::string name;
      long count;
      bool flag;
   };
   // first is an index into argv with "tool" at 0. In the second case "-n", "x", "--count=5" and
   // "--flag" take 1 to 4, so "pos" is 5. In the third, parsing stops at "pos", and the "--flag"
   // after it leaves the flag false.
   const Case cases[] = {
      {{}, 1, "plain", 3, false},
      {{"-n", "x", "--count=5", "--flag", "pos"}, 5, "x", 5, true},
      {{"--name", "y", "-c7", "pos", "--flag"}, 4, "y", 7, false},
      {{"--", "-pos"}, 2, "plain", 3, false},
      {{"--flag", "--", "--flag"}, 3, "plain", 3, true},
   };
   for (const Case& c : cases) {
      Settings s;
      int first = -1;
      std::string error;
      ASSERT_TRUE(Parse(s, first, error, c.args)) << Shown(c.args) << ": " << error;
      EXPECT_EQ(first, c.first) << Shown(c.args);
      EXPECT_EQ(s.name, c.name) << Shown(c.args);
      EXPECT_EQ(s.count, c.count) << Shown(c.args);
      EXPECT_EQ(s.flag, c.flag) << Shown(c.args);
   }
}

TEST(ParseOptions, RefusalsSayWhatIsWrong)
{
   struct Case {
      std::vector<std::string> args;
      std::string error;
   };
   // An unknown option is quoted as typed, "=1" included, since a switch takes no value. The "bad
   // count" texts come from Take, for the long and the short form alike.
   const Case cases[] = {
      {{"--bogus", "pos"}, "unknown option '--bogus'"},
      {{"-z"}, "unknown option '-z'"},
      {{"--flag=1"}, "unknown option '--flag=1'"},
      {{"--count"}, "option --count needs a value"},
      {{"-n", "x", "-c"}, "option -c needs a value"},
      {{"--count=x"}, "bad count 'x'"},
      {{"-cx", "pos"}, "bad count 'x'"},
   };
   for (const Case& c : cases) {
      Settings s;
      int first = -1;
      std::string error;
      EXPECT_FALSE(Parse(s, first, error, c.args)) << Shown(c.args);
      EXPECT_EQ(error, c.error) << Shown(c.args);
   }
}

TEST(OptionHelp, OneAlignedLinePerOptionWithItsDefault)
{
   EXPECT_EQ(OptionHelp(Table), std::vector<std::string>({
                                   "  -n, --name TEXT   what to call it (default plain)",
                                   "  -c, --count N     how many (default 3)",
                                   "  --flag            a switch",
                                }));
}

// The library's error hooks are per thread: a worker that installs them ends
// the process with the message and status 1, as the main thread would.
TEST(FatalErrorDeathTest, LibraryErrorInAWorkerThread)
{
   EXPECT_EXIT(
      {
         InstallErrorHandler("gridhunt");
         std::thread worker([] {
            // The null name keeps the one set in the main thread: the expected message still
            // begins with "gridhunt".
            InstallErrorHandler(nullptr);
            ZZ x = conv<ZZ>("not a number");
         });
         worker.join();
      },
      testing::ExitedWithCode(1), "^gridhunt: bad conversion from char\\*\n$");
}
