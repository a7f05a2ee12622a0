#include "run/ReportStream.h"

#include "run/Fatal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void FileFailure(const char* what, const std::string& path, int err)
{
   std::string reason = err ? std::strerror(err) : "I/O error";
   Fatal(std::string("cannot ") + what + " report file '" + path + "': " + reason);
}

}   // namespace

bool WriteWhole(int fd, const std::string& text)
{
   const char* p = text.data();
   size_t left = text.size();
   while (left > 0) {
      ssize_t n = write(fd, p, left);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0) {
         if (n == 0)
            errno = EIO;
         return false;
      }
      p += n;
      left -= (size_t) n;
   }
   return true;
}

bool ReportInUse(const std::string& path)
{
   // Only a regular file is opened: a device could act on being opened.
   struct stat st;
   if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return false;
   int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return false;
   // A shared lock conflicts only with a run's exclusive one, and is gone
   // with the descriptor.
   const bool used = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
   close(fd);
   return used;
}

std::string InUseMessage(const std::string& path)
{
   return "the report '" + path + "' is in use by another run";
}

void OpenReport(ReportStream& report, const char* path, long keep)
{
   report.path = path;
   // Not truncated on opening: only once the lock is held.
   int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
   if (fd < 0)
      FileFailure("open", report.path, errno);
   report.fd = fd;
   // Only a regular file is locked and cut: a device such as /dev/null or a
   // terminal is shared by every run that writes to it.
   struct stat st;
   if (fstat(fd, &st) != 0)
      FileFailure("open", report.path, errno);
   if (!S_ISREG(st.st_mode))
      return;
   if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK)
         Fatal(InUseMessage(report.path));
      FileFailure("lock", report.path, errno);
   }
   if (ftruncate(fd, keep) != 0)
      FileFailure("truncate", report.path, errno);
   if (lseek(fd, 0, SEEK_END) < 0)
      FileFailure("open", report.path, errno);
}

void RefuseReportInUse(const std::string& path)
{
   if (ReportInUse(path))
      Fatal(InUseMessage(path));
}

void ReportLine(ReportStream& report, const std::string& text)
{
   if (!WriteWhole(report.fd, text + "\n"))
      FileFailure("write", report.path, errno);
}

void CloseReport(ReportStream& report)
{
   int fd = report.fd;
   report.fd = -1;
   if (close(fd) != 0)
      FileFailure("close", report.path, errno);
}

void ConsoleLine(const std::string& text)
{
   if (!WriteWhole(STDOUT_FILENO, text + "\n")) {
      int err = errno;
      Fatal(std::string("cannot write standard output: ") + std::strerror(err));
   }
}

void NoteLine(const std::string& text)
{
   WriteWhole(STDERR_FILENO, std::string(ToolName()) + ": " + text + "\n");
}
