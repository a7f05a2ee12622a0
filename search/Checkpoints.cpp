#include "search/Checkpoints.h"

#include "format/HuntReport.h"
#include "run/CpuSeconds.h"
#include "run/Fatal.h"

#include <csignal>

using namespace NTL;

namespace {

volatile std::sig_atomic_t caught = 0;
CheckpointState* armed = nullptr;

extern "C" void Catch(int signal)
{
   caught = signal;
}

void WriteArmed()
{
   if (armed)
      WriteCheckpoint(*armed);
}

}   // namespace

void CatchStopSignals()
{
   struct sigaction action = {};
   action.sa_handler = Catch;
   sigemptyset(&action.sa_mask);
   action.sa_flags = SA_RESTART;
   for (int s : {SIGINT, SIGTERM, SIGHUP}) {
      // A SIGHUP ignored from the start, as under nohup, was meant to be.
      struct sigaction inherited = {};
      if (s == SIGHUP && sigaction(s, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
         continue;
      sigaction(s, &action, nullptr);
   }
}

int StopSignal()
{
   return caught;
}

long ReportSeconds(const CheckpointState& c)
{
   return c.secondsOffset + CpuSeconds();
}

void Committed(CheckpointState& c, const ZZ& through, const BestRecord& best)
{
   c.through = through;
   c.best = best;
}

void CheckpointIfDue(CheckpointState& c)
{
   if (std::chrono::steady_clock::now() - c.written >= std::chrono::seconds(c.every))
      WriteCheckpoint(c);
}

void WriteCheckpoint(CheckpointState& c)
{
   if (c.save)
      c.save();
   ReportLine(*c.report, CheckpointLine(ReportSeconds(c), c.through, c.best.position,
                                        c.best.multiplier, c.best.merit));
   c.written = std::chrono::steady_clock::now();
}

void CheckpointOnFatal(CheckpointState& c)
{
   armed = &c;
   SetFatalCleanup(WriteArmed);
}
