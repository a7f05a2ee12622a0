/*
 * Picks the code for each kind of search space: exponents, MRG, MWC, and a plain range of
 * multipliers when none of the others applies. MakeSource prepares a source for scanning a stretch
 * of positions, while CandidateAt and MeritOf work out one position or one multiplier from the
 * same setup and settings, without a source. MeritOf takes its rule from SearchMeritRule.
 */
#include "search/Space.h"

#include "lattice/merit/GeneratorMerit.h"
#include "search/Exponents.h"
#include "search/MrgSearch.h"
#include "search/Multipliers.h"
#include "search/MwcSearch.h"

#include <algorithm>

using namespace NTL;

std::unique_ptr<CandidateSource> MakeSource(const HuntSetup& setup, const HuntSettings& settings,
                                            const ZZ& first, const ZZ& last)
{
   if (settings.space == HuntSpace::Exponents) {
      auto source = std::make_unique<ExponentSource>();
      PrepareExponents(*source, setup.m, setup.g, setup.factors, first, last);
      // the record of a resumed search covers its positions from the first on
      source->mirror = settings.exact && !HasTable(settings);
      source->mirrorFloor = settings.first;
      return source;
   }
   if (IsMrgSearch(settings)) {
      auto source = std::make_unique<MrgSource>();
      PrepareMrgSource(*source, setup, settings);
      return source;
   }
   if (IsMwcSearch(settings)) {
      auto source = std::make_unique<MwcSource>();
      PrepareMwcSource(*source, setup, settings);
      return source;
   }
   auto source = std::make_unique<RangeSource>();
   PrepareRangeSource(*source, setup, settings);
   return source;
}

bool CandidateAt(ZZ& a, const HuntSetup& setup, const HuntSettings& settings, const ZZ& position)
{
   // Positions count from 1. Outside the space, a is left as it was.
   if (position < 1 || position > SpaceSize(setup, settings))
      return false;
   if (settings.space == HuntSpace::Exponents) {
      a = PowerMod(setup.g, position, setup.m);
      // a is already set when this is false. With m = 23, position 2 shares the factor 2 with 22
      // and is refused, while position 3 passes.
      return GCD(position, setup.m - 1) == 1;
   }
   a = RangeMultiplier(setup, settings, position);
   return IsMrgSearch(settings)   ? MrgAdmissible(setup, a)
          : IsMwcSearch(settings) ? MwcAdmissible(setup, a)
                                  : RangeAdmissible(setup, a);
}

MeritRule SearchMeritRule(const HuntSetup& setup, const HuntSettings& settings)
{
   MeritRule rule;
   rule.dims = settings.dims;
   rule.norm = &setup.norm;
   rule.exact = settings.exact;
   if (!settings.projections.empty())
      rule.projections = &setup.projections;
   rule.lag = settings.lag;
   rule.geometric = settings.geometric;
   rule.atMostOne = settings.norm != NormKind::BestLattice;
   rule.normKind = settings.norm;
   return rule;
}

bool MeritOf(double& merit, const HuntSetup& setup, const HuntSettings& settings, const ZZ& a,
             std::vector<double>* values)
{
   const MeritRule rule = SearchMeritRule(setup, settings);
   if (values)
      values->assign(MeritValues(rule), 0.0);
   if (IsMrgSearch(settings)) {
      Generator g;
      MrgAt(g, setup, a);
      return GeneratorMerit(merit, g, rule, values ? values->data() : nullptr);
   }
   if (IsMwcSearch(settings)) {
      Generator g;
      NormTable norm;
      MwcAt(g, norm, setup, a, true);
      // MwcAt fills a normalization for this one candidate, so the rule is copied and pointed at
      // the local table, which outlives the call below.
      MeritRule own = rule;
      own.norm = &norm;
      return GeneratorMerit(merit, g, own, values ? values->data() : nullptr);
   }
   ZZ reduced;
   return FigureOfMerit(merit, setup.lattice,
                        LatticeMultiplier(reduced, a, setup.lattice, ReducesMultipliers(setup)),
                        rule, values ? values->data() : nullptr);
}

// Example for a prime m = 13 with g set: a = 6 has the inverse 11, so the name starts as 6; 13 -
// 11 = 2 is less and becomes the name. Starting from 2, 7 or 11 gives 2 as well.
void LatticeName(ZZ& name, const HuntSetup& setup, const ZZ& a)
{
   const ZZ& m = setup.lattice;
   ZZ b, inverse;
   rem(b, a, m);
   // A nonzero status means that b shares a factor with m and has no inverse, so b itself is the
   // name.
   if (InvModStatus(inverse, b, m) != 0) {
      name = b;
      return;
   }
   name = std::min(b, inverse);
   // The lattice of -b is that of b with every other coordinate negated.
   if (!IsZero(setup.g) && rem(m, 4) == 1 && m - std::max(b, inverse) < name)
      name = m - std::max(b, inverse);
}

std::string ShownCandidate(const HuntSetup& setup, const HuntSettings& settings, const ZZ& a)
{
   // A number below 1 is no candidate, and there is nothing to format.
   if (a < 1)
      return std::string();
   return IsMrgSearch(settings)   ? MrgText(setup, a)
          : IsMwcSearch(settings) ? MwcText(setup, a)
                                  : std::string();
}
