#include "format/HuntJson.h"

#include "format/ProjectionTable.h"
#include "lattice/merit/Projections.h"

#include "run/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace NTL;
using Json = nlohmann::ordered_json;

namespace {

const char* SpaceName(HuntSpace space)
{
   return space == HuntSpace::Range ? "range" : space == HuntSpace::Sample ? "sample" : "exponents";
}

Json VectorsJson(const std::vector<std::vector<ZZ>>& a)
{
   Json vectors = Json::array();
   for (const std::vector<ZZ>& v : a) {
      Json one = Json::array();
      for (const ZZ& x : v)
         one.push_back(Text(x));
      vectors.push_back(one);
   }
   return vectors;
}

Json SettingsJson(const HuntSettings& s)
{
   Json j;
   const bool mrg = IsMrgSearch(s);
   j["space"] = mrg && s.space == HuntSpace::Range ? "box" : SpaceName(s.space);
   if (mrg) {
      j["generator"] = "mrg";
      Json components = Json::array();
      for (size_t c = 0; c < s.patterns.size(); c++)
         components.push_back({{"pattern", s.patterns[c]}, {"modulus", Text(s.moduli[c])}});
      j["components"] = components;
      j["coefficient_bits"] = s.coefficientBits;
      j["fast"] = s.fast;
   }
   j["first"] = Text(s.first);
   j["last"] = Text(s.last);
   j["dims"] = s.dims;
   j["mode"] = s.exact ? "exact" : "estimate";
   // The figure, where it is not the minimum over dims.
   if (!s.projections.empty())
      j["projections"] = s.projections;
   if (s.lag > 1)
      j["lag"] = s.lag;
   if (s.geometric)
      j["geometric"] = true;
   const char* norm = NormName(s.norm);
   j["normalization"] = norm ? norm : "hermite";
   if (s.space != HuntSpace::Exponents && !mrg) {
      j["min"] = Text(s.min);
      j["max"] = Text(s.max);
      j["mcg"] = s.mcg;
      if (IsMwcSearch(s)) {
         j["generator"] = "mwc";
         j["mwc_base"] = Text(s.mwcBase);
         j["mwc_lag"] = s.mwcLag;
      }
   }
   if (s.space == HuntSpace::Sample) {
      Json seeds = Json::array();
      for (const ZZ& seed : s.seeds)
         seeds.push_back(Text(seed));
      j["seeds"] = seeds;
   }
   j["record"] = s.record;
   j["log_step"] = s.logStep;
   if (s.top > 0)
      j["top"] = s.top;
   else
      j["above"] = s.above;
   j["one_per_lattice"] = s.perLattice;
   return j;
}

}   // namespace

std::string HuntJson(const HuntJsonContent& c)
{
   Json j;
   j["tool"] = "gridhunt";
   j["modulus"] = Text(c.m);
   Json factors = Json::array();
   for (long i = 0; i < c.factors.length(); i++)
      factors.push_back(Text(c.factors[i]));
   j["factors"] = factors;
   j["primitive_root"] = IsZero(c.g) ? Json(nullptr) : Json(Text(c.g));
   j["lattice_modulus"] = Text(c.lattice);
   j["settings"] = SettingsJson(c.settings);
   j["position_name"] = PositionName(c.settings);
   // No candidate above the record's start: no best.
   if (IsZero(c.bestPosition))
      j["best"] = nullptr;
   else
      j["best"] = {{"position", Text(c.bestPosition)},
                   {"multiplier", Text(c.bestMultiplier)},
                   {"merit", c.bestMerit}};
   if (!IsZero(c.bestPosition) && !IsZero(c.bestModulus))
      j["best"]["modulus"] = Text(c.bestModulus);
   if (!IsZero(c.bestPosition) && !c.bestCoefficients.empty())
      j["best"]["coefficients"] = VectorsJson(c.bestCoefficients);
   // A figure over sets of coordinates keeps, in place of the values, each
   // family's minimum and the index of its set (ProjectionTable.h).
   const bool sets = !c.settings.projections.empty();
   ProjectionRule rule;
   if (sets)
      StartProjectionRule(rule, c.settings.projections);
   Json rows = Json::array();
   for (size_t i = 0; i < c.rows.size(); i++) {
      const ResultRow& r = c.rows[i];
      Json row = {{"merit", r.merit}};
      if (!sets)
         row["harmonic"] =
            HarmonicScore(std::vector<double>(r.values.begin() +
                                                 std::min<size_t>(c.harmonicSkip, r.values.size()),
                                              r.values.end()),
                          2 + c.harmonicSkip);
      row["multiplier"] = Text(r.multiplier);
      row["position"] = Text(r.position);
      if (i < c.moduli.size())
         row["modulus"] = Text(c.moduli[i]);
      if (i < c.coefficients.size())
         row["coefficients"] = VectorsJson(c.coefficients[i]);
      if (sets) {
         Json families = Json::array();
         for (long f = 0; f < (long) rule.t.size() && 2 * f + 1 < (long) r.values.size(); f++)
            families.push_back(
               {{"family", FamilyName(f)},
                {"value", r.values[2 * f]},
                {"coordinates", CoordinatesText(FamilySet(rule, f, (long) r.values[2 * f + 1]))}});
         row["families"] = families;
      }
      else
         row["values"] = r.values;
      if (i < c.lattices.size())
         row["lattice"] = Text(c.lattices[i]);
      rows.push_back(row);
   }
   j["rows"] = rows;
   return j.dump(1) + "\n";
}
