/*
 * Builds the box of coefficient vectors and turns a number in it into vectors, a generator or
 * text. StartMrgSpace has ItemSet make each pattern item a sorted list of intervals with prefix
 * counts, and multiplies the counts into the size of the box. MrgVectors undoes that numbering by
 * repeated division, and MrgSpaceGenerator combines the resulting vectors into one recurrence. The
 * order of intervals, coefficients and components defines the numbers, so changing any of them
 * gives existing numbers other vectors.
 */
#include "search/MrgSpace.h"

#include "run/ParseNumber.h"
#include "run/Text.h"
#include "search/HuntSetup.h"

#include <algorithm>

using namespace NTL;

namespace {

// Intervals must be added in increasing order. An empty one (a > b) is ignored, and one that
// touches or overlaps the last is merged into it: 1..3 and then 4..6 give 1..6.
struct Intervals {
   std::vector<ZZ> lo, hi;
   void Add(const ZZ& a, const ZZ& b)
   {
      if (a > b)
         return;
      if (!hi.empty() && hi.back() + 1 >= a) {
         if (b > hi.back())
            hi.back() = b;
         return;
      }
      lo.push_back(a);
      hi.push_back(b);
   }
};

// The a of lo .. hi, 1 <= lo, with a (m mod a) < m, in increasing order;
// false once there would be more than MaxFastIntervals.
bool PositiveFast(Intervals& out, const ZZ& lo, const ZZ& hi, const ZZ& m)
{
   if (lo > hi)
      return true;
   // a (m mod a) <= a (a - 1) < a^2 <= m - 1 for a <= s.
   const ZZ s = SqrRoot(m - 1);
   if (lo <= s)
      out.Add(lo, std::min(hi, s));
   ZZ a = std::max(lo, s + 1);
   while (a <= hi) {
      // Each pass takes one block of a with the same quotient q. For m = 23 and a range of 1..22,
      // s is 4 and 1..4 pass at once; the blocks 5, 6..7, 8..11 and 12..22 then add 5, 7, 11 and
      // 22.
      const ZZ q = m / a;
      // m / q is the largest a with quotient q. A q of 0, from a > m, must not be divided by, so
      // the block then runs to hi.
      ZZ top = std::min(hi, q > 0 ? m / q : hi);
      // The least b in a .. top with b (m - q b) < m, top + 1 for none.
      ZZ low = a, high = top + 1;
      // Within a block the condition, once true, stays true up to top, which is what allows
      // bisection. If hi cuts the block short there may be no such b: for m = 23 and hi = 10, the
      // block 8..10 ends with low = 11, and Add ignores the empty interval.
      while (low < high) {
         ZZ mid = (low + high) / 2;
         if (mid * (m - q * mid) < m)
            high = mid;
         else
            low = mid + 1;
      }
      out.Add(low, top);
      // The count includes intervals that out held on entry, so for * the negative half uses up
      // part of the limit.
      if ((long) out.lo.size() > MaxFastIntervals)
         return false;
      a = top + 1;
   }
   return true;
}

bool Fail(std::string& why, const std::string& text)
{
   why = text;
   return false;
}

// The set of one item.
bool ItemSet(CoefficientSet& set, const std::string& item, const ZZ& m, long bits, bool fast,
             bool last, std::string& why)
{
   // Only +, - and * use this limit; an integer or LO..HI is held just to |a| < m below. The same
   // check refuses a + when 2^bits exceeds m.
   const ZZ limit = bits ? power2_ZZ(bits) : m;   // |a| < limit
   ZZ lo, hi;
   bool negative = false, positive = false;
   std::string::size_type dots = item.find("..");
   if (item == "+" || item == "-" || item == "*") {
      negative = item != "+";
      positive = item != "-";
   }
   else if (dots != std::string::npos) {
      if (!ParseStrictInteger(lo, item.substr(0, dots)) ||
          !ParseStrictInteger(hi, item.substr(dots + 2)) || lo > hi)
         return Fail(why, "'" + item + "' is no interval LO..HI");
   }
   else if (ParseStrictInteger(lo, item))
      hi = lo;
   else
      return Fail(why, "'" + item + "' is none of 0, +, -, *, an integer or LO..HI");
   if (negative || positive) {
      // With 3 bits, + gives 1..7, - gives -7..-1 and * gives -7..7, from which 0 is left out
      // later.
      lo = negative ? ZZ(1) - limit : ZZ(1);
      hi = positive ? limit - 1 : ZZ(-1);
   }
   if (abs(lo) >= m || abs(hi) >= m)
      return Fail(why, "'" + item + "' reaches |a| >= m = " + Text(m));
   Intervals in;
   // Negative values mirror the positive ones, in decreasing |a|.
   if (sign(lo) < 0) {
      Intervals mirror;
      // For -5..-2 the mirror is 2..5. When hi is 0 or more, bottom is 1, so 0 never enters the
      // mirror.
      const ZZ top = -lo, bottom = std::max(ZZ(1), -hi);
      if (fast) {
         if (!PositiveFast(mirror, bottom, top, m))
            return Fail(why, "--fast would split the coefficients into more than " +
                                Text(MaxFastIntervals) +
                                " intervals: use a smaller modulus "
                                "or --coefficient-bits");
      }
      else
         mirror.Add(bottom, top);
      // Walking backwards keeps the list increasing: mirrored 1..5, 7 and 11 become -11, -7 and
      // -5..-1.
      for (long j = (long) mirror.lo.size() - 1; j >= 0; j--)
         in.Add(-mirror.hi[j], -mirror.lo[j]);
   }
   // Zero has to be added between the two halves to keep the order. The last coefficient loses it,
   // since a zero there would lower the order of the recurrence.
   if (lo <= 0 && hi >= 0 && !last && !negative && !positive)
      in.Add(ZZ(0), ZZ(0));
   if (sign(hi) > 0) {
      const ZZ bottom = std::max(ZZ(1), lo);
      if (fast) {
         if (!PositiveFast(in, bottom, hi, m))
            return Fail(why, "--fast would split the coefficients into more than " +
                                Text(MaxFastIntervals) +
                                " intervals: use a smaller modulus "
                                "or --coefficient-bits");
      }
      else
         in.Add(bottom, hi);
   }
   set = CoefficientSet();
   set.lo = in.lo;
   set.hi = in.hi;
   // For -2..-1 and 1..3, before becomes 0, 2 and count 5.
   for (size_t j = 0; j < in.lo.size(); j++) {
      set.before.push_back(set.count);
      set.count += in.hi[j] - in.lo[j] + 1;
   }
   if (IsZero(set.count))
      return Fail(why, "'" + item + "' leaves no coefficient" +
                          (last ? " (the last must be nonzero)" : "") +
                          (fast ? " that --fast admits" : ""));
   return true;
}

// The value of digit d of a set.
void SetValue(ZZ& a, const CoefficientSet& set, const ZZ& d)
{
   // Finds the last interval whose prefix count is at most d, for 0 <= d < count. With before = 0,
   // 2 and intervals -2..-1 and 1..3, d = 3 falls in the second and gives 1 + (3 - 2) = 2.
   long j =
      (long) (std::upper_bound(set.before.begin(), set.before.end(), d) - set.before.begin()) - 1;
   a = set.lo[j] + (d - set.before[j]);
}

}   // namespace

bool FastCoefficient(const ZZ& a, const ZZ& m)
{
   // Zero must leave here, as the remainder below would divide by it.
   if (IsZero(a))
      return true;
   const ZZ b = abs(a);
   return b * (m % b) < m;
}

bool StartMrgSpace(MrgSpace& s, const std::vector<std::string>& patterns,
                   const std::vector<ZZ>& moduli, long bits, bool fast, std::string& why)
{
   s = MrgSpace();
   s.bits = bits;
   s.fast = fast;
   s.size = 1;
   s.modulus = 1;
   for (size_t c = 0; c < patterns.size(); c++) {
      const ZZ& m = moduli[c];
      const std::string which = patterns.size() > 1 ? " of component " + Text(c + 1) : "";
      if (m < 3 || !ProbPrime(m, PrimeTestRounds))
         return Fail(why, "the modulus " + Text(m) + which + " is not a prime of 3 or more");
      // Distinct primes are coprime, which the inverses computed at the end rely on.
      for (size_t d = 0; d < c; d++)
         if (moduli[d] == m)
            return Fail(why, "the two components have the same modulus " + Text(m) +
                                "; a combination needs distinct ones");
      const std::vector<std::string> items = Split(patterns[c], ',');
      if (items.size() < 2 || (long) items.size() > MaxDims)
         return Fail(why, "the pattern '" + patterns[c] + "'" + which + " must have 2 to " +
                             Text(MaxDims) + " items, one per coefficient");
      if (c > 0 && (long) items.size() != s.order)
         return Fail(why, "the components are of orders " + Text(s.order) + " and " +
                             Text(items.size()) + "; a combination needs the same order in each");
      s.order = items.size();
      MrgComponentSpace comp;
      comp.m = m;
      comp.pattern = patterns[c];
      comp.sets.resize(items.size());
      for (size_t i = 0; i < items.size(); i++) {
         if (!ItemSet(comp.sets[i], items[i], m, bits, fast, i + 1 == items.size(), why)) {
            why = "the pattern '" + patterns[c] + "'" + which + ", a_" + Text(i + 1) + ": " + why;
            return false;
         }
         // ItemSet refuses an empty set, so size stays at least 1 and MrgVectors never divides by
         // zero.
         s.size *= comp.sets[i].count;
      }
      s.modulus *= m;
      s.components.push_back(comp);
   }
   // This waits for the loop to end because it needs the full product. Moduli 3 and 5 give others
   // 5, 3 and inverses 2, 2.
   if (s.components.size() > 1)
      for (const MrgComponentSpace& c : s.components) {
         s.others.push_back(s.modulus / c.m);
         s.inverses.push_back(InvMod(s.others.back() % c.m, c.m));
      }
   return true;
}

void MrgVectors(std::vector<std::vector<ZZ>>& a, const MrgSpace& s, const ZZ& n)
{
   a.resize(s.components.size());
   // Numbers start at 1 and digits at 0. With two sets of 3 and 5 values, n = 9 leaves 8, whose
   // last digit is 3 and first digit 1.
   ZZ rest = n - 1, d;
   for (long c = (long) s.components.size() - 1; c >= 0; c--) {
      const MrgComponentSpace& comp = s.components[c];
      a[c].resize(comp.sets.size());
      for (long i = (long) comp.sets.size() - 1; i >= 0; i--) {
         DivRem(rest, d, rest, comp.sets[i].count);
         SetValue(a[c][i], comp.sets[i], d);
      }
   }
}

void MrgSpaceGenerator(Generator& g, const MrgSpace& s, const std::vector<std::vector<ZZ>>& a)
{
   g.order = s.order;
   g.components.resize(s.components.size());
   g.coefficients.resize(s.order);
   g.m = g.modulus = s.modulus;
   // g may be reused from another candidate, so fields this kind does not fill are cleared.
   clear(g.multiplier);
   clear(g.residue);
   for (size_t c = 0; c < s.components.size(); c++) {
      g.components[c].m = s.components[c].m;
      g.components[c].a = a[c];
   }
   if (s.components.size() == 1) {
      g.kind = GeneratorKind::Mrg;
      for (long i = 0; i < s.order; i++)
         rem(g.coefficients[i], a[0][i], s.modulus);
      return;
   }
   g.kind = GeneratorKind::Combined;
   ZZ x;
   for (long i = 0; i < s.order; i++) {
      clear(g.coefficients[i]);
      for (size_t c = 0; c < s.components.size(); c++) {
         const ZZ& mc = s.components[c].m;
         // MulMod requires operands in 0 .. mc - 1, and a coefficient may be negative.
         rem(x, a[c][i], mc);
         MulMod(x, x, s.inverses[c], mc);
         // Each term is a[c][i] modulo its own m_c and 0 modulo the other. With moduli 3 and 5 and
         // coefficients 2 and 3, the terms are 5 and 3, and their sum 8 is 2 mod 3 and 3 mod 5.
         g.coefficients[i] += x * s.others[c];
      }
      rem(g.coefficients[i], g.coefficients[i], s.modulus);
   }
}

std::string MrgVectorsText(const std::vector<std::vector<ZZ>>& a)
{
   std::string text;
   for (const std::vector<ZZ>& v : a) {
      text += "[";
      for (size_t i = 0; i < v.size(); i++)
         text += (i ? "," : "") + Text(v[i]);
      text += "]";
   }
   return text;
}
