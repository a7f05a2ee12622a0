// libFuzzer target over the text conversions and the option parsing.  The
// input is split on NUL bytes into an argument vector.  Each conversion is
// also checked against an independent reading of the same text.
#include "run/ParseNumber.h"
#include "search/HuntOptions.h"

#include <NTL/ZZ.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace NTL;

namespace {

// What stream extraction accepts as the start of a number: blanks, an
// optional minus, a digit.  Only such texts reach ParseBigInteger here, since
// anything else ends the process by design.
bool StartsANumber(const char* s)
{
   while (std::isspace((unsigned char) *s))
      s++;
   if (*s == '-')
      s++;
   return std::isdigit((unsigned char) *s);
}

void Check(bool ok)
{
   if (!ok)
      std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   std::vector<std::string> words(1, "gridhunt");
   std::string word;
   for (size_t i = 0; i < size && words.size() < 64; i++) {
      if (data[i] == 0) {
         words.push_back(word);
         word.clear();
      }
      else
         word += char(data[i]);
   }
   words.push_back(word);

   std::vector<char*> argv;
   for (std::string& w : words)
      argv.push_back(&w[0]);
   argv.push_back(nullptr);

   HuntOptions options;
   std::string error;
   if (ParseHuntOptions(options, error, (int) words.size(), argv.data())) {
      Check(options.jobs >= 1 && options.jobs <= MaxJobs);
      Check(options.dims >= 2 && options.dims <= 8);
      Check(options.first >= 1 && options.first <= options.last);
      Check(options.positional.size() < words.size());
   }
   else
      Check(!error.empty());

   for (const std::string& w : words) {
      const char* s = w.c_str();
      // atoi's reading, against strtol where that does not overflow.
      errno = 0;
      long reference = std::strtol(s, nullptr, 10);
      int dim = ParseDimension(s);
      if (errno == 0 && reference >= INT_MIN && reference <= INT_MAX)
         Check(dim == reference);
      else
         Check(dim == (reference > 0 ? INT_MAX : INT_MIN));

      ZZ x;
      bool strict = ParseStrictInteger(x, s);
      const char* digits = s[0] == '-' ? s + 1 : s;
      bool shape = *digits && std::strspn(digits, "0123456789") == std::strlen(digits);
      Check(strict == shape);
      if (StartsANumber(s)) {
         ZZ y = ParseBigInteger(s);
         if (strict)
            Check(x == y);
      }
   }
   return 0;
}
