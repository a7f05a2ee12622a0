// The search over the powers g^e mod m of a primitive root: figure of merit,
// the best record, and the scan of an exponent range.
#ifndef GRID_SEARCH_H
#define GRID_SEARCH_H

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <functional>

const long MaxMeritDims = 8;

// The best multiplier so far, at exponent e; merit 0 before the first.
struct BestRecord {
   NTL::ZZ exponent;
   NTL::ZZ multiplier;
   double merit = 0.0;
};

// What one scan covers.  factor is the Hermite table of m (slot t-1 for
// dimension t).
struct SearchRun {
   NTL::ZZ m, g;
   NTL::Vec<NTL::ZZ> factors;   // as listed; they only speed up the gcd test
   NTL::ZZ first, last;
   long dims = MaxMeritDims;
   const double* factor = nullptr;
   bool abandon = true;     // stop a candidate once it cannot beat the best
   long jobs = 1;           // worker threads
   bool exact = false;      // S_t from the true shortest vector
};

// The squared lengths at or below which S_t is at or below a merit bound,
// kept per thread while the bound stays put.
struct SquareBounds {
   double merit[MaxMeritDims + 1];
   NTL::ZZ square[MaxMeritDims + 1];
   SquareBounds() { for (double& b : merit) b = -1; }
};

// min(1, S_2, ..., S_dims), S_t the estimate of the shortest reduced row or,
// when exact, the value of the true shortest vector.  With a bound >= 0, it
// returns as soon as the running minimum is known to be at or below it: the
// result is then only known to be <= bound.  Exact bounds need a cache.
double FigureOfMerit(const NTL::ZZ& m, const NTL::ZZ& a, const double* factor, long dims,
                     double bound, bool exact = false, SquareBounds* cache = nullptr);

// Examines every exponent e in first .. last coprime to m - 1.  improved(best)
// is called for each candidate whose merit beats every earlier exponent's;
// progress(d) when d = e - first reaches 10, 100, 1000, ...  Both are called
// from the calling thread, in increasing order of e, whatever the number of
// jobs.  advanced(done, best merit), if given, follows every committed stretch
// of exponents.
void ScanExponents(BestRecord& best, const SearchRun& run,
                   const std::function<void(const BestRecord&)>& improved,
                   const std::function<void(const NTL::ZZ&)>& progress,
                   const std::function<void(const NTL::ZZ&, double)>& advanced = nullptr);

#endif
