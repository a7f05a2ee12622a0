#include "search/Resume.h"

#include "lattice/Limits.h"
#include "run/Fatal.h"
#include "run/Text.h"
#include "search/Space.h"

using namespace NTL;

bool ReadResumePoint(ResumePoint& p, const std::string& path, std::string& error)
{
   HuntReportFile r;
   if (!ReadHuntReport(r, path, error))
      return false;
   auto refuse = [&](long line, const std::string& why) { return FailAt(error, path, line, why); };
   for (const HuntLine& h : r.lines)
      if (h.kind == HuntLine::Summary)
         return refuse(h.number, "the search is complete: there is nothing to resume");
   p.settings = r.settings;
   std::string why;
   if (!PrepareHunt(p.setup, r.m, r.factors, p.settings, why))
      return refuse(r.hasSettings ? 2 : 1, why);
   // Settings a search could not have been started with.
   const HuntSettings& s = p.settings;
   if (r.hasSettings && (s.first < 1 || s.first > s.last || s.last > SpaceSize(p.setup, s) ||
                         s.dims < 2 || s.dims > MaxDims))
      return refuse(2, "settings no search of this modulus could have");
   // Only a merge draws with several seeds, and a merge is never resumed.
   if (s.space == HuntSpace::Sample && s.seeds.size() != 1)
      return refuse(2, "a sample of several seeds is a merge, which cannot be resumed");

   // Every line up to the last checkpoint must be whole and in order.
   const long last = r.lastCheckpoint;
   BestRecord logged;
   ZZ entered;   // the position of the last entry of the table
   StartTable(p.table, SearchTableRule(p.setup, s));
   p.best.start = s.record;
   for (long i = 0; i < last; i++) {
      const HuntLine& h = r.lines[i];
      if (h.kind == HuntLine::Unknown)
         return refuse(h.number, "damaged before the last checkpoint: cannot parse line");
      if (h.kind == HuntLine::Entry) {
         if (!HasTable(s) || (long) h.row.values.size() != s.dims - 1 || !(h.row.merit > s.record))
            return refuse(h.number, "damaged before the last checkpoint: an entry its "
                                    "settings cannot have");
         if (h.row.position <= entered)
            return refuse(h.number, std::string("damaged before the last checkpoint: ") +
                                       PositionName(s) + "s out of order");
         entered = h.row.position;
         OfferRow(p.table, h.row);
      }
      if (h.kind == HuntLine::Improvement) {
         if (h.position <= logged.position)
            return refuse(h.number, std::string("damaged before the last checkpoint: ") +
                                       PositionName(s) + "s out of order");
         logged.position = h.position;
         logged.multiplier = h.multiplier;
      }
   }
   p.keepBytes = r.checkpointBytes;
   if (last < 0) {   // no checkpoint yet: from the start
      StartTable(p.table, SearchTableRule(p.setup, s));
      p.through = p.settings.first - 1;
      return true;
   }
   const HuntLine& c = r.lines[last];
   if (c.through < p.settings.first - 1 || c.through > p.settings.last)
      return refuse(c.number, "checkpoint outside the range of the search");
   if (entered > c.through)
      return refuse(c.number, "checkpoint before an entry of the table that precedes it");
   // With a log step, the best may follow the last improvement logged.
   p.waiting = c.position != logged.position || c.multiplier != logged.multiplier;
   if (p.waiting && !(s.logStep > 0 && c.position > logged.position))
      return refuse(c.number, "checkpoint does not name the last improvement");
   p.through = c.through;
   p.seconds = c.seconds;
   if (IsZero(c.position))
      return true;
   // The record's merit is recomputed, and must be the one the report shows.
   ZZ a;
   double merit;
   if (!CandidateAt(a, p.setup, p.settings, c.position) || a != c.multiplier ||
       !MeritOf(merit, p.setup, p.settings, a) || Text(merit) != c.merit || !(merit > s.record))
      return refuse(c.number, "checkpoint's best does not match its settings");
   double before = s.record;
   if (p.waiting &&
       ((!IsZero(logged.position) && !MeritOf(before, p.setup, p.settings, logged.multiplier)) ||
        !(merit > before) || RaisesLevel(merit, before, s.logStep)))
      return refuse(c.number, "checkpoint's best is not within the log step of the last "
                              "improvement");
   p.best.position = c.position;
   p.best.multiplier = c.multiplier;
   p.best.merit = merit;
   return true;
}
