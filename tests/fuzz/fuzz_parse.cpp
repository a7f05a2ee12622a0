// libFuzzer target over the text conversions and the option parsing.  The
// input is split on NUL bytes into an argument vector.  Each conversion is
// also checked against an independent reading of the same text.
#include "lattice/Limits.h"
#include "run/ParseNumber.h"
#include "run/Text.h"
#include "search/HuntOptions.h"

#include <NTL/ZZ.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

using namespace NTL;

namespace {

void Check(bool ok)
{
   if (!ok)
      std::abort();
}

// An independent reading of the accepted forms: the shape by a regular
// expression, the value in 128-bit integers where it fits (else unchecked).
const std::string Num = "(0[xX][0-9a-fA-F]+|[0-9]+)";
const std::regex Form("\\s*([+-]?)" + Num + "(?:\\^" + Num + "(?:([+-])" + Num + ")?)?\\s*");

bool Small(__int128& x, const std::string& digits)
{
   if (digits.size() > 30)
      return false;
   errno = 0;
   bool hex = digits.size() > 1 && (digits[1] == 'x' || digits[1] == 'X');
   unsigned long long v = std::strtoull(digits.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10);
   if (errno)
      return false;
   x = v;
   return true;
}

// x = b^k, false when it leaves +-2^100.
bool SmallPower(__int128& x, __int128 b, __int128 k)
{
   x = 1;
   for (__int128 i = 0; i < k; i++) {
      if (b > 1 && x > ((__int128) 1 << 100) / b)
         return false;
      x *= b;
      if (b <= 1 && i > 2)
         break;
   }
   return true;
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
      Check(options.dims >= 2 && options.dims <= MaxDims);
      Check(options.top >= 0 && options.top <= MaxTableRows);
      Check(options.above == 0 || (options.above > 0 && options.above <= 1));
      Check(!(options.top > 0 && options.above > 0));
      Check(options.first >= 1 && options.first <= options.last);
      Check(options.positional.size() < words.size());
   }
   else
      Check(!error.empty());

   for (const std::string& w : words) {
      // A real read back is the double strtod gives, and its shortest text
      // reads back to it.
      double r, back;
      if (ParseReal(r, w.c_str())) {
         Check(std::isfinite(r) && r == std::strtod(w.c_str(), nullptr));
         Check(ParseReal(back, ExactText(r).c_str()) && back == r);
      }
      ZZ x;
      bool read = ParseInteger(x, w.c_str());
      std::smatch f;
      bool shape = std::regex_match(w, f, Form);
      if (!shape) {
         Check(!read);
         continue;
      }
      // A well-formed text is refused only when it is too large.
      __int128 n, k, c = 0, value;
      if (!Small(n, f[2]))
         continue;
      if (!f[3].matched)
         value = n;
      else if (!Small(k, f[3]) || k > 200 || !SmallPower(value, n, k) ||
               (f[5].matched && !Small(c, f[5])))
         continue;
      if (f[1] == "-")
         value = -value;
      if (f[4] == "-")
         value -= c;
      else
         value += c;
      Check(read);
      Check(x == conv<ZZ>(std::to_string((long long) (value / 1000000000000000000)).c_str()) *
                       conv<ZZ>("1000000000000000000") +
                    conv<ZZ>(std::to_string((long long) (value % 1000000000000000000)).c_str()));
   }
   return 0;
}
