// The files a run writes: never another of the run's files or a running
// search's report, by whatever path it is named; a table through a link goes
// to the link's target; a new report never cuts an unfinished search; what
// can be checked is checked before the run, and a late failure keeps the
// checkpoint.
#include "tests/support/Support.h"

#include "run/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

Args Joined(Args a, const Args& b)
{
   a.insert(a.end(), b.begin(), b.end());
   return a;
}

Args Meter(Args options, const std::string& report)
{
   options.insert(options.begin(), GRIDMETER_PATH);
   for (const char* w : {report.c_str(), "3", "16807", "2^31-1"})
      options.push_back(w);
   return options;
}

Args Search(Args options, const std::string& report)
{
   options.insert(options.begin(), GRIDHUNT_PATH);
   options.push_back(report);
   for (const std::string& w : Mersenne31.Words())
      options.push_back(w);
   return options;
}

Args Merge(Args options)
{
   options.insert(options.begin(), {GRIDHUNT_PATH, "--merge"});
   for (const char* w : {"m.txt", "s1.txt", "s2.txt"})
      options.push_back(w);
   return options;
}

// The shell's command that runs argv, as nobody under root: a fault that
// replaced a device or /dev/stdout would replace the system's.
std::string Unprivileged(const Args& argv)
{
   std::string command = "exec";
   if (geteuid() == 0)
      command += " setpriv --reuid=65534 --regid=65534 --clear-groups";
   for (const std::string& w : argv)
      command += " " + ShellWord(w);
   return command;
}

// The program run in dir; with a file out, unprivileged, its standard
// output appended by the shell to out.
ProgramRun Runs(const std::string& dir, const Args& argv, const std::string& out = "")
{
   if (out.empty())
      return RunProgram(argv, dir);
   return RunProgram({"/bin/bash", "-c", Unprivileged(argv) + " >>" + ShellWord(out)}, dir);
}

// Whether Runs can run a program unprivileged in dir, which nobody may then
// read, or also write.
bool CanRedirect(const std::string& dir, mode_t mode = 0755)
{
   return chmod(dir.c_str(), mode) == 0 && Runs(dir, {"/bin/true"}, "/dev/null").status == 0;
}

// Every entry of dir and of its folders: a file's bytes, a link's text.
std::map<std::string, std::string> Files(const std::string& dir)
{
   std::map<std::string, std::string> files;
   for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string name = e.path().string().substr(dir.size());
      if (e.is_symlink())
         files[name] = "-> " + fs::read_symlink(e.path()).string();
      else if (e.is_regular_file())
         files[name] = ReadFile(e.path().string());
      else
         files[name] = "folder";
   }
   return files;
}

std::string LastLine(const std::string& text)
{
   std::vector<std::string> lines = Lines(text);
   return lines.empty() ? "" : lines.back();
}

ino_t Inode(const std::string& path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The lines of a finished report up to position through, then a checkpoint
// there, as a search stopped at that point leaves them.
std::string CutAt(const std::string& whole, long through)
{
   std::vector<std::string> lines = Lines(whole);
   std::string text = lines[0] + "\n" + lines[1] + "\n", best = "0\tl\t0\t0";
   for (size_t i = 2; i + 1 < lines.size(); i++) {
      std::vector<std::string> f = Split(lines[i], '\t');
      const bool improvement = f[0] == "time" && f.size() == 7;
      const long at = improvement ? std::stol(f[3]) : f[0] == "entry" ? std::stol(f[1]) : 0;
      if (at == 0 || at > through)
         continue;
      text += lines[i] + "\n";
      if (improvement)
         best = f[3] + "\tl\t" + f[5] + "\t" + f[6];
   }
   return text + "checkpoint\t0\tthrough\t" + std::to_string(through) + "\tn\t" + best + "\n";
}

}   // namespace

// Each refusal names the two paths that are one file, or the running report,
// and leaves every file byte for byte; the running search goes on with its
// report in place.
TEST(OutputFiles, AliasesOfTheRunsFilesAreRefused)
{
   const std::string dir = MakeTempDir();
   const Args table = {"--top", "3", "--table"};
   for (const auto& [name, first, last] :
        {std::tuple{"s1.txt", "1", "3000"}, std::tuple{"s2.txt", "3001", "6000"},
         std::tuple{"done.txt", "1", "6000"}}) {
      Args options = table;
      for (const char* w : {"s.tsv", "--first", first, "--last", last})
         options.push_back(w);
      ProgramRun run = Runs(dir, Search(options, name));
      ASSERT_EQ(run.status, 0) << run.err;
   }
   ASSERT_EQ(Runs(dir, Meter({}, "z.txt")).status, 0);
   fs::create_hard_link(dir + "/z.txt", dir + "/z-hard.txt");
   fs::create_hard_link(dir + "/s2.txt", dir + "/s2-hard.txt");
   fs::create_symlink("s2.txt", dir + "/s2-sym.txt");
   fs::create_symlink("done.txt", dir + "/done-sym.txt");
   fs::create_symlink("new.txt", dir + "/dangling.txt");

   if (!CanRedirect(dir))
      GTEST_SKIP() << "cannot run a program as nobody with its output in a file";

   // A search that runs through every case, its report locked, and ends
   // with the test whatever happens.
   struct Running {
      int pid;
      ~Running()
      {
         if (pid > 0 && kill(pid, SIGKILL) == 0)
            WaitProgram(pid);
      }
   } search{StartProgram(Search({"--last", "2147483646"}, "c.txt"), dir)};
   for (int i = 0; i < 1000 && Lines(ReadFile(dir + "/c.txt")).size() < 3; i++)
      usleep(5000);
   const ino_t running = Inode(dir + "/c.txt");
   const std::string begun = ReadFile(dir + "/c.txt");
   ASSERT_GE(Lines(begun).size(), 3u);
   const std::string inUse = ": it is a report in use by another run";
   const struct {
      Args argv;
      std::string err;
      std::string out = "";   // where the shell appends standard output
   } cases[] = {
      {Meter({"--table", "./new.txt"}, "new.txt"),
       "gridmeter: the table './new.txt' cannot be the report"},
      {Meter({"--table", dir + "/new.txt"}, "new.txt"),
       "gridmeter: the table '" + dir + "/new.txt' cannot be the report"},
      {Meter({"--table", "dangling.txt"}, "new.txt"),
       "gridmeter: the table 'dangling.txt' cannot be the report"},
      {Meter({"--table", "z-hard.txt"}, "z.txt"),
       "gridmeter: the table 'z-hard.txt' cannot be the report"},
      {Meter({"--table", "/dev/stdout"}, "z.txt"),
       "gridmeter: the table '/dev/stdout' cannot be the report", "z.txt"},
      {Meter({"--table", "c.txt"}, "new.txt"), "gridmeter: cannot write 'c.txt'" + inUse},
      {Meter({"--table", "/dev/stdout"}, "new.txt"),
       "gridmeter: cannot write '/dev/stdout'" + inUse, "c.txt"},
      {Meter({}, "c.txt"), "gridmeter: the report 'c.txt' is in use by another run"},
      {Search(Joined(table, {"./new.txt"}), "new.txt"),
       "gridhunt: the table './new.txt' cannot be the report"},
      {Search(Joined(table, {dir + "/new.txt"}), "new.txt"),
       "gridhunt: the table '" + dir + "/new.txt' cannot be the report"},
      {Search(Joined(table, {"done-sym.txt"}), "done.txt"),
       "gridhunt: the table 'done-sym.txt' cannot be the report"},
      {Search(Joined(table, {"c.txt"}), "new.txt"), "gridhunt: cannot write 'c.txt'" + inUse},
      {Search(Joined(table, {"/dev/stdout"}), "new.txt"),
       "gridhunt: cannot write '/dev/stdout'" + inUse, "c.txt"},
      {Search({}, "c.txt"), "gridhunt: the report 'c.txt' is in use by another run"},
      {Merge({"--table", "s2.txt"}), "gridhunt: the table 's2.txt' is the shard 's2.txt'"},
      {Merge({"--table", "./s1.txt"}), "gridhunt: the table './s1.txt' is the shard 's1.txt'"},
      {Merge({"--table", "s2-sym.txt"}), "gridhunt: the table 's2-sym.txt' is the shard 's2.txt'"},
      {Merge({"--table", "s2-hard.txt"}),
       "gridhunt: the table 's2-hard.txt' is the shard 's2.txt'"},
      {Merge({"--table", "/dev/stdout"}), "gridhunt: the table '/dev/stdout' is the shard 's2.txt'",
       "s2.txt"},
      {Merge({"--table", "./m.txt"}), "gridhunt: the table './m.txt' cannot be the report"},
      {Merge({"--table", "c.txt"}), "gridhunt: cannot write 'c.txt'" + inUse},
   };
   for (const auto& c : cases) {
      std::map<std::string, std::string> before = Files(dir);
      ProgramRun run = Runs(dir, c.argv, c.out);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, c.err + "\n");
      std::map<std::string, std::string> after = Files(dir);
      // The running report only grows.
      EXPECT_EQ(after["/c.txt"].substr(0, before["/c.txt"].size()), before["/c.txt"]) << c.err;
      before.erase("/c.txt");
      after.erase("/c.txt");
      EXPECT_EQ(after, before) << c.err;
   }
   EXPECT_EQ(Inode(dir + "/c.txt"), running);
   kill(search.pid, SIGINT);
   EXPECT_EQ(WaitProgram(search.pid).status, 128 + SIGINT);
   search.pid = 0;
   const std::string stopped = ReadFile(dir + "/c.txt");
   EXPECT_EQ(stopped.substr(0, begun.size()), begun);
   EXPECT_EQ(LastLine(stopped).rfind("checkpoint\t", 0), 0u);
}

// A table through a symbolic link replaces the link's target, made where it
// is missing, and the link stays; /dev/stdout with standard output in a file
// writes the table into that output, where the console lines go.
TEST(OutputFiles, TablesFollowLinks)
{
   const std::string dir = MakeTempDir();
   fs::create_directory(dir + "/sub");
   std::ofstream(dir + "/sub/hunt.tsv") << "old\n";
   for (const char* name : {"meter", "hunt", "merge"})
      fs::create_symlink(std::string("sub/") + name + ".tsv", dir + "/" + name + "-link.tsv");
   const Args top = {"--top", "3", "--last", "6000", "--table"};
   const Args runs[] = {
      Meter({"--table", "meter-direct.tsv"}, "r1.txt"),
      Meter({"--table", "meter-link.tsv"}, "r2.txt"),
      Search(Joined(top, {"hunt-direct.tsv"}), "h1.txt"),
      Search(Joined(top, {"hunt-link.tsv"}), "h2.txt"),
      Search({"--top", "3", "--first", "1", "--last", "3000", "--table", "s.tsv"}, "s1.txt"),
      Search({"--top", "3", "--first", "3001", "--last", "6000", "--table", "s.tsv"}, "s2.txt"),
      Merge({"--table", "merge-link.tsv"}),
   };
   for (const Args& argv : runs) {
      ProgramRun run = Runs(dir, argv);
      ASSERT_EQ(run.status, 0) << argv[1] << ": " << run.err;
   }
   const std::string meter = ReadFile(dir + "/meter-direct.tsv");
   const std::string hunt = ReadFile(dir + "/hunt-direct.tsv");
   EXPECT_EQ(ReadFile(dir + "/sub/meter.tsv"), meter);
   EXPECT_EQ(ReadFile(dir + "/sub/hunt.tsv"), hunt);
   EXPECT_EQ(ReadFile(dir + "/sub/merge.tsv"), hunt);
   for (const char* name : {"meter", "hunt", "merge"})
      EXPECT_TRUE(fs::is_symlink(dir + "/" + name + "-link.tsv")) << name;

   if (!CanRedirect(dir))
      GTEST_SKIP() << "cannot run a program as nobody with its output in a file";
   std::ofstream(dir + "/out.txt");
   std::ofstream(dir + "/out2.txt");
   ProgramRun run = Runs(dir, Meter({"--table", "/dev/stdout"}, "/dev/null"), "out.txt");
   ASSERT_EQ(run.status, 0) << run.err;
   const std::string written = ReadFile(dir + "/out.txt");
   EXPECT_EQ(written.substr(0, meter.size()), meter);
   EXPECT_TRUE(
      std::regex_match(written.substr(meter.size()), std::regex("total time elapsed\t[0-9]+\n")))
      << written;
   run = Runs(dir, Search(Joined(top, {"/dev/stdout"}), "/dev/null"), "out2.txt");
   ASSERT_EQ(run.status, 0) << run.err;
   const std::string out = ReadFile(dir + "/out2.txt");
   EXPECT_NE(out.find("1000\t"), std::string::npos) << out;
   EXPECT_NE(out.find(hunt + "total time elapsed\t"), std::string::npos) << out;
   EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

// Run again, a search's command is refused over the report of its
// interrupted run, as are another search, a merge and gridmeter; the command
// the message names finishes the search as one run would.  A finished report
// is replaced.
TEST(OutputFiles, NoNewReportOverAnInterruptedOne)
{
   const std::string dir = MakeTempDir();
   const Args command = {"--top", "3", "--last", "3000", "--table", "t.tsv"};
   ProgramRun run = Runs(dir, Search(command, "whole.txt"));
   ASSERT_EQ(run.status, 0) << run.err;
   const std::string whole = ReadFile(dir + "/whole.txt"), table = ReadFile(dir + "/t.tsv");
   std::ofstream(dir + "/cut.txt") << CutAt(whole, 1234);

   const std::string unfinished = "the report 'cut.txt' holds an unfinished search, done through "
                                  "exponent 1234 of 1..3000; continue with: gridhunt";
   const std::string rest = " --resume cut.txt, or remove the report to start again\n";
   const struct {
      Args argv;
      std::string err;
   } cases[] = {
      {Search(command, "cut.txt"), "gridhunt: " + unfinished + " --table t.tsv" + rest},
      {Search(Joined({"-j", "3"}, command), "cut.txt"),
       "gridhunt: " + unfinished + " -j 3 --table t.tsv" + rest},
      {Search({"--last", "3000"}, "cut.txt"), "gridhunt: " + unfinished + " --table FILE" + rest},
      {{GRIDHUNT_PATH, "--merge", "cut.txt", "whole.txt"},
       "gridhunt: " + unfinished + " --table FILE" + rest},
      {Meter({}, "cut.txt"), "gridmeter: " + unfinished + " --table FILE" + rest},
   };
   for (const auto& c : cases) {
      const std::map<std::string, std::string> before = Files(dir);
      run = Runs(dir, c.argv);
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(Files(dir), before) << c.err;
   }
   run = Runs(dir, {GRIDHUNT_PATH, "--table", "t.tsv", "--resume", "cut.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), ComparableHuntReport(whole));
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), table);

   // Finished, it is replaced as before.
   run = Runs(dir, Search(command, "cut.txt"));
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), ComparableHuntReport(whole));
}

// A table that cannot be written is refused before the run where that can
// be known, with no report made; a full device fails the search at its end
// with a checkpoint to resume from, and gridmeter after its whole report.
TEST(OutputFiles, LateFailuresKeepTheCheckpoint)
{
   const std::string dir = MakeTempDir();
   std::ofstream(dir + "/plain.txt") << "x\n";
   fs::create_symlink("loop2", dir + "/loop1");
   fs::create_symlink("loop1", dir + "/loop2");
   const std::string longName(NAME_MAX + 1, 'n');
   const Args top = {"--top", "3", "--last", "3000", "--table"};
   const struct {
      std::string table, err;
   } refused[] = {
      {"", "--table needs a file name"},
      {longName, "cannot write '" + longName + "': File name too long"},
      {"plain.txt/t.tsv", "cannot write 'plain.txt/t.tsv': Not a directory"},
      {"loop1", "cannot write 'loop1': Too many levels of symbolic links"},
   };
   for (const auto& c : refused) {
      const std::map<std::string, std::string> before = Files(dir);
      ProgramRun run = Runs(dir, Search(Joined(top, {c.table}), "r.txt"));
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, "gridhunt: " + c.err + "\n");
      run = Runs(dir, Meter({"--table", c.table}, "r.txt"));
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, "gridmeter: " + c.err + "\n");
      EXPECT_EQ(Files(dir), before) << c.err;
   }

   if (!CanRedirect(dir, 0777))
      GTEST_SKIP() << "cannot run a program as nobody";
   ProgramRun run = Runs(dir, Search(Joined(top, {"t.tsv"}), "whole.txt"));
   ASSERT_EQ(run.status, 0) << run.err;
   const std::string full = ": No space left on device\n";
   run = Runs(dir, Search(Joined(top, {"/dev/full"}), "r.txt"), "/dev/null");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridhunt: cannot write '/dev/full'" + full);
   EXPECT_TRUE(std::regex_match(LastLine(ReadFile(dir + "/r.txt")),
                                std::regex("checkpoint\t[0-9]+\tthrough\t3000\tn\t.*")));
   run = Runs(dir, {GRIDHUNT_PATH, "--table", "u.tsv", "--resume", "r.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/r.txt")),
             ComparableHuntReport(ReadFile(dir + "/whole.txt")));
   EXPECT_EQ(ReadFile(dir + "/u.tsv"), ReadFile(dir + "/t.tsv"));

   // Another failure first: its message, and its checkpoint all the same.
   const std::string command =
      Unprivileged(Search({"--top", "3", "--last", "3000000", "--table", "/dev/full"}, "p.txt"));
   run = RunProgram({"/bin/bash", "-c", command + " | head -c1 >/dev/null"}, dir);
   EXPECT_EQ(run.err, "gridhunt: cannot write standard output: Broken pipe\n");
   EXPECT_EQ(LastLine(ReadFile(dir + "/p.txt")).rfind("checkpoint\t", 0), 0u);

   run = Runs(dir, Meter({"--table", "/dev/full"}, "m.txt"), "/dev/null");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridmeter: cannot write '/dev/full'" + full);
   ASSERT_EQ(Runs(dir, Meter({}, "plain-m.txt")).status, 0);
   EXPECT_EQ(WithoutSeconds(ReadFile(dir + "/m.txt")),
             WithoutSeconds(ReadFile(dir + "/plain-m.txt")));
}
