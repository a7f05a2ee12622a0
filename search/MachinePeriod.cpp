#include "search/MachinePeriod.h"

#include <cstdint>

using namespace NTL;

namespace {

typedef uint64_t Word;
typedef unsigned __int128 Wide;

// Residues x mod m as x 2^64 mod m (Montgomery), for odd m < 2^63.
struct Montgomery {
   Word m;
   Word negInverse;   // -1/m mod 2^64
   Word one;          // 2^64 mod m
   Word square;       // 2^128 mod m
};

Montgomery MakeMontgomery(Word m)
{
   Montgomery M;
   M.m = m;
   // Newton's iteration doubles the correct low bits of 1/m mod 2^64; m is
   // its own inverse mod 8, so five steps reach 3 2^5 >= 64 bits.
   Word inverse = m;
   for (int i = 0; i < 5; i++)
      inverse *= 2 - m * inverse;
   M.negInverse = -inverse;
   M.one = (Word) (((Wide) 1 << 64) % m);
   M.square = (Word) ((Wide) M.one * M.one % m);
   return M;
}

// t 2^-64 mod m for t < m 2^64: t + q m < 2^127 + 2^127 fits, and the
// quotient by 2^64 is below 2m.
inline Word Reduce(const Montgomery& M, Wide t)
{
   const Word q = (Word) t * M.negInverse;
   const Word u = (Word) ((t + (Wide) q * M.m) >> 64);
   return u >= M.m ? u - M.m : u;
}

inline Word Mul(const Montgomery& M, Word x, Word y)
{
   return Reduce(M, (Wide) x * y);
}

// x + y < 2m < 2^64.
inline Word Add(const Montgomery& M, Word x, Word y)
{
   const Word s = x + y;
   return s >= M.m ? s - M.m : s;
}

Word PowerMod(const Montgomery& M, Word x, Word e)
{
   Word result = M.one;
   for (; e; e >>= 1) {
      if (e & 1)
         result = Mul(M, result, x);
      x = Mul(M, x, x);
   }
   return result;
}

// Polynomials mod f = x^k - a_1 x^(k-1) - ... - a_k, of degree below k, in
// Montgomery residues: x^k = a_1 x^(k-1) + ... + a_k.
struct Ring {
   Montgomery M;
   long k;
   Word a[MachinePeriodOrders];   // a[i] = a_(i+1)
   bool lazy;                     // 2k m < 2^64: LazySquare
};

// c, of degree t0 - 1 >= k - 1, reduced in place from its top: c_t x^t is
// c_t (a_1 x^(t-1) + ... + a_k x^(t-k)).
inline void ReduceFrom(const Ring& R, Word* c, long t0)
{
   for (long t = t0 - 1; t >= R.k; t--)
      for (long i = 0; i < R.k; i++)
         c[t - 1 - i] = Add(R.M, c[t - 1 - i], Mul(R.M, c[t], R.a[i]));
}

void Square(const Ring& R, Word* h)
{
   Word c[2 * MachinePeriodOrders - 1] = {};
   const long k = R.k;
   for (long i = 0; i < k; i++) {
      c[2 * i] = Add(R.M, c[2 * i], Mul(R.M, h[i], h[i]));
      for (long j = i + 1; j < k; j++) {
         const Word p = Mul(R.M, h[i], h[j]);
         c[i + j] = Add(R.M, c[i + j], Add(R.M, p, p));
      }
   }
   ReduceFrom(R, c, 2 * k - 1);
   for (long i = 0; i < k; i++)
      h[i] = c[i];
}

// Square with one reduction per coefficient: Reduce takes any t < m 2^64,
// and Montgomery's form is linear, so a sum of products x'y' of residues
// below m reduces to the sum of the xy at once.  A coefficient of h^2 sums at
// most k products (a cross term counted twice), and reducing it from the top
// adds at most k more, c_t a_i each with c_t reduced first: 2k m^2 < m 2^64.
void LazySquare(const Ring& R, Word* h)
{
   Wide c[2 * MachinePeriodOrders - 1] = {};
   const long k = R.k;
   for (long i = 0; i < k; i++) {
      c[2 * i] += (Wide) h[i] * h[i];
      for (long j = i + 1; j < k; j++)
         c[i + j] += 2 * ((Wide) h[i] * h[j]);
   }
   for (long t = 2 * k - 2; t >= k; t--) {
      const Word top = Reduce(R.M, c[t]);
      for (long i = 0; i < k; i++)
         c[t - 1 - i] += (Wide) top * R.a[i];
   }
   for (long i = 0; i < k; i++)
      h[i] = Reduce(R.M, c[i]);
}

void TimesX(const Ring& R, Word* h)
{
   Word c[MachinePeriodOrders + 1];
   c[0] = 0;
   for (long i = 0; i < R.k; i++)
      c[i + 1] = h[i];
   ReduceFrom(R, c, R.k + 1);
   for (long i = 0; i < R.k; i++)
      h[i] = c[i];
}

// h = x^e mod f, e >= 1, left to right: a squaring per bit and a shift
// for each bit set.
void PowerX(const Ring& R, Word* h, const ZZ& e)
{
   for (long i = 0; i < R.k; i++)
      h[i] = 0;
   h[0] = R.M.one;
   for (long i = NumBits(e) - 1; i >= 0; i--) {
      if (R.lazy)
         LazySquare(R, h);
      else
         Square(R, h);
      if (bit(e, i))
         TimesX(R, h);
   }
}

bool PositiveDegree(const Ring& R, const Word* h)
{
   for (long i = 1; i < R.k; i++)
      if (h[i])
         return true;
   return false;
}

}   // namespace

bool FitsMachinePeriod(const PeriodPrimes& p)
{
   return p.k >= 1 && p.k <= MachinePeriodOrders && p.m > 2 && IsOdd(p.m) && NumBits(p.m) <= 63;
}

bool MachineFullPeriod(const PeriodPrimes& p, const std::vector<ZZ>& a)
{
   const long k = p.k;
   if ((long) a.size() != k)
      return false;
   const Word m = conv<long>(p.m);
   Ring R;
   R.M = MakeMontgomery(m);
   R.k = k;
   R.lazy = (Wide) (2 * k) * m < ((Wide) 1 << 64);
   for (long i = 0; i < k; i++)
      R.a[i] = Mul(R.M, rem(a[i], (long) m), R.M.square);
   // a0 = (-1)^(k+1) a_k, the product of the roots.
   Word a0 = R.a[k - 1];
   if (k % 2 == 0 && a0)
      a0 = m - a0;
   if (!a0)
      return false;
   for (long i = 0; i < p.ofMMinus1.length(); i++)
      if (PowerMod(R.M, a0, (m - 1) / conv<long>(p.ofMMinus1[i])) == R.M.one)
         return false;
   if (k == 1)
      return true;
   const ZZ r = (power(p.m, k) - 1) / (p.m - 1);
   Word h[MachinePeriodOrders];
   PowerX(R, h, r);
   if (PositiveDegree(R, h) || h[0] != a0)
      return false;
   for (long i = 0; i < p.ofR.length(); i++) {
      PowerX(R, h, r / p.ofR[i]);
      if (!PositiveDegree(R, h))
         return false;
   }
   return true;
}
