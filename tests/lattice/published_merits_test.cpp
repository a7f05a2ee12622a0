// Figures of merit against the published tables: L'Ecuyer's M_8, M_16 and
// M_32, the minimum of the exact S_t over t = 2 .. T, normalized by
// Hermite's constants up to 8 and Rogers' bound above.
#include "lattice/merit/FigureOfMerit.h"
#include "lattice/merit/NormTables.h"

#include <gtest/gtest.h>

using namespace NTL;

namespace {

struct Published {
   const char* m;
   const char* a;
   double merit[3];   // M_8, M_16, M_32
};

// P. L'Ecuyer, "Tables of linear congruential generators of different sizes
// and good lattice structure", Math. Comp. 68 (1999), 249-260, as corrected
// by its errata of July 2005: table 2 (prime m, each a with its inverse a*)
// and table 4 (m = 2^e, c odd: the full-period lattice of m).
const Published Rows[] = {
   {"1021", "65", {0.69069, 0.66317, 0.61872}},
   {"1021", "377", {0.69069, 0.66317, 0.61872}},
   {"1021", "644", {0.69069, 0.66317, 0.61872}},
   {"1021", "956", {0.69069, 0.66317, 0.61872}},
   {"4093", "209", {0.67296, 0.60649, 0.60649}},
   {"4093", "3884", {0.67296, 0.60649, 0.60649}},
   {"4093", "352", {0.64259, 0.64259, 0.64259}},
   {"4093", "3741", {0.64259, 0.64259, 0.64259}},
   {"1073741824", "438293613", {0.75107, 0.58300, 0.58300}},
   {"1073741824", "523592853", {0.70068, 0.67686, 0.64694}},
   {"1073741824", "116646453", {0.67718, 0.67420, 0.67107}},
   {"2147483648", "37769685", {0.75896, 0.59146, 0.59146}},
   {"2147483648", "20501397", {0.67787, 0.67787, 0.66548}},
   {"4294967296", "2891336453", {0.75466, 0.56806, 0.56806}},
   {"4294967296", "29943829", {0.67429, 0.67105, 0.58062}},
   {"4294967296", "32310901", {0.65630, 0.65336, 0.65336}},
   {"8589934592", "5080384621", {0.66619, 0.66604, 0.66604}},
   {"17179869184", "50004141", {0.68442, 0.67057, 0.65570}},
   {"34359738368", "22475205", {0.74676, 0.51736, 0.51736}},
};

}   // namespace

TEST(PublishedMerits, LEcuyerTablesWithErrata)
{
   for (const Published& p : Rows) {
      const ZZ m = conv<ZZ>(p.m), a = conv<ZZ>(p.a);
      NormTable norm;
      HuntNormTable(norm, m, NormKind::Standard);
      const long dims[] = {8, 16, 32};
      for (int i = 0; i < 3; i++) {
         double merit;
         ASSERT_TRUE(FigureOfMerit(merit, m, a, MeritRule{dims[i], &norm, true}));
         EXPECT_NEAR(merit, p.merit[i], 1e-5) << p.m << " " << p.a << " M_" << dims[i];
      }
   }
}
