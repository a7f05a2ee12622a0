/*
 * Sets up a search over multipliers a of MWC generators with modulus a*b^r - 1, and scores its
 * candidates. Unlike a range with a fixed modulus, each a has a modulus of its own, so one norm
 * table cannot serve them all. PrepareMwcHunt builds a table for a reference modulus, GeneratorOf
 * has MwcAt adapt it to each candidate, and Rescore builds the candidate's own table instead.
 */
#include "search/MwcSearch.h"

#include "lattice/merit/GeneratorMerit.h"
#include "run/Text.h"

#include <cmath>

using namespace NTL;

bool PrepareMwcHunt(HuntSetup& s, const ZZ& m, const Vec<ZZ>& factors, const HuntSettings& settings,
                    std::string& error)
{
   s = HuntSetup();
   const ZZ& b = settings.mwcBase;
   const long r = settings.mwcLag;
   if (m != b || b < 2 || !PowerOfTwoExponent(b)) {
      error = "the base " + Text(b) + " of --mwc must be a power of two, 2 or more";
      return false;
   }
   if (factors.length() > 0) {
      error = "an MWC search takes no factors";
      return false;
   }
   if (settings.min < 1 || settings.min > settings.max) {
      error = "the multipliers " + Text(settings.min) + ".." + Text(settings.max) +
              " are not a range from 1 up";
      return false;
   }
   // Tested before any power is formed, so a huge b^r is never computed. The sum is an upper
   // bound, since b = 2^e counts as e + 1 bits for each factor.
   if (NumBits(b) * r + NumBits(settings.max) > 2000) {
      error = "the moduli a*b^r - 1 would pass 2000 bits";
      return false;
   }
   s.m = b;
   s.mwcLag = r;
   s.normKind = settings.norm;
   s.twoPower = PowerOfTwoExponent(b);
   s.start = settings.min;
   s.step = 1;
   s.count = settings.max - settings.min + 1;
   // The reference modulus: that of the range's middle multiplier.
   const ZZ middle = (settings.min + settings.max) / 2;
   s.lattice = middle * power(b, r) - 1;
   if (s.lattice < 5) {
      error = "the moduli a*b^r - 1 of the range are too small";
      return false;
   }
   const long dims = std::max(settings.dims, (long) settings.projections.size());
   HuntNormTable(s.norm, s.lattice, settings.norm, std::min(dims, MaxDims));
   if (!settings.projections.empty())
      StartProjectionRule(s.projections, settings.projections);
   return true;
}

void PrepareMwcSource(MwcSource& source, const HuntSetup& setup, const HuntSettings& settings)
{
   PrepareRangeSource(source, setup, settings);
   source.general = true;
   source.normPerCandidate = true;
}

void MwcAt(Generator& g, NormTable& norm, const HuntSetup& setup, const ZZ& a, bool own)
{
   // g may hold a generator of another kind, whose order and coefficients
   // MwcGenerator leaves as they are.
   g.order = 1;
   g.components.clear();
   g.coefficients.clear();
   std::string why;
   MwcGenerator(g, a, setup.m, setup.mwcLag, why);
   // The exact table goes up to the same number of dimensions as the reference one.
   if (own) {
      HuntNormTable(norm, g.modulus, setup.normKind, setup.norm.dims);
      return;
   }
   // log(m_0) - log(m), exact enough for moduli of a range: each factor
   // moves by its t-th root.
   const double shift = log(setup.lattice) - log(g.modulus);
   const NormTable& unit = setup.norm;
   norm.dims = unit.dims;
   // Dimension t is scaled by (m_0 / m)^(1/t): a modulus four times the reference halves the
   // factor at t = 2. The real copy is converted after the scaling so that both agree.
   for (long t = 2; t <= unit.dims; t++) {
      norm.factor[t - 1] = unit.factor[t - 1] * std::exp(shift / (double) t);
      norm.name[t - 1] = unit.name[t - 1];
      conv(norm.real[t - 1], norm.factor[t - 1]);
   }
}

void MwcSource::GeneratorOf(Generator& g, const NormTable*& norm, const ZZ& a) const
{
   // The caller gets a pointer to this thread's table, which the thread's next call overwrites, so
   // it must be used before then.
   thread_local NormTable table;
   MwcAt(g, table, *setup, a);
   norm = &table;
}

bool MwcSource::Rescore(double& merit, double* values, const MeritRule& rule, const ZZ& a) const
{
   thread_local Generator g;
   thread_local NormTable norm;
   MwcAt(g, norm, *setup, a, true);
   // The rule is copied so that the caller's keeps its own table.
   MeritRule own = rule;
   own.norm = &norm;
   return GeneratorMerit(merit, g, own, values);
}

bool MwcAdmissible(const HuntSetup& setup, const ZZ& a)
{
   return IsSafeMwcModulus(a * power(setup.m, setup.mwcLag) - 1);
}

bool MwcSource::Admissible(const ZZ& a) const
{
   return MwcAdmissible(*setup, a);
}

std::string MwcText(const HuntSetup& setup, const ZZ& a)
{
   // Shows the modulus rather than the multiplier: a = 3, b = 4 and r = 2 give [47].
   return "[" + Text(a * power(setup.m, setup.mwcLag) - 1) + "]";
}
