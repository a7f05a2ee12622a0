#include "search/Record.h"

#include <algorithm>
#include <cmath>

bool OfferRow(ResultTable& table, const ResultRow& row)
{
   if (!(row.merit > table.start))
      return false;
   if (table.top <= 0) {
      if (!(row.merit >= table.above))
         return false;
      table.rows.push_back(row);
      return true;
   }
   // Ordered by BetterRow, the heap keeps the worst row in front.  A later
   // position loses a tie, so it must beat the worst strictly.
   if ((long) table.rows.size() >= table.top) {
      if (!(row.merit > table.rows.front().merit))
         return false;
      std::pop_heap(table.rows.begin(), table.rows.end(), BetterRow);
      table.rows.back() = row;
   }
   else
      table.rows.push_back(row);
   std::push_heap(table.rows.begin(), table.rows.end(), BetterRow);
   return true;
}

double TableBound(const ResultTable& table)
{
   double bound;
   if (table.top <= 0)
      bound = table.above > 0 ? std::nextafter(table.above, 0.0) : 0.0;
   else
      bound = (long) table.rows.size() < table.top ? 0.0 : table.rows.front().merit;
   return std::max(bound, table.start);
}
