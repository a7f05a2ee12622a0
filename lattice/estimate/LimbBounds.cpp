#include "lattice/estimate/LimbBounds.h"

#include "lattice/Limits.h"

#include <algorithm>
#include <cmath>

// Why the limb widths suffice.  Let m < 2^L and t be the dimension.  The
// replay makes the library's steps on a basis of full rank
// (DualReduction.cpp), so:
//  - d_i <= m^2 always: a swap only lowers d_(k-1), and each d_i entered as
//    m^2, the square of the determinant, in the dimension that added row
//    i+1.  So |b_i*|^2 = d_i / d_(i-1) <= m^2, and e_0's coefficients
//    d_(i-1) <e_0, b_i*> are within sqrt(d_(i-1) d_i) <= m^2.
//  - When row k is reduced, rows 1 .. k-1 are size-reduced and pass the swap
//    test, so |b_i*|^2 >= |b_(i-1)*|^2 / 2 among them.  A row last reduced
//    at k has |b|^2 <= |b_k*|^2 + (k-1) m^2 / 4; the rows never reduced,
//    (m, 0 ..), (-a, 1) and the new (-(a^(t-1) mod m), 0 .., 1), are within
//    m.  So every row outside a reduction is within rho = m sqrt((t+3)/4).
//  - lambda_ij = d_(j-1) <b_i, b_j*>, so |lambda_ij| <= sqrt(d_(j-1) d_j) |b_i|
//    <= m^2 |b_i|: the swaps' results and the new row's first coefficients
//    too.  The e_0 recurrence's values are d_i times components of rows,
//    within m^2 rho.
//  - While row k is reduced against l = k-1 .. 1, its components c_i along
//    b_i* / |b_i*| start within rho, and the step at l, by r_l with |r_l| <=
//    |c_l| / |b_l*| + 1/2 and |mu_li| <= 1/2, adds at most |c_l| 2^((l-i)/2)
//    / 2 + rho / 4 to |c_i|.  The table follows that recursion, which bounds
//    the row, |r_l| (|b_l*| >= 2^((1-l)/2) |b_1|, |b_1| >= 1) and the
//    coefficients sqrt(d_(i-1) d_i) c_i, within m^2 |c_i|.

namespace {

// The recursion for k = 2 .. MaxDims rows, each bound the largest over
// k <= t.
struct GrowthTable {
   Growth g[MaxDims + 1];

   GrowthTable()
   {
      double half[MaxDims + 1];   // 2^(i/2)
      half[0] = 1;
      for (long i = 1; i <= MaxDims; i++)
         half[i] = half[i - 1] * std::sqrt(2.0);
      double row = 0, quotient = 0, lambda = 0;
      for (long k = 0; k <= MaxDims; k++) {
         if (k >= 2) {
            double c[MaxDims + 1];   // |c_i| / rho
            for (long i = 1; i < k; i++)
               c[i] = 1;
            double x2 = 1, r = 0;
            for (long l = k - 1; l >= 1; l--) {
               r = std::fmax(r, c[l] * half[l - 1] + 0.5);
               for (long i = 1; i < l; i++)
                  c[i] += 0.5 * c[l] * half[l - i] + 0.25;
               double s = 1 + (k - l) / 4.0;
               for (long i = 1; i < l; i++)
                  s += c[i] * c[i];
               x2 = std::fmax(x2, s);
            }
            double top = 1;
            for (long i = 1; i < k; i++)
               top = std::fmax(top, c[i]);
            row = std::fmax(row, 0.5 * std::log2(x2));
            quotient = std::fmax(quotient, std::log2(r));
            lambda = std::fmax(lambda, std::log2(top));
         }
         const double rho = 0.5 * std::log2((std::max(k, 2L) + 3) / 4.0);
         g[k] = Growth{rho + row + 1, rho + quotient + 1, rho + lambda + 1};
      }
   }
};

}   // namespace

const Growth& GrowthAt(long t)
{
   static const GrowthTable table;
   return table.g[t];
}
