// Integers of a fixed number of 64-bit limbs, in two's complement modulo
// 2^(64N), for the limb replay of the integral LLL (LimbReduction.h).  Sums
// and products wrap; a value is right wherever its true value is known to lie
// within the width, whatever the intermediate products did.  Exact quotients
// come from 2-adic inverses, which need only the dividend modulo 2^(64N).
#ifndef GRID_LATTICE_ARITH_LIMBARITHMETIC_H
#define GRID_LATTICE_ARITH_LIMBARITHMETIC_H

#include <NTL/ZZ.h>

#include <x86intrin.h>   // _addcarry_u64, _subborrow_u64: adc and sbb chains

#include <cmath>
#include <cstdint>

typedef unsigned long long Limb;
typedef unsigned __int128 LimbPair;

template <int N>
struct Limbs {
   Limb w[N];
};

// All ones for a negative value, else zero.
template <int N>
inline Limb SignMask(const Limbs<N>& x)
{
   return (Limb) ((int64_t) x.w[N - 1] >> 63);
}

template <int N>
inline bool IsNegative(const Limbs<N>& x)
{
   return (int64_t) x.w[N - 1] < 0;
}

template <int N>
inline void SetWord(Limbs<N>& x, int64_t v)
{
   x.w[0] = (Limb) v;
   for (int i = 1; i < N; i++)
      x.w[i] = (Limb) (v >> 63);
}

// Sign extension or truncation to N limbs.
template <int N, int M>
inline void Resize(Limbs<N>& r, const Limbs<M>& x)
{
   const Limb fill = SignMask(x);
   for (int i = 0; i < N; i++)
      r.w[i] = i < M ? x.w[i] : fill;
}

// r = x, negated where mask is all ones: (x ^ mask) - mask.
template <int N>
inline void NegateIf(Limbs<N>& r, const Limbs<N>& x, Limb mask)
{
   unsigned char c = _addcarry_u64(0, x.w[0] ^ mask, mask & 1, &r.w[0]);
   for (int i = 1; i < N; i++)
      c = _addcarry_u64(c, x.w[i] ^ mask, 0, &r.w[i]);
}

template <int N>
inline void Add(Limbs<N>& r, const Limbs<N>& a, const Limbs<N>& b)
{
   unsigned char c = 0;
   for (int i = 0; i < N; i++)
      c = _addcarry_u64(c, a.w[i], b.w[i], &r.w[i]);
}

template <int N>
inline void Sub(Limbs<N>& r, const Limbs<N>& a, const Limbs<N>& b)
{
   unsigned char c = 0;
   for (int i = 0; i < N; i++)
      c = _subborrow_u64(c, a.w[i], b.w[i], &r.w[i]);
}

// r -= x, x of M <= N limbs sign-extended.
template <int N, int M>
inline void SubExtended(Limbs<N>& r, const Limbs<M>& x)
{
   const Limb fill = SignMask(x);
   unsigned char c = 0;
   for (int i = 0; i < N; i++)
      c = _subborrow_u64(c, r.w[i], i < M ? x.w[i] : fill, &r.w[i]);
}

// r += x, x of M <= N limbs sign-extended.
template <int N, int M>
inline void AddExtended(Limbs<N>& r, const Limbs<M>& x)
{
   const Limb fill = SignMask(x);
   unsigned char c = 0;
   for (int i = 0; i < N; i++)
      c = _addcarry_u64(c, r.w[i], i < M ? x.w[i] : fill, &r.w[i]);
}

// x >= d for x >= 0 and d of M <= N limbs, both unsigned.
template <int N, int M>
inline bool AtLeast(const Limbs<N>& x, const Limbs<M>& d)
{
   for (int i = N - 1; i >= M; i--)
      if (x.w[i])
         return true;
   for (int i = M - 1; i >= 0; i--)
      if (x.w[i] != d.w[i])
         return x.w[i] > d.w[i];
   return true;
}

// r = a b mod 2^(64N), a and b taken unsigned: column by column into a
// three-limb accumulator.
template <int N, int A, int B>
inline void MulLowUnsigned(Limbs<N>& r, const Limbs<A>& a, const Limbs<B>& b)
{
   Limbs<N> p;
   LimbPair acc = 0;
   for (int c = 0; c < N; c++) {
      Limb top = 0;
      for (int i = 0; i < A; i++) {
         const int j = c - i;
         if (j < 0 || j >= B)
            continue;
         const LimbPair x = (LimbPair) a.w[i] * b.w[j];
         acc += x;
         top += acc < x;
      }
      p.w[c] = (Limb) acc;
      acc = (acc >> 64) | ((LimbPair) top << 64);
   }
   r = p;
}

// r = a b mod 2^(64N) for signed a and b.  With a = a' - 2^(64A) [a < 0],
// a' the limbs unsigned, and likewise b, the product is a'b' less the
// shifted a' and b' of the negative factors; the term 2^(64(A+B)) vanishes.
template <int N, int A, int B>
inline void MulLow(Limbs<N>& r, const Limbs<A>& a, const Limbs<B>& b)
{
   static_assert(A + B >= N, "the cross term must vanish");
   Limbs<N> p;
   MulLowUnsigned(p, a, b);
   const Limb ma = SignMask(a), mb = SignMask(b);
   unsigned char c = 0;
   for (int i = A; i < N; i++)   // p -= (b' << 64A) where a < 0
      c = _subborrow_u64(c, p.w[i], b.w[i - A] & ma, &p.w[i]);
   c = 0;
   for (int i = B; i < N; i++)   // p -= (a' << 64B) where b < 0
      c = _subborrow_u64(c, p.w[i], a.w[i - B] & mb, &p.w[i]);
   r = p;
}

// r -= x y mod 2^(64N) for x of M <= N limbs and a word y.  |x y| <
// 2^(64M + 62): the product fits M + 1 limbs, x' |y| less |y| 2^(64M)
// where x < 0, x' the limbs unsigned; then r + (p ^ s) + (s & 1), s all
// ones where y >= 0, adds or subtracts it in one carry chain.
template <int N, int M>
inline void SubMulWord(Limbs<N>& r, const Limbs<M>& x, int64_t y)
{
   constexpr int P = M + 1 < N ? M + 1 : N;
   const Limb ym = (Limb) (y >> 63), uy = ((Limb) y ^ ym) - ym, flip = ~ym;
   Limbs<P> p;
   Limb carry = 0;
   for (int i = 0; i < M && i < P; i++) {
      const LimbPair q = (LimbPair) x.w[i] * uy + carry;
      p.w[i] = (Limb) q;
      carry = (Limb) (q >> 64);
   }
   if (M < P)
      p.w[M] = carry - (uy & SignMask(x));
   const Limb fill = SignMask(p) ^ flip;
   unsigned char c = flip & 1;
   for (int i = 0; i < N; i++)
      c = _addcarry_u64(c, r.w[i], i < P ? p.w[i] ^ flip : fill, &r.w[i]);
}

// The full product of unsigned a and b.
template <int A, int B>
inline void MulFull(Limbs<A + B>& r, const Limbs<A>& a, const Limbs<B>& b)
{
   MulLowUnsigned(r, a, b);
}

// -1, 0 or 1 as a < b, a = b or a > b, both unsigned.
template <int N>
inline int CompareUnsigned(const Limbs<N>& a, const Limbs<N>& b)
{
   for (int i = N - 1; i >= 0; i--)
      if (a.w[i] != b.w[i])
         return a.w[i] < b.w[i] ? -1 : 1;
   return 0;
}

// -1, 0 or 1 as 2|x| < d, = d or > d, for 0 <= d < 2^(64M - 2).  Unless
// |x| < 2^(64M - 2), where 2|x| fits M limbs, 2|x| > d.
template <int N, int M>
inline int CompareTwiceMagnitude(const Limbs<N>& x, const Limbs<M>& d)
{
   static_assert(M <= N, "d is the narrower");
   const Limb mask = SignMask(x);
   for (int i = M; i < N; i++)
      if (x.w[i] != mask)
         return 1;
   if ((x.w[M - 1] ^ mask) >> 62)
      return 1;
   Limbs<M> a;
   for (int i = 0; i < M; i++)
      a.w[i] = x.w[i];
   NegateIf(a, a, mask);
   Add(a, a, a);
   return CompareUnsigned(a, d);
}

// x as a double, within a relative 2^-52: the leading 64 bits of |x|, or of
// |x| - 1 (the complement) where x < 0 and that is beyond a limb, through a
// signed conversion and an exact power of two.
template <int N>
inline double Approximate(const Limbs<N>& x)
{
   const Limb mask = SignMask(x);
   int top = N - 1;
   while (top > 0 && (x.w[top] ^ mask) == 0)
      top--;
   const Limb high = x.w[top] ^ mask;
   double v;
   if (top == 0)
      v = (double) (int64_t) (high >> 1) * 2 + (double) ((high & 1) + (mask & 1));
   else {
      const int lead = __builtin_clzll(high);
      const Limb low = x.w[top - 1] ^ mask;
      const Limb lead64 = (high << lead) | ((low >> 1) >> (63 - lead));
      const int e = 65 - lead + 64 * (top - 1);   // |x| ~ (lead64 / 2) 2^e
      const Limb bits = (Limb) (1023 + e) << 52;
      double scale;
      __builtin_memcpy(&scale, &bits, sizeof scale);
      v = (double) (int64_t) (lead64 >> 1) * scale;
   }
   return mask ? -v : v;
}

// Unsigned x rounded to the nearest double, ties to even: the rounding of
// the library's to_double.  The leading 64 bits, with any bit below them
// folded into the last one, round to the same double as x itself.
template <int N>
inline double RoundedDouble(const Limbs<N>& x)
{
   int top = N - 1;
   while (top > 0 && x.w[top] == 0)
      top--;
   if (top == 0 || x.w[top] == 0)
      return (double) x.w[0];
   const int lead = __builtin_clzll(x.w[top]);
   Limb high = x.w[top] << lead;
   Limb below = lead ? x.w[top - 1] << lead : x.w[top - 1];
   if (lead)
      high |= x.w[top - 1] >> (64 - lead);
   Limb sticky = below != 0;
   for (int i = 0; i < top - 1; i++)
      sticky |= x.w[i] != 0;
   return std::ldexp((double) (high | sticky), 64 * top - lead);
}

// The integer x (|x| < 2^(64N - 1)) in N limbs.
template <int N>
inline void FromDouble(Limbs<N>& r, double x)
{
   int e;
   double f = std::frexp(std::fabs(x), &e);   // |x| = f 2^e, 1/2 <= f < 1
   Limb mantissa = (Limb) std::ldexp(f, 64);
   e -= 64;   // |x| = mantissa 2^e
   for (int i = 0; i < N; i++)
      r.w[i] = 0;
   if (e < 0)
      r.w[0] = e > -64 ? mantissa >> -e : 0;
   else {
      const int limb = e / 64, bit = e % 64;
      if (limb < N)
         r.w[limb] = mantissa << bit;
      if (bit && limb + 1 < N)
         r.w[limb + 1] = mantissa >> (64 - bit);
   }
   NegateIf(r, r, x < 0 ? ~(Limb) 0 : 0);
}

// x >> s, the limbs taken unsigned.
template <int N>
inline void ShiftRight(Limbs<N>& r, const Limbs<N>& x, int s)
{
   const int limb = s / 64, bit = s % 64;
   for (int i = 0; i < N; i++) {
      Limb lo = i + limb < N ? x.w[i + limb] : 0;
      Limb hi = i + limb + 1 < N ? x.w[i + limb + 1] : 0;
      r.w[i] = bit ? (lo >> bit) | (hi << (64 - bit)) : lo;
   }
}

// The bits of x from bit 0 up to `bits`, sign-extended from the last.
template <int N>
inline void SignExtendFrom(Limbs<N>& x, int bits)
{
   if (bits >= 64 * N)
      return;
   const int limb = (bits - 1) / 64, bit = (bits - 1) % 64;
   const Limb fill = (Limb) ((int64_t) (x.w[limb] << (63 - bit)) >> 63);
   if (bit < 63)
      x.w[limb] = (x.w[limb] & (((Limb) 2 << bit) - 1)) | (fill << (bit + 1));
   for (int i = limb + 1; i < N; i++)
      x.w[i] = fill;
}

// The trailing zero bits of x > 0.
template <int N>
inline int TrailingZeros(const Limbs<N>& x)
{
   for (int i = 0; i < N; i++)
      if (x.w[i])
         return 64 * i + __builtin_ctzll(x.w[i]);
   return 64 * N;
}

// The inverse of odd x modulo 2^64, by Newton's step y (2 - x y), which
// doubles the bits that are right.
inline Limb OddInverse(Limb x)
{
   Limb y = (3 * x) ^ 2;   // right to 5 bits
   for (int i = 0; i < 4; i++)
      y *= 2 - x * y;
   return y;
}

// The divisor d > 0 of exact quotients: d = 2^twos odd, with odd's inverse
// mod 2^64.
template <int M>
struct ExactDivisor {
   Limbs<M> odd;
   Limb inverse;
   int twos;
};

template <int M>
inline void SetDivisor(ExactDivisor<M>& v, const Limbs<M>& d)
{
   v.twos = TrailingZeros(d);
   if (v.twos)
      ShiftRight(v.odd, d, v.twos);
   else
      v.odd = d;
   v.inverse = OddInverse(v.odd.w[0]);
}

// q = x / d for x = d q exactly, from x mod 2^(64N) alone.  The low 64N - s
// bits of (x mod 2^(64N)) >> s, s = d's trailing zeros, are those of
// (d >> s) q, hence the low bits of q: right if |q| < 2^(64N - s - 1).  They
// come limb by limb from the bottom, column by column of the product: the
// column's other terms and carries, then the digit that completes it.
template <int N, int M>
inline void ExactQuotient(Limbs<N>& q, const Limbs<N>& x, const ExactDivisor<M>& d)
{
   Limbs<N> y, r;
   if (d.twos)
      ShiftRight(y, x, d.twos);
   else
      y = x;
   const Limbs<M> odd = d.odd;
   const Limb inverse = d.inverse;
   LimbPair acc = 0;
#pragma GCC unroll 16
   for (int c = 0; c < N; c++) {
      Limb top = 0;
#pragma GCC unroll 16
      for (int j = c - M + 1 > 0 ? c - M + 1 : 0; j < c; j++) {
         const LimbPair p = (LimbPair) r.w[j] * odd.w[c - j];
         acc += p;
         top += acc < p;
      }
      const Limb digit = (y.w[c] - (Limb) acc) * inverse;
      r.w[c] = digit;
      const LimbPair p = (LimbPair) digit * odd.w[0];
      acc += p;
      top += acc < p;
      acc = (acc >> 64) | ((LimbPair) top << 64);   // the low limb is y_c now
   }
   q = r;
   SignExtendFrom(q, 64 * N - d.twos);
}

// Exact conversions, at the ends of the replay.
template <int N>
inline void FromZZ(Limbs<N>& r, const NTL::ZZ& x)
{
   NTL::BytesFromZZ((unsigned char*) r.w, x, 8 * N);   // |x| mod 2^(64N)
   NegateIf(r, r, NTL::sign(x) < 0 ? ~(Limb) 0 : 0);
}

template <int N>
inline void ToZZ(NTL::ZZ& r, const Limbs<N>& x)
{
   Limbs<N> a;
   NegateIf(a, x, SignMask(x));
   NTL::ZZFromBytes(r, (const unsigned char*) a.w, 8 * N);
   if (IsNegative(x))
      NTL::negate(r, r);
}

#endif
