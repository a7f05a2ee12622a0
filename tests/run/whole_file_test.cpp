// Files written whole: which paths name one file, where a write through a
// link goes, and what is refused before anything is written.
#include "run/ReportStream.h"
#include "run/WholeFile.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text)
{
   std::ofstream(path, std::ios::binary) << text;
}

}   // namespace

// Every pair names one file or two, whether or not the file exists yet.
TEST(SameFile, ByTheFileTheyNameAfterLinks)
{
   const std::string dir = MakeTempDir();
   fs::create_directory(dir + "/sub");
   Write(dir + "/old.txt", "x");
   fs::create_hard_link(dir + "/old.txt", dir + "/hard.txt");
   fs::create_symlink("old.txt", dir + "/sym.txt");
   fs::create_symlink("new.txt", dir + "/dangling.txt");
   fs::create_symlink("../new.txt", dir + "/sub/up.txt");
   const struct {
      std::string a, b;
      bool same;
   } cases[] = {
      {"new.txt", "./new.txt", true},      {"new.txt", dir + "/new.txt", true},
      {"new.txt", "sub/../new.txt", true}, {"new.txt", "dangling.txt", true},
      {"new.txt", "sub/up.txt", true},     {"old.txt", "hard.txt", true},
      {"old.txt", "./sym.txt", true},      {"new.txt", "other.txt", false},
      {"new.txt", "sub/new.txt", false},   {"old.txt", "new.txt", false},
      {"old.txt", "sub", false},
   };
   // The paths are relative to dir, as a tool's arguments are to its folder.
   const fs::path cwd = fs::current_path();
   fs::current_path(dir);
   for (const auto& c : cases) {
      EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
      EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b << " " << c.a;
   }
   EXPECT_FALSE(FileExists(dir + "/new.txt"));
   fs::current_path(cwd);
}

// A link is followed, relative to its own folder, and stays a link; a name
// as long as the folder allows still finds room for its temporary file.
TEST(ReplaceFile, WritesTheTargetOfALink)
{
   const std::string dir = MakeTempDir();
   fs::create_directory(dir + "/sub");
   Write(dir + "/sub/t.tsv", "old\n");
   fs::create_symlink("t.tsv", dir + "/sub/link.tsv");
   fs::create_symlink("sub/link.tsv", dir + "/chain.tsv");
   fs::create_symlink("sub/made.tsv", dir + "/dangling.tsv");
   const std::string longest = dir + "/" + std::string(NAME_MAX, 'n');
   const struct {
      std::string path, target;
   } cases[] = {
      {dir + "/sub/link.tsv", dir + "/sub/t.tsv"},
      {dir + "/chain.tsv", dir + "/sub/t.tsv"},
      {dir + "/dangling.tsv", dir + "/sub/made.tsv"},
      {longest, longest},
   };
   for (const auto& c : cases) {
      std::string error;
      EXPECT_TRUE(CanReplaceFile(c.path, error)) << c.path << ": " << error;
      ASSERT_TRUE(ReplaceFile(c.path, "new " + c.path + "\n", error)) << error;
      EXPECT_EQ(ReadFile(c.target), "new " + c.path + "\n");
   }
   for (const char* link : {"/sub/link.tsv", "/chain.tsv", "/dangling.tsv"})
      EXPECT_TRUE(fs::is_symlink(dir + link)) << link;
   // Nothing else is left behind.
   EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
   EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/sub"), fs::directory_iterator()), 3);

   // A FIFO is written in place, to its reader.
   ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
   fs::create_symlink("fifo", dir + "/to-fifo");
   int reader = open((dir + "/fifo").c_str(), O_RDONLY | O_NONBLOCK);
   ASSERT_GE(reader, 0);
   std::string error;
   EXPECT_TRUE(CanReplaceFile(dir + "/to-fifo", error)) << error;
   EXPECT_TRUE(ReplaceFile(dir + "/to-fifo", "through\n", error)) << error;
   char got[16] = {};
   EXPECT_EQ(read(reader, got, sizeof got), 8);
   EXPECT_EQ(std::string(got), "through\n");
   close(reader);
   EXPECT_EQ(fs::status(dir + "/fifo").type(), fs::file_type::fifo);
}

// Refused before a run starts, and at the write itself, with every file
// left as it was.
TEST(ReplaceFile, RefusalsLeaveEveryFile)
{
   const std::string dir = MakeTempDir();
   Write(dir + "/report.txt", "a report\n");
   Write(dir + "/free.txt", "free\n");
   fs::create_symlink("report.txt", dir + "/to-report.txt");
   fs::create_symlink("loop2", dir + "/loop1");
   fs::create_symlink("loop1", dir + "/loop2");
   fs::create_directory(dir + "/sub");
   // Another run's lock on its report, as OpenReport takes it.
   int fd = open((dir + "/report.txt").c_str(), O_WRONLY);
   ASSERT_GE(fd, 0);
   ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
   const std::string longName(NAME_MAX + 1, 'n');
   const struct {
      std::string path, error;
   } cases[] = {
      {"", "cannot write '': No such file or directory"},
      {dir + "/report.txt",
       "cannot write '" + dir + "/report.txt': it is a report in use by another run"},
      {dir + "/to-report.txt",
       "cannot write '" + dir + "/to-report.txt': it is a report in use by another run"},
      {dir + "/" + longName, "cannot write '" + dir + "/" + longName + "': File name too long"},
      {dir + "/loop1", "cannot write '" + dir + "/loop1': Too many levels of symbolic links"},
      {dir + "/sub", "'" + dir + "/sub' is a directory"},
      {dir + "/none/t.tsv",
       "cannot write in the directory of '" + dir + "/none/t.tsv': No such file or directory"},
   };
   for (const auto& c : cases) {
      std::string error;
      EXPECT_FALSE(CanReplaceFile(c.path, error)) << c.path;
      EXPECT_EQ(error, c.error);
      if (c.path == dir + "/sub" || c.path.find("/none/") != std::string::npos)
         continue;   // these fail at the write as the system says
      error.clear();
      EXPECT_FALSE(ReplaceFile(c.path, "table\n", error)) << c.path;
      EXPECT_EQ(error, c.error);
   }
   EXPECT_EQ(ReadFile(dir + "/report.txt"), "a report\n");
   EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
   EXPECT_TRUE(ReportInUse(dir + "/report.txt"));
   EXPECT_FALSE(ReportInUse(dir + "/free.txt"));
   close(fd);
   EXPECT_FALSE(ReportInUse(dir + "/report.txt"));
   std::string error;
   EXPECT_TRUE(ReplaceFile(dir + "/to-report.txt", "table\n", error)) << error;
   EXPECT_EQ(ReadFile(dir + "/report.txt"), "table\n");
}
