#include "lattice/merit/Projections.h"

#include "lattice/Limits.h"
#include "lattice/estimate/FreshReduction.h"
#include "lattice/merit/SquareValue.h"

#include <algorithm>
#include <cmath>

using namespace NTL;

const NormTable& ProjectionNorm(ProjectionNorms& norms, const ZZ& det, long s)
{
   ProjectionNorms::Entry* e = nullptr;
   for (ProjectionNorms::Entry& x : norms.entries)
      if (x.det == det)
         e = &x;
   if (!e) {
      norms.entries.emplace_back();
      e = &norms.entries.back();
      e->det = det;
   }
   if (!e->built[s]) {
      if (norms.tool == NormTool::Meter)
         MeterNormSlot(e->table, det, norms.kind, s);
      else
         HuntNormSlot(e->table, det, norms.kind, s);
      e->built[s] = true;
   }
   return e->table;
}

ShortestVerdict JudgeProjection(ProjectionValue& v, const Generator& g,
                                const std::vector<long>& lags, NormKind kind, NormTool tool,
                                bool exact, const ZZ* squareBound)
{
   ProjectionNorms norms;
   norms.kind = kind;
   norms.tool = tool;
   return JudgeProjection(v, g, lags, norms, exact, squareBound);
}

ShortestVerdict JudgeProjection(ProjectionValue& v, const Generator& g,
                                const std::vector<long>& lags, ProjectionNorms& norms, bool exact,
                                const ZZ* squareBound)
{
   const long s = lags.size();
   v.lags = lags;
   if (s < 2 || s > MaxDims || !IsProjection(lags))
      return ShortestVerdict::Failed;
   Mat<ZZ> B = ProjectionDualBasis(g, lags, &v.determinant);
   const NormTable& norm = ProjectionNorm(norms, v.determinant, s);
   v.norm = norm.name[s - 1];
   if (exact) {
      static const ZZ none(-1);
      const ZZ& bound = squareBound ? *squareBound : none;
      // Pairs and triples of an LCG in machine words where they fit, as a
      // search takes them; column 0 of the basis holds -(a^(i_r) mod m).
      ShortestVerdict verdict;
      if (g.order == 1 && s <= 3) {
         const ZZ b = -B[1][0];
         if (s == 2)
            verdict = ExactShortestSquareAbove(v.square, g.modulus, b, 2, bound);
         else
            verdict = TripleShortestSquareAbove(v.square, g.modulus, b, -B[2][0], bound);
      }
      else
         verdict = BasisShortestSquareAbove(v.square, B, bound);
      if (verdict != ShortestVerdict::Above)
         return verdict;
   }
   else
      ReducedShortestSquare(v.square, B);
   v.value = ValueOfSquare(v.square, norm, s);
   if (!std::isnormal(v.value))
      v.real = RealValueOfSquare(v.square, norm, s);
   return ShortestVerdict::Above;
}

bool FillsGrid(const ProjectionValue& v, const Generator& g)
{
   return v.determinant == power(g.modulus, v.lags.size());
}

void FoldProjection(ProjectionMinimum& minimum, const ProjectionValue& v, const Generator& g)
{
   if (FillsGrid(v, g))
      return;
   const RR real = std::isnormal(v.value) ? conv<RR>(v.value) : v.real;
   if (minimum.any && real >= minimum.real)
      return;
   minimum.any = true;
   minimum.value = v.value;
   minimum.real = real;
   minimum.lags = v.lags;
}

ProjectionValue SuccessiveProjection(const DimensionValue& v, const Generator& g)
{
   ProjectionValue p;
   p.lags = LaggedCoordinates(1, v.t);
   p.determinant = power(g.modulus, std::min(g.order, v.t));
   p.square = v.square;
   p.value = v.value;
   p.real = v.real;
   p.norm = v.norm;
   return p;
}

DimensionValue ProjectionDimension(const ProjectionValue& v)
{
   DimensionValue d;
   d.t = v.lags.size();
   d.square = v.square;
   d.value = v.value;
   d.real = v.real;
   d.norm = v.norm;
   return d;
}

bool FigureOverSets(SetsFigure& f, const Generator& g, const std::vector<long>& t,
                    const std::vector<DimensionValue>& profile, ProjectionNorms& norms, bool exact,
                    std::vector<long>& failed)
{
   f = SetsFigure();
   for (const DimensionValue& v : profile)
      if (v.t <= t[0])
         FoldProjection(f.successive, SuccessiveProjection(v, g), g);
   f.family.assign(t.size() + 1, ProjectionMinimum());
   for (const std::vector<long>& lags : MeritProjections(t)) {
      ProjectionValue v;
      if (JudgeProjection(v, g, lags, norms, exact) != ShortestVerdict::Above) {
         failed = lags;
         return false;
      }
      FoldProjection(f.family[lags.size()], v, g);
      f.sets.push_back(v);
   }
   for (const ProjectionMinimum& m : f.family)
      if (m.any && (!f.all.any || m.real < f.all.real))
         f.all = m;
   if (f.successive.any && (!f.all.any || f.successive.real <= f.all.real))
      f.all = f.successive;
   return true;
}

std::string FamilyOfSize(long s)
{
   const char* names[] = {"", "successive", "pairs", "triples", "quadruples"};
   return s <= 4 ? names[s] : std::to_string(s) + "-sets";
}

namespace {

// Every set {0 < i_2 < ... < i_s <= top} extending prefix, in lexicographic
// order.
void Extend(std::vector<std::vector<long>>& sets, std::vector<long>& prefix, long s, long top)
{
   if ((long) prefix.size() == s) {
      sets.push_back(prefix);
      return;
   }
   for (long i = prefix.back() + 1; i <= top - (s - 1 - (long) prefix.size()); i++) {
      prefix.push_back(i);
      Extend(sets, prefix, s, top);
      prefix.pop_back();
   }
}

}   // namespace

std::vector<std::vector<long>> MeritProjections(const std::vector<long>& t)
{
   std::vector<std::vector<long>> sets;
   for (size_t s = 2; s <= t.size(); s++) {
      std::vector<long> prefix = {0};
      Extend(sets, prefix, s, t[s - 1] - 1);
   }
   return sets;
}

bool CheckMeritDimensions(const std::vector<long>& t, std::string& why)
{
   if (t.empty()) {
      why = "a figure of merit needs t_1";
      return false;
   }
   if (t[0] < 2 || t[0] > MaxDims) {
      why = "t_1 = " + std::to_string(t[0]) + " is outside 2 .. " + std::to_string(MaxDims);
      return false;
   }
   if ((long) t.size() > MaxDims) {
      why = "sets of more than " + std::to_string(MaxDims) + " coordinates are beyond the tools";
      return false;
   }
   double sets = 0;   // sum over s of C(t_s - 1, s - 1)
   for (size_t s = 2; s <= t.size(); s++) {
      if (t[s - 1] < (long) s || t[s - 1] > MaxProjectionLag) {
         why = "t_" + std::to_string(s) + " = " + std::to_string(t[s - 1]) + " is outside " +
               std::to_string(s) + " .. " + std::to_string(MaxProjectionLag);
         return false;
      }
      double c = 1;
      for (size_t j = 1; j < s; j++)
         c = c * (double) (t[s - 1] - j) / (double) j;
      sets += c;
   }
   if (sets > (double) MaxProjections) {
      why = "the figure has " + std::to_string((long long) sets) + " sets of coordinates, above " +
            std::to_string(MaxProjections);
      return false;
   }
   return true;
}

std::vector<long> LaggedCoordinates(long l, long t)
{
   std::vector<long> lags;
   for (long j = 0; j < t; j++)
      lags.push_back(j * l);
   return lags;
}

std::string CoordinatesText(const std::vector<long>& lags)
{
   std::string text;
   for (size_t r = 0; r < lags.size(); r++)
      text += (r ? "," : "") + std::to_string(lags[r]);
   return text;
}

double GeometricScore(const std::vector<double>& values, long first)
{
   double sum = 0, weights = 0;
   for (size_t i = 0; i < values.size(); i++) {
      if (!(values[i] > 0))
         return 0;
      const double w = 1.0 / (double) (first + (long) i - 1);
      sum += w * std::log(values[i]);
      weights += w;
   }
   return weights > 0 ? std::exp(sum / weights) : 0;
}
