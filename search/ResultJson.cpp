#include "search/ResultJson.h"

#include "run/WholeFile.h"
#include "search/Space.h"

HuntJsonContent ResultJsonContent(const HuntSetup& setup, const HuntSettings& settings,
                                  const BestRecord& best, const ResultTable& table)
{
   HuntJsonContent c;
   c.m = setup.m;
   c.factors = setup.factors;
   c.g = setup.g;
   c.lattice = setup.lattice;
   c.settings = settings;
   c.bestPosition = best.position;
   c.bestMultiplier = best.multiplier;
   c.bestMerit = best.merit;
   c.rows = BestRows(table);
   if (IsMrgSearch(settings)) {
      c.harmonicSkip = setup.mrg.order - 1;
      if (!IsZero(best.position))
         MrgVectors(c.bestCoefficients, setup.mrg, best.multiplier);
      for (const ResultRow& row : c.rows) {
         c.coefficients.emplace_back();
         MrgVectors(c.coefficients.back(), setup.mrg, row.multiplier);
      }
   }
   if (IsMwcSearch(settings)) {
      const NTL::ZZ br = power(setup.m, setup.mwcLag);
      if (!IsZero(best.position))
         c.bestModulus = best.multiplier * br - 1;
      for (const ResultRow& row : c.rows)
         c.moduli.push_back(row.multiplier * br - 1);
   }
   if (settings.perLattice)
      for (const ResultRow& row : c.rows) {
         c.lattices.emplace_back();
         LatticeName(c.lattices.back(), setup, row.multiplier);
      }
   return c;
}

bool WriteResultJson(const std::string& path, const HuntSetup& setup, const HuntSettings& settings,
                     const BestRecord& best, const ResultTable& table, std::string& error)
{
   return ReplaceFile(path, HuntJson(ResultJsonContent(setup, settings, best, table)), error);
}
