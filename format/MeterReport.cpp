#include "format/MeterReport.h"

#include "format/ResultTable.h"
#include "run/Text.h"

#include <algorithm>
#include <cmath>

using namespace NTL;

std::vector<std::string> MeterHeader(const ZZ& m, const ZZ& a, long dim, bool exact,
                                     const ZZ* latticeModulus, const char* normName)
{
   const std::string rule(62, '=');
   std::vector<std::string> lines = {rule, "Modul:\t\t\t" + Text(m)};
   if (latticeModulus)
      lines.push_back("Gitter-Modul:\t\t" + Text(*latticeModulus));
   lines.insert(lines.end(), {
                                "Multiplikator:\t\t" + Text(a),
                                "Dimension bis:\t\t" + Text(dim),
                             });
   if (normName)
      lines.push_back(std::string("Normierung:\t\t") + normName);
   lines.insert(lines.end(), {
                                rule,
                                exact ? "[k]\t[dim]\t[n_exact]\t" : "[k]\t[dim]\t[n_spect]\t",
                                "",
                             });
   return lines;
}

std::string CoefficientList(const std::vector<ZZ>& a)
{
   std::string list;
   for (size_t i = 0; i < a.size(); i++)
      list += (i ? "," : "") + Text(a[i]);
   return list;
}

std::vector<std::string> MeterHeader(const Generator& g, long dim, bool exact, const char* normName)
{
   typedef GeneratorKind Kind;
   if (g.kind == Kind::Lcg || g.kind == Kind::Mcg || (g.kind == Kind::Mrg && g.order == 1))
      return MeterHeader(g.m, g.a, dim, exact, g.kind == Kind::Mcg ? &g.modulus : nullptr,
                         normName);
   std::vector<std::string> lines = MeterHeader(g.m, g.a, dim, exact, nullptr, normName);
   // In place of the Modul and Multiplikator lines, lines 1 and 2.
   std::vector<std::string> kind;
   if (g.kind == Kind::Mwc)
      kind = {"Generator:\t\tMWC",
              "Multiplikator:\t\t" + Text(g.a),
              "Basis:\t\t\t" + Text(g.base),
              "Lag:\t\t\t" + Text(g.lag),
              "Gitter-Modul:\t\t" + Text(g.modulus),
              "Gitter-Multiplikator:\t" + Text(g.residue)};
   else if (g.kind == Kind::Mrg)
      kind = {"Generator:\t\tMRG", "Modul:\t\t\t" + Text(g.m),
              "Koeffizienten:\t\t" + CoefficientList(g.components[0].a),
              "Ordnung:\t\t" + Text(g.order)};
   else {
      kind = {"Generator:\t\tkombinierter MRG"};
      for (size_t j = 0; j < g.components.size(); j++)
         kind.push_back("Komponente " + Text(j + 1) + ":\t\t" + Text(g.components[j].m) + "\t" +
                        CoefficientList(g.components[j].a));
      kind.insert(kind.end(), {"Gitter-Modul:\t\t" + Text(g.modulus),
                               "Koeffizienten:\t\t" + CoefficientList(g.coefficients),
                               "Ordnung:\t\t" + Text(g.order)});
   }
   lines.erase(lines.begin() + 1, lines.begin() + 3);
   lines.insert(lines.begin() + 1, kind.begin(), kind.end());
   return lines;
}

std::string MeterValueLine(long t, double value)
{
   return Text(t) + "\t" + Text(value);
}

std::string ScientificText(const RR& value, long digits)
{
   if (IsZero(value))
      return "0";
   // value = d 10^(exponent - digits + 1), 10^(digits-1) <= d < 10^digits
   RR x = abs(value);
   long exponent = conv<long>(floor(log10(x)));
   const ZZ limit = power(ZZ(10), digits);
   ZZ d = RoundToZZ(x * power(to_RR(10), digits - 1 - exponent));
   if (d >= limit) {
      d /= 10;
      exponent++;
   }
   std::string text = Text(d);
   std::string mantissa = text.substr(0, 1) + "." + text.substr(1);
   while (mantissa.back() == '0')
      mantissa.pop_back();
   if (mantissa.back() == '.')
      mantissa.pop_back();
   std::string e = Text(exponent < 0 ? -exponent : exponent);
   return (sign(value) < 0 ? "-" : "") + mantissa + "e" + (exponent < 0 ? "-" : "+") +
          (e.size() < 2 ? "0" : "") + e;
}

std::string MeterValueLine(long t, const RR& value)
{
   return Text(t) + "\t" + ScientificText(value, 6);
}

std::string MeterValueLine(const DimensionValue& v)
{
   return std::isnormal(v.value) ? MeterValueLine(v.t, v.value) : MeterValueLine(v.t, v.real);
}

std::vector<std::string> MeterClosing(long seconds)
{
   return {"", "Time [s]:\t" + Text(seconds)};
}

std::vector<std::string> MeterMeritLines(const std::vector<DimensionValue>& profile, bool geometric,
                                         const std::string& suffix)
{
   std::vector<std::string> merits, harmonics, geometrics;
   RR logs(0);
   std::vector<double> values;
   const long first = profile.empty() ? 2 : profile.front().t;
   bool normal = true;
   double merit = 1;
   RR realMerit(1), sum(0), weights(0);
   for (const DimensionValue& v : profile) {
      const std::string t = Text(v.t);
      values.push_back(v.value);
      merit = std::min(merit, v.value);
      // Below the range of a double, from here on in reals.
      normal = normal && std::isnormal(v.value);
      const RR real = std::isnormal(v.value) ? conv<RR>(v.value) : v.real;
      if (real < realMerit)
         realMerit = real;
      sum += real / (v.t - 1);
      weights += 1 / conv<RR>(v.t - 1);
      merits.push_back("M_" + t + suffix + "\t" +
                       (normal ? ExactText(merit) : ScientificText(realMerit, 17)));
      harmonics.push_back(
         "H_" + t + suffix + "\t" +
         (normal ? ExactText(HarmonicScore(values, first)) : ScientificText(sum / weights, 17)));
      if (IsZero(real))
         logs = -1e300;   // a zero value makes the mean 0
      else
         logs += log(real) / (v.t - 1);
      geometrics.push_back("G_" + t + suffix + "\t" +
                           (normal ? ExactText(GeometricScore(values, first))
                                   : ScientificText(exp(logs / weights), 17)));
   }
   merits.insert(merits.end(), harmonics.begin(), harmonics.end());
   if (geometric)
      merits.insert(merits.end(), geometrics.begin(), geometrics.end());
   return merits;
}

std::vector<std::string> ProjectionMeritLine(const std::string& name,
                                             const ProjectionMinimum& minimum)
{
   if (!minimum.any)
      return {};
   return {
      name + "\t" +
      (std::isnormal(minimum.value) ? ExactText(minimum.value) : ScientificText(minimum.real, 17)) +
      "\t" + CoordinatesText(minimum.lags)};
}
