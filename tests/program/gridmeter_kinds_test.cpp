// gridmeter on the kinds beyond x(n+1) = a x(n) + c: MRGs and combined MRGs
// (--mrg), multiply-with-carry generators (--mwc) and RANDU's kind (--mcg of
// 3 mod 8), against figures published for them and against the plain
// generator each one is equivalent to.
#include "run/Text.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string Rule(62, '=');

struct MeterResult {
   ProgramRun run;
   std::string report, table;
};

// One run in a fresh folder with its report r.txt and its table t.tsv.
MeterResult MeterRun(std::vector<std::string> options, const std::vector<std::string>& operands)
{
   const std::string dir = MakeTempDir();
   options.insert(options.end(), {"--table", "t.tsv", "r.txt"});
   options.insert(options.end(), operands.begin(), operands.end());
   MeterResult r;
   r.run = Meter(dir, options);
   r.report = WithoutSeconds(ReadFile(dir + "/r.txt"));
   r.table = ReadFile(dir + "/t.tsv");
   return r;
}

std::vector<std::string> Column(const std::string& table, size_t column)
{
   std::vector<std::string> c;
   std::vector<std::string> lines = Lines(table);
   for (size_t i = 1; i < lines.size(); i++)
      c.push_back(Split(lines[i], '\t').at(column));
   return c;
}

// An MRG of order 1 is today's generator: the same report, table, standard
// output and notes, byte for byte, in both modes and with the merits.
TEST(GridmeterKinds, OrderOneIsTodaysGenerator)
{
   for (const char* a : {"16807", "2", "-48271"})
      for (bool exact : {false, true}) {
         std::vector<std::string> options = {"--merits", "--name-rows"};
         if (exact)
            options.push_back("--exact");
         MeterResult today = MeterRun(options, {"12", a, "2^31-1"});
         options.insert(options.begin(), "--mrg");
         MeterResult mrg = MeterRun(options, {"12", a, "2^31-1"});
         EXPECT_EQ(mrg.run.status, 0) << mrg.run.err;
         EXPECT_EQ(mrg.report, today.report) << a;
         EXPECT_EQ(mrg.table, today.table) << a;
         EXPECT_EQ(WithoutSeconds(mrg.run.out), WithoutSeconds(today.run.out)) << a;
         EXPECT_EQ(mrg.run.err, today.run.err) << a;
      }
}

// MRG32k3a as L'Ecuyer (1999) publishes its components: the header names
// them and the combination, of modulus 18446645023178547541; up to the order
// the tuples fill the grid (square m^2) and the merits start at 4.
TEST(GridmeterKinds, Mrg32k3a)
{
   MeterResult r =
      MeterRun({"--mrg", "--exact", "--merits", "--name-rows"},
               {"6", "0, 1403580, -810728", "2^32-209", "527612,0,-1370589", "2^32-22853"});
   ASSERT_EQ(r.run.status, 0) << r.run.err;
   const std::string m = "18446645023178547541";
   std::vector<std::string> lines = Lines(r.report);
   const std::vector<std::string> header(lines.begin(), lines.begin() + 11);
   const std::vector<std::string> expected = {
      Rule,
      "Generator:\t\tkombinierter MRG",
      "Komponente 1:\t\t4294967087\t0,1403580,-810728",
      "Komponente 2:\t\t4294944443\t527612,0,-1370589",
      "Gitter-Modul:\t\t" + m,
      "Koeffizienten:\t\t18169668471252892557,3186860506199273833,8738613264398222622",
      "Ordnung:\t\t3",
      "Dimension bis:\t\t6",
      Rule,
      "[k]\t[dim]\t[n_exact]\t",
      "",
   };
   EXPECT_EQ(header, expected);
   const std::string square = "340278712611157876746144956110397146681";   // m^2
   EXPECT_EQ(Column(r.table, 1)[0], square);
   EXPECT_EQ(Column(r.table, 1)[1], square);
   EXPECT_EQ(Column(r.table, 4), std::vector<std::string>(5, "cmrg"));
   EXPECT_EQ(Column(r.table, 5), std::vector<std::string>(5, m));
   std::vector<std::string> out = Lines(r.run.out);
   ASSERT_EQ(out.size(), 7u) << r.run.out;
   EXPECT_EQ(out[0].substr(0, 4), "M_4\t");
   EXPECT_EQ(out[3].substr(0, 4), "H_4\t");
}

// H_T and G_T weigh each dimension t by 1/(t-1) however late the merits
// start: for MRG32k3a, from S_4 and S_5 of its own table.
TEST(GridmeterKinds, MeansAboveTheOrderKeepEachDimensionsWeight)
{
   MeterResult r =
      MeterRun({"--mrg", "--exact", "--merits", "--geometric"},
               {"5", "0,1403580,-810728", "2^32-209", "527612,0,-1370589", "2^32-22853"});
   ASSERT_EQ(r.run.status, 0) << r.run.err;
   std::vector<std::string> values = Column(r.table, 2);
   ASSERT_EQ(values.size(), 4u) << r.table;
   const double s4 = std::stod(values[2]), s5 = std::stod(values[3]);
   const double h = (s4 / 3 + s5 / 4) / (1.0 / 3 + 1.0 / 4);
   const double g = std::exp((std::log(s4) / 3 + std::log(s5) / 4) / (1.0 / 3 + 1.0 / 4));
   std::vector<std::string> out = Lines(r.run.out);
   ASSERT_EQ(out.size(), 7u) << r.run.out;
   ASSERT_EQ(out[3].substr(0, 4), "H_5\t");
   ASSERT_EQ(out[5].substr(0, 4), "G_5\t");
   EXPECT_NEAR(std::stod(out[3].substr(4)), h, 1e-12);
   EXPECT_NEAR(std::stod(out[5].substr(4)), g, 1e-12);
}

// The combination of Wichmann and Hill (1982) is the LCG of multiplier
// 16555425264690 modulo 27817185604309 (Zeisel 1986): the same values as
// that generator judged plainly.
TEST(GridmeterKinds, WichmannHillIsZeiselsGenerator)
{
   for (bool exact : {false, true}) {
      std::vector<std::string> options = {"--mrg"};
      if (exact)
         options.push_back("--exact");
      MeterResult wh = MeterRun(options, {"8", "171", "30269", "172", "30307", "170", "30323"});
      ASSERT_EQ(wh.run.status, 0) << wh.run.err;
      EXPECT_NE(wh.report.find("Koeffizienten:\t\t16555425264690\n"), std::string::npos)
         << wh.report;
      options.erase(options.begin());
      MeterResult lcg = MeterRun(options, {"8", "16555425264690", "27817185604309"});
      EXPECT_EQ(wh.table, lcg.table);
   }
}

// MWC128X's multiplier (Vigna): m = a 2^64 - 1 and (m-1)/2 are prime, b^-1 =
// a mod m, the values are those of b = 2^64 modulo m, and its triples lie on
// planes about 2^-32 apart: nu_3 within a factor 2 of 2^32, where a lattice
// of determinant m allows some 2^42.
TEST(GridmeterKinds, MultiplyWithCarry)
{
   MeterResult r = MeterRun({"--mwc", "--exact"}, {"8", "0xff6da236274e252e", "2^64", "1"});
   ASSERT_EQ(r.run.status, 0) << r.run.err;
   const std::string m = "339522389323574798315936026300860334079";
   EXPECT_EQ(r.run.err, "gridmeter: the MWC's modulus m = a*b^r - 1 = " + m +
                           " is prime and so is (m-1)/2, as MWC designs require\n");
   std::vector<std::string> lines = Lines(r.report);
   const std::vector<std::string> header(lines.begin() + 1, lines.begin() + 7);
   const std::vector<std::string> expected = {
      "Generator:\t\tMWC",
      "Multiplikator:\t\t18405545605604451630",
      "Basis:\t\t\t18446744073709551616",
      "Lag:\t\t\t1",
      "Gitter-Modul:\t\t" + m,
      "Gitter-Multiplikator:\t18405545605604451630",
   };
   EXPECT_EQ(header, expected);
   const double nu3 = std::sqrt(std::stod(Column(r.table, 1)[1]));
   EXPECT_GT(nu3, std::ldexp(1.0, 31));
   EXPECT_LT(nu3, std::ldexp(1.0, 33));
   EXPECT_LT(std::stod(Column(r.table, 2)[1]), 0.001);
   MeterResult b = MeterRun({"--exact"}, {"8", "2^64", m});
   EXPECT_EQ(Column(r.table, 1), Column(b.table, 1));
}

// RANDU, 65539 mod 2^31: Knuth's nu_t^2 (TAOCP vol. 2, 3.3.4, table 1),
// on the lattice of 2^30.
TEST(GridmeterKinds, Randu)
{
   MeterResult r = MeterRun({"--mcg", "--exact"}, {"6", "65539", "2^31"});
   ASSERT_EQ(r.run.status, 0) << r.run.err;
   EXPECT_NE(r.report.find("Gitter-Modul:\t\t1073741824\n"), std::string::npos) << r.report;
   const std::vector<std::string> knuth = {"536936458", "118", "116", "116", "116"};
   EXPECT_EQ(Column(r.table, 1), knuth);
}

// Each refusal is one line before the report is opened.
TEST(GridmeterKinds, Refusals)
{
   struct Case {
      std::vector<std::string> args;
      std::string err;
      int status;
   };
   const std::string mrgUsage = "gridmeter --mrg <output-file-name> <dim> <a1,...,ak> <modul> "
                                "[<a1,...,ak> <modul> ...]";
   const Case cases[] = {
      {{"--mrg", "r.txt", "8", "1,2", "7", "3"},
       "gridmeter: --mrg takes pairs of coefficients and modulus: '3' has no modulus\n" + mrgUsage +
          "\n",
       1},
      {{"--mrg", "r.txt", "8", "1,2"}, mrgUsage + "\n", 2},
      {{"--mrg", "r.txt", "8", "", "7"}, "gridmeter: the coefficient list is empty\n", 1},
      {{"--mrg", "r.txt", "8", "1,,2", "7"},
       "gridmeter: the coefficient list '1,,2' has an empty item, not an integer\n",
       1},
      {{"--mrg", "r.txt", "8", "1,x", "7"},
       "gridmeter: the coefficient list '1,x' has the item 'x', not an integer\n",
       1},
      {{"--mrg", "r.txt", "8", "1,14", "7"},
       "gridmeter: the last coefficient, a_2 = 14, is 0 mod 7: the order is lower\n",
       1},
      {{"--mrg", "r.txt", "8", "1,2", "2^32"},
       "gridmeter: the modulus 4294967296 is not prime\n",
       1},
      {{"--mrg", "r.txt", "8", "1,2", "7", "3,1", "2^31-1", "5,1", "7"},
       "gridmeter: components 1 and 3 have the same modulus 7; a combination needs distinct "
       "ones\n",
       1},
      {{"--mrg", "r.txt", "8", "1,2", "7", "3", "11"},
       "gridmeter: components 1 and 2 are of orders 2 and 1; a combination needs the same order "
       "in each\n",
       1},
      {{"--mrg", "r.txt", "49", "1,2", "7"},
       "gridmeter: dimension 49 is above 48, the highest supported\n",
       1},
      {{"--mrg", "--mcg", "r.txt", "8", "1,2", "7"},
       "gridmeter: --mcg, --mrg and --mwc each name a kind: give one of them\n",
       1},
      {{"--mwc", "r.txt", "8", "5", "2^64", "0"},
       "gridmeter: the lag 0 is outside 1 .. 1048576\n",
       1},
      {{"--mwc", "r.txt", "8", "5", "1", "1"}, "gridmeter: the base 1 is below 2\n", 1},
      {{"--mwc", "r.txt", "8", "1", "2", "1"},
       "gridmeter: the modulus a*b^r - 1 = 1 is below 2\n",
       1},
   };
   for (const Case& c : cases) {
      const std::string dir = MakeTempDir();
      ProgramRun run = Meter(dir, c.args);
      EXPECT_EQ(run.status, c.status) << c.err;
      EXPECT_EQ(run.err, c.err);
      EXPECT_FALSE(FileExists(dir + "/r.txt")) << c.err;
   }
}

}   // namespace
