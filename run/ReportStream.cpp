#include "run/ReportStream.h"

#include "run/Fatal.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

[[noreturn]] void FileFailure(const char* what, const std::string& path, int err)
{
   std::string reason = err ? std::strerror(err) : "I/O error";
   Fatal(std::string("cannot ") + what + " report file '" + path + "': " + reason);
}

}   // namespace

void OpenReport(ReportStream& report, const char* path)
{
   report.path = path;
   errno = 0;
   report.out.open(path, std::ios::out | std::ios::trunc);
   if (!report.out)
      FileFailure("open", report.path, errno);
}

void ReportLine(ReportStream& report, const std::string& text)
{
   errno = 0;
   report.out << text << '\n';
   report.out.flush();
   if (!report.out)
      FileFailure("write", report.path, errno);
}

void CloseReport(ReportStream& report)
{
   errno = 0;
   report.out.close();
   if (report.out.fail())
      FileFailure("close", report.path, errno);
}

void ConsoleLine(const std::string& text)
{
   errno = 0;
   std::cout << text << '\n';
   std::cout.flush();
   if (!std::cout) {
      int err = errno;
      Fatal(std::string("cannot write standard output: ") +
            (err ? std::strerror(err) : "I/O error"));
   }
}
