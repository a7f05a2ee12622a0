#include "HuntOptions.h"

#include "ParseBigInteger.h"

#include <cstring>
#include <sstream>

using namespace NTL;

namespace {

// Splits "--name=value" and finds the value of an option that takes one,
// either attached ("-j4", "--jobs=4") or as the next argument.
bool TakeValue(const char*& value, std::string& error, const std::string& name,
               const char* attached, int& i, int argc, char* argv[])
{
   if (attached) {
      value = attached;
      return true;
   }
   if (i + 1 >= argc) {
      error = "option " + name + " needs a value";
      return false;
   }
   value = argv[++i];
   return true;
}

bool WholeAtLeast(ZZ& x, std::string& error, const std::string& name, const char* value,
                  long low, long high)
{
   if (ParseStrictInteger(x, value) && x >= low && (high < 0 || x <= high))
      return true;
   error = name + " must be a whole number " +
           (high < 0 ? "from " + std::to_string(low) + " up"
                     : "from " + std::to_string(low) + " to " + std::to_string(high)) +
           ", not '" + value + "'";
   return false;
}

} // namespace

bool ParseHuntOptions(HuntOptions& o, std::string& error, int argc, char* argv[])
{
   int i = 1;
   for (; i < argc; i++) {
      const char* arg = argv[i];
      if (std::strcmp(arg, "--") == 0) {
         i++;
         break;
      }
      if (arg[0] != '-' || arg[1] == '\0')
         break;

      std::string name = arg;
      const char* attached = nullptr;
      if (arg[1] == '-') {
         const char* eq = std::strchr(arg, '=');
         if (eq) {
            name.assign(arg, eq - arg);
            attached = eq + 1;
         }
      }
      else if (arg[1] == 'j' && arg[2] != '\0') {
         name = "-j";
         attached = arg + 2;
      }

      const char* value = nullptr;
      ZZ x;
      if (name == "-j" || name == "--jobs") {
         if (!TakeValue(value, error, name, attached, i, argc, argv) ||
             !WholeAtLeast(x, error, "--jobs", value, 1, -1))
            return false;
         o.jobs = x > MaxJobs ? MaxJobs : conv<long>(x);
      }
      else if (name == "--first" || name == "--last") {
         if (!TakeValue(value, error, name, attached, i, argc, argv) ||
             !WholeAtLeast(x, error, name, value, 1, -1))
            return false;
         (name == "--first" ? o.first : o.last) = x;
      }
      else if (name == "--dims") {
         if (!TakeValue(value, error, name, attached, i, argc, argv) ||
             !WholeAtLeast(x, error, "--dims", value, 2, 8))
            return false;
         o.dims = conv<long>(x);
      }
      else if (name == "--merge" && !attached) {
         o.merge = true;
      }
      else if (name == "--exact" && !attached) {
         o.exact = true;
      }
      else if ((name == "--help" || name == "-h") && !attached) {
         o.help = true;
      }
      else if (name == "--version" && !attached) {
         o.version = true;
      }
      else {
         error = "unknown option '" + std::string(arg) + "'";
         return false;
      }
   }
   if (o.first > o.last) {
      std::ostringstream s;
      s << "--first " << o.first << " is above --last " << o.last;
      error = s.str();
      return false;
   }
   for (; i < argc; i++)
      o.positional.push_back(argv[i]);
   return true;
}
