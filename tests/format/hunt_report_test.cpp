// gridhunt's report lines: written and read back through the one module that
// knows them.
#include "tests/support/Support.h"

#include "format/HuntReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace NTL;

// Comparing with fixed text as well as reading back pins the format itself: a writer and a reader
// that changed together would still fail here.
TEST(HuntReport, EchoLineRoundTrips)
{
   // The first list is not in ascending order and must come back as given. The second goes with a
   // modulus of 127 bits, too large for a machine integer.
   const Vec<ZZ> listed[] = {Factors({"11", "2"}), Mersenne127.Primes()};
   const ZZ moduli[] = {ZZ(23), Mersenne127.Modulus()};
   const char* written[] = {"23 11 2", "170141183460469231731687303715884105727 2 3 7 19 43 73 "
                                       "127 337 5419 92737 649657 77158673929"};
   for (int i = 0; i < 2; i++) {
      EXPECT_EQ(EchoLine(moduli[i], listed[i]), written[i]);
      ZZ m;
      Vec<ZZ> factors;
      // An assertion and not an expectation, because m and factors mean nothing after a failed
      // parse.
      ASSERT_TRUE(ParseEchoLine(m, factors, written[i])) << written[i];
      EXPECT_EQ(m, moduli[i]);
      EXPECT_EQ(factors, listed[i]);
   }
   // In turn: an empty line, no factor, a trailing space, two spaces, a modulus that is no number,
   // a signed factor, and a tab as separator. A valid line has a factor at least, and single
   // spaces between plain numbers.
   for (const char* bad : {"", "23", "23 ", "23  2", "x 2", "23 2 +3", "23\t2"}) {
      ZZ m;
      Vec<ZZ> factors;
      EXPECT_FALSE(ParseEchoLine(m, factors, bad)) << "'" << bad << "'";
   }
}

TEST(HuntReport, ImprovementAndSummaryLinesRoundTrip)
{
   const std::string improvement = ImprovementLine(3, ZZ(5), ZZ(16807), 0.337513);
   // Labels and values alternate, separated by tabs, and the merit comes last without a label.
   EXPECT_EQ(improvement, "time\t3\tn\t5\tl\t16807\t0.337513");
   HuntLine h = ParseHuntLine(improvement);
   EXPECT_EQ(h.kind, HuntLine::Improvement);
   EXPECT_EQ(h.seconds, 3);
   EXPECT_EQ(h.position, 5);
   EXPECT_EQ(h.multiplier, 16807);
   // The parsed line keeps the merit as text, so it is compared as a string, with the digits as
   // written.
   EXPECT_EQ(h.merit, "0.337513");

   // A multiplier of 39 digits, so neither the writer nor the reader may pass it through a machine
   // integer.
   const ZZ a = Mersenne127.Modulus() - 2;
   const std::string summary = SummaryLine(0, a, 1.0 / 3);
   // A summary has no position field, which is what tells it from an improvement. The merit 1/3 is
   // written with six decimals.
   EXPECT_EQ(summary, "time\t0\tl\t170141183460469231731687303715884105725\t0.333333");
   h = ParseHuntLine(summary);
   EXPECT_EQ(h.kind, HuntLine::Summary);
   EXPECT_EQ(h.seconds, 0);
   EXPECT_EQ(h.multiplier, a);
   EXPECT_EQ(h.merit, "0.333333");
}

// The parser reports a line it refuses through its kind, so a single check serves for all of
// these.
TEST(HuntReport, MalformedLinesAreUnknown)
{
   // Besides the cases noted beside them, these cover an unknown label, spaces in place of tabs, a
   // wrong letter case in a label or mode, a dash where a number belongs, a dims value far out of
   // range, and settings fields out of order.
   const char* lines[] = {
      "",
      "2147483647 2 3 7 11 31 151 331",         // an echo line
      "time\t0\tn\tseven\tl\t7\t0.5",           // a position that is no number
      "time\t0\tn\t5\tl\t7",                    // a field short
      "time\t0\tn\t5\tl\t7\t0.5\t",             // a field over
      "time\t-1\tn\t5\tl\t7\t0.5",              // negative seconds
      "time\t9223372036854775808\tl\t7\t0.5",   // seconds beyond 62 bits
      "time\t0\tx\t5\tl\t7\t0.5",
      "time 0 l 7 0.5",
      "Time\t0\tl\t7\t0.5",
      "checkpoint\t0\tthrough\t9\tn\t5\tl\t7",   // no merit
      "checkpoint\t0\tthrough\t-\tn\t5\tl\t7\t0.5",
      "settings\tfirst\t1\tlast\t9\tdims\t8\tmode\tEXACT",
      "settings\tfirst\t1\tlast\t9\tdims\t99999999999999999\tmode\texact",
      "settings\tlast\t9\tfirst\t1\tdims\t8\tmode\texact",
   };
   for (const char* line : lines)
      EXPECT_EQ(ParseHuntLine(line).kind, HuntLine::Unknown) << "'" << line << "'";
}

TEST(HuntReport, SettingsAndCheckpointLinesRoundTrip)
{
   // Untouched settings must count as default, and the changes below must end that.
   HuntSettings s;
   EXPECT_TRUE(IsDefault(s));
   s.first = 5001;
   // This is 2^61 - 2, so the end of the range does not fit in 32 bits.
   s.last = Mersenne61.Modulus() - 1;
   s.dims = 6;
   s.exact = true;
   EXPECT_FALSE(IsDefault(s));
   const std::string line = SettingsLine(s);
   EXPECT_EQ(line, "settings\tfirst\t5001\tlast\t2305843009213693950\tdims\t6\tmode\texact");
   HuntLine h = ParseHuntLine(line);
   EXPECT_EQ(h.kind, HuntLine::Settings);
   // Compares the settings as a whole, not just the fields changed above.
   EXPECT_TRUE(h.settings == s);

   // The spaces of ranges and samples, a merged sample's seeds among them.
   HuntSettings r;
   r.first = 1;
   r.last = 6000;
   r.space = HuntSpace::Sample;
   // The range 2^63 to 2^64 - 1 lies above the largest signed 64-bit value, so its ends have to be
   // read as big integers.
   r.min = power2_ZZ(63);
   r.max = power2_ZZ(64) - 1;
   r.mcg = true;
   r.seeds = {ZZ(1), ZZ(2), power2_ZZ(64) - 1};
   const std::string sample = SettingsLine(r);
   EXPECT_EQ(sample, "settings\tfirst\t1\tlast\t6000\tdims\t8\tmode\testimate\tspace\tsample\tmin\t"
                     "9223372036854775808\tmax\t18446744073709551615\tgenerator\tmcg\tseed\t1,2,"
                     "18446744073709551615");
   h = ParseHuntLine(sample);
   EXPECT_EQ(h.kind, HuntLine::Settings);
   EXPECT_TRUE(h.settings == r);
   // The same object becomes a plain range. Its seeds must go too, since a range with a seed is
   // one of the lines refused below.
   r.space = HuntSpace::Range;
   r.mcg = false;
   r.seeds.clear();
   h = ParseHuntLine(SettingsLine(r));
   EXPECT_EQ(h.kind, HuntLine::Settings);
   EXPECT_TRUE(h.settings == r);
   const std::string head = "settings\tfirst\t1\tlast\t9\tdims\t8\tmode\texact\tspace\t";
   // In turn: an unknown space, a range without its maximum, a sample without a seed, an empty
   // entry in the seed list, and a seed given to a range.
   for (const char* bad : {"cube\tmin\t1\tmax\t5", "range\tmin\t1", "sample\tmin\t1\tmax\t5",
                           "sample\tmin\t1\tmax\t5\tseed\t1,,2", "range\tmin\t1\tmax\t5\tseed\t3"})
      EXPECT_EQ(ParseHuntLine(head + bad).kind, HuntLine::Unknown) << bad;

   // One table row per lattice: the settings say so after the table, and only there.
   r.top = 6;
   r.perLattice = true;
   const std::string lattices = SettingsLine(r);
   // Only the text from the table on is compared; the fields before it are covered above.
   EXPECT_EQ(lattices.substr(lattices.find("\ttable")), "\ttable\ttop\t6\tper\tlattice");
   h = ParseHuntLine(lattices);
   EXPECT_EQ(h.kind, HuntLine::Settings);
   EXPECT_TRUE(h.settings == r);
   // The per field without a table, without its value, and placed before the table.
   for (const char* bad :
        {"\tper\tlattice", "\ttable\ttop\t6\tper", "\tper\tlattice\ttable\ttop\t6"})
      EXPECT_EQ(
         ParseHuntLine("settings\tfirst\t1\tlast\t9\tdims\t8\tmode\texact" + std::string(bad)).kind,
         HuntLine::Unknown)
         << bad;

   // The two positions differ: the search is done through 96002048, while its best multiplier was
   // found earlier, at 16639067. Swapping them would fail the checks below.
   const std::string c = CheckpointLine(79, ZZ(96002048), ZZ(16639067), ZZ(1355089539), 0.749724);
   EXPECT_EQ(c, "checkpoint\t79\tthrough\t96002048\tn\t16639067\tl\t1355089539\t0.749724");
   h = ParseHuntLine(c);
   EXPECT_EQ(h.kind, HuntLine::Checkpoint);
   EXPECT_EQ(h.seconds, 79);
   EXPECT_EQ(h.through, 96002048);
   EXPECT_EQ(h.position, 16639067);
   EXPECT_EQ(h.multiplier, 1355089539);
   EXPECT_EQ(h.merit, "0.749724");
}

// The record's start is written after the norm and before the table, in the
// fewest digits that read back; a line without it, as every older report's,
// has it 0; anything SettingsLine would not write is refused.
TEST(HuntReport, RecordStartRoundTrips)
{
   HuntSettings s;
   s.norm = NormKind::Rogers;
   // 0.1 has no exact binary form, so printing it with too many digits would show up in the line
   // expected below.
   s.record = 0.1;
   s.above = 0.75;
   const std::string line = SettingsLine(s);
   EXPECT_EQ(line, "settings\tfirst\t1\tlast\t10000\tdims\t8\tmode\testimate\tnorm\trogers\t"
                   "record\t0.1\ttable\tabove\t0.75");
   HuntLine h = ParseHuntLine(line);
   ASSERT_EQ(h.kind, HuntLine::Settings);
   EXPECT_TRUE(h.settings == s);
   // The largest double below 1. Rounded to six decimals it would become 1, which is refused as a
   // start, so this fails unless enough digits are written.
   s.record = std::nextafter(1.0, 0.0);
   h = ParseHuntLine(SettingsLine(s));
   ASSERT_EQ(h.kind, HuntLine::Settings);
   // Exact equality is meant here: the very same double must come back.
   EXPECT_EQ(h.settings.record, s.record);

   // A line without the field, yet with a table after the place where it would stand.
   h = ParseHuntLine("settings\tfirst\t1\tlast\t10000\tdims\t8\tmode\testimate\ttable\ttop\t3");
   ASSERT_EQ(h.kind, HuntLine::Settings);
   EXPECT_EQ(h.settings.record, 0);
   const std::string head = "settings\tfirst\t1\tlast\t9\tdims\t8\tmode\texact\t";
   // The start must lie strictly between 0 and 1. The other cases are trailing characters, a
   // missing value, the field before the norm, the field after the table, and the field given
   // twice.
   for (const char* bad :
        {"record\t0", "record\t1", "record\t-0.5", "record\t0.5x", "record",
         "record\t0.5\tnorm\trogers", "table\ttop\t3\trecord\t0.5", "record\t0.5\trecord\t0.6"})
      EXPECT_EQ(ParseHuntLine(head + bad).kind, HuntLine::Unknown) << bad;
}

// The figure between the space and the normalization: projections, whose
// t_1 is the dims, or G_T and a lag; anything else is no settings line.
TEST(HuntReport, FigureRoundTrips)
{
   // One figure and the text expected for it; fields runs from the dims to the end of the figure,
   // and the loop adds what stands around it.
   struct Case {
      std::vector<long> projections;
      long dims, lag;
      bool geometric;
      const char* fields;
   };
   // A lag of 1 is the default and is not written. Where a geometric figure also has a lag, each
   // gets its own figure field, the geometric one first.
   const Case cases[] = {
      {{32, 24, 16, 12}, 32, 1, false, "dims\t32\tmode\texact\tfigure\tprojections\t32,24,16,12"},
      {{8}, 8, 1, false, "dims\t8\tmode\texact\tfigure\tprojections\t8"},
      {{}, 6, 3, false, "dims\t6\tmode\texact\tfigure\tlag\t3"},
      {{}, 8, 1, true, "dims\t8\tmode\texact\tfigure\tgeometric"},
      {{}, 12, 5, true, "dims\t12\tmode\texact\tfigure\tgeometric\tfigure\tlag\t5"},
   };
   for (const Case& c : cases) {
      HuntSettings s;
      s.exact = true;
      s.dims = c.dims;
      s.projections = c.projections;
      s.lag = c.lag;
      s.geometric = c.geometric;
      // A norm is set in every case to show that it is written after the figure.
      s.norm = NormKind::Upper;
      const std::string line = SettingsLine(s);
      EXPECT_EQ(line,
                std::string("settings\tfirst\t1\tlast\t10000\t") + c.fields + "\tnorm\tupper");
      HuntLine h = ParseHuntLine(line);
      ASSERT_EQ(h.kind, HuntLine::Settings) << line;
      EXPECT_TRUE(h.settings == s) << line;
      EXPECT_FALSE(IsDefault(h.settings));
   }
   const std::string head = "settings\tfirst\t1\tlast\t9\tdims\t8\tmode\texact\t";
   // Among these, 7,4 fails because its first entry is not the dims of 8, and a lag of 1 because
   // SettingsLine leaves it out. The rest are bad numbers or lists, a missing value, fields in the
   // wrong order, projections combined with another figure, and an unknown figure.
   for (const char* bad :
        {"figure\tprojections\t7,4", "figure\tprojections\t8,1", "figure\tprojections\t8,x",
         "figure\tprojections", "figure\tlag\t1", "figure\tlag\t2,3", "figure\tlag\t20000",
         "figure\tlag\t3\tfigure\tgeometric", "figure\tgeometric\tfigure\tprojections\t8",
         "figure\tprojections\t8\tfigure\tlag\t2", "figure\tspiral\t3",
         "norm\trogers\tfigure\tlag\t3"})
      EXPECT_EQ(ParseHuntLine(head + bad).kind, HuntLine::Unknown) << bad;
}

// The reader finds the header, the last whole checkpoint and a cut-short
// tail, and refuses what is not a search report before reading it all.
TEST(HuntReport, ReaderKeepsTheLastWholeCheckpoint)
{
   const std::string dir = MakeTempDir();
   // Each call replaces the same file and returns its path. The stream is a temporary, so it is
   // closed before the reader opens the file, and binary mode keeps the byte counts below exact.
   auto write = [&](const std::string& text) {
      std::ofstream(dir + "/r.txt", std::ios::binary) << text;
      return dir + "/r.txt";
   };
   const std::string head = "23 2 11\nsettings\tfirst\t1\tlast\t22\tdims\t3\tmode\texact\n";
   const std::string body =
      "time\t0\tn\t1\tl\t5\t0.4\ncheckpoint\t0\tthrough\t4\tn\t1\tl\t5\t0.4\n";
   HuntReportFile r;
   std::string error;
   // The added line has no newline at its end, as when a run is stopped while writing.
   ASSERT_TRUE(ReadHuntReport(r, write(head + body + "time\t0\tn\t7"), error)) << error;
   EXPECT_TRUE(r.hasSettings);
   EXPECT_EQ(r.settings.dims, 3);
   // The header ends after the settings line, and checkpointBytes reaches to the end of the last
   // whole checkpoint. The cut-off tail counts in neither.
   EXPECT_EQ(r.headerBytes, (long) head.size());
   EXPECT_EQ(r.checkpointBytes, (long) (head + body).size());
   // An index into lines, which start after the header: 0 is the improvement and 1 the checkpoint.
   EXPECT_EQ(r.lastCheckpoint, 1);
   EXPECT_TRUE(r.cutShort);
   EXPECT_EQ(r.lines.size(), 2u);

   // r still holds the first report, so this also shows that a read resets it. Without a
   // checkpoint the index is -1 and the length falls back to that of the header.
   ASSERT_TRUE(ReadHuntReport(r, write("23 2 11\n"), error)) << error;
   EXPECT_FALSE(r.hasSettings);
   EXPECT_EQ(r.lastCheckpoint, -1);
   EXPECT_EQ(r.checkpointBytes, r.headerBytes);

   const std::string path = dir + "/r.txt";
   // Each text with its full message. A fault of one line is reported with the line number after
   // the path, a fault of the whole file with the path alone. In the second text the bad first
   // line is reported, not the overlong line after it.
   const std::pair<std::string, std::string> refused[] = {
      {"", path + ": empty report"},
      {"Spectral test\n" + std::string(MaxHuntLineBytes + 10, 'x'),
       path + ":1: not the first line of a search report"},
      {"23 2 11\n" + std::string(MaxHuntLineBytes + 10, '7') + "\n",
       path + ":2: line longer than " + std::to_string(MaxHuntLineBytes) + " bytes"},
      {"23 2", path + ": last line is incomplete (interrupted run?)"},
   };
   for (const auto& [text, message] : refused) {
      EXPECT_FALSE(ReadHuntReport(r, write(text), error)) << message;
      EXPECT_EQ(error, message);
   }
   // Neither is a regular file. /dev/zero never ends, so it has to be refused before its contents
   // are read.
   EXPECT_FALSE(ReadHuntReport(r, dir, error));
   EXPECT_EQ(error, "report '" + dir + "' is not a regular file");
   EXPECT_FALSE(ReadHuntReport(r, "/dev/zero", error));
   EXPECT_EQ(error, "report '/dev/zero' is not a regular file");
}

// Only a search stopped after a checkpoint, with no summary, is unfinished:
// a finished one, one stopped before its first checkpoint and a file that
// is no search report may be written over.
TEST(HuntReport, UnfinishedSearchHasACheckpointAndNoSummary)
{
   const std::string dir = MakeTempDir(), path = dir + "/r.txt";
   // The first position 3 and the table size 4 are checked later, to show that the settings were
   // filled in from the file.
   const std::string head =
      "23 2 11\nsettings\tfirst\t3\tlast\t22\tdims\t3\tmode\texact\ttable\ttop\t4\n";
   const std::string checkpoint = "checkpoint\t0\tthrough\t9\tn\t1\tl\t5\t0.4\n";
   const std::string summary = "time\t0\tl\t5\t0.4\n";
   // In the first case the improvement at 11 does not move the end past the checkpoint at 9. In
   // the second the later whole checkpoint, 12, counts and the cut-off one does not. A summary
   // marks the search finished even when a checkpoint follows it.
   const struct {
      std::string text;
      long through;   // 0: not unfinished
   } cases[] = {
      {head + "time\t0\tn\t1\tl\t5\t0.4\n" + checkpoint + "time\t0\tn\t11\tl\t7\t0.5\n", 9},
      {head + checkpoint + "checkpoint\t0\tthrough\t12\tn\t1\tl\t5\t0.4\n" + "checkpoint\t0", 12},
      {head + checkpoint + summary, 0},
      {head + checkpoint + summary + "checkpoint\t0\tthrough\t12\tn\t1\tl\t5\t0.4\n", 0},
      {head + "time\t0\tn\t1\tl\t5\t0.4\n", 0},
      {head + "checkpoint\t0\tthrough\t9\tn\t1\tl\t5\t0.4", 0},   // cut short
      {"Modul: 23\n" + checkpoint, 0},
      {"23 2 11\n" + std::string(MaxHuntLineBytes + 10, '7') + "\n" + checkpoint, 0},
      {"", 0},
   };
   for (const auto& c : cases) {
      std::ofstream(path, std::ios::binary) << c.text;
      HuntSettings s;
      ZZ through;
      // The text is shortened in the message because one case holds a line longer than the reader
      // accepts.
      EXPECT_EQ(UnfinishedSearch(path, s, through), c.through > 0) << c.text.substr(0, 200);
      if (c.through > 0) {
         EXPECT_EQ(through, c.through);
         EXPECT_EQ(s.first, 3);
         EXPECT_EQ(s.top, 4);
      }
   }
   HuntSettings s;
   ZZ through;
   // A missing file and a directory hold no unfinished search either.
   EXPECT_FALSE(UnfinishedSearch(dir + "/none.txt", s, through));
   EXPECT_FALSE(UnfinishedSearch(dir, s, through));

   // A new report over it is refused with the command that continues it.
   std::ofstream(path, std::ios::binary) << cases[0].text;
   std::string error;
   // The table name contains a space, so the suggested command must quote it; the job count is
   // carried over as -j 4.
   EXPECT_FALSE(CheckNewReport(path, error, 4, "my table.tsv"));
   EXPECT_EQ(error, "the report '" + path +
                       "' holds an unfinished search, done through exponent "
                       "9 of 3..22; continue with: gridhunt -j 4 --table 'my table.tsv' --resume " +
                       path + ", or remove the report to start again");
   // Nothing exists at this path, so there is nothing to protect. The job count and the table are
   // left to their defaults.
   EXPECT_TRUE(CheckNewReport(dir + "/none.txt", error));
}

// An MRG or MWC search's settings: each field as written, read back to the
// same settings, and anything else refused; the candidate a line shows is
// read into its own field.
TEST(HuntReport, GeneratorSearchesRoundTrip)
{
   HuntSettings mrg;
   // Patterns and moduli go in pairs: entry i of one belongs to entry i of the other, and the line
   // writes them side by side.
   mrg.patterns = {"0,+,-", "+,0,-"};
   mrg.moduli = {conv<ZZ>("4294967087"), conv<ZZ>("4294944443")};
   mrg.coefficientBits = 21;
   mrg.fast = true;
   mrg.space = HuntSpace::Sample;
   mrg.seeds = {ZZ(3)};
   mrg.dims = 32;
   mrg.exact = true;
   mrg.last = 400;
   // Derived from mrg by taking away the seeds, the coefficient bits, the fast flag and the second
   // component. The line of a box has none of these, so any left set would make the comparison
   // after reading back fail.
   HuntSettings box = mrg;
   box.space = HuntSpace::Range;
   box.seeds.clear();
   box.coefficientBits = 0;
   box.fast = false;
   box.patterns.resize(1);
   box.moduli.resize(1);
   HuntSettings mwc;
   // 2^32, written in the line as 4294967296 and followed by the lag.
   mwc.mwcBase = power2_ZZ(32);
   mwc.mwcLag = 1;
   mwc.space = HuntSpace::Range;
   mwc.min = 4294000000;
   mwc.max = 4294019999;
   mwc.geometric = true;
   const std::string head = "settings\tfirst\t1\tlast\t";
   // The generator fields come before the space for an MRG and after it for an MWC.
   const struct {
      HuntSettings s;
      std::string line;
   } cases[] = {
      {mrg, head + "400\tdims\t32\tmode\texact\tgenerator\tmrg\t0,+,-\t4294967087\t+,0,-\t"
                   "4294944443\tbits\t21\tfast\tspace\tsample\tseed\t3"},
      {box, head + "400\tdims\t32\tmode\texact\tgenerator\tmrg\t0,+,-\t4294967087\tspace\tbox"},
      {mwc, head + "10000\tdims\t8\tmode\testimate\tspace\trange\tmin\t4294000000\tmax\t"
                   "4294019999\tgenerator\tmwc\t4294967296\t1\tfigure\tgeometric"},
   };
   for (const auto& c : cases) {
      EXPECT_EQ(SettingsLine(c.s), c.line);
      HuntLine h = ParseHuntLine(c.line);
      ASSERT_EQ(h.kind, HuntLine::Settings) << c.line;
      EXPECT_TRUE(h.settings == c.s) << c.line;
   }
   const std::string mode = head + "9\tdims\t8\tmode\texact\t";
   // In turn: no component, no space, an unknown space, a modulus that is no number, a sample
   // without a seed, and a lag of 0.
   for (const char* bad :
        {"generator\tmrg\tspace\tbox", "generator\tmrg\t+,-\t2147483647",
         "generator\tmrg\t+,-\t2147483647\tspace\tcube", "generator\tmrg\t+,-\tx\tspace\tbox",
         "generator\tmrg\t+,-\t2147483647\tspace\tsample",
         "space\trange\tmin\t1\tmax\t9\tgenerator\tmwc\t4294967296\t0"})
      EXPECT_EQ(ParseHuntLine(mode + bad).kind, HuntLine::Unknown) << bad;
   // The candidate's own text is an extra field after the merit, and must not disturb the fields
   // before it.
   HuntLine h = ParseHuntLine("time\t3\tn\t7\tl\t99\t0.5\t[1,0,-2]");
   ASSERT_EQ(h.kind, HuntLine::Improvement);
   EXPECT_EQ(h.multiplier, 99);
   EXPECT_EQ(h.shown, "[1,0,-2]");
   h = ParseHuntLine("entry\t7\t99\t0.5\t0.9\t0.5\t[1,0,-2]");
   ASSERT_EQ(h.kind, HuntLine::Entry);
   // The values are 0.9 and 0.5, after the merit. The bracketed text at the end must not be
   // counted as a third.
   EXPECT_EQ(h.row.values.size(), 2u);
   EXPECT_EQ(h.shown, "[1,0,-2]");
}
