#include "run/Fatal.h"

#include <NTL/tools.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char* tool = "gridtools";
std::atomic<const char*> prefix{nullptr};

void WriteAll(int fd, const std::string& text)
{
   const char* p = text.data();
   size_t left = text.size();
   while (left > 0) {
      ssize_t n = write(fd, p, left);
      if (n <= 0)
         return;
      p += n;
      left -= (size_t) n;
   }
}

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
   if (name)
      tool = name;
   NTL::ErrorMsgCallback = LibraryMessage;
   NTL::ErrorCallback = LibraryAbort;
}

const char* ToolName()
{
   return tool;
}

void Fatal(const std::string& message)
{
   // One write keeps the line whole even if another thread fails at once;
   // _exit leaves other threads and static objects alone.
   const char* p = prefix;
   WriteAll(STDERR_FILENO, std::string(p ? p : "") + tool + ": " + message + "\n");
   _exit(1);
}

void SetFatalPrefix(const char* text)
{
   prefix = text;
}
