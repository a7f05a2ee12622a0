#include "search/Hunt.h"

#include "run/Fatal.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "run/WholeFile.h"
#include "search/Checkpoints.h"
#include "search/LiveProgress.h"
#include "search/ResultJson.h"
#include "search/Scan.h"
#include "search/Space.h"

#include <csignal>

using namespace NTL;

namespace {

const char* SignalName(int s)
{
   return s == SIGINT ? "SIGINT" : s == SIGTERM ? "SIGTERM" : s == SIGHUP ? "SIGHUP" : "a signal";
}

}   // namespace

void RunHunt(HuntJob& job)
{
   const HuntSetup& setup = job.setup;
   const HuntSettings& settings = job.settings;
   ReportStream report;
   OpenReport(report, job.report.c_str(), job.resumed ? job.point.keepBytes : 0);
   if (!job.resumed) {
      ReportLine(report, EchoLine(setup.m, setup.factors));
      // The default search keeps the report of old; any other records how
      // it was run, so that it can be resumed and merged.
      if (!IsDefault(settings))
         ReportLine(report, SettingsLine(settings));
   }
   if (!IsZero(setup.g))
      ConsoleLine("primitive root " + Text(setup.g));

   CheckpointState c;
   c.report = &report;
   c.every = job.checkpointSeconds;
   c.written = std::chrono::steady_clock::now();
   BestRecord best;
   best.start = settings.record;
   ResultTable table;
   StartTable(table, SearchTableRule(setup, settings));
   ZZ first = settings.first;
   if (job.resumed) {
      best = job.point.best;
      table = std::move(job.point.table);
      c.secondsOffset = job.point.seconds;
      first = job.point.through + 1;
   }
   // The table is saved before each checkpoint line, so that the report
   // never records a point the table has not reached, unless the table
   // cannot be written.
   const bool keepTable = HasTable(settings);
   if (keepTable)
      c.save = [&](std::string& error) {
         return WriteTable(job.table, table, PositionName(settings), error);
      };
   Committed(c, first - 1, best);
   CheckpointOnFatal(c);

   std::unique_ptr<CandidateSource> source = MakeSource(setup, settings, first, settings.last);
   ScanPlan plan;
   plan.source = source.get();
   plan.first = first;
   plan.last = settings.last;
   plan.origin = settings.first;
   plan.merit = SearchMeritRule(setup, settings);
   plan.jobs = job.jobs;

   LiveProgress live;
   if (settings.space != HuntSpace::Exponents)
      live.unit = settings.space == HuntSpace::Sample ? "draws"
                  : IsMrgSearch(settings)             ? "vectors"
                                                      : "multipliers";
   StartLiveProgress(live, plan.last - plan.first + 1);
   // With a log step, an improvement that stays below the next multiple of
   // the step waits: the best is logged last if no later one was.
   double logged = RecordBound(best);
   bool waiting = job.resumed && job.point.waiting;
   long waitingSeconds = job.point.seconds;
   ScanEvents events;
   events.improved = [&](const BestRecord& b) {
      if (RaisesLevel(b.merit, logged, settings.logStep)) {
         ReportLine(report, ImprovementLine(ReportSeconds(c), b.position, b.multiplier, b.merit,
                                            ShownCandidate(setup, settings, b.multiplier)));
         logged = b.merit;
         waiting = false;
      }
      else {
         waiting = true;
         waitingSeconds = ReportSeconds(c);
      }
      // In the commit, every position up to a survivor is settled.
      Committed(c, b.position, b);
   };
   events.progress = [&](const ZZ& d) {
      EndLiveProgress(live);
      ConsoleLine(Text(d) + "\t" + Text(ReportSeconds(c)));
   };
   events.advanced = [&](const ZZ& done, double merit) {
      Committed(c, plan.first + done - 1, best);
      UpdateLiveProgress(live, done, merit);
      CheckpointIfDue(c);
   };
   events.stop = [] { return StopSignal() != 0; };
   if (keepTable)
      events.entered = [&](const ResultRow& row) {
         ReportLine(report, EntryLine(row, ShownCandidate(setup, settings, row.multiplier)));
      };
   ScanEnd end = ScanCandidates(best, plan, events, keepTable ? &table : nullptr);
   EndLiveProgress(live);
   if (end == ScanEnd::Failed)
      Fatal("cannot compute the exact merit of a candidate");
   if (end == ScanEnd::Stopped) {
      SetFatalCleanup(nullptr);
      WriteCheckpoint(c);
      int s = StopSignal();
      FatalStatus(128 + s, std::string("interrupted by ") + SignalName(s) + " at " +
                              PositionName(settings) + " " + Text(c.through) +
                              "; continue with: gridhunt" +
                              (job.jobs > 1 ? " -j " + Text(job.jobs) : "") +
                              (setup.periodFirst ? " --period-first" : "") +
                              (keepTable ? " --table " + ShellWord(job.table) : "") +
                              (job.json.empty() ? "" : " --json " + ShellWord(job.json)) +
                              " --resume " + ShellWord(job.report));
   }
   // A table that cannot be written at the end leaves a checkpoint of the
   // whole range, from which --resume writes the table and the summary.
   SetFatalCleanup(nullptr);
   if (waiting)
      ReportLine(report, ImprovementLine(waitingSeconds, best.position, best.multiplier, best.merit,
                                         ShownCandidate(setup, settings, best.multiplier)));
   std::string error;
   if ((keepTable && !c.save(error)) ||
       (!job.json.empty() && !WriteResultJson(job.json, setup, settings, best, table, error))) {
      c.save = nullptr;
      WriteCheckpoint(c);
      Fatal(error);
   }

   // The report is complete before the console is written to, so that a
   // closed standard output cannot cost the summary.
   long seconds = ReportSeconds(c);
   ReportLine(report, SummaryLine(seconds, best.multiplier, best.merit,
                                  ShownCandidate(setup, settings, best.multiplier)));
   CloseReport(report);
   ConsoleLine("total time elapsed\t" + Text(seconds));
}
