// Tables of results: gridhunt's --top and --above tables, the same for every
// number of jobs, after --resume and from a merge; their refusals; and
// gridmeter's table against its report.
#include "tests/support/FplllReference.h"
#include "tests/support/Support.h"

#include "format/MeterTable.h"
#include "format/ResultTable.h"
#include "run/Text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <numeric>
#include <set>

#include <unistd.h>

using namespace NTL;

namespace {

const char* const Last = "150000";

std::vector<std::string> Search(std::vector<std::string> options, const std::string& report)
{
   options.push_back(report);
   for (const std::string& w : Mersenne31.Words())
      options.push_back(w);
   return options;
}

struct Outcome {
   std::string report, table;
};

Outcome Searched(const std::string& dir, const std::vector<std::string>& options)
{
   ProgramRun run = Hunt(dir, Search(options, "r.txt"));
   EXPECT_EQ(run.status, 0) << run.err;
   return {ComparableHuntReport(ReadFile(dir + "/r.txt")), ReadFile(dir + "/t.tsv")};
}

// The position a report line is about: an improvement's or an entry's; 0
// for the others.
long PositionOf(const std::string& line)
{
   std::vector<std::string> f = Split(line, '\t');
   if (f[0] == "entry")
      return std::stol(f[1]);
   if (f[0] == "time" && f.size() == 7)
      return std::stol(f[3]);
   return 0;
}

// The report of a run stopped at exponent through, as a checkpoint leaves it.
std::string CutAt(const std::string& whole, long through)
{
   std::vector<std::string> lines = Lines(whole);
   std::string text = lines[0] + "\n" + lines[1] + "\n", best = "0\tl\t0\t0";
   for (size_t i = 2; i < lines.size(); i++) {
      long at = PositionOf(lines[i]);
      if (at == 0 || at > through)
         continue;
      text += lines[i] + "\n";
      if (lines[i].rfind("time\t", 0) == 0)
         best = lines[i].substr(lines[i].find("\tn\t") + 3);
   }
   return text + "checkpoint\t0\tthrough\t" + std::to_string(through) + "\tn\t" + best + "\n";
}

}   // namespace

TEST(ResultTables, SameForEveryJobsResumeAndMerge)
{
   const std::vector<std::vector<std::string>> kinds = {
      {"--top", "25"},
      {"--above", "0.64", "--dims", "12", "--exact"},
      {"--top", "7", "--dims", "16", "--norm", "bestlat"},
   };
   for (const std::vector<std::string>& kind : kinds) {
      std::vector<std::string> base = kind;
      for (const char* w : {"--table", "t.tsv", "--last", Last})
         base.push_back(w);
      const Outcome want = Searched(MakeTempDir(), base);
      ASSERT_GT(Lines(want.table).size(), 2u) << kind[0];
      for (const char* jobs : {"3", "8"}) {
         std::vector<std::string> args = base;
         args.insert(args.begin(), {"-j", jobs});
         Outcome got = Searched(MakeTempDir(), args);
         EXPECT_EQ(got.table, want.table) << kind[0] << " -j " << jobs;
         EXPECT_EQ(got.report, want.report) << kind[0] << " -j " << jobs;
      }

      // Resumed from a checkpoint halfway.
      std::string dir = MakeTempDir();
      ProgramRun whole = Hunt(dir, Search(base, "r.txt"));
      ASSERT_EQ(whole.status, 0) << whole.err;
      std::ofstream(dir + "/cut.txt") << CutAt(ReadFile(dir + "/r.txt"), 66666);
      ProgramRun resumed = Hunt(dir, {"-j", "2", "--table", "u.tsv", "--resume", "cut.txt"});
      ASSERT_EQ(resumed.status, 0) << resumed.err;
      EXPECT_EQ(ReadFile(dir + "/u.tsv"), want.table) << kind[0];
      EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), want.report) << kind[0];

      // Merged from three shards.
      const char* const ranges[][2] = {{"1", "40000"}, {"40001", "100000"}, {"100001", Last}};
      std::vector<std::string> merge = {"--merge", "--table", "m.tsv", "m.txt"};
      for (int i = 0; i < 3; i++) {
         std::vector<std::string> args = kind;
         for (const char* w :
              {"-j", "2", "--table", "s.tsv", "--first", ranges[i][0], "--last", ranges[i][1]})
            args.push_back(w);
         const std::string shard = "s" + std::to_string(i) + ".txt";
         ProgramRun run = Hunt(dir, Search(args, shard));
         ASSERT_EQ(run.status, 0) << run.err;
         merge.push_back(shard);
      }
      ProgramRun merged = Hunt(dir, merge);
      ASSERT_EQ(merged.status, 0) << merged.err;
      EXPECT_EQ(ReadFile(dir + "/m.tsv"), want.table) << kind[0];
      EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/m.txt")), want.report) << kind[0];
   }
}

// Equal merits rank by position though their doubles differ in the last
// bit: 1801 (sqrt(54)/2^3.5, from S_4) before 2485 (sqrt(216)/2^4.5, from
// S_3) mod 2^13, the cut of the top 28 through eight such ties; the same
// for every -j, after a resume and from a merge (by doubles: 2485, 1801, 1809).
TEST(ResultTables, ExactTiesRankByPosition)
{
   auto search = [](std::vector<std::string> options, const std::string& report) {
      for (const char* w : {"--exact", "--dims", "4", "--min-multiplier", "1750",
                            "--max-multiplier", "3253", "--table", "t.tsv", "--top", "28"})
         options.push_back(w);
      options.push_back(report);
      options.push_back("2^13");
      return options;
   };
   std::string dir = MakeTempDir();
   ASSERT_EQ(Hunt(dir, search({}, "r.txt")).status, 0);
   const std::string table = ReadFile(dir + "/t.tsv");
   const std::string report = ComparableHuntReport(ReadFile(dir + "/r.txt"));
   std::vector<std::string> tied;
   for (const std::string& line : Lines(table))
      if (line.rfind("0.649519052838329", 0) == 0)
         tied.push_back(Split(line, '\t')[2]);
   EXPECT_EQ(tied, std::vector<std::string>({"1801", "1809", "2029"}));

   ASSERT_EQ(Hunt(dir, search({"-j", "4"}, "j.txt")).status, 0);
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), table);
   std::ofstream(dir + "/cut.txt") << CutAt(ReadFile(dir + "/r.txt"), 100);
   ASSERT_EQ(Hunt(dir, {"--table", "t.tsv", "--resume", "cut.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), table);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), report);
   ASSERT_EQ(Hunt(dir, search({"--last", "150"}, "s1.txt")).status, 0);
   ASSERT_EQ(Hunt(dir, search({"--first", "151"}, "s2.txt")).status, 0);
   ASSERT_EQ(Hunt(dir, {"--merge", "--table", "t.tsv", "m.txt", "s1.txt", "s2.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), table);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/m.txt")), report);
}

// A sample draws a multiplier again and again (2000 draws of the 32 or 64
// multipliers of 8 or 9 bits, 1 mod 4): its table lists each once, at its
// first draw, the top N the first N rows of the table of every one drawn, for
// every -j (a chunk that counted a repeated draw twice would abandon a
// candidate of the top), resumed, and merged across seeds that draw the same
// multipliers.
TEST(ResultTables, RepeatedDrawsListedOnce)
{
   auto search = [](const char* bits, const char* seed, std::vector<std::string> table,
                    const std::string& report) {
      std::vector<std::string> args = {"--bits", bits, "--sample", "2000",
                                       "--seed", seed, "--table",  "t.tsv"};
      args.insert(args.end(), table.begin(), table.end());
      args.push_back(report);
      args.push_back("2^16");
      return args;
   };
   // The header and the first n rows, each multiplier once.
   auto head = [](const std::string& table, size_t n) {
      std::vector<std::string> lines = Lines(table);
      std::set<std::string> once;
      std::string text;
      for (size_t i = 0; i < lines.size(); i++) {
         EXPECT_TRUE(once.insert(Split(lines[i], '\t')[2]).second) << lines[i];
         if (i <= n)
            text += lines[i] + "\n";
      }
      return text;
   };
   const struct {
      const char *bits, *top, *seed;
   } cases[] = {{"8", "2", "1"}, {"9", "3", "1"}, {"9", "5", "3"}, {"9", "5", "4"}};
   std::string dir = MakeTempDir();
   for (const auto& c : cases) {
      ASSERT_EQ(Hunt(dir, search(c.bits, c.seed, {"--above", "0.0001"}, "a.txt")).status, 0);
      const std::string every = head(ReadFile(dir + "/t.tsv"), 1000);
      ASSERT_GT(Lines(every).size(), 20u);
      for (const char* jobs : {"1", "8"}) {
         std::vector<std::string> args = search(c.bits, c.seed, {"--top", c.top}, "t.txt");
         args.insert(args.begin(), {"-j", jobs});
         ASSERT_EQ(Hunt(dir, args).status, 0);
         EXPECT_EQ(ReadFile(dir + "/t.tsv"), head(every, std::stoul(c.top)))
            << c.bits << " bits, top " << c.top << ", seed " << c.seed << ", -j " << jobs;
      }
      const std::string report = ComparableHuntReport(ReadFile(dir + "/t.txt"));
      std::ofstream(dir + "/cut.txt") << CutAt(ReadFile(dir + "/t.txt"), 1000);
      ASSERT_EQ(Hunt(dir, {"--table", "u.tsv", "--resume", "cut.txt"}).status, 0);
      EXPECT_EQ(ReadFile(dir + "/u.tsv"), ReadFile(dir + "/t.tsv"));
      EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), report);
   }

   // Seeds 3 and 4 of 9 bits, merged: one row per multiplier of either.
   for (const char* seed : {"3", "4"}) {
      ASSERT_EQ(
         Hunt(dir, search("9", seed, {"--above", "0.0001"}, std::string("a") + seed + ".txt"))
            .status,
         0);
      ASSERT_EQ(
         Hunt(dir, search("9", seed, {"--top", "5"}, std::string("t") + seed + ".txt")).status, 0);
   }
   ASSERT_EQ(Hunt(dir, {"--merge", "--table", "t.tsv", "m.txt", "a3.txt", "a4.txt"}).status, 0);
   const std::string every = head(ReadFile(dir + "/t.tsv"), 1000);
   EXPECT_LE(Lines(every).size(), 65u);
   ASSERT_EQ(Hunt(dir, {"--merge", "--table", "t.tsv", "n.txt", "t3.txt", "t4.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), head(every, 5));
}

// --one-per-lattice keeps of the rows of one lattice the best, with the
// lattice's name in a last column: of the whole table's rows, the first of
// each name, the least of a and a^-1 modulo the lattice's modulus (and of
// their negatives modulo a prime of 1 mod 4).  In exact values the rows of
// one lattice have the same values, and rows of two do not; estimates can
// rank a lattice's multipliers apart.  The same for every -j, and a top
// table's rows the first of these, resumed and merged.
TEST(ResultTables, OneRowPerLattice)
{
   const struct {
      std::vector<std::string> args;
      const char* lattice;   // its modulus
      bool negatives, exact;
   } cases[] = {
      {{"--mcg", "--exact", "--dims", "6", "--min-multiplier", "1", "--above", "0.75", "2^24"},
       "4194304",
       false,
       true},
      {{"--exact", "--bits", "16", "--above", "0.6", "2^16"}, "65536", false, true},
      {{"--bits", "16", "--above", "0.6", "2^16"}, "65536", false, false},
      {{"--exact", "--dims", "4", "--last", "65536", "--above", "0.7", "65537", "2"},
       "65537",
       true,
       true},
   };
   for (const auto& c : cases) {
      std::string dir = MakeTempDir();
      auto run = [&](std::vector<std::string> options, const std::string& report) {
         std::vector<std::string> args = options;
         args.insert(args.end(), c.args.begin(), c.args.end() - (c.negatives ? 2 : 1));
         args.push_back(report);
         args.insert(args.end(), c.args.end() - (c.negatives ? 2 : 1), c.args.end());
         ProgramRun r = Hunt(dir, args);
         EXPECT_EQ(r.status, 0) << r.err;
      };
      run({"--table", "all.tsv"}, "all.txt");
      const ZZ m = conv<ZZ>(c.lattice);
      std::vector<std::string> all = Lines(ReadFile(dir + "/all.tsv"));
      ASSERT_GT(all.size(), 20u) << c.lattice;
      std::string want = all[0] + "\tlattice\n";
      std::set<ZZ> names;
      std::set<std::string> values;
      for (size_t i = 1; i < all.size(); i++) {
         std::vector<std::string> f = Split(all[i], '\t');
         ZZ b = conv<ZZ>(f[2].c_str()) % m, inverse = InvMod(b, m);
         ZZ name = std::min(b, inverse);
         if (c.negatives)
            name = std::min(name, m - std::max(b, inverse));
         if (names.insert(name).second)
            want += all[i] + "\t" + Text(name) + "\n";
         values.insert(std::accumulate(f.begin() + 5, f.end(), std::string()));
      }
      ASSERT_LT(names.size() + 10, all.size()) << c.lattice;
      if (c.exact) {
         EXPECT_EQ(values.size(), names.size()) << c.lattice;
      }
      for (const char* jobs : {"1", "8"}) {
         run({"-j", jobs, "--one-per-lattice", "--table", "one.tsv"}, "one.txt");
         EXPECT_EQ(ReadFile(dir + "/one.tsv"), want) << c.lattice << " -j " << jobs;
      }
   }

   // The top 6 lattices of the MCGs mod 2^24, resumed and merged.
   std::string dir = MakeTempDir();
   auto mcg = [](std::vector<std::string> options, const std::string& report) {
      for (const char* w : {"--mcg", "--exact", "--dims", "6", "--min-multiplier", "1",
                            "--one-per-lattice", "--table", "t.tsv", "--top", "6"})
         options.push_back(w);
      options.push_back(report);
      options.push_back("2^24");
      return options;
   };
   ASSERT_EQ(Hunt(dir, mcg({"-j", "8"}, "t.txt")).status, 0);
   const std::string table = ReadFile(dir + "/t.tsv");
   std::vector<std::string> rows = Lines(table);
   ASSERT_EQ(rows.size(), 7u);
   EXPECT_EQ(rows[1].substr(rows[1].rfind('\t')), "\t683781");
   const std::string report = ComparableHuntReport(ReadFile(dir + "/t.txt"));
   std::ofstream(dir + "/cut.txt") << CutAt(ReadFile(dir + "/t.txt"), 1000000);
   ASSERT_EQ(Hunt(dir, {"-j", "4", "--table", "t.tsv", "--resume", "cut.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), table);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/cut.txt")), report);
   ASSERT_EQ(Hunt(dir, mcg({"-j", "4", "--last", "700000"}, "s1.txt")).status, 0);
   ASSERT_EQ(Hunt(dir, mcg({"-j", "4", "--first", "700001"}, "s2.txt")).status, 0);
   ASSERT_EQ(Hunt(dir, {"--merge", "--table", "t.tsv", "m.txt", "s1.txt", "s2.txt"}).status, 0);
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), table);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/m.txt")), report);

   // A shard of one row per multiplier does not merge with these.
   ASSERT_EQ(Hunt(dir, {"--mcg", "--exact", "--dims", "6", "--min-multiplier", "1", "--first",
                        "700001", "--table", "t.tsv", "--top", "6", "s3.txt", "2^24"})
                .status,
             0);
   ProgramRun refused = Hunt(dir, {"--merge", "n.txt", "s1.txt", "s3.txt"});
   EXPECT_EQ(refused.err, "gridhunt: s1.txt was searched with --dims 6 --exact --log-step 1e-04 "
                          "--top 6 --one-per-lattice and s3.txt with --dims 6 --exact --log-step "
                          "1e-04 --top 6; shards must agree\n");
   EXPECT_FALSE(FileExists(dir + "/n.txt"));
}

// The rows read back: best first, H_T the harmonic score of the values, the
// merit their minimum, the hexadecimal the decimal.
TEST(ResultTables, RowsAreSortedAndConsistent)
{
   std::string dir = MakeTempDir();
   ProgramRun run = Hunt(
      dir, Search({"--top", "40", "--table", "t.tsv", "--dims", "10", "--last", "20000"}, "r.txt"));
   ASSERT_EQ(run.status, 0) << run.err;
   std::vector<std::string> lines = Lines(ReadFile(dir + "/t.tsv"));
   ASSERT_EQ(lines.size(), 41u);
   EXPECT_EQ(lines[0],
             "merit\tH10\tmultiplier\thex\texponent\tf2\tf3\tf4\tf5\tf6\tf7\tf8\tf9\tf10");
   ResultRow previous, best;
   for (size_t i = 1; i < lines.size(); i++) {
      ResultRow row;
      ASSERT_TRUE(ParseTableRow(row, lines[i], 10)) << lines[i];
      double low = 1, harmonic = 0, weights = 0;
      for (size_t k = 0; k < row.values.size(); k++) {
         low = std::min(low, row.values[k]);
         harmonic += row.values[k] / (k + 1);
         weights += 1.0 / (k + 1);
      }
      EXPECT_EQ(row.merit, low) << lines[i];
      EXPECT_NEAR(std::stod(lines[i].substr(lines[i].find('\t') + 1)), harmonic / weights, 1e-15);
      if (i > 1)
         EXPECT_TRUE(BetterRow(previous, row)) << lines[i];
      else
         best = row;
      previous = row;
   }
   // The table's best is the report's.
   EXPECT_NE(ReadFile(dir + "/r.txt").find("\tl\t" + Text(best.multiplier) + "\t"),
             std::string::npos);
}

TEST(ResultTables, RefusalsLeaveNoFiles)
{
   const struct {
      std::vector<std::string> args;
      std::string err;
   } cases[] = {
      {{"--top", "5"}, "--top needs --table FILE"},
      {{"--table", "t.tsv"}, "--table needs --top N or --above X"},
      {{"--table", "t.tsv", "--top", "0"},
       "--top must be a whole number from 1 to 16777216, not '0'"},
      {{"--table", "t.tsv", "--above", "0"},
       "--above must be a merit above 0 and at most 1, not '0'"},
      {{"--table", "t.tsv", "--above", "1.5"},
       "--above must be a merit above 0 and at most 1, not '1.5'"},
      {{"--table", "t.tsv", "--above", "nan"},
       "--above must be a merit above 0 and at most 1, not 'nan'"},
      {{"--table", "t.tsv", "--above", "0. 5"},
       "--above must be a merit above 0 and at most 1, not '0. 5'"},
      {{"--table", "t.tsv", "--top", "3", "--above", "0.5"},
       "--top and --above exclude each other"},
      {{"--norm", "Hermite"}, "--norm must be hermite, rogers, bestlat or upper, not 'Hermite'"},
      {{"--dims", "49"}, "--dims must be a whole number from 2 to 48, not '49'"},
      {{"--table", "r.txt", "--top", "3"}, "the table 'r.txt' cannot be the report"},
      {{"--table", "no/t.tsv", "--top", "3"},
       "cannot write in the directory of 'no/t.tsv': No such file or directory"},
      {{"--merge", "--top", "3"}, "--top does not apply to --merge: the shards record it"},
      {{"--resume", "x.txt", "--above", "0.5"},
       "--above does not apply to --resume: the report records its settings"},
      {{"--one-per-lattice"}, "--one-per-lattice needs --table FILE"},
      {{"--merge", "--one-per-lattice"},
       "--one-per-lattice does not apply to --merge: the shards record it"},
      {{"--resume", "x.txt", "--one-per-lattice"},
       "--one-per-lattice does not apply to --resume: the report records its settings"},
   };
   for (const auto& c : cases) {
      std::string dir = MakeTempDir();
      ProgramRun run = Hunt(dir, Search(c.args, "r.txt"));
      EXPECT_EQ(run.status, 1) << c.err;
      EXPECT_EQ(run.err, "gridhunt: " + c.err + "\n");
      EXPECT_FALSE(FileExists(dir + "/r.txt")) << c.err;
      EXPECT_FALSE(FileExists(dir + "/t.tsv")) << c.err;
   }

   // A report that keeps a table resumes only with one, and one that keeps
   // none only without.
   std::string dir = MakeTempDir();
   std::ofstream(dir + "/kept.txt")
      << "2147483647 2 3 7 11 31 151 331\nsettings\tfirst\t1\tlast\t900\tdims\t8\tmode\testimate"
         "\ttable\ttop\t4\ncheckpoint\t0\tthrough\t0\tn\t0\tl\t0\t0\n";
   std::ofstream(dir + "/plain.txt")
      << "2147483647 2 3 7 11 31 151 331\nsettings\tfirst\t1\tlast\t900\tdims\t8\tmode\testimate"
         "\ncheckpoint\t0\tthrough\t0\tn\t0\tl\t0\t0\n";
   ProgramRun run = Hunt(dir, {"--resume", "kept.txt"});
   EXPECT_EQ(run.err, "gridhunt: the report keeps a table of results: give --table FILE\n");
   run = Hunt(dir, {"--table", "t.tsv", "--resume", "plain.txt"});
   EXPECT_EQ(run.err, "gridhunt: the report keeps no table of results\n");
   EXPECT_FALSE(FileExists(dir + "/t.tsv"));
}

// --above takes blanks around its merit, as every integer option does.
TEST(ResultTables, AboveTakesBlanksAroundItsMerit)
{
   std::string dir = MakeTempDir();
   const Outcome plain = Searched(dir, {"--last", "3000", "--table", "t.tsv", "--above", "0.6"});
   ASSERT_GT(Lines(plain.table).size(), 1u);
   for (const char* blanked : {" 0.6", "0.6 ", "\t0.6\n"}) {
      const Outcome o = Searched(dir, {"--last", "3000", "--table", "t.tsv", "--above", blanked});
      EXPECT_EQ(o.report, plain.report) << blanked;
      EXPECT_EQ(o.table, plain.table) << blanked;
   }
}

// --norm hermite names the default, as the tables do up to dimension 8: the
// reports and tables of both tools are those of no --norm.
TEST(ResultTables, NormHermiteIsTheDefault)
{
   std::string dir = MakeTempDir();
   const std::vector<std::string> search = {"--exact", "--dims", "12",    "--last", "3000",
                                            "--table", "t.tsv",  "--top", "4"};
   std::vector<std::string> named = search;
   named.insert(named.begin(), {"--norm", "hermite"});
   const Outcome standard = Searched(dir, search), hermite = Searched(dir, named);
   EXPECT_EQ(hermite.report, standard.report);
   EXPECT_EQ(hermite.table, standard.table);

   const std::vector<std::string> meter = {"--table", "t.tsv", "r.txt", "12", "48271", "2^31-1"};
   std::string texts[2][2];
   for (int i = 0; i < 2; i++) {
      std::vector<std::string> args = meter;
      if (i)
         args.insert(args.begin(), {"--norm", "hermite"});
      ProgramRun run = Meter(dir, args);
      ASSERT_EQ(run.status, 0) << run.err;
      texts[i][0] = WithoutSeconds(ReadFile(dir + "/r.txt"), MeterReportSeconds);
      texts[i][1] = ReadFile(dir + "/t.tsv");
   }
   EXPECT_EQ(texts[1][0], texts[0][0]);
   EXPECT_EQ(texts[1][1], texts[0][1]);
   EXPECT_EQ(texts[1][0].find("Normierung"), std::string::npos);
}

// gridmeter's table holds what its report does: every dimension, the value
// the report prints from the squared length, and what normalizes it.
TEST(ResultTables, GridmeterTableAgainstTheReport)
{
   const struct {
      std::vector<std::string> options;
      const char* dim;
      const char* a;
      const char* m;
      const char* low;    // the norm of dimensions up to 8
      const char* high;   // and above
   } cases[] = {
      {{"--exact"}, "48", "16807", "2^31-1", "hermite", "rogers"},
      {{}, "30", "48271", "2^31-1", "hermite", "rogers"},
      {{"--exact", "--norm", "upper"}, "24", "0x5851f42d4c957f2d", "2^64", "upper", "upper"},
      {{"--norm", "bestlat"}, "12", "3^700", "2^1279-1", "bestlat", "bestlat"},
      {{}, "3", "3^700", "2^4500+1", "hermite", "hermite"},   // values below doubles
   };
   for (const auto& c : cases) {
      std::string dir = MakeTempDir();
      std::vector<std::string> args = c.options;
      for (const char* w : {"--table", "t.tsv", "r.txt", c.dim, c.a, c.m})
         args.push_back(w);
      ProgramRun run = Meter(dir, args);
      ASSERT_EQ(run.status, 0) << run.err;
      std::vector<std::string> report = Lines(ReadFile(dir + "/r.txt"));
      std::vector<std::string> table = Lines(ReadFile(dir + "/t.tsv"));
      const long dims = std::stol(c.dim);
      ASSERT_EQ((long) table.size(), dims);
      EXPECT_EQ(table[0], MeterTableHeader);
      // The values sit after the header and its empty line.
      size_t first = 0;
      while (first < report.size() && report[first].rfind("2\t", 0) != 0)
         first++;
      ASSERT_LE(first + dims - 1, report.size()) << c.a;
      for (long t = 2; t <= dims; t++) {
         MeterTableEntry e;
         ASSERT_TRUE(ParseMeterTableRow(e, table[t - 1])) << table[t - 1];
         EXPECT_EQ(e.t, t);
         EXPECT_EQ(e.norm, t <= 8 ? c.low : c.high) << c.a << " t=" << t;
         const std::string printed =
            report[first + t - 2].substr(report[first + t - 2].find('\t') + 1);
         // The report writes six significant digits of the table's value.
         double value = std::strtod(e.value.c_str(), nullptr);
         if (std::isnormal(value)) {
            EXPECT_EQ(Text(value), printed) << c.a << " t=" << t;
         }
         else {
            // 17 digits of the same value, in the same exponent form.
            EXPECT_EQ(e.value.substr(0, 4), printed.substr(0, 4)) << c.a << " t=" << t;
            EXPECT_EQ(e.value.substr(e.value.find('e')), printed.substr(printed.find('e')));
         }
         EXPECT_GT(sign(e.square), 0);
         // fplll's proved squared lengths, where the values are exact.
         if (c.options.size() == 1 && t <= 32) {
            EXPECT_EQ(e.square, FplllDualSquare(ZZ(2147483647), ZZ(16807), t)) << "t=" << t;
         }
      }
      if (std::string(c.low) != "hermite") {
         EXPECT_NE(ReadFile(dir + "/r.txt").find(std::string("Normierung:\t\t") + c.low + "\n"),
                   std::string::npos);
      }
      else {
         EXPECT_EQ(ReadFile(dir + "/r.txt").find("Normierung"), std::string::npos);
      }
   }
}

// gridmeter --merits: M_T = min(1, S_2 .. S_T) and H_T from its own table's
// values for every T, the published M_8, M_16 and M_32 of 2891336453 mod
// 2^32 (L'Ecuyer, 1999), and gridhunt's merit and H_8 of the same multiplier
// to the digit; values below doubles in reals.  The lines come before the
// time, and --name-rows makes tables that concatenate.
TEST(ResultTables, GridmeterMeritsAgainstItsTableAndGridhunt)
{
   struct Case {
      std::vector<std::string> options;
      const char *dim, *a, *m;
      std::vector<std::pair<long, double>> published;   // M_T to five digits
   };
   const Case cases[] = {
      {{"--exact"}, "32", "2891336453", "2^32", {{8, 0.75466}, {16, 0.56806}, {32, 0.56806}}},
      {{"--exact", "--mcg"}, "8", "0x93d765dd", "2^32", {{8, 0.74696}}},
      {{}, "12", "16807", "2^31-1", {}},
      {{"--exact"}, "6", "1", "2", {}},     // D_3 and D_4, the densest lattices
      {{}, "3", "3^700", "2^4500+1", {}},   // values below doubles
   };
   for (const Case& c : cases) {
      std::string dir = MakeTempDir();
      std::vector<std::string> args = c.options;
      for (const char* w : {"--merits", "--table", "t.tsv", "r.txt", c.dim, c.a, c.m})
         args.push_back(w);
      ProgramRun run = Meter(dir, args);
      ASSERT_EQ(run.status, 0) << run.err;
      const std::vector<std::string> out = Lines(run.out);
      const std::vector<std::string> table = Lines(ReadFile(dir + "/t.tsv"));
      const long dims = std::stol(c.dim);
      ASSERT_EQ((long) out.size(), 2 * (dims - 1) + 1) << run.out;
      EXPECT_EQ(out.back().rfind("total time elapsed\t", 0), 0u);
      long double low = 1, sum = 0, weights = 0;
      std::string lowText = "1";
      for (long t = 2; t <= dims; t++) {
         MeterTableEntry e;
         ASSERT_TRUE(ParseMeterTableRow(e, table[t - 1]));
         const long double v = std::strtold(e.value.c_str(), nullptr);
         if (v < low) {
            low = v;
            lowText = e.value;
         }
         sum += v / (t - 1);
         weights += 1.0L / (t - 1);
         const std::string T = std::to_string(t);
         // The merit is one of the values, or 1; the harmonic score within
         // rounding of its sum.
         EXPECT_EQ(out[t - 2], "M_" + T + "\t" + lowText) << c.a;
         ASSERT_EQ(out[dims + t - 3].rfind("H_" + T + "\t", 0), 0u) << out[dims + t - 3];
         const long double h = std::strtold(out[dims + t - 3].c_str() + T.size() + 3, nullptr);
         EXPECT_NEAR((double) (h / (sum / weights)), 1.0, 1e-15) << c.a << " H_" << T;
      }
      for (const auto& [T, merit] : c.published)
         EXPECT_NEAR(std::stod(out[T - 2].substr(out[T - 2].find('\t') + 1)), merit, 5e-6)
            << c.a << " M_" << T;
   }

   // gridhunt's table of the one multiplier 0x93d765dd, as an MCG.
   std::string dir = MakeTempDir();
   ASSERT_EQ(Hunt(dir, {"--mcg", "--exact", "--min-multiplier", "0x93d765dd", "--max-multiplier",
                        "0x93d765dd", "--table", "sv.tsv", "--top", "1", "sv.txt", "2^32"})
                .status,
             0);
   const std::vector<std::string> hunted = Lines(ReadFile(dir + "/sv.tsv"));
   ASSERT_EQ(hunted.size(), 2u);
   ProgramRun meter =
      Meter(dir, {"--exact", "--mcg", "--merits", "r.txt", "8", "0x93d765dd", "2^32"});
   const std::vector<std::string> out = Lines(meter.out);
   ASSERT_EQ(out.size(), 15u);
   // The two tools normalize by factors computed apart, equal to about 15
   // digits (as their tables agree).
   const std::vector<std::string> row = Split(hunted[1], '\t');
   EXPECT_NEAR(std::stod(out[6].substr(4)) / std::stod(row[0]), 1.0, 4e-16);
   EXPECT_NEAR(std::stod(out[13].substr(4)) / std::stod(row[1]), 1.0, 4e-16);
   EXPECT_EQ(out[6].substr(0, 4), "M_8\t");
   EXPECT_EQ(out[13].substr(0, 4), "H_8\t");

   // Named rows: two generators' tables concatenate, each row naming its own.
   ASSERT_EQ(
      Meter(dir, {"--name-rows", "--table", "a.tsv", "a.txt", "4", "16807", "2^31-1"}).status, 0);
   ASSERT_EQ(
      Meter(dir, {"--mcg", "--table", "b.tsv", "--name-rows", "b.txt", "3", "-3", "2^32"}).status,
      0);
   std::vector<std::string> both = Lines(ReadFile(dir + "/a.tsv"));
   const std::vector<std::string> b = Lines(ReadFile(dir + "/b.tsv"));
   EXPECT_EQ(both[0], std::string(MeterTableHeader) + "\tgenerator\tmodulus\tmultiplier");
   EXPECT_EQ(b[0], both[0]);
   both.insert(both.end(), b.begin() + 1, b.end());
   const char* const named[][4] = {{"2", "lcg", "2147483647", "16807"},
                                   {"3", "lcg", "2147483647", "16807"},
                                   {"4", "lcg", "2147483647", "16807"},
                                   {"2", "mcg", "4294967296", "-3"},
                                   {"3", "mcg", "4294967296", "-3"}};
   ASSERT_EQ(both.size(), 6u);
   for (int i = 0; i < 5; i++) {
      MeterTableEntry e;
      ASSERT_TRUE(ParseMeterTableRow(e, both[i + 1])) << both[i + 1];
      EXPECT_EQ(e.t, std::stol(named[i][0]));
      EXPECT_EQ(e.generator, named[i][1]);
      EXPECT_EQ(e.modulus, conv<ZZ>(named[i][2]));
      EXPECT_EQ(e.multiplier, conv<ZZ>(named[i][3]));
   }
   // The values are those of the table without names.
   ASSERT_EQ(Meter(dir, {"--mcg", "--table", "c.tsv", "c.txt", "3", "-3", "2^32"}).status, 0);
   const std::vector<std::string> c = Lines(ReadFile(dir + "/c.tsv"));
   for (int i = 1; i < 3; i++)
      EXPECT_EQ(b[i], c[i] + "\tmcg\t4294967296\t-3");
   ProgramRun run = Meter(dir, {"--name-rows", "d.txt", "3", "16807", "2^31-1"});
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "gridmeter: --name-rows needs --table FILE\n");
   EXPECT_FALSE(FileExists(dir + "/d.txt"));
}

// A merge computes every entry again: one changed value refuses it, and a
// table is written only from shards that keep one.
TEST(ResultTables, MergeChecksEveryEntry)
{
   std::string dir = MakeTempDir();
   const char* const shards[][3] = {{"s1.txt", "1", "3000"}, {"s2.txt", "3001", "6000"}};
   for (const auto& s : shards)
      ASSERT_EQ(
         Hunt(dir,
              Search({"--top", "5", "--table", "s.tsv", "--first", s[1], "--last", s[2]}, s[0]))
            .status,
         0);
   ProgramRun run = Hunt(dir, {"--merge", "--table", "m.tsv", "m.txt", "s1.txt", "s2.txt"});
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(Lines(ReadFile(dir + "/m.tsv")).size(), 6u);

   // The last digit of an entry's last value, changed.
   std::string text = ReadFile(dir + "/s2.txt");
   size_t entry = text.rfind("\nentry\t");
   ASSERT_NE(entry, std::string::npos);
   size_t end = text.find('\n', entry + 1);
   text[end - 1] = text[end - 1] == '1' ? '2' : '1';
   std::ofstream(dir + "/s2.txt", std::ios::trunc) << text;
   run = Hunt(dir, {"--merge", "--table", "n.tsv", "n.txt", "s1.txt", "s2.txt"});
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.err.find("does not match --dims 8 --top 5, which gives merit"), std::string::npos)
      << run.err;
   EXPECT_FALSE(FileExists(dir + "/n.txt"));
   EXPECT_FALSE(FileExists(dir + "/n.tsv"));

   ASSERT_EQ(Hunt(dir, Search({"--last", "300"}, "plain.txt")).status, 0);
   run = Hunt(dir, {"--merge", "--table", "p.tsv", "p.txt", "plain.txt"});
   EXPECT_EQ(run.err, "gridhunt: the shards keep no table of results\n");
}

// A stop signal saves the table with the checkpoint and names --table in the
// command that continues; the resumed run ends with the uninterrupted table.
TEST(ResultTables, InterruptedSearchKeepsItsTable)
{
   const std::vector<std::string> args = {"-j",    "2",      "--top",    "20",           "--table",
                                          "t.tsv", "--last", "20000000", "--checkpoint", "1"};
   const Outcome want = Searched(MakeTempDir(), args);
   std::string dir = MakeTempDir();
   std::vector<std::string> argv = Search(args, "r.txt");
   argv.insert(argv.begin(), GRIDHUNT_PATH);
   int pid = StartProgram(argv, dir);
   for (int i = 0; i < 1000 && Lines(ReadFile(dir + "/r.txt")).size() < 3; i++)
      usleep(5000);
   usleep(300000);
   kill(pid, SIGINT);
   ProgramRun stopped = WaitProgram(pid);
   if (stopped.status == 0)
      GTEST_SKIP() << "the search ended before the signal";
   EXPECT_EQ(stopped.status, 128 + SIGINT);
   EXPECT_NE(stopped.err.find("continue with: gridhunt -j 2 --table t.tsv --resume r.txt\n"),
             std::string::npos)
      << stopped.err;
   std::vector<std::string> saved = Lines(ReadFile(dir + "/t.tsv"));
   ASSERT_FALSE(saved.empty()) << "no table saved with the checkpoint";
   EXPECT_EQ(saved[0], TableHeader(8, "exponent"));
   ProgramRun resumed = Hunt(dir, {"-j", "3", "--table", "t.tsv", "--resume", "r.txt"});
   ASSERT_EQ(resumed.status, 0) << resumed.err;
   EXPECT_EQ(ReadFile(dir + "/t.tsv"), want.table);
   EXPECT_EQ(ComparableHuntReport(ReadFile(dir + "/r.txt")), want.report);
}
