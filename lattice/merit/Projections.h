// Figures of merit over sets of coordinates: the points (x(n + i_1), ...,
// x(n + i_s)) of a generator lie on the lattice of ProjectionDualBasis
// (Generator.h), normalized in dimension s by that lattice's own
// determinant.
//
// M_{t_1, ..., t_d} (L'Ecuyer and Lemieux 2000) is the minimum of S_t over
// the successive dimensions t = 2 .. t_1 and of S_I over every I = {0 = i_1
// < i_2 < ... < i_s <= t_s - 1}, s = 2 .. d (their 1 = i_1 < ... < i_s <=
// t_s, counted from 0): the point set is stationary, so a set and its shifts
// have the same lattice.  The lagged figure of lag l takes I = {0, l, ...,
// (t-1) l}, which for an LCG is the generator of a^l.
#ifndef GRID_LATTICE_MERIT_PROJECTIONS_H
#define GRID_LATTICE_MERIT_PROJECTIONS_H

#include "lattice/Generator.h"
#include "lattice/Limits.h"
#include "lattice/merit/NormTables.h"
#include "lattice/merit/Profile.h"
#include "lattice/shortest/ShortestVector.h"

#include <NTL/RR.h>
#include <NTL/ZZ.h>

#include <string>
#include <vector>

// One set of coordinates of a generator, judged.
struct ProjectionValue {
   std::vector<long> lags;
   NTL::ZZ determinant;   // of the dual lattice
   NTL::ZZ square;     // the squared length: of a shortest vector, or of the shortest reduced row
   double value = 0;   // S_I
   NTL::RR real;       // S_I in reals, where value is not a normal double
   const char* norm = nullptr;
};

// Which tool's tables normalize: gridmeter's density table or gridhunt's
// Hermite table for NormKind::Standard, the same otherwise.
enum class NormTool { Meter, Hunt };

// The normalization slots a run has built, by determinant: a run judges many
// sets of one determinant, and each slot costs real powers.
struct ProjectionNorms {
   NormKind kind = NormKind::Standard;
   NormTool tool = NormTool::Meter;
   struct Entry {
      NTL::ZZ det;
      NormTable table;
      bool built[MaxDims + 1] = {};
   };
   std::vector<Entry> entries;
};

// Slot s of the table of determinant det, built once.
const NormTable& ProjectionNorm(ProjectionNorms& norms, const NTL::ZZ& det, long s);

// The value of the set lags of g, from the LLL estimate of its dual basis or
// from its true shortest vector, normalized by kind in dimension s.  With
// squareBound not null, an exact run stops at WithinBound as soon as a
// vector of squared length <= *squareBound turns up.  Failed when the shortest
// vector cannot be computed or lags is not a set of 2 or more coordinates
// (IsProjection) of at most MaxDims.
ShortestVerdict JudgeProjection(ProjectionValue& v, const Generator& g,
                                const std::vector<long>& lags, NormKind kind, NormTool tool,
                                bool exact, const NTL::ZZ* squareBound = nullptr);

// The same with the normalizations of norms, which it extends.
ShortestVerdict JudgeProjection(ProjectionValue& v, const Generator& g,
                                const std::vector<long>& lags, ProjectionNorms& norms, bool exact,
                                const NTL::ZZ* squareBound = nullptr);

// Whether the points of v's coordinates fill the whole grid of g's lattice:
// its dual lattice is m' Z^s, as for the successive dimensions up to an
// MRG's order.  Such sets are judged but, as those dimensions, left out of
// the figures of merit.
bool FillsGrid(const ProjectionValue& v, const Generator& g);

// The smallest value of a family of sets, with the set that attains it
// (the first, in the family's order).
struct ProjectionMinimum {
   bool any = false;
   double value = 1;
   NTL::RR real;   // the same in reals, exact below the range of doubles
   std::vector<long> lags;
};

// Folds v into the minimum unless it fills the grid.
void FoldProjection(ProjectionMinimum& minimum, const ProjectionValue& v, const Generator& g);

// A successive dimension of a profile as the set {0, 1, ..., t-1}, and a
// set's value as a dimension of s coordinates.
ProjectionValue SuccessiveProjection(const DimensionValue& v, const Generator& g);
DimensionValue ProjectionDimension(const ProjectionValue& v);

// M_{t_1, ..., t_d} of g: the minimum of the successive dimensions 2 .. t_1
// of profile (those above the order; the caller's, t_1 at most its last),
// each family's minimum by its size, and the one of them all, with every
// set judged in MeritProjections order.  False, with the set in failed,
// when a shortest vector cannot be computed.
struct SetsFigure {
   ProjectionMinimum all, successive;
   std::vector<ProjectionMinimum> family;   // by the sets' size, 2 .. d
   std::vector<ProjectionValue> sets;
};
bool FigureOverSets(SetsFigure& f, const Generator& g, const std::vector<long>& t,
                    const std::vector<DimensionValue>& profile, ProjectionNorms& norms, bool exact,
                    std::vector<long>& failed);

// "successive", "pairs", "triples", "quadruples", then "5-sets" and so on:
// the family of sets of s coordinates, 1 for the successive dimensions.
std::string FamilyOfSize(long s);

// The sets of M_{t_1, ..., t_d} beyond the successive dimensions: for s = 2
// .. d every {0 < i_2 < ... < i_s <= t_s - 1}, by s and then in
// lexicographic order.  t holds t_1 .. t_d; the successive part, 2 .. t_1,
// is the caller's.
std::vector<std::vector<long>> MeritProjections(const std::vector<long>& t);

// The largest t_s, and the most sets a figure may have: a set of a
// thousand coordinates is well within a run, a billion sets are not.
const long MaxProjectionLag = 100000;
const long MaxProjections = 10000000;

// Whether t_1, ..., t_d can name such a figure: 1 <= d <= MaxDims, 2 <= t_1
// <= MaxDims, s <= t_s <= MaxProjectionLag for s >= 2, and at most
// MaxProjections sets; false with the reason.
bool CheckMeritDimensions(const std::vector<long>& t, std::string& why);

// {0, l, 2l, ..., (t-1) l}.
std::vector<long> LaggedCoordinates(long l, long t);

// "0,3,7".
std::string CoordinatesText(const std::vector<long>& lags);

// The weighted geometric mean of S_first .. S_T with weights 1/(t-1):
// exp(sum ln(S_t)/(t-1) / sum 1/(t-1)), values[i] being S_(first+i); 0 when a
// value is 0.  The dimensions start above an MRG's order, each keeping its
// own weight.
double GeometricScore(const std::vector<double>& values, long first = 2);

#endif
