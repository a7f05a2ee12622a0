// The kinds of generator the tools judge, and the lattice each one's points
// lie on.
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
#ifndef GRID_LATTICE_GENERATORS_H
#define GRID_LATTICE_GENERATORS_H

#include <NTL/ZZ.h>

#include <string>

// k when m = 2^k with k >= 1, else 0.
long PowerOfTwoExponent(const NTL::ZZ& m);

// The lattice of the multiplicative generator of multiplier a modulo m:
// modulus 2^(k-2) and multiplier a mod 2^(k-2).  False with the reason when
// m is not 2^k with k >= 3, or a mod m is not 5 mod 8.
bool MultiplicativeLattice(NTL::ZZ& latticeModulus, NTL::ZZ& latticeMultiplier, const NTL::ZZ& m,
                           const NTL::ZZ& a, std::string& why);

#endif
