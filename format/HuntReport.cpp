#include "format/HuntReport.h"

#include "lattice/Generator.h"
#include "run/ParseNumber.h"
#include "run/ReportStream.h"
#include "run/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace NTL;

namespace {

bool Entry(ResultRow& row, const std::vector<std::string>& f)
{
   if (!ParseStrictInteger(row.position, f[1]) || !ParseStrictInteger(row.multiplier, f[2]) ||
       !ParseReal(row.merit, f[3].c_str()))
      return false;
   row.values.assign(f.size() - 4, 0.0);
   for (size_t i = 4; i < f.size(); i++)
      if (!ParseReal(row.values[i - 4], f[i].c_str()))
         return false;
   return true;
}

std::string Shown(const std::string& shown)
{
   return shown.empty() ? shown : "\t" + shown;
}

// Takes off a last field that shows the candidate, "[...]".
void TakeShown(std::vector<std::string>& f, std::string& shown)
{
   if (f.size() > 1 && !f.back().empty() && f.back()[0] == '[') {
      shown = f.back();
      f.pop_back();
   }
}

bool Seconds(long& x, const std::string& text)
{
   ZZ z;
   if (!ParseStrictInteger(z, text) || sign(z) < 0 || z > MaxReportSeconds)
      return false;
   x = conv<long>(z);
   return true;
}

}   // namespace

std::string CheckpointLine(long seconds, const ZZ& through, const ZZ& position,
                           const ZZ& multiplier, double merit)
{
   return "checkpoint\t" + Text(seconds) + "\tthrough\t" + Text(through) + "\tn\t" +
          Text(position) + "\tl\t" + Text(multiplier) + "\t" + Text(merit);
}

std::string EchoLine(const ZZ& m, const Vec<ZZ>& factors)
{
   std::string line = Text(m);
   for (long i = 0; i < factors.length(); i++)
      line += " " + Text(factors[i]);
   return line;
}

std::string ImprovementLine(long seconds, const ZZ& position, const ZZ& multiplier, double merit,
                            const std::string& shown)
{
   return "time\t" + Text(seconds) + "\tn\t" + Text(position) + "\tl\t" + Text(multiplier) + "\t" +
          Text(merit) + Shown(shown);
}

std::string EntryLine(const ResultRow& row, const std::string& shown)
{
   std::string line =
      "entry\t" + Text(row.position) + "\t" + Text(row.multiplier) + "\t" + ExactText(row.merit);
   for (double f : row.values)
      line += "\t" + ExactText(f);
   return line + Shown(shown);
}

std::string SummaryLine(long seconds, const ZZ& multiplier, double merit, const std::string& shown)
{
   return "time\t" + Text(seconds) + "\tl\t" + Text(multiplier) + "\t" + Text(merit) + Shown(shown);
}

bool ParseEchoLine(ZZ& m, Vec<ZZ>& factors, const std::string& line)
{
   std::vector<std::string> f = Split(line, ' ');
   if (f.empty() || !ParseStrictInteger(m, f[0]))
      return false;
   // Only a power of two stands alone: it has no primes of m - 1 to list.
   if (f.size() == 1 && !PowerOfTwoExponent(m))
      return false;
   factors.SetLength(0);
   for (size_t i = 1; i < f.size(); i++) {
      ZZ p;
      if (!ParseStrictInteger(p, f[i]))
         return false;
      factors.append(p);
   }
   return true;
}

HuntLine ParseHuntLine(const std::string& line)
{
   std::vector<std::string> f = Split(line, '\t');
   HuntLine h;
   if (f[0] == "time" || f[0] == "entry")
      TakeShown(f, h.shown);
   if (f.size() == 7 && f[0] == "time" && f[2] == "n" && f[4] == "l" && Seconds(h.seconds, f[1]) &&
       ParseStrictInteger(h.position, f[3]) && ParseStrictInteger(h.multiplier, f[5])) {
      h.kind = HuntLine::Improvement;
      h.merit = f[6];
   }
   else if (f.size() == 9 && f[0] == "checkpoint" && f[2] == "through" && f[4] == "n" &&
            f[6] == "l" && Seconds(h.seconds, f[1]) && ParseStrictInteger(h.through, f[3]) &&
            ParseStrictInteger(h.position, f[5]) && ParseStrictInteger(h.multiplier, f[7])) {
      h.kind = HuntLine::Checkpoint;
      h.merit = f[8];
   }
   else if (f.size() >= 5 && f[0] == "entry" && Entry(h.row, f))
      h.kind = HuntLine::Entry;
   else if (f[0] == "settings" && ParseSettingsLine(h.settings, f))
      h.kind = HuntLine::Settings;
   else if (f.size() == 5 && f[0] == "time" && f[2] == "l" && Seconds(h.seconds, f[1])) {
      // The summary's multiplier is checked by the reader against the last
      // improvement, so that it can say what is wrong.
      h.kind = HuntLine::Summary;
      if (!ParseStrictInteger(h.multiplier, f[3]))
         h.multiplier = -1;
      h.merit = f[4];
   }
   return h;
}

namespace {

// One line of at most MaxHuntLineBytes, without its newline; false at the
// end of the file.
enum class Read { Line, CutShort, End, TooLong, Failed };

Read NextLine(std::FILE* in, std::string& line)
{
   line.clear();
   for (;;) {
      int c = std::getc(in);
      if (c == EOF)
         return std::ferror(in) ? Read::Failed : line.empty() ? Read::End : Read::CutShort;
      if (c == '\n')
         return Read::Line;
      if ((long) line.size() >= MaxHuntLineBytes)
         return Read::TooLong;
      line += (char) c;
   }
}

}   // namespace

bool ReadHuntReport(HuntReportFile& r, const std::string& path, std::string& error)
{
   return ScanHuntReport(r, path, error, [&](const HuntLine& h) {
      r.lines.push_back(h);
      return true;
   });
}

bool ScanHuntReport(HuntReportFile& r, const std::string& path, std::string& error,
                    const std::function<bool(const HuntLine&)>& take)
{
   r = HuntReportFile();
   r.path = path;
   // Opened without blocking, so that a FIFO cannot hold the reader up; a
   // directory, a FIFO or a device could block or never end, and is refused.
   int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0) {
      error = "cannot open report '" + path + "': " + std::strerror(errno);
      return false;
   }
   struct stat st;
   if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      error = "report '" + path + "' is not a regular file";
      return false;
   }
   std::FILE* in = fdopen(fd, "rb");
   if (!in) {
      close(fd);
      error = "cannot read report '" + path + "'";
      return false;
   }
   std::string line;
   long number = 0, bytes = 0, taken = 0;
   bool ok = true;
   for (;;) {
      Read got = NextLine(in, line);
      if (got == Read::End)
         break;
      if (got == Read::Failed || got == Read::TooLong) {
         error = got == Read::Failed ? "cannot read report '" + path + "'"
                                     : path + ":" + Text(number + 1) + ": line longer than " +
                                          Text(MaxHuntLineBytes) + " bytes";
         ok = false;
         break;
      }
      number++;
      bytes += (long) line.size() + (got == Read::Line ? 1 : 0);
      if (got == Read::CutShort) {
         r.cutShort = true;
         break;
      }
      if (number == 1) {
         if (!ParseEchoLine(r.m, r.factors, line)) {
            error = path + ":1: not the first line of a search report";
            ok = false;
            break;
         }
         r.echo = line;
         r.headerBytes = r.checkpointBytes = bytes;
         continue;
      }
      HuntLine h = ParseHuntLine(line);
      h.number = number;
      if (h.kind == HuntLine::Settings && number == 2) {
         r.hasSettings = true;
         r.settings = h.settings;
         r.headerBytes = r.checkpointBytes = bytes;
         continue;
      }
      if (h.kind == HuntLine::Settings)
         h.kind = HuntLine::Unknown;   // only as the second line
      if (h.kind == HuntLine::Checkpoint) {
         r.checkpointBytes = bytes;
         r.lastCheckpoint = taken;
      }
      taken++;
      if (!take(h)) {
         ok = false;
         break;
      }
   }
   std::fclose(in);
   if (ok && number == 0) {
      error = path + ": empty report";
      ok = false;
   }
   if (ok && r.echo.empty()) {
      error = path + ": last line is incomplete (interrupted run?)";
      ok = false;
   }
   return ok;
}

bool UnfinishedSearch(const std::string& path, HuntSettings& settings, ZZ& through)
{
   settings = HuntSettings();
   int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return false;
   struct stat st;
   if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return false;
   }
   // Only the first lines, the checkpoints and a summary matter; the lines
   // are cut out of large blocks, so that a report of gigabytes reads fast.
   long number = 0;
   bool report = true, finished = false, checkpoint = false;
   auto take = [&](const std::string& line) {
      number++;
      if (number == 1) {
         ZZ m;
         Vec<ZZ> factors;
         return report = ParseEchoLine(m, factors, line);
      }
      const bool settingsLine = number == 2 && line.compare(0, 9, "settings\t") == 0;
      const bool summary =
         line.compare(0, 5, "time\t") == 0 && std::count(line.begin(), line.end(), '\t') == 4;
      if (!settingsLine && !summary && line.compare(0, 11, "checkpoint\t") != 0)
         return true;
      HuntLine h = ParseHuntLine(line);
      if (h.kind == HuntLine::Settings && settingsLine)
         settings = h.settings;
      if (h.kind == HuntLine::Checkpoint) {
         checkpoint = true;
         through = h.through;
      }
      return !(finished = h.kind == HuntLine::Summary);
   };
   const size_t blockSize = 1 << 20;
   std::unique_ptr<char[]> block(new char[blockSize]);   // not cleared: read fills it
   std::string line;
   for (bool going = true; going;) {
      ssize_t n = read(fd, block.get(), blockSize);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0)
         break;
      for (const char *p = block.get(), *end = p + n; going && p < end;) {
         const char* newline = (const char*) std::memchr(p, '\n', end - p);
         const char* stop = newline ? newline : end;
         if ((long) (line.size() + (stop - p)) > MaxHuntLineBytes)
            going = report = false;   // as the reader refuses it
         else
            line.append(p, stop);
         p = stop + (newline ? 1 : 0);
         if (going && newline) {
            going = take(line);
            line.clear();
         }
      }
   }
   close(fd);
   // A last line without its newline is dropped, as the reader drops it.
   return report && !finished && checkpoint;
}

bool CheckNewReport(const std::string& path, std::string& error, long jobs,
                    const std::string& table)
{
   if (ReportInUse(path)) {
      error = InUseMessage(path);
      return false;
   }
   HuntSettings s;
   ZZ through;
   if (!UnfinishedSearch(path, s, through))
      return true;
   error = "the report '" + path + "' holds an unfinished search, done through " + PositionName(s) +
           " " + Text(through) + " of " + Text(s.first) + ".." + Text(s.last) +
           "; continue with: gridhunt" + (jobs > 1 ? " -j " + Text(jobs) : "") +
           (HasTable(s) ? " --table " + (table.empty() ? "FILE" : ShellWord(table)) : "") +
           " --resume " + ShellWord(path) + ", or remove the report to start again";
   return false;
}
