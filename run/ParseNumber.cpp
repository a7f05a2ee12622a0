#include "run/ParseNumber.h"

#include <cctype>
#include <climits>

using namespace NTL;

ZZ ParseBigInteger(const char* text)
{
   ZZ x;
   conv(x, text);
   return x;
}

int ParseDimension(const char* text)
{
   if (!text)
      return 0;
   const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
   while (std::isspace(*p))
      p++;
   bool negative = false;
   if (*p == '+' || *p == '-') {
      negative = (*p == '-');
      p++;
   }
   // Accumulate in long long and stop growing once past int's range.
   long long value = 0;
   for (; std::isdigit(*p); p++) {
      if (value <= (long long) INT_MAX + 1)
         value = value * 10 + (*p - '0');
   }
   if (negative)
      value = -value;
   if (value > INT_MAX)
      return INT_MAX;
   if (value < INT_MIN)
      return INT_MIN;
   return (int) value;
}

bool ParseStrictInteger(ZZ& x, const char* text)
{
   if (!text)
      return false;
   const char* p = text;
   if (*p == '-')
      p++;
   if (!*p)
      return false;
   for (const char* q = p; *q; q++)
      if (!std::isdigit((unsigned char) *q))
         return false;
   conv(x, text);
   return true;
}
