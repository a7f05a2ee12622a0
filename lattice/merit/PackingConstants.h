// Centre densities of lattice packings and bounds on them, by dimension:
// slot t-1 holds the value of dimension t, for t = 1 .. PackingDims.  The
// centre density delta_t and Hermite's constant gamma_t are related by
// delta_t = (gamma_t / 4)^(t/2).
#ifndef GRID_LATTICE_MERIT_PACKINGCONSTANTS_H
#define GRID_LATTICE_MERIT_PACKINGCONSTANTS_H

const long PackingDims = 48;

// Rogers' upper bound on the centre density of any packing.
extern const double RogersDensity[PackingDims];

// The densest lattice packings known.
extern const double BestLatticeDensity[PackingDims];

// The best proven upper bounds on the centre density of a lattice packing.
extern const double UpperDensity[PackingDims];

#endif
