// The kinds of generator the tools judge, and the lattice each one's points
// lie on: every kind enters the library here, as the dual basis of a
// dimension or of a set of coordinates.
//
// A full-period LCG x(n+1) = a x(n) + c mod m has the points of the lattice
// of (m, a), shifted.  A multiplicative generator modulo m = 2^k (k >= 3)
// with a = 5 (mod 8) and an odd seed keeps x(n) = x(0) (mod 4); then
// y(n) = (x(n) - r) / 4, r = x(0) mod 4, is a full-period LCG modulo
// 2^(k-2) with multiplier a (Knuth, TAOCP vol. 2, 3.3.4), and the points of
// successive outputs lie on a shifted copy of the lattice of (2^(k-2), a).
// With a = 3 (mod 8) the outputs alternate between two residue classes
// modulo 8 and the points form two cosets of that lattice: the families of
// hyperplanes that cover them are those of the lattice of (2^(k-1), a),
// twice as dense, so the values of 2^(k-2) would be wrong.
#ifndef GRID_LATTICE_GENERATOR_H
#define GRID_LATTICE_GENERATOR_H

#include <NTL/ZZ.h>
#include <NTL/mat_ZZ.h>

#include <string>
#include <vector>

enum class GeneratorKind {
   Lcg,   // x(n+1) = a x(n) + c mod m, on the lattice of (m, a)
   Mcg    // x(n+1) = a x(n) mod 2^k, a = 5 mod 8, on the lattice of (2^(k-2), a)
};

// A generator as given, and the lattice of its points: the dual lattice of
// t successive outputs is { h in Z^t : h_0 + h_1 a' + ... + h_(t-1) a'^(t-1)
// = 0 mod m' } for the lattice's modulus m' and multiplier a'.
struct Generator {
   GeneratorKind kind = GeneratorKind::Lcg;
   NTL::ZZ m, a;         // as given
   NTL::ZZ modulus;      // m' >= 1
   NTL::ZZ multiplier;   // a' as the dual basis takes it: an LCG's a as given, since the LLL
                         // estimate depends on the very basis of its powers
   NTL::ZZ residue;      // a' mod m', 0 <= residue < m': all an exact value depends on
};

// The LCG of multiplier a modulo m >= 1, any a.  False with the reason for
// m < 1.
bool LcgGenerator(Generator& g, const NTL::ZZ& m, const NTL::ZZ& a, std::string& why);

// The multiplicative generator of multiplier a modulo m = 2^k: false with
// the reason (MultiplicativeLattice's) unless k >= 3 and a = 5 mod 8.
bool McgGenerator(Generator& g, const NTL::ZZ& m, const NTL::ZZ& a, std::string& why);

// k when m = 2^k with k >= 1, else 0.
long PowerOfTwoExponent(const NTL::ZZ& m);

// m as a message that asks for 2^k shows it, so that it is not read as k:
// "4 = 2^2", "12, no power of two".
std::string ModulusAsPower(const NTL::ZZ& m);

// The lattice of the multiplicative generator of multiplier a modulo m:
// modulus 2^(k-2) and multiplier a mod 2^(k-2).  False with the reason when
// m is not 2^k with k >= 3, or a mod m is not 5 mod 8.
bool MultiplicativeLattice(NTL::ZZ& latticeModulus, NTL::ZZ& latticeMultiplier, const NTL::ZZ& m,
                           const NTL::ZZ& a, std::string& why);

// The dual basis of t >= 1 successive outputs: the row (m', 0, ..., 0) and,
// for j = 1 .. t-1, -(a'^j) in column 0 and 1 in column j.  The powers are
// exact and unreduced: the LLL estimate depends on the very basis it starts
// from.
NTL::Mat<NTL::ZZ> DualBasis(const Generator& g, long t);

// The same for the multiplier a and modulus m of a lattice directly.
NTL::Mat<NTL::ZZ> DualBasis(const NTL::ZZ& m, const NTL::ZZ& a, long t);

// The dual basis of the coordinates (x(n + i_1), ..., x(n + i_s)), the lags
// 0 = i_1 < i_2 < ... < i_s: the row (m', 0, ..., 0) and, for r >= 2,
// -(a'^(i_r) mod m') in column 0 and 1 in column r, a lattice of
// determinant m'.  Empty when the lags are not such a set.
NTL::Mat<NTL::ZZ> ProjectionDualBasis(const Generator& g, const std::vector<long>& lags);

#endif
