// Normalization factors: the reciprocal of the largest shortest-vector length
// a t-dimensional lattice of determinant m can have, or of a bound on it.
// Slot t-1 holds the factor of dimension t; the slot of dimension 1 is 0 and
// never used.
#ifndef GRID_LATTICE_MERIT_NORMTABLES_H
#define GRID_LATTICE_MERIT_NORMTABLES_H

#include "lattice/Limits.h"

#include <NTL/RR.h>
#include <NTL/ZZ.h>

#include <string>

// Center densities of the densest lattice packings, t <= 8, dimension 1
// first; above, the density table goes on with Rogers' bound (RogersDensity).
extern const double DensityTable[HermiteDims];

// The normalizations a run can choose.  Standard is each tool's own table:
// the density table for gridmeter, Hermite's for gridhunt, both carried on
// above their last dimension by Rogers' bound (L'Ecuyer's M_T).
enum class NormKind {
   Standard,
   Rogers,        // Rogers' bound on the centre density in every dimension
   BestLattice,   // the densest lattice packings known
   Upper          // the best proven upper bounds: values never exceed 1
};

// "rogers", "bestlat", "upper"; Standard has no name.  NormByName is false
// for any other name.
const char* NormName(NormKind kind);
bool NormByName(NormKind& kind, const std::string& name);

// What --norm takes: NormByName's names, and "hermite" for Standard, the
// name its tables give every dimension up to HermiteDims (Hermite's
// constants there, which the densest lattices attain), Rogers' bound
// carrying it on above.  A report records no name for Standard, so it is
// the same whether "hermite" was given or not.
bool NormOptionByName(NormKind& kind, const std::string& name);

// A table with each factor also kept as the real it is rounded from: for a
// modulus of a thousand bits or more the factor or the squared length leaves
// the range of a double, and values are then taken in reals.
struct NormTable {
   long dims = 0;   // slots 1 .. dims are filled
   double factor[MaxDims] = {};
   NTL::RR real[MaxDims];
   const char* name[MaxDims] = {};   // what normalizes each dimension, e.g. "rogers"
};

// 1 / (2 (delta d)^(1/t)) in RR at the current precision, each step
// rounded as the tables have always rounded it: the real of their density
// slots, whose double the tables take by a faster path where d has fewer
// than 900 bits (and the real is then that double).
NTL::RR RealDensityFactor(const NTL::ZZ& d, double delta, long t);

// Slots 2 .. dims (each real power costs some 0.1 ms, so a run builds only
// the dimensions it uses).  The density table: 1 / (2 (delta_t m)^(1/t)) for
// t = 2 .. 8, then Rogers' bound.  Hermite's: 1 / (sqrt(gamma_t) m^(1/t)) for
// t = 2 .. 8, gamma_t Hermite's constant, then Rogers' bound.  For the
// lattice of an MRG of order k, m^min(k,t), its determinant, takes the
// place of m.
void DensityNormTable(NormTable& norm, const NTL::ZZ& m, long dims = MaxDims, long order = 1);
void HermiteNormTable(NormTable& norm, const NTL::ZZ& m, long dims = MaxDims, long order = 1);

// Slot t alone of the table of a kind for each tool, for a lattice of
// determinant det (a projection's): the same factor, name and real as the
// tables' slot t of modulus det.
void MeterNormSlot(NormTable& norm, const NTL::ZZ& det, NormKind kind, long t);
void HuntNormSlot(NormTable& norm, const NTL::ZZ& det, NormKind kind, long t);

// The table of a kind for each tool: Standard is the density table for
// gridmeter and the Hermite table for gridhunt; the others are the same for
// both.
void MeterNormTable(NormTable& norm, const NTL::ZZ& m, NormKind kind, long dims = MaxDims,
                    long order = 1);
void HuntNormTable(NormTable& norm, const NTL::ZZ& m, NormKind kind, long dims = MaxDims,
                   long order = 1);

#endif
