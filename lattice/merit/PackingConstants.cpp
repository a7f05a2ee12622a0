#include "lattice/merit/PackingConstants.h"

// All three tables hold centre densities delta_t (the number of lattice
// points per unit volume when the spheres have radius 1), never the density
// Delta_t = delta_t V_t, V_t = pi^(t/2) / Gamma(t/2 + 1), and never gamma_t.

// Rogers' bound: no packing of unit spheres has a density above the
// fraction sigma_t of a regular simplex of edge 2 covered by the unit
// spheres at its vertices (C. A. Rogers, The packing of equal spheres,
// Proc. London Math. Soc. 8 (1958) 609-620).  As a centre density it is
// sigma_t / V_t.  Being a bound on every packing it bounds lattice packings
// too.
//
// t = 1, 4 .. 36: the "Rogers' Bound" column of Table 3 of H. Cohn and
// N. Elkies, New upper bounds on sphere packings I, Ann. of Math. 157 (2003)
// 689-714, who take it from Conway and Sloane, Sphere Packings, Lattices and
// Groups, 3rd ed. (1999), Tables I.1(a), I.1(b).  Up to t = 24 these are the
// exact sigma_t / V_t cut to five decimals (cut, not rounded: at t = 9 the
// bound is 0.0600788..., printed 0.06007; a numerical integration of sigma_t
// agrees with every entry 4 .. 24 in that way).  From t = 25 the column
// has five significant digits, and there it is the approximation of
// Conway and Sloane, ch. 1,
//    log2 delta = (t/2) log2(t/(4 pi e)) + (3/2) log2 t - log2(e/sqrt(pi))
//                 + 5.25/(t + 2.5),
// rounded to five significant digits: all twelve entries 25 .. 36 agree
// with it.  The approximation lies above the exact bound for t >= 25 (by
// 0.021% at 25 down to 0.0033% at 48, more than the rounding moves it), so
// these are still upper bounds.
//
// t = 2: Rogers' bound is sharp in the plane, sigma_2 = pi / sqrt(12), the
// density of the hexagonal packing: delta_2 = 1/(2 sqrt 3) (Cohn and Elkies
// print 0.28868).
//
// t = 3: Cohn and Elkies' column holds 0.1847 there, which is not Rogers'
// bound but the best bound known before them.  Rogers' own is
// sigma_3 = sqrt(18) (arccos(1/3) - pi/3) = 0.779635..., delta_3 =
// sigma_3 / (4 pi / 3).
//
// t = 37 .. 48: the same approximation, rounded to five significant digits
// as in 25 .. 36; after the rounding each is still above the exact bound, by
// 0.0028% (t = 46) or more.
const double RogersDensity[PackingDims] = {
   0.5,
   0.28867513459481287,   // 1/(2 sqrt 3), sharp
   0.18612428217421567,   // sqrt(18) (arccos(1/3) - pi/3) / (4 pi / 3)
   // 4 .. 24: Cohn-Elkies Table 3, exact bound cut to five decimals.
   0.13127,
   0.09987,
   0.08112,
   0.06981,
   0.06326,
   0.06007,
   0.05953,
   0.06136,
   0.06559,
   0.07253,
   0.08278,
   0.09735,
   0.11774,
   0.14624,
   0.18629,
   0.24308,
   0.32454,
   0.44289,
   0.61722,
   0.87767,
   1.27241,
   // 25 .. 36: Cohn-Elkies Table 3, five significant digits.
   1.8798,
   2.8268,
   4.3252,
   6.7295,
   10.642,
   17.094,
   27.880,
   46.147,
   77.487,
   131.94,
   227.71,
   398.25,
   // 37 .. 48: the approximation above, five significant digits.
   705.50,
   1265.6,
   2298.2,
   4223.5,
   7852.7,
   14768.0,
   28083.0,
   53990.0,
   104910.0,
   205980.0,
   408600.0,
   818700.0,
};

// The densest lattices known: the lattice column of G. Nebe and
// N. J. A. Sloane, Table of Densest Packings Presently Known, Catalogue of
// Lattices (last modified Feb. 2012), which brings Conway and Sloane,
// Sphere Packings, Lattices and Groups, Table 1.2 (3rd ed., 1999, with
// Table I.1(b)) up to date.  Where that table names a denser nonlattice
// packing (t = 10, 11, 13, 18, 20, 22, 27 .. 30, 44 .. 47) it is left out.
// Each entry is the closed form of the table, as the nearest double.
//
// Optimal among lattices for t <= 8, gamma_t^t = 4/3, 2, 4, 8, 64/3, 64,
// 256 (Korkine-Zolotarev, Blichfeldt, Vetchinkin), and for t = 24 (H. Cohn
// and A. Kumar, Optimality and uniqueness of the Leech lattice among
// lattices, Ann. of Math. 170 (2009) 1003-1050).
const double BestLatticeDensity[PackingDims] = {
   0.5,                    // Z
   0.28867513459481287,    // A2, 1/(2 sqrt 3)
   0.17677669529663689,    // A3 = D3, 1/(4 sqrt 2)
   0.125,                  // D4, 1/8
   0.088388347648318447,   // D5, 1/(8 sqrt 2)
   0.072168783648703216,   // E6, 1/(8 sqrt 3)
   0.0625,                 // E7, 1/16
   0.0625,                 // E8, 1/16
   0.044194173824159223,   // Lambda9, 1/(16 sqrt 2)
   0.036084391824351608,   // Lambda10, 1/(16 sqrt 3)
   0.032075014954979206,   // K11, 1/(18 sqrt 3)
   0.037037037037037035,   // K12 (Coxeter-Todd), 1/27
   0.032075014954979206,   // K13, 1/(18 sqrt 3)
   0.036084391824351608,   // Lambda14, 1/(16 sqrt 3)
   0.044194173824159223,   // Lambda15, 1/(16 sqrt 2)
   0.0625,                 // Lambda16 (Barnes-Wall), 1/16, gamma = 2 sqrt 2
   0.0625,                 // Lambda17, 1/16
   0.072168783648703216,   // Lambda18, 1/(8 sqrt 3)
   0.088388347648318447,   // Lambda19, 1/(8 sqrt 2)
   0.125,                  // Lambda20, 1/8
   0.17677669529663689,    // Lambda21, 1/(4 sqrt 2)
   0.28867513459481287,    // Lambda22, 1/(2 sqrt 3)
   0.5,                    // Lambda23, 1/2
   1.0,                    // Leech Lambda24, gamma = 4
   0.70710678118654757,    // Lambda25, 1/sqrt 2
   0.57735026918962573,    // Lambda26, 1/sqrt 3
   0.57735026918962573,    // B27 (Bacher), 1/sqrt 3
   0.66666666666666663,    // B28 (Bacher), 2/3
   0.57735026918962573,    // B29 (Bacher), 1/sqrt 3
   0.65838061324969177,    // Q30, 3^13.5 / 2^22
   1.2095224192518139,     // Q31, 3^15 / 2^23.5
   2.5657845139503479,     // Q32, 3^16 / 2^24
   2.2220345697177097,     // Q33 (Elkies), 3^16.5 / 2^25
   2.2220345697177097,     // Q34 (Elkies), 3^16.5 / 2^25
   2.8284271247461903,     // B35, 2 sqrt 2
   4.4394316584531488,     // KP36 (Kschischang-Pasupathy), 2^18 / 3^10
   5.6568542494923806,     // D37, 4 sqrt 2
   8.0,                    // D38, 8
   10.971756090848578,     // from P48p, 3^16 / (2^20 sqrt 14)
   21.77140354653265,      // from P48p, 3^17 / 2^22.5
   43.542807093065299,     // from P48p, 3^17 / 2^21.5
   92.368242502212524,     // from P48p, 3^18 / 2^22
   195.94263191879386,     // from P48p, 3^19 / 2^22.5
   415.65709125995636,     // from P48p, 3^20 / 2^23
   881.74184363457232,     // from P48p, 3^21 / 2^23.5
   2159.8176017656137,     // from P48p, 3^21.5 / 2^23
   5611.3707320094109,     // from P48p, 3^23 / 2^24
   16834.112196028233,     // P48n, P48p, P48q, 3^24 / 2^24
};

// Upper bounds on the centre density of any lattice packing.
//
// t <= 8 and t = 24: Hermite's constant is known (references above), so the
// bound is the densest lattice itself, as the same doubles.
//
// Other t: H. Cohn, Table of sphere packing bounds (MIT DSpace,
// hdl.handle.net/1721.1/153311), which gives upper bounds on the density
// Delta_t of any packing, rounded up to 16 decimals.  Its sources are
// H. Cohn, D. de Laat and A. Salmon, Three-point bounds for sphere packing
// (2022, arXiv:2206.15373), for t = 9 .. 16, and N. Afkhami-Jeddi, H. Cohn,
// T. Hartman, D. de Laat and A. Tajdini, High-dimensional sphere packing and
// the modular bootstrap, J. High Energy Phys. 2020, no. 12, 066 (the
// Cohn-Elkies linear programming bound carried to higher degree), for
// t = 17 .. 23, 25 .. 48.  Each is turned into a centre density as
// Delta_t / V_t in 50-digit arithmetic and rounded up to six significant
// digits.  Every one lies below the Cohn-Elkies bound of their Table 3
// (t <= 36) and below Rogers' bound.
const double UpperDensity[PackingDims] = {
   0.5,
   0.28867513459481287,    // gamma_2^2 = 4/3
   0.17677669529663689,    // gamma_3^3 = 2
   0.125,                  // gamma_4^4 = 4
   0.088388347648318447,   // gamma_5^5 = 8
   0.072168783648703216,   // gamma_6^6 = 64/3
   0.0625,                 // gamma_7^7 = 64
   0.0625,                 // gamma_8^8 = 256
   // 9 .. 16: three-point bounds.
   0.0579415,   // Delta <= 0.1911204152968963
   0.0562357,   // Delta <= 0.1434100871082547
   0.0566452,   // Delta <= 0.1067252934567631
   0.0596975,   // Delta <= 0.0797117710668987
   0.0660692,   // Delta <= 0.0601644380983860
   0.0751943,   // Delta <= 0.0450612211935181
   0.0884967,   // Delta <= 0.0337564432797899
   0.106210,    // Delta <= 0.0249944093845237
   // 17 .. 23: linear programming bounds.
   0.130969,   // Delta <= 0.0184640903350649
   0.164164,   // Delta <= 0.0134853404450862
   0.210589,   // Delta <= 0.0098179551395438
   0.276169,   // Delta <= 0.0071270536033763
   0.369891,   // Delta <= 0.0051596603948176
   0.505526,   // Delta <= 0.0037259419689206
   0.704415,   // Delta <= 0.0026842798864291
   1.0,        // gamma_24 = 4
   // 25 .. 48: linear programming bounds.
   1.44530,    // Delta <= 0.0013841907222857
   2.12528,    // Delta <= 0.0009910238892216
   3.17775,    // Delta <= 0.0007082297958617
   4.82859,    // Delta <= 0.0005052542161057
   7.45236,    // Delta <= 0.0003598581852089
   11.6769,    // Delta <= 0.0002559028743732
   18.5661,    // Delta <= 0.0001817083813917
   29.9422,    // Delta <= 0.0001288432887595
   48.9602,    // Delta <= 0.0000912356039023
   81.1391,    // Delta <= 0.0000645221967438
   136.235,    // Delta <= 0.0000455743843107
   231.668,    // Delta <= 0.0000321530553313
   398.863,    // Delta <= 0.0000226586900106
   695.066,    // Delta <= 0.0000159506499105
   1225.59,    // Delta <= 0.0000112168687009
   2186.05,    // Delta <= 0.0000078801051697
   3943.24,    // Delta <= 0.0000055306464395
   7191.44,    // Delta <= 0.0000038780970907
   13256.9,    // Delta <= 0.0000027169074727
   24696.1,    // Delta <= 0.0000019017703144
   46481.5,    // Delta <= 0.0000013300905665
   88369.8,    // Delta <= 0.0000009295151556
   169673.0,   // Delta <= 0.0000006490757338
   328941.0,   // Delta <= 0.0000004529067791
};
