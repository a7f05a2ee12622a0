// The figure of merit of a whole generator (Generator.h) of any kind, as a
// search takes it: the rule of FigureOfMerit with the same early abandoning,
// over the dimensions and sets whose points do not fill the grid.  Up to its
// order k an MRG's tuples fill the grid, (m' Z)^t, whose value says nothing
// of the generator: the minimum, G_T and the successive family take t = k+1
// .. dims (all of them for order 1, which is the LCG's figure), and a set of
// coordinates that fills the grid is judged but left out, as gridmeter has it.
// Values of the left-out dimensions are still given, as computed; over sets,
// a family none of whose sets counts has value 1 and set index -1.
#ifndef GRID_LATTICE_MERIT_GENERATORMERIT_H
#define GRID_LATTICE_MERIT_GENERATORMERIT_H

#include "lattice/Generator.h"
#include "lattice/merit/FigureOfMerit.h"

// The merit of g in full, with rule.norm the table of g's modulus and order;
// values as FigureOfMerit gives them.  False when an exact value could not
// be computed.
bool GeneratorMerit(double& merit, const Generator& g, const MeritRule& rule,
                    double* values = nullptr);

// The same, returning as soon as the merit is known to be at or below bound
// >= 0 (merit is then set to bound), as FigureOfMeritAbove.  The cache holds
// the square bounds of rule.norm: a caller that changes the table starts a
// new cache.
bool GeneratorMeritAbove(double& merit, const Generator& g, const MeritRule& rule, double bound,
                         SquareBounds& cache, double* values = nullptr);

#endif
