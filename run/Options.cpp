#include "run/Options.h"

#include <getopt.h>

#include <cctype>
#include <cstring>

namespace {

// The option as the user typed it, without an attached value.
std::string Typed(const char* arg)
{
   const char* eq = std::strchr(arg, '=');
   return eq && arg[1] == '-' ? std::string(arg, eq - arg) : std::string(arg);
}

}   // namespace

bool ParseOptions(const std::vector<OptionEntry>& table, TakeOption take, void* target, int argc,
                  char* argv[], int& first, std::string& error, std::vector<bool>* given)
{
   if (given)
      given->assign(table.size(), false);
   for (size_t i = 0; i < table.size(); i++)
      if (table[i].defaultValue && !take(target, (int) i, table[i].defaultValue, error))
         return false;

   // '+': stop at the first non-option; ':': report a missing value apart.
   std::string letters = "+:";
   std::vector<option> longs;
   for (size_t i = 0; i < table.size(); i++) {
      const OptionEntry& o = table[i];
      int has = o.value ? required_argument : no_argument;
      longs.push_back(option{o.name, has, nullptr, (int) (256 + i)});
      if (o.letter) {
         letters += o.letter;
         if (o.value)
            letters += ':';
      }
   }
   longs.push_back(option{nullptr, 0, nullptr, 0});

   opterr = 0;
   optind = 0;   // a full reset, for parsers called more than once
   for (;;) {
      int previous = optind ? optind : 1;
      int c = getopt_long(argc, argv, letters.c_str(), longs.data(), nullptr);
      if (c == -1)
         break;
      // The argument that held the option: a short option's value may sit in
      // the next one.
      const char* arg = argv[previous < argc ? previous : argc - 1];
      if (c == ':') {
         error = "option " + Typed(arg) + " needs a value";
         return false;
      }
      if (c == '?') {
         error = "unknown option '" + std::string(arg) + "'";
         return false;
      }
      int i = -1;
      if (c >= 256)
         i = c - 256;
      else
         for (size_t k = 0; k < table.size(); k++)
            if (table[k].letter == c)
               i = (int) k;
      if (i < 0 || !take(target, i, table[i].value ? optarg : nullptr, error))
         return false;
      if (given)
         (*given)[i] = true;
   }
   first = optind;
   return true;
}

bool LooksLikeOption(const char* arg)
{
   return arg[0] == '-' && (std::isalpha((unsigned char) arg[1]) || arg[1] == '-');
}

std::vector<std::string> OptionHelp(const std::vector<OptionEntry>& table)
{
   std::vector<std::string> heads;
   size_t width = 0;
   for (const OptionEntry& o : table) {
      std::string head = o.letter ? std::string("-") + o.letter + ", " : "";
      head += std::string("--") + o.name;
      if (o.value)
         head += std::string(" ") + o.value;
      width = std::max(width, head.size());
      heads.push_back(head);
   }
   std::vector<std::string> lines;
   for (size_t i = 0; i < table.size(); i++) {
      std::string line = "  " + heads[i] + std::string(width + 3 - heads[i].size(), ' ');
      line += table[i].help;
      if (table[i].defaultValue)
         line += std::string(" (default ") + table[i].defaultValue + ")";
      lines.push_back(line);
   }
   return lines;
}
