// gridhunt's JSON file (--json FILE): the table of results with the search's
// settings and its best.
//
//   {"tool": "gridhunt", "modulus": "2147483647", "factors": ["2", ...],
//    "primitive_root": "7", "lattice_modulus": "2147483647",
//    "settings": {"space": "exponents", "first": "1", "last": "10000", "dims": 8,
//                 "mode": "exact", "normalization": "hermite", "record": 0,
//                 "log_step": 0, "top": 3, ...},
//    "position_name": "exponent",
//    "best": {"position": "...", "multiplier": "...", "merit": 0.67...},
//    "rows": [{"merit": ..., "harmonic": ..., "multiplier": "...",
//              "position": "...", "values": [f_2, ..., f_T]}, ...]}
//
// A figure over sets of coordinates (--projections) has in each row, in
// place of harmonic and values, "families": [{"family": "successive",
// "value": ..., "coordinates": "0,1,2,3,4"}, {"family": "pairs", ...}, ...],
// each family's minimum and the first set that attains it, and its settings
// "projections": [t_1, ..., t_d]; a lagged figure has "lag", G_T
// "geometric": true.
// A range or a sample adds "min", "max" and "mcg" (true for --mcg) to the
// settings, a sample its "seeds"; "above" takes the place of "top" for such a
// table, and "one_per_lattice": true adds each row's "lattice".
// The primitive root is null for 2^k, the best null when no candidate beat
// the record's start.  Every integer of the search (moduli,
// factors, positions, multipliers, lattices) is a decimal string, so that no
// reader loses a digit beyond 2^53; dims and top are numbers, merits and
// values numbers as the table's doubles.
#ifndef GRID_FORMAT_HUNTJSON_H
#define GRID_FORMAT_HUNTJSON_H

#include "format/HuntSettings.h"
#include "format/ResultTable.h"

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <string>
#include <vector>

struct HuntJsonContent {
   NTL::ZZ m;
   NTL::Vec<NTL::ZZ> factors;
   NTL::ZZ g;         // 0 for none
   NTL::ZZ lattice;   // the modulus of the lattice judged
   HuntSettings settings;
   NTL::ZZ bestPosition, bestMultiplier;
   double bestMerit = 0;
   std::vector<ResultRow> rows;     // best first
   std::vector<NTL::ZZ> lattices;   // each row's lattice, with one row per lattice
   // A search of MRGs (--mrg): each row's coefficient vectors, one per
   // component, and the best's, as "coefficients": [["a_1", ..., "a_k"], ...];
   // its settings add "generator": "mrg", the "components" [{"pattern",
   // "modulus"}, ...], "coefficient_bits" and "fast", and its space is "box"
   // or "sample".
   std::vector<std::vector<std::vector<NTL::ZZ>>> coefficients;
   std::vector<std::vector<NTL::ZZ>> bestCoefficients;
   long harmonicSkip = 0;
   // An MWC search's: each row's modulus a b^r - 1, and the best's.
   std::vector<NTL::ZZ> moduli;
   NTL::ZZ bestModulus;   // values left out of the harmonic score (TableRowLine)
};

// The file's text, newline-terminated.
std::string HuntJson(const HuntJsonContent& c);

#endif
