#include "search/Record.h"

#include "format/ProjectionTable.h"
#include "run/ReportStream.h"
#include "run/Text.h"
#include "run/WholeFile.h"
#include "search/MrgSearch.h"
#include "search/MwcSearch.h"
#include "search/Space.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace NTL;

TableRule SearchTableRule(const HuntSetup& setup, const HuntSettings& settings)
{
   TableRule rule;
   rule.top = settings.top;
   rule.above = settings.above;
   rule.dims = MeritValues(SearchMeritRule(setup, settings)) + 1;
   // A figure over sets is ranked by its doubles, as is G_T: neither is one
   // of its row's f_t.
   if (!settings.projections.empty())
      rule.projections = &setup.projections;
   // The exact form of ties takes the lattice of order 1 and modulus m:
   // an MRG's determinant is m^min(k,t), and an MWC's candidates are
   // normalized each by its own modulus, so their doubles decide.
   else if (!settings.geometric && !IsMwcSearch(settings) && !IsMrgSearch(settings))
      StartMeritTies(rule.ties, setup.lattice, setup.norm, settings.dims);
   rule.repeats = settings.space == HuntSpace::Sample;
   if (settings.perLattice)
      rule.lattices = &setup;
   rule.start = settings.record;
   if (IsMrgSearch(settings) || IsMwcSearch(settings))
      rule.shown = &setup;
   rule.mwc = IsMwcSearch(settings);
   return rule;
}

namespace {

// Slots come in blocks, so that a growing table never copies its rows.
const long BlockBits = 12, BlockSlots = 1L << BlockBits;

long Integers(const ResultTable& t)
{
   return t.rule.lattices ? 3 : 2;
}

double* Slot(ResultTable& t, long k)
{
   return t.blocks[k >> BlockBits].get() + (k & (BlockSlots - 1)) * t.stride;
}

const double* Slot(const ResultTable& t, long k)
{
   return t.blocks[k >> BlockBits].get() + (k & (BlockSlots - 1)) * t.stride;
}

// The row's merit, its values, and its i-th integer (0 the position, 1 the
// multiplier, 2 the lattice's name).
const unsigned char* Integer(const ResultTable& t, const double* row, long i)
{
   return reinterpret_cast<const unsigned char*>(row + t.rule.dims) + i * t.width;
}

unsigned char* Integer(const ResultTable& t, double* row, long i)
{
   return reinterpret_cast<unsigned char*>(row + t.rule.dims) + i * t.width;
}

// x as width bytes, little-endian, with its sign in the lowest bit.
void Fold(ZZ& folded, const ZZ& x)
{
   const bool negative = sign(x) < 0;
   abs(folded, x);
   folded <<= 1;
   if (negative)
      folded -= 1;
}

void Unfold(ZZ& x, const unsigned char* p, long width)
{
   ZZFromBytes(x, p, width);
   if (IsOdd(x))
      x = -((x + 1) / 2);
   else
      x /= 2;
}

// Makes every integer field hold width bytes, moving the rows to new blocks.
void Widen(ResultTable& t, long width)
{
   ResultTable wide;
   wide.rule = t.rule;
   wide.width = width;
   wide.stride = t.rule.dims + Integers(t) * width / 8;
   wide.count = t.count;
   for (size_t b = 0; b < t.blocks.size(); b++)
      wide.blocks.emplace_back(new double[BlockSlots * wide.stride]);
   for (long k = 0; k < t.count; k++) {
      const double* from = Slot(t, k);
      double* to = Slot(wide, k);
      std::copy(from, from + t.rule.dims, to);
      for (long i = 0; i < Integers(t); i++) {
         std::memset(Integer(wide, to, i), 0, width);
         std::memcpy(Integer(wide, to, i), Integer(t, from, i), t.width);
      }
   }
   t.width = width;
   t.stride = wide.stride;
   t.blocks = std::move(wide.blocks);
   t.scratch.assign(t.stride, 0.0);
}

// The row in scratch, widening the table first where it needs more bytes.
void Scratch(ResultTable& t, const ResultRow& row)
{
   thread_local ZZ folded[3];
   Fold(folded[0], row.position);
   Fold(folded[1], row.multiplier);
   long need = std::max(NumBytes(folded[0]), NumBytes(folded[1]));
   if (t.rule.lattices) {
      LatticeName(folded[2], *t.rule.lattices, row.multiplier);
      Fold(folded[2], folded[2]);
      need = std::max(need, NumBytes(folded[2]));
   }
   if (need > t.width)
      Widen(t, (need + 7) / 8 * 8);
   double* s = t.scratch.data();
   s[0] = row.merit;
   for (long i = 0; i + 1 < t.rule.dims; i++)
      s[1 + i] = i < (long) row.values.size() ? row.values[i] : 0.0;
   for (long i = 0; i < Integers(t); i++)
      BytesFromZZ(Integer(t, s, i), folded[i], t.width);
}

// Positions are positive, so their folded bytes compare as the numbers.
int ComparePositions(const ResultTable& t, const double* x, const double* y)
{
   const unsigned char *p = Integer(t, x, 0), *q = Integer(t, y, 0);
   for (long i = t.width - 1; i >= 0; i--)
      if (p[i] != q[i])
         return p[i] < q[i] ? -1 : 1;
   return 0;
}

// Whether row x ranks above row y.
bool Better(const ResultTable& t, const double* x, const double* y)
{
   const int c = CompareMerits(t.rule.ties, x[0], x + 1, y[0], y + 1);
   return c != 0 ? c > 0 : ComparePositions(t, x, y) < 0;
}

// The heap of a top table, the worst row at its root.
bool Worse(ResultTable& t, long i, long j)
{
   return Better(t, Slot(t, t.heap[j]), Slot(t, t.heap[i]));
}

void Swap(ResultTable& t, long i, long j)
{
   std::swap(t.heap[i], t.heap[j]);
   t.place[t.heap[i]] = i;
   t.place[t.heap[j]] = j;
}

void SiftUp(ResultTable& t, long i)
{
   while (i > 0 && Worse(t, i, (i - 1) / 2)) {
      Swap(t, i, (i - 1) / 2);
      i = (i - 1) / 2;
   }
}

void SiftDown(ResultTable& t, long i)
{
   const long n = (long) t.heap.size();
   for (;;) {
      long worst = i;
      for (long c = 2 * i + 1; c <= 2 * i + 2 && c < n; c++)
         if (Worse(t, c, worst))
            worst = c;
      if (worst == i)
         return;
      Swap(t, i, worst);
      i = worst;
   }
}

// The key a row is told apart by: the lattice's name, else the multiplier.
const unsigned char* Key(const ResultTable& t, const double* row)
{
   return Integer(t, row, t.rule.lattices ? 2 : 1);
}

// Of the key's significant bytes, so that widening keeps it.
uint64_t Hash(const ResultTable& t, const double* row)
{
   const unsigned char* p = Key(t, row);
   long n = t.width;
   while (n > 0 && p[n - 1] == 0)
      n--;
   uint64_t h = 1469598103934665603ull;
   for (long i = 0; i < n; i++)
      h = (h ^ p[i]) * 1099511628211ull;
   return h ^ (h >> 29);
}

bool Keyed(const ResultTable& t)
{
   return t.rule.repeats || t.rule.lattices;
}

// The index in keys where row's key is, or the empty one where it would go.
long KeyIndex(const ResultTable& t, const double* row)
{
   const long mask = (long) t.keys.size() - 1;
   for (long i = (long) (Hash(t, row) & mask);; i = (i + 1) & mask)
      if (t.keys[i] < 0 || std::memcmp(Key(t, Slot(t, t.keys[i])), Key(t, row), t.width) == 0)
         return i;
}

void InsertKey(ResultTable& t, long slot);

void GrowKeys(ResultTable& t)
{
   std::vector<long> old(std::max<size_t>(16, 2 * t.keys.size()), -1);
   old.swap(t.keys);
   t.keyed = 0;
   for (long k : old)
      if (k >= 0)
         InsertKey(t, k);
}

void InsertKey(ResultTable& t, long slot)
{
   if (2 * (t.keyed + 1) > (long) t.keys.size())
      GrowKeys(t);
   t.keys[KeyIndex(t, Slot(t, slot))] = slot;
   t.keyed++;
}

// Linear probing's deletion: later keys of the run move back into the gap.
void EraseKey(ResultTable& t, long slot)
{
   const long mask = (long) t.keys.size() - 1;
   long i = KeyIndex(t, Slot(t, slot));
   for (long j = (i + 1) & mask; t.keys[j] >= 0; j = (j + 1) & mask) {
      const long home = (long) (Hash(t, Slot(t, t.keys[j])) & mask);
      // keys[j] may fill the gap at i unless its home lies in (i, j].
      if ((j > i && (home <= i || home > j)) || (j < i && home <= i && home > j)) {
         t.keys[i] = t.keys[j];
         i = j;
      }
   }
   t.keys[i] = -1;
   t.keyed--;
}

long NewSlot(ResultTable& t)
{
   if (t.count == (long) t.blocks.size() * BlockSlots)
      t.blocks.emplace_back(new double[BlockSlots * t.stride]);
   return t.count++;
}

void CopyScratch(ResultTable& t, long slot)
{
   std::copy(t.scratch.begin(), t.scratch.end(), Slot(t, slot));
}

ResultRow RowOf(const ResultTable& t, long slot)
{
   const double* row = Slot(t, slot);
   ResultRow r;
   r.merit = row[0];
   r.values.assign(row + 1, row + t.rule.dims);
   Unfold(r.position, Integer(t, row, 0), t.width);
   Unfold(r.multiplier, Integer(t, row, 1), t.width);
   return r;
}

// The slots, best first.
std::vector<long> Ranked(const ResultTable& t)
{
   std::vector<long> order(t.count);
   for (long k = 0; k < t.count; k++)
      order[k] = k;
   std::sort(order.begin(), order.end(),
             [&](long x, long y) { return Better(t, Slot(t, x), Slot(t, y)); });
   return order;
}

}   // namespace

void StartTable(ResultTable& t, const TableRule& rule)
{
   t = ResultTable();
   t.rule = rule;
   t.rule.dims = std::max(2L, rule.dims);
   t.stride = t.rule.dims + Integers(t) * t.width / 8;
   t.scratch.assign(t.stride, 0.0);
   if (Keyed(t))
      GrowKeys(t);
}

bool OfferRow(ResultTable& t, const ResultRow& row)
{
   if (!(row.merit > t.rule.start))
      return false;
   Scratch(t, row);
   const double* s = t.scratch.data();
   if (Keyed(t)) {
      const long held = t.keys[KeyIndex(t, s)];
      if (held >= 0) {
         // The same multiplier has the same merit, and came first; so has
         // the same lattice in exact values, but an estimate may rank a
         // later multiplier of it higher.
         if (!Better(t, s, Slot(t, held)) || (t.rule.top <= 0 && !(row.merit >= t.rule.above)))
            return false;
         CopyScratch(t, held);
         if (t.rule.top > 0)
            SiftDown(t, t.place[held]);
         return true;
      }
   }
   long slot;
   if (t.rule.top <= 0) {
      if (!(row.merit >= t.rule.above))
         return false;
      slot = NewSlot(t);
      CopyScratch(t, slot);
   }
   else if (t.count < t.rule.top) {
      slot = NewSlot(t);
      CopyScratch(t, slot);
      t.heap.push_back(slot);
      t.place.push_back((long) t.heap.size() - 1);
      SiftUp(t, (long) t.heap.size() - 1);
   }
   else {
      // A later position loses a tie, so it must beat the worst strictly.
      slot = t.heap[0];
      if (!Better(t, s, Slot(t, slot)))
         return false;
      if (Keyed(t))
         EraseKey(t, slot);
      CopyScratch(t, slot);
      SiftDown(t, 0);
   }
   if (Keyed(t))
      InsertKey(t, slot);
   return true;
}

double TableBound(const ResultTable& t)
{
   double bound;
   if (t.rule.top <= 0)
      bound = t.rule.above > 0 ? std::nextafter(t.rule.above, 0.0) : 0.0;
   else if (t.count < t.rule.top)
      bound = 0.0;
   else
      bound = BelowTies(t.rule.ties, Slot(t, t.heap[0])[0]);
   return std::max(bound, t.rule.start);
}

void CopyTable(ResultTable& to, const ResultTable& from)
{
   to.rule = from.rule;
   to.width = from.width;
   to.stride = from.stride;
   to.count = from.count;
   to.blocks.clear();
   for (const std::unique_ptr<double[]>& b : from.blocks) {
      to.blocks.emplace_back(new double[BlockSlots * from.stride]);
      std::copy(b.get(), b.get() + BlockSlots * from.stride, to.blocks.back().get());
   }
   to.scratch = from.scratch;
   to.heap = from.heap;
   to.place = from.place;
   to.keys = from.keys;
   to.keyed = from.keyed;
}

long TableRows(const ResultTable& t)
{
   return t.count;
}

std::vector<ResultRow> BestRows(const ResultTable& t)
{
   std::vector<ResultRow> rows;
   for (long k : Ranked(t))
      rows.push_back(RowOf(t, k));
   return rows;
}

bool WriteTable(const std::string& path, const ResultTable& t, const char* positionName,
                std::string& error)
{
   const std::vector<long> order = Ranked(t);
   return ReplaceFile(
      path,
      [&](int fd) {
         const ProjectionRule* sets = t.rule.projections;
         std::string text = sets ? ProjectionTableHeader(*sets, positionName)
                                 : TableHeader(t.rule.dims, positionName);
         text += t.rule.lattices ? "\tlattice\n"
                 : t.rule.shown  ? (t.rule.mwc ? "\tmodulus\n" : "\tcoefficients\n")
                                 : "\n";
         ZZ name;
         for (long k : order) {
            const long skip = t.rule.shown && !t.rule.mwc ? t.rule.shown->mrg.order - 1 : 0;
            text += sets ? ProjectionRowLine(RowOf(t, k), *sets) : TableRowLine(RowOf(t, k), skip);
            if (t.rule.lattices) {
               Unfold(name, Integer(t, Slot(t, k), 2), t.width);
               text += "\t" + Text(name);
            }
            if (t.rule.shown)
               text += "\t" + (t.rule.mwc ? MwcText(*t.rule.shown, RowOf(t, k).multiplier)
                                          : MrgText(*t.rule.shown, RowOf(t, k).multiplier));
            text += "\n";
            if (text.size() >= (1 << 16)) {
               if (!WriteWhole(fd, text))
                  return false;
               text.clear();
            }
         }
         return WriteWhole(fd, text);
      },
      error);
}
