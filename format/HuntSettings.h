// The settings of a multiplier search as its report's second line records
// them, written and read in one place.
//
//   settings first <F> last <L> dims <T> mode <estimate|exact>
//            [space range|sample min <A> max <B> [generator mcg|generator mwc <b> <r>]
//             [seed <S>[,<S>...]]]
//            | generator mrg <P1> <M1> [<P2> <M2>] [bits <B>] [fast]
//              space box|sample [seed <S>[,<S>...]]
//            [figure projections <T1>,...,<TD>|[figure geometric] [figure lag <L>]]
//            [norm rogers|bestlat|upper] [record <X>] [log step <X>]
//            [table top <N>|table above <X> [per lattice]]
//
// Fields are tab-separated; the line is written only when a setting is not
// the default.  A line without a record or a log step has them 0, as
// every report had before they were recorded.
#ifndef GRID_FORMAT_HUNTSETTINGS_H
#define GRID_FORMAT_HUNTSETTINGS_H

#include "lattice/merit/NormTables.h"

#include <NTL/ZZ.h>

#include <string>
#include <vector>

// Which multipliers a search examines, and what a position is.
enum class HuntSpace {
   Exponents,   // g^e mod m for e coprime to m - 1; the position is e
   Range,       // the admissible multipliers of min .. max in increasing order; the index
                // (for an MRG, the vectors of the box by their number)
   Sample       // draws from those, by seed; the draw's number
};

// A search's defaults, which its report leaves out and gridhunt's options
// start from.
const long DefaultFirst = 1, DefaultLast = 10000, DefaultDims = 8;

// The log step of a range unless asked otherwise.  In increasing order the
// merits of a range can rise with nearly every candidate (below the square
// root of m, S_2 grows with a), and the step bounds its log to 10001
// improvements; exponents and samples are in effect random, with about
// ln N records in N candidates.
const double DefaultRangeLogStep = 1e-4;

// What a search covers and how it scores.
struct HuntSettings {
   NTL::ZZ first{DefaultFirst}, last{DefaultLast};   // positions
   long dims = DefaultDims;
   bool exact = false;
   HuntSpace space = HuntSpace::Exponents;
   NTL::ZZ min, max;   // the range of multipliers (Range, Sample)
   bool mcg = false;   // 2^k: the multiplicative generator, on the lattice of 2^(k-2)
   // An MRG, or with two, a combined MRG: each component's pattern of
   // coefficients (search/MrgSpace.h) and prime modulus; --coefficient-bits
   // and --fast narrow every coefficient.
   std::vector<std::string> patterns;
   std::vector<NTL::ZZ> moduli;
   long coefficientBits = 0;
   bool fast = false;
   // A multiply-with-carry search: the multipliers of the range, of base
   // mwcBase (a power of two) and lag mwcLag >= 1.
   NTL::ZZ mwcBase;
   long mwcLag = 0;
   // Sample: a run's one seed; a merge's in increasing order, draws 1 .. n of
   // the i-th at positions (i-1) n + 1 .. i n.
   std::vector<NTL::ZZ> seeds;
   // The figure: M_{t_1, ..., t_d} over sets of coordinates when projections
   // holds t_1 .. t_d (dims is then t_1); otherwise, with lag > 1, the
   // successive dimensions of the coordinates 0, lag, 2 lag, ...
   std::vector<long> projections;
   long lag = 1;
   bool geometric = false;   // G_T of the successive dimensions instead of their minimum
   NormKind norm = NormKind::Standard;
   // The merit the record starts at: only a candidate above it is logged or
   // enters the table.
   double record = 0;
   // Above 0, only an improvement that raises the record to a higher multiple
   // of the step is logged at once, and the best last (RaisesLevel, in
   // search/Record.h).
   double logStep = 0;
   // The table of results: the top best candidates, or every one whose merit
   // is at least above; none when both are 0.
   long top = 0;
   double above = 0;
   bool perLattice = false;   // the table keeps one row per lattice
};

bool operator==(const HuntSettings& a, const HuntSettings& b);

// Whether the candidates are MRGs' coefficient vectors.
inline bool IsMrgSearch(const HuntSettings& s)
{
   return !s.patterns.empty();
}

inline bool IsMwcSearch(const HuntSettings& s)
{
   return s.mwcLag > 0;
}

// What a position of the space is called in messages: "exponent" or "position".
const char* PositionName(const HuntSettings& s);
bool IsDefault(const HuntSettings& s);
inline bool HasTable(const HuntSettings& s)
{
   return s.top > 0 || s.above > 0;
}

std::string SettingsLine(const HuntSettings& s);

// The fields of a settings line, "settings" first; false unless they are as
// SettingsLine writes them.
bool ParseSettingsLine(HuntSettings& s, const std::vector<std::string>& fields);

#endif
