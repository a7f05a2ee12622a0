#include "run/Fatal.h"

#include "run/ReportStream.h"
#include "run/Text.h"

#include <NTL/tools.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

const char* tool = "gridtools";
std::atomic<const char*> prefix{nullptr};
std::atomic<void (*)()> cleanup{nullptr};
std::thread::id mainThread;

void LibraryMessage(const char* message)
{
   Fatal(message ? message : "internal error");
}

void LibraryAbort()
{
   Fatal("internal error");
}

}   // namespace

void InstallErrorHandler(const char* name)
{
   if (name) {
      tool = name;
      mainThread = std::this_thread::get_id();
   }
   NTL::ErrorMsgCallback = LibraryMessage;
   NTL::ErrorCallback = LibraryAbort;
   // A closed pipe is then a failed write, reported like any other, not a
   // silent death by SIGPIPE.
   std::signal(SIGPIPE, SIG_IGN);
}

const char* ToolName()
{
   return tool;
}

void Fatal(const std::string& message)
{
   FatalStatus(1, message);
}

void FatalStatus(int status, const std::string& message)
{
   if (std::this_thread::get_id() == mainThread) {
      void (*work)() = cleanup.exchange(nullptr);
      if (work)
         work();
   }
   // One write keeps the line whole even if another thread fails at once;
   // _exit leaves other threads and static objects alone.
   const char* p = prefix;
   WriteWhole(STDERR_FILENO, std::string(p ? p : "") + tool + ": " + message + "\n");
   _exit(status);
}

void UsageFailure(const std::string& usage)
{
   WriteWhole(STDERR_FILENO, usage + "\n");
   _exit(UsageStatus);
}

bool Fail(std::string& error, const std::string& why)
{
   error = why;
   return false;
}

bool FailAt(std::string& error, const std::string& path, long line, const std::string& why)
{
   return Fail(error, path + (line > 0 ? ":" + Text(line) : "") + ": " + why);
}

void SetFatalCleanup(void (*work)())
{
   cleanup = work;
}

void SetFatalPrefix(const char* text)
{
   prefix = text;
}
