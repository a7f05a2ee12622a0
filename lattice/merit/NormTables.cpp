#include "lattice/merit/NormTables.h"

#include "lattice/merit/PackingConstants.h"

#include <NTL/RR.h>

#include <mpfr.h>

#include <algorithm>
#include <vector>

using namespace NTL;

static_assert(PackingDims >= MaxDims, "every dimension has its packing constants");

const double DensityTable[HermiteDims] = {
   0.0,
   0.28867513459481287,   // 1/(2 sqrt 3)
   0.1767766952966369,    // 1/(4 sqrt 2)
   0.125,
   0.08838834764831845,   // 1/(8 sqrt 2)
   0.07216878364870322,   // 1/(8 sqrt 3)
   0.0625,
   0.0625,
};

namespace {

// The determinant of the dual lattice of an MRG of order k in dimension t.
ZZ Determinant(const ZZ& m, long order, long t)
{
   return order == 1 ? m : power(m, std::min(order, t));
}

// Below 2^FastDeterminantBits every factor 1 / (2 (delta d)^(1/t)) is a
// normal double (above 2^-460) and every square of the lattice converts to
// a finite double, so a value takes the factor's double alone, never its
// real.
const long FastDeterminantBits = 900;

// The double nearest 1 / (2 (delta d)^(1/t)) as the RR computation below
// rounds it, from MPFR at 128 bits.  delta d is exact in NumBits(d) + 53
// bits; its t-th root and the reciprocal of twice that, each correctly
// rounded, leave F within 2^-126 of the true value, and the RR value of 150
// bits lies far closer than 2^-120 to it (its logarithm and exponential keep
// ten and more guard bits; a test compares the two on random moduli), so
// both lie inside F (1 -+ 2^-119).  Where the ends of that interval round to
// one double, that double is the RR value's nearest too; where they do not,
// some 2^-66 of the slots, false leaves the slot to RR.
bool FastDensityFactor(double& factor, const ZZ& d, double delta, long t)
{
   const long bits = NumBits(d);
   std::vector<unsigned char> bytes(NumBytes(d));
   BytesFromZZ(bytes.data(), d, (long) bytes.size());
   mpz_t z;
   mpz_init(z);
   mpz_import(z, bytes.size(), -1, 1, 0, 0, bytes.data());
   mpfr_t p, f, e, lo, hi;
   mpfr_init2(p, bits + 53);
   mpfr_inits2(128, f, e, lo, hi, (mpfr_ptr) nullptr);
   mpfr_set_z(p, z, MPFR_RNDN);
   mpfr_mul_d(p, p, delta, MPFR_RNDN);
   mpfr_rootn_ui(f, p, (unsigned long) t, MPFR_RNDN);
   mpfr_mul_2ui(f, f, 1, MPFR_RNDN);
   mpfr_ui_div(f, 1, f, MPFR_RNDN);
   mpfr_div_2ui(e, f, 119, MPFR_RNDN);
   mpfr_sub(lo, f, e, MPFR_RNDD);
   mpfr_add(hi, f, e, MPFR_RNDU);
   factor = mpfr_get_d(lo, MPFR_RNDN);
   const bool settled = factor == mpfr_get_d(hi, MPFR_RNDN);
   mpfr_clears(p, f, e, lo, hi, (mpfr_ptr) nullptr);
   mpz_clear(z);
   return settled;
}

// Slots from .. to of 1 / (2 (delta_t d)^(1/t)), delta_t = density[t - 1],
// d = m^min(order, t).  Where d stays below 2^FastDeterminantBits, the
// factor comes from FastDensityFactor and its real is the factor itself.
void DensityFactors(NormTable& norm, const ZZ& m, const double* density, long from, long to,
                    const char* name, long order)
{
   for (long t = from; t <= to; t++) {
      const ZZ d = Determinant(m, order, t);
      norm.name[t - 1] = name;
      if (NumBits(d) < FastDeterminantBits && density[t - 1] > 0 &&
          FastDensityFactor(norm.factor[t - 1], d, density[t - 1], t)) {
         conv(norm.real[t - 1], norm.factor[t - 1]);
         continue;
      }
      norm.real[t - 1] = RealDensityFactor(d, density[t - 1], t);
      norm.factor[t - 1] = to_double(norm.real[t - 1]);
   }
}

}   // namespace

RR RealDensityFactor(const ZZ& d, double delta, long t)
{
   RR two = to_RR(2L);
   RR M = to_RR(d);
   RR P = to_RR(delta) * M;
   RR one = to_RR(1.0);
   RR T = to_RR(t);
   RR E = one / T;
   RR Q = pow(P, E);
   RR D = two * Q;
   return 1.0 / D;
}

// Slots from .. to of the density table.
void DensitySlots(NormTable& norm, const ZZ& m, long from, long to, long order)
{
   DensityFactors(norm, m, DensityTable, from, std::min(to, HermiteDims), "hermite", order);
   DensityFactors(norm, m, RogersDensity, std::max(from, HermiteDims + 1), to, "rogers", order);
}

void DensityNormTable(NormTable& norm, const ZZ& m, long dims, long order)
{
   norm.dims = dims;
   norm.factor[0] = 0.0;
   DensitySlots(norm, m, 2, dims, order);
}

namespace {

// sqrt(gamma_t) = c^e, and h = 1/t, as the doubles nearest the exact values.
struct HermiteConstant {
   double c, e, h;
};

const HermiteConstant Hermite[HermiteDims] = {
   {0.0, 0.0, 0.0},
   {1.3333333333333333, 0.25, 0.5},
   {2.0, 0.16666666666666666, 0.3333333333333333},
   {2.0, 0.25, 0.25},
   {2.0, 0.3, 0.2},
   {21.333333333333332, 0.08333333333333333, 0.16666666666666666},
   {2.0, 0.42857142857142855, 0.14285714285714285},
   {2.0, 0.5, 0.125},
};

}   // namespace

namespace {

// Slots from .. to of Hermite's table.
void HermiteSlots(NormTable& norm, const ZZ& m, long from, long to, long order)
{
   for (long t = from; t <= std::min(to, HermiteDims); t++) {
      const HermiteConstant& k = Hermite[t - 1];
      RR one = to_RR(1.0);
      RR C = to_RR(k.c);
      RR E = to_RR(k.e);
      RR P = pow(C, E);
      RR Q = one / P;
      RR M = to_RR(Determinant(m, order, t));
      RR H = to_RR(k.h);
      RR R = pow(M, H);
      RR F = Q / R;
      norm.real[t - 1] = F;
      norm.factor[t - 1] = to_double(F);
      norm.name[t - 1] = "hermite";
   }
   DensityFactors(norm, m, RogersDensity, std::max(from, HermiteDims + 1), to, "rogers", order);
}

}   // namespace

void HermiteNormTable(NormTable& norm, const ZZ& m, long dims, long order)
{
   norm.dims = dims;
   norm.factor[0] = 0.0;
   HermiteSlots(norm, m, 2, dims, order);
}

const char* NormName(NormKind kind)
{
   switch (kind) {
   case NormKind::Rogers:
      return "rogers";
   case NormKind::BestLattice:
      return "bestlat";
   case NormKind::Upper:
      return "upper";
   default:
      return nullptr;
   }
}

bool NormByName(NormKind& kind, const std::string& name)
{
   for (NormKind k : {NormKind::Rogers, NormKind::BestLattice, NormKind::Upper})
      if (name == NormName(k)) {
         kind = k;
         return true;
      }
   return false;
}

bool NormOptionByName(NormKind& kind, const std::string& name)
{
   if (name == "hermite") {
      kind = NormKind::Standard;
      return true;
   }
   return NormByName(kind, name);
}

namespace {

const double* ChosenDensity(NormKind kind)
{
   return kind == NormKind::Rogers        ? RogersDensity
          : kind == NormKind::BestLattice ? BestLatticeDensity
          : kind == NormKind::Upper       ? UpperDensity
                                          : nullptr;
}

// The same kinds for both tools; false for Standard.
bool ChosenNormTable(NormTable& norm, const ZZ& m, NormKind kind, long dims, long order)
{
   const double* density = ChosenDensity(kind);
   if (!density)
      return false;
   norm.dims = dims;
   norm.factor[0] = 0.0;
   DensityFactors(norm, m, density, 2, dims, NormName(kind), order);
   return true;
}

}   // namespace

void MeterNormTable(NormTable& norm, const ZZ& m, NormKind kind, long dims, long order)
{
   if (!ChosenNormTable(norm, m, kind, dims, order))
      DensityNormTable(norm, m, dims, order);
}

void HuntNormTable(NormTable& norm, const ZZ& m, NormKind kind, long dims, long order)
{
   if (!ChosenNormTable(norm, m, kind, dims, order))
      HermiteNormTable(norm, m, dims, order);
}

void MeterNormSlot(NormTable& norm, const ZZ& det, NormKind kind, long t)
{
   if (const double* density = ChosenDensity(kind))
      DensityFactors(norm, det, density, t, t, NormName(kind), 1);
   else
      DensitySlots(norm, det, t, t, 1);
}

void HuntNormSlot(NormTable& norm, const ZZ& det, NormKind kind, long t)
{
   if (const double* density = ChosenDensity(kind))
      DensityFactors(norm, det, density, t, t, NormName(kind), 1);
   else
      HermiteSlots(norm, det, t, t, 1);
}
