// The table of results of a search: tab-separated rows, best first, under a
// line that names the columns.
//
//   merit  H<T>  multiplier  hex  <exponent|position>  f2 ... f<T>
//
// The merit is min(1, f_2, ..., f_T), H_T the harmonic score
// sum f_t / (t - 1) / sum 1 / (t - 1) over t = 2 .. T, the multiplier is in
// decimal and in hexadecimal, and reals are written in the fewest digits
// that read back as the same double.
#ifndef GRID_FORMAT_RESULTTABLE_H
#define GRID_FORMAT_RESULTTABLE_H

#include <NTL/ZZ.h>

#include <string>
#include <vector>

// One candidate of a table: values[t - 2] = f_t for t = 2 .. T.
struct ResultRow {
   NTL::ZZ position, multiplier;
   double merit = 0;
   std::vector<double> values;
};

// Ranks rows best first by their doubles: the higher merit, and of equal
// merits the earlier position.
bool BetterRow(const ResultRow& x, const ResultRow& y);

// The weighted mean of S_t with weights 1/(t-1), values[i] being S_(first+i):
// H_T over the dimensions from first (above an MRG's order) to T.
double HarmonicScore(const std::vector<double>& values, long first = 2);

// "0x1f", "-0x1f", "0x0".
std::string HexText(const NTL::ZZ& x);

// The header of a table of dimensions 2 .. dims; positionName names the
// position column.
std::string TableHeader(long dims, const char* positionName);

// skip leaves the first values out of H_T: those of an MRG's dimensions up
// to its order k, whose points fill the grid, as gridmeter's H_T leaves them.
std::string TableRowLine(const ResultRow& row, long skip = 0);

// A row as TableRowLine writes it, with dims - 1 values; false for anything
// else.
bool ParseTableRow(ResultRow& row, const std::string& line, long dims);

#endif
