#include "search/HuntOptions.h"

#include "lattice/Limits.h"
#include "run/ParseNumber.h"
#include "run/Text.h"
#include "search/Draws.h"
#include "search/Hunt.h"
#include "search/HuntFigure.h"
#include "search/HuntSetup.h"

#include <array>

using namespace NTL;

namespace {

using HuntEntries = std::array<OptionEntry, HuntOptionCount>;

// Each entry at its option's place, so that the table keeps the enum's
// order.  The defaults are the constants the settings and the job start
// from; the seed's lives here alone.
constexpr HuntEntries Entries()
{
   HuntEntries t{};
   t[Jobs] = {"jobs", 'j', "N", DecimalDefault<DefaultJobs>.text, "worker threads"};
   t[First] = {"first", 0, "E", DecimalDefault<DefaultFirst>.text,
               "first exponent (or index in a range)"};
   t[Last] = {"last", 0, "E", DecimalDefault<DefaultLast>.text,
              "last exponent (a range: its last index)"};
   t[Dims] = {"dims", 0, "T", DecimalDefault<DefaultDims>.text,
              "highest dimension of the figure of merit, 2..48"};
   t[Projections] = {"projections", 0, "T1,...,TD", nullptr,
                     "the figure M_{T1,...,TD} over sets of coordinates, instead of --dims"};
   t[Lag] = {"lag", 0, "L", nullptr,
             "the figure of the coordinates 0, L, ..., (t-1)L, t = 2..dims"};
   t[Geometric] = {"geometric", 0, nullptr, nullptr,
                   "the figure G_T, the geometric mean of S_t with weights 1/(t-1), at most 1"};
   t[Exact] = {"exact", 0, nullptr, nullptr,
               "merits from the true shortest vectors, the ones to publish, not LLL estimates"};
   t[Norm] = {
      "norm", 0, "NAME", nullptr,
      "normalize by hermite (default: Hermite to 8, Rogers above), rogers, bestlat or upper"};
   t[MinMultiplier] = {"min-multiplier", 0, "A", nullptr,
                       "search the multipliers from A (default 1)"};
   t[MaxMultiplier] = {"max-multiplier", 0, "B", nullptr,
                       "search the multipliers up to B (default m-1)"};
   t[Bits] = {"bits", 0, "N", nullptr, "search the multipliers of N bits, 2^(N-1) .. 2^N-1"};
   t[Mcg] = {"mcg", 0, nullptr, nullptr,
             "modulus 2^k: multiplicative generators, a = 5 mod 8, on the lattice of 2^(k-2)"};
   t[Mrg] = {"mrg", 0, nullptr, nullptr,
             "search MRGs: the arguments are REPORT PATTERN M [PATTERN M] (see the man page)"};
   t[Mwc] = {"mwc", 0, nullptr, nullptr,
             "search multiply-with-carry multipliers of a range: REPORT BASE LAG (the man page)"};
   t[CoefficientBits] = {"coefficient-bits", 0, "B", nullptr,
                         "--mrg: the coefficients +, - and * below 2^B in magnitude"};
   t[Fast] = {"fast", 0, nullptr, nullptr,
              "--mrg: only coefficients with |a| (m mod |a|) < m (approximate factoring)"};
   t[PeriodPrimes] = {"period-primes", 0, "P1,...", nullptr,
                      "--mrg: primes of m-1 and of (m^k-1)/(m-1) for the test of full period"};
   t[PeriodFirst] = {"period-first", 0, nullptr, nullptr,
                     "--mrg: test full period before the merit, not after (faster when few "
                     "candidates have it; the same output)"};
   t[Sample] = {"sample", 0, "N", nullptr,
                "N multipliers (or --mrg vectors) drawn uniformly from the range"};
   t[Seed] = {"seed", 0, "S", "1", "the seed of the draws, 0 .. 2^64-1"};
   t[Record] = {"record", 0, "X", nullptr,
                "start the record at merit X, 0 <= X < 1: log and keep only merits above X"};
   t[LogStep] = {"log-step", 0, "X", nullptr,
                 "log by steps of merit X (0..1), the best last (default 0.0001 for a range, "
                 "else 0)"};
   t[Table] = {"table", 0, "FILE", nullptr,
               "write a table of results to FILE (with --top or --above)"};
   t[Top] = {"top", 0, "N", nullptr, "the table holds the N best candidates"};
   t[Above] = {"above", 0, "X", nullptr,
               "the table holds every candidate of merit X or more, 0 < X <= 1"};
   t[PerLattice] = {"one-per-lattice", 0, nullptr, nullptr,
                    "the table keeps one row per lattice, with a column naming it"};
   t[JsonFile] = {"json", 0, "FILE", nullptr,
                  "also write the table of results and the settings as JSON to FILE"};
   t[Merge] = {"merge", 0, nullptr, nullptr, "merge shard reports into one report"};
   t[Resume] = {"resume", 0, "REPORT", nullptr, "continue the interrupted search of REPORT"};
   t[Checkpoint] = {"checkpoint", 0, "S", DecimalDefault<DefaultCheckpointSeconds>.text,
                    "seconds of wall time between checkpoints, 1..60"};
   t[Help] = {"help", 'h', nullptr, nullptr, "show this text"};
   t[Version] = {"version", 0, nullptr, nullptr, "show the version"};
   return t;
}

constexpr HuntEntries HuntEntryTable = Entries();

static_assert(EveryOptionHasItsEntry(HuntEntryTable),
              "an option of the enum has no entry in the table");

}   // namespace

const std::vector<OptionEntry> HuntOptionTable(HuntEntryTable.begin(), HuntEntryTable.end());

namespace {

// A whole number in low .. high (no upper limit when high < 0).
bool Whole(ZZ& x, std::string& error, int option, const char* value, long low, long high)
{
   if (ParseInteger(x, value) && x >= low && (high < 0 || x <= high))
      return true;
   error = std::string("--") + HuntOptionTable[option].name + " must be a whole number from " +
           Text(low) + (high < 0 ? " up" : " to " + Text(high)) + ", not '" + value + "'";
   return false;
}

bool Take(void* target, int option, const char* value, std::string& error)
{
   HuntOptions& o = *static_cast<HuntOptions*>(target);
   ZZ x;
   switch (option) {
   case Jobs:
      if (!Whole(x, error, option, value, 1, -1))
         return false;
      o.jobs = x > MaxJobs ? MaxJobs : conv<long>(x);
      return true;
   case First:
   case Last:
      if (!Whole(x, error, option, value, 1, -1))
         return false;
      (option == First ? o.first : o.last) = x;
      return true;
   case Dims:
      if (!Whole(x, error, option, value, 2, MaxDims))
         return false;
      o.dims = conv<long>(x);
      return true;
   case MinMultiplier:
   case MaxMultiplier:
      if (!Whole(x, error, option, value, 1, -1))
         return false;
      (option == MinMultiplier ? o.minMultiplier : o.maxMultiplier) = x;
      return true;
   case Bits:
      if (!Whole(x, error, option, value, 1, MaxIntegerBits))
         return false;
      o.bits = conv<long>(x);
      return true;
   case Mcg:
      o.mcg = true;
      return true;
   case Mrg:
      o.mrg = true;
      return true;
   case Mwc:
      o.mwc = true;
      return true;
   case Fast:
      o.fast = true;
      return true;
   case PeriodFirst:
      o.periodFirst = true;
      return true;
   case CoefficientBits:
      if (!Whole(x, error, option, value, 1, 4096))
         return false;
      o.coefficientBits = conv<long>(x);
      return true;
   case PeriodPrimes: {
      std::vector<ZZ> list;
      if (!ParseIntegerList(list, value) || list.empty()) {
         error =
            std::string("--period-primes takes primes separated by commas, not '") + value + "'";
         return false;
      }
      for (const ZZ& p : list)
         o.periodPrimes.append(p);
      return true;
   }
   case Sample:
      if (!Whole(x, error, option, value, 1, -1))
         return false;
      o.sample = x;
      return true;
   case Seed:
      if (!ParseInteger(x, value) || sign(x) < 0 || NumBits(x) > SeedBits) {
         error = std::string("--seed must be a whole number from 0 to 2^64-1, not '") + value + "'";
         return false;
      }
      o.seed = x;
      return true;
   case Checkpoint:
      if (!Whole(x, error, option, value, 1, 60))
         return false;
      o.checkpointSeconds = conv<long>(x);
      return true;
   case Resume:
      o.resume = value;
      return true;
   case Norm:
      if (!NormOptionByName(o.norm, value)) {
         error =
            std::string("--norm must be hermite, rogers, bestlat or upper, not '") + value + "'";
         return false;
      }
      return true;
   case Table:
      o.table = value;
      return true;
   case JsonFile:
      o.json = value;
      return true;
   case Top:
      if (!Whole(x, error, option, value, 1, MaxTableRows))
         return false;
      o.top = conv<long>(x);
      return true;
   case Above:
      if (!ParseRealArgument(o.above, value) || !(o.above > 0 && o.above <= 1)) {
         error = std::string("--above must be a merit above 0 and at most 1, not '") + value + "'";
         return false;
      }
      return true;
   case Record:
      if (!ParseReal(o.record, value) || !(o.record >= 0 && o.record < 1)) {
         error = std::string("--record must be a merit from 0 to below 1, not '") + value + "'";
         return false;
      }
      return true;
   case LogStep:
      if (!ParseReal(o.logStep, value) || !(o.logStep >= 0 && o.logStep <= 1)) {
         error = std::string("--log-step must be a merit from 0 to 1, not '") + value + "'";
         return false;
      }
      return true;
   case Projections:
   case Lag:
   case Geometric:
      return TakeFigureOption(o, option, value, error);
   case Exact:
      o.exact = true;
      return true;
   case PerLattice:
      o.perLattice = true;
      return true;
   case Merge:
      o.merge = true;
      return true;
   case Help:
      o.help = true;
      return true;
   case Version:
      o.version = true;
      return true;
   }
   return false;
}

}   // namespace

bool RangeGiven(const HuntOptions& o)
{
   return o.given[MinMultiplier] || o.given[MaxMultiplier] || o.given[Bits];
}

bool ParseHuntOptions(HuntOptions& o, std::string& error, int argc, char* argv[])
{
   int first = argc;
   if (!ParseOptions(HuntOptionTable, Take, &o, argc, argv, first, error, &o.given))
      return false;
   if (!CheckHuntOptions(o, error))
      return false;
   for (int i = first; i < argc; i++)
      o.positional.push_back(argv[i]);
   return true;
}

bool SettleHunt(HuntSettings& s, HuntSetup& setup, const HuntOptions& o, const ZZ& m,
                const Vec<ZZ>& factors, std::string& error)
{
   if (!SettleFigure(s, o, error))
      return false;
   s.exact = o.exact;
   s.mcg = o.mcg;
   s.norm = o.norm;
   s.record = o.record;
   s.top = o.top;
   s.above = o.above;
   s.perLattice = o.perLattice;
   s.space = o.given[Sample]          ? HuntSpace::Sample
             : RangeGiven(o) || o.mrg ? HuntSpace::Range
                                      : HuntSpace::Exponents;
   if (o.mrg) {
      s.patterns = o.patterns;
      s.moduli = o.moduli;
      s.coefficientBits = o.coefficientBits;
      s.fast = o.fast;
   }
   if (o.mwc) {
      s.mwcBase = o.mwcBase;
      s.mwcLag = o.mwcLag;
   }
   if (s.space != HuntSpace::Exponents && !o.mrg) {
      s.min = o.bits ? power2_ZZ(o.bits - 1) : o.given[MinMultiplier] ? o.minMultiplier : ZZ(1);
      s.max = o.bits ? power2_ZZ(o.bits) - 1 : o.given[MaxMultiplier] ? o.maxMultiplier : m - 1;
   }
   if (s.space == HuntSpace::Sample)
      s.seeds = {o.seed};
   s.logStep = o.given[LogStep]                        ? o.logStep
               : s.space == HuntSpace::Range && !o.mrg ? DefaultRangeLogStep
                                                       : 0;
   if (!PrepareHunt(setup, m, factors, s, error))
      return false;
   const ZZ size = SpaceSize(setup, s);
   s.first = o.first;
   s.last = s.space == HuntSpace::Sample                    ? o.sample
            : s.space == HuntSpace::Range && !o.given[Last] ? size
                                                            : o.last;
   const std::string what = s.space == HuntSpace::Exponents ? "m-1 = " + Text(size)
                            : o.mrg ? "the " + Text(size) + " vectors of the box"
                                    : "the " + Text(size) + " multipliers of the range";
   if (o.given[First] && s.first > size)
      error = "--first " + Text(s.first) + " is above " + what;
   else if (o.given[Last] && s.last > size)
      error = "--last " + Text(s.last) + " is above " + what;
   else if (s.first > s.last)
      error = "--first " + Text(s.first) + " is above the last index, " + Text(s.last);
   return error.empty();
}
