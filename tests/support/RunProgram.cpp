#include "tests/support/RunProgram.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string NewTempDir()
{
   const char* base = std::getenv("TMPDIR");
   std::string pattern = std::string(base && *base ? base : "/tmp") + "/gridtest.XXXXXX";
   std::vector<char> buf(pattern.begin(), pattern.end());
   buf.push_back('\0');
   if (!mkdtemp(buf.data()))
      std::abort();
   return buf.data();
}

// The folders MakeTempDir made, and the process that made them: a forked
// child that exits must not remove its parent's folders.
std::vector<std::string>* made = nullptr;
pid_t maker = 0;

int Unlocked(const char* path, const struct stat*, int type, struct FTW*)
{
   // A folder a test locked must be listed and emptied too.
   if (type == FTW_D || type == FTW_DNR)
      chmod(path, 0700);
   return 0;
}

int Removed(const char* path, const struct stat*, int, struct FTW*)
{
   remove(path);
   return 0;
}

void RemoveTempDirs()
{
   if (getpid() != maker)
      return;
   for (const std::string& dir : *made) {
      nftw(dir.c_str(), Unlocked, 16, FTW_PHYS);
      nftw(dir.c_str(), Removed, 16, FTW_PHYS | FTW_DEPTH);
   }
}

}   // namespace

std::string MakeTempDir()
{
   std::string dir = NewTempDir();
   if (!made) {
      made = new std::vector<std::string>;
      maker = getpid();
      if (!std::getenv("GRID_KEEP_TEMP"))
         std::atexit(RemoveTempDirs);
   }
   made->push_back(dir);
   return dir;
}

std::string ReadFile(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   std::ostringstream s;
   s << in.rdbuf();
   return s.str();
}

bool FileExists(const std::string& path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0;
}

std::map<std::string, std::string> FolderFiles(const std::string& dir)
{
   std::map<std::string, std::string> files;
   DIR* d = opendir(dir.c_str());
   if (!d)
      return files;
   while (const dirent* e = readdir(d)) {
      const std::string path = dir + "/" + e->d_name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
         files[e->d_name] = ReadFile(path);
   }
   closedir(d);
   return files;
}

std::vector<std::string> Lines(const std::string& text)
{
   std::vector<std::string> lines;
   std::string::size_type start = 0;
   while (start < text.size()) {
      std::string::size_type end = text.find('\n', start);
      if (end == std::string::npos) {
         lines.push_back(text.substr(start));
         break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
   }
   return lines;
}

namespace {

// Forks a child that runs argv in dir with standard output and error sent to
// the given paths; returns its pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& dir,
            const std::string& outPath, const std::string& errPath, int uid = -1)
{
   pid_t pid = fork();
   if (pid == 0) {
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int in = open("/dev/null", O_RDONLY);
      if (out < 0 || err < 0 || in < 0 || chdir(dir.c_str()) != 0)
         _exit(127);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      if (uid >= 0 && (setgid(uid) != 0 || setuid(uid) != 0))
         _exit(126);
      std::vector<char*> args;
      for (const std::string& a : argv)
         args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
   }
   return pid;
}

void Ended(ProgramRun& run, int wstatus)
{
   if (WIFEXITED(wstatus))
      run.status = WEXITSTATUS(wstatus);
   else if (WIFSIGNALED(wstatus))
      run.signal = WTERMSIG(wstatus);
}

}   // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& dir, double limit,
                      int uid)
{
   std::string scratch = NewTempDir();
   std::string outPath = scratch + "/stdout", errPath = scratch + "/stderr";

   pid_t pid = Spawn(argv, dir, outPath, errPath, uid);
   ProgramRun run;
   int wstatus = 0;
   if (limit > 0) {
      for (double waited = 0; waitpid(pid, &wstatus, WNOHANG) == 0; waited += 0.005) {
         if (waited > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            run.timedOut = true;
            break;
         }
         usleep(5000);
      }
   }
   else
      waitpid(pid, &wstatus, 0);
   Ended(run, wstatus);
   run.out = ReadFile(outPath);
   run.err = ReadFile(errPath);
   unlink(outPath.c_str());
   unlink(errPath.c_str());
   rmdir(scratch.c_str());
   return run;
}

namespace {

// The folder that holds each started child's output, by pid.
std::map<int, std::string> started;

}   // namespace

int StartProgram(const std::vector<std::string>& argv, const std::string& dir)
{
   std::string scratch = NewTempDir();
   int pid = Spawn(argv, dir, scratch + "/stdout", scratch + "/stderr");
   started[pid] = scratch;
   return pid;
}

ProgramRun WaitProgram(int pid)
{
   ProgramRun run;
   int wstatus = 0;
   waitpid(pid, &wstatus, 0);
   Ended(run, wstatus);
   auto at = started.find(pid);
   if (at != started.end()) {
      const std::string& scratch = at->second;
      run.out = ReadFile(scratch + "/stdout");
      run.err = ReadFile(scratch + "/stderr");
      unlink((scratch + "/stdout").c_str());
      unlink((scratch + "/stderr").c_str());
      rmdir(scratch.c_str());
      started.erase(at);
   }
   return run;
}
