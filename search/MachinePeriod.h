// The full-period test of an MRG in machine words: Montgomery residues of an
// odd prime m < 2^63 and polynomials of degree below k kept in arrays, where
// NTL's ZZ_pX spends most of its time dividing multi-word integers.
#ifndef GRID_SEARCH_MACHINEPERIOD_H
#define GRID_SEARCH_MACHINEPERIOD_H

#include "search/FullPeriod.h"

// The largest order the arrays take.
const long MachinePeriodOrders = 32;

// Whether p.m is odd and below 2^63, and 1 <= p.k <= MachinePeriodOrders.
bool FitsMachinePeriod(const PeriodPrimes& p);

// HasFullPeriod for such p.
bool MachineFullPeriod(const PeriodPrimes& p, const std::vector<NTL::ZZ>& a);

#endif
