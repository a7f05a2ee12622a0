#include "format/HuntSettings.h"

#include "lattice/merit/Projections.h"
#include "run/ParseNumber.h"
#include "run/Text.h"

using namespace NTL;

namespace {

// A real of the line above low and below high, or equal to high too.
bool RealField(double& x, const std::string& text, double low, double high, bool toHigh = false)
{
   return ParseReal(x, text.c_str()) && x > low && (x < high || (toHigh && x == high));
}

// The figure's fields, if any: "figure projections T1,...,TD" of t_1 =
// dims, or "figure geometric", "figure lag L" for L >= 2, or both.
bool ParseFigure(HuntSettings& s, const std::vector<std::string>& f, size_t& i)
{
   if (i + 1 < f.size() && f[i] == "figure" && f[i + 1] == "geometric") {
      s.geometric = true;
      i += 2;
      if (i + 1 < f.size() && f[i] == "figure" && f[i + 1] == "projections")
         return false;
   }
   if (i + 2 >= f.size() || f[i] != "figure")
      return true;
   std::vector<ZZ> numbers;
   if (!ParseIntegerList(numbers, f[i + 2].c_str()) || numbers.empty())
      return false;
   for (const ZZ& x : numbers)
      if (x < 1 || x > MaxProjectionLag)
         return false;
   std::string why;
   if (f[i + 1] == "projections") {
      for (const ZZ& x : numbers)
         s.projections.push_back(conv<long>(x));
      if (!CheckMeritDimensions(s.projections, why) || s.projections[0] != s.dims)
         return false;
   }
   else if (f[i + 1] != "lag" || numbers.size() != 1 || numbers[0] < 2 ||
            (s.dims - 1) * conv<long>(numbers[0]) > MaxProjectionLag)
      return false;
   else
      s.lag = conv<long>(numbers[0]);
   i += 3;
   return true;
}

// The optional fields after the space's: the figure, a normalization, the
// record's start, the log step, then a table.
bool ParseScoring(HuntSettings& s, const std::vector<std::string>& f, size_t i)
{
   if (!ParseFigure(s, f, i))
      return false;
   if (i + 1 < f.size() && f[i] == "norm") {
      if (!NormByName(s.norm, f[i + 1]))
         return false;
      i += 2;
   }
   if (i + 1 < f.size() && f[i] == "record") {
      if (!RealField(s.record, f[i + 1], 0, 1))
         return false;
      i += 2;
   }
   if (i + 2 < f.size() && f[i] == "log") {
      if (f[i + 1] != "step" || !RealField(s.logStep, f[i + 2], 0, 1, true))
         return false;
      i += 3;
   }
   if (i + 2 < f.size() && f[i] == "table") {
      ZZ n;
      if (f[i + 1] == "top") {
         if (!ParseStrictInteger(n, f[i + 2]) || n < 1 || NumBits(n) > 62)
            return false;
         s.top = conv<long>(n);
      }
      else if (f[i + 1] != "above" || !ParseReal(s.above, f[i + 2].c_str()) ||
               !(s.above > 0 && s.above <= 1))
         return false;
      i += 3;
      if (i + 1 < f.size() && f[i] == "per" && f[i + 1] == "lattice") {
         s.perLattice = true;
         i += 2;
      }
   }
   return i == f.size();
}

// The seeds of a sample, "seed S1,S2,...".
bool ParseSeeds(HuntSettings& s, const std::vector<std::string>& f, size_t& i)
{
   if (i + 1 >= f.size() || f[i] != "seed")
      return false;
   for (const std::string& text : Split(f[i + 1], ',')) {
      s.seeds.emplace_back();
      if (!ParseStrictInteger(s.seeds.back(), text) || sign(s.seeds.back()) < 0)
         return false;
   }
   i += 2;
   return true;
}

// An MRG's space from field i on, after "generator mrg"; i ends after it.
bool ParseMrgSpace(HuntSettings& s, const std::vector<std::string>& f, size_t& i)
{
   while (s.patterns.size() < 2 && i + 1 < f.size() && f[i] != "bits" && f[i] != "fast" &&
          f[i] != "space") {
      ZZ m;
      if (f[i].empty() || !ParseStrictInteger(m, f[i + 1]) || m < 3)
         return false;
      s.patterns.push_back(f[i]);
      s.moduli.push_back(m);
      i += 2;
   }
   if (s.patterns.empty())
      return false;
   if (i + 1 < f.size() && f[i] == "bits") {
      ZZ b;
      if (!ParseStrictInteger(b, f[i + 1]) || b < 1 || b > 4096)
         return false;
      s.coefficientBits = conv<long>(b);
      i += 2;
   }
   if (i < f.size() && f[i] == "fast") {
      s.fast = true;
      i++;
   }
   if (i + 1 >= f.size() || f[i] != "space")
      return false;
   if (f[i + 1] == "box")
      s.space = HuntSpace::Range;
   else if (f[i + 1] == "sample")
      s.space = HuntSpace::Sample;
   else
      return false;
   i += 2;
   return s.space != HuntSpace::Sample || ParseSeeds(s, f, i);
}

}   // namespace

bool operator==(const HuntSettings& a, const HuntSettings& b)
{
   return a.first == b.first && a.last == b.last && a.dims == b.dims && a.exact == b.exact &&
          a.space == b.space && a.min == b.min && a.max == b.max && a.mcg == b.mcg &&
          a.seeds == b.seeds && a.projections == b.projections && a.lag == b.lag &&
          a.geometric == b.geometric && a.norm == b.norm && a.record == b.record &&
          a.logStep == b.logStep && a.top == b.top && a.above == b.above &&
          a.perLattice == b.perLattice && a.patterns == b.patterns && a.moduli == b.moduli &&
          a.coefficientBits == b.coefficientBits && a.fast == b.fast && a.mwcBase == b.mwcBase &&
          a.mwcLag == b.mwcLag;
}

const char* PositionName(const HuntSettings& s)
{
   return s.space == HuntSpace::Exponents ? "exponent" : "position";
}

bool IsDefault(const HuntSettings& s)
{
   return s == HuntSettings();
}

std::string SettingsLine(const HuntSettings& s)
{
   std::string line = "settings\tfirst\t" + Text(s.first) + "\tlast\t" + Text(s.last) + "\tdims\t" +
                      Text(s.dims) + "\tmode\t" + (s.exact ? "exact" : "estimate");
   if (IsMrgSearch(s)) {
      line += "\tgenerator\tmrg";
      for (size_t c = 0; c < s.patterns.size(); c++)
         line += "\t" + s.patterns[c] + "\t" + Text(s.moduli[c]);
      if (s.coefficientBits)
         line += "\tbits\t" + Text(s.coefficientBits);
      if (s.fast)
         line += "\tfast";
      line += std::string("\tspace\t") + (s.space == HuntSpace::Sample ? "sample" : "box");
      if (s.space == HuntSpace::Sample)
         for (size_t i = 0; i < s.seeds.size(); i++)
            line += (i ? "," : "\tseed\t") + Text(s.seeds[i]);
   }
   else if (s.space != HuntSpace::Exponents) {
      line += std::string("\tspace\t") + (s.space == HuntSpace::Range ? "range" : "sample") +
              "\tmin\t" + Text(s.min) + "\tmax\t" + Text(s.max);
      if (s.mcg)
         line += "\tgenerator\tmcg";
      if (IsMwcSearch(s))
         line += "\tgenerator\tmwc\t" + Text(s.mwcBase) + "\t" + Text(s.mwcLag);
      if (s.space == HuntSpace::Sample)
         for (size_t i = 0; i < s.seeds.size(); i++)
            line += (i ? "," : "\tseed\t") + Text(s.seeds[i]);
   }
   if (!s.projections.empty())
      line += "\tfigure\tprojections\t" + CoordinatesText(s.projections);
   if (s.geometric)
      line += "\tfigure\tgeometric";
   if (s.projections.empty() && s.lag > 1)
      line += "\tfigure\tlag\t" + Text(s.lag);
   if (s.norm != NormKind::Standard)
      line += std::string("\tnorm\t") + NormName(s.norm);
   if (s.record > 0)
      line += "\trecord\t" + ExactText(s.record);
   if (s.logStep > 0)
      line += "\tlog\tstep\t" + ExactText(s.logStep);
   if (s.top > 0)
      line += "\ttable\ttop\t" + Text(s.top);
   else if (s.above > 0)
      line += "\ttable\tabove\t" + ExactText(s.above);
   if (HasTable(s) && s.perLattice)
      line += "\tper\tlattice";
   return line;
}

// The four fields that every line has, in order, then the search space's,
// then the scoring's, in the order SettingsLine writes.
bool ParseSettingsLine(HuntSettings& s, const std::vector<std::string>& f)
{
   ZZ dims;
   if (f.size() < 9 || f[0] != "settings" || f[1] != "first" || f[3] != "last" || f[5] != "dims" ||
       f[7] != "mode" || (f[8] != "exact" && f[8] != "estimate") ||
       !ParseStrictInteger(s.first, f[2]) || !ParseStrictInteger(s.last, f[4]) ||
       !ParseStrictInteger(dims, f[6]) || NumBits(dims) >= 16)
      return false;
   s.dims = conv<long>(dims);
   s.exact = f[8] == "exact";
   size_t i = 9;
   if (i + 1 < f.size() && f[i] == "generator" && f[i + 1] == "mrg") {
      i += 2;
      return ParseMrgSpace(s, f, i) && ParseScoring(s, f, i);
   }
   if (i == f.size() || f[i] != "space")
      return ParseScoring(s, f, i);
   if (f.size() < i + 6 || f[i + 2] != "min" || f[i + 4] != "max" ||
       !ParseStrictInteger(s.min, f[i + 3]) || !ParseStrictInteger(s.max, f[i + 5]))
      return false;
   if (f[i + 1] == "range")
      s.space = HuntSpace::Range;
   else if (f[i + 1] == "sample")
      s.space = HuntSpace::Sample;
   else
      return false;
   i += 6;
   if (i + 1 < f.size() && f[i] == "generator" && f[i + 1] == "mcg") {
      s.mcg = true;
      i += 2;
   }
   else if (i + 3 < f.size() && f[i] == "generator" && f[i + 1] == "mwc") {
      ZZ lag;
      if (!ParseStrictInteger(s.mwcBase, f[i + 2]) || s.mwcBase < 2 ||
          !ParseStrictInteger(lag, f[i + 3]) || lag < 1 || lag > 1000000)
         return false;
      s.mwcLag = conv<long>(lag);
      i += 4;
   }
   if (s.space == HuntSpace::Sample) {
      if (i + 1 >= f.size() || f[i] != "seed")
         return false;
      for (const std::string& text : Split(f[i + 1], ',')) {
         s.seeds.emplace_back();
         if (!ParseStrictInteger(s.seeds.back(), text))
            return false;
      }
      i += 2;
   }
   return ParseScoring(s, f, i);
}
