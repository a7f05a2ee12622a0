#include "search/LiveProgress.h"

#include "run/Fatal.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace NTL;

namespace {

const char* Clear = "\r\033[K";

void Put(const std::string& text)
{
   ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
   (void) ignored;
}

std::string Duration(double seconds)
{
   char buf[64];
   long s = (long) (seconds + 0.5);
   if (s >= 3600)
      std::snprintf(buf, sizeof buf, "%ldh %02ldm", s / 3600, s / 60 % 60);
   else if (s >= 60)
      std::snprintf(buf, sizeof buf, "%ldm %02lds", s / 60, s % 60);
   else
      std::snprintf(buf, sizeof buf, "%lds", s);
   return buf;
}

}   // namespace

void StartLiveProgress(LiveProgress& p, const ZZ& total)
{
   p.on = isatty(STDERR_FILENO);
   p.total = total;
   p.start = p.shown = std::chrono::steady_clock::now();
}

void UpdateLiveProgress(LiveProgress& p, const ZZ& done, double best)
{
   if (!p.on)
      return;
   auto now = std::chrono::steady_clock::now();
   if (now - p.shown < std::chrono::milliseconds(250) && done < p.total)
      return;
   p.shown = now;
   double elapsed = std::chrono::duration<double>(now - p.start).count();
   double d = to_double(done), t = to_double(p.total);
   double rate = elapsed > 0 ? d / elapsed : 0;
   char line[256];
   std::snprintf(line, sizeof line, "%s: %.0f of %.0f %s (%.1f%%), %.0f/s, %s left, best %g",
                 ToolName(), d, t, p.unit, t > 0 ? 100 * d / t : 100.0, rate,
                 rate > 0 ? Duration((t - d) / rate).c_str() : "?", best);
   Put(std::string(Clear) + line);
   p.drawn = true;
   SetFatalPrefix(Clear);
}

void EndLiveProgress(LiveProgress& p)
{
   if (!p.drawn)
      return;
   Put(Clear);
   p.drawn = false;
   SetFatalPrefix(nullptr);
}
