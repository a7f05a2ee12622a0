// Command-line options from one table that drives the parser, the defaults
// and the help text.  Options come before the positional arguments, in the
// POSIX manner: parsing stops at "--" or at the first argument that is not
// an option, so that later arguments such as negative numbers stay
// positional.
#ifndef GRID_RUN_OPTIONS_H
#define GRID_RUN_OPTIONS_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct OptionEntry {
   const char* name;           // the long name, without "--"
   char letter;                // the short name, or 0
   const char* value;          // the value's name in the help text; null for a flag
   const char* defaultValue;   // taken before the command line is read; null for none
   const char* help;           // one line of help text
};

// The decimal text of a constant n >= 0, made at compile time, so that a
// table's default can be the very constant the code starts from:
// DecimalDefault<N>.text.
constexpr int DecimalLength(long n)
{
   return n < 10 ? 1 : 1 + DecimalLength(n / 10);
}

template <long N>
struct DecimalText {
   static_assert(N >= 0, "a default of 0 or more");
   char text[DecimalLength(N) + 1] = {};
   constexpr DecimalText()
   {
      long x = N;
      for (int i = DecimalLength(N); i-- > 0; x /= 10)
         text[i] = (char) ('0' + x % 10);
   }
};

template <long N>
inline constexpr DecimalText<N> DecimalDefault{};

// Takes the value of option i of the table (null for a flag); false with a
// message in error when the value is refused.
typedef bool (*TakeOption)(void* target, int i, const char* value, std::string& error);

// Applies every default, then the options of argv, through take.  On success
// first is the index of the first positional argument, and given, if asked
// for, says which options of the table the command line set.  On a bad
// option returns false with the message.
bool ParseOptions(const std::vector<OptionEntry>& table, TakeOption take, void* target, int argc,
                  char* argv[], int& first, std::string& error, std::vector<bool>* given = nullptr);

// Whether every entry of a table built by its options' enum has a name: an
// option of the enum left without its entry fails the static_assert of the
// table.
template <std::size_t N>
constexpr bool EveryOptionHasItsEntry(const std::array<OptionEntry, N>& table)
{
   for (const OptionEntry& e : table)
      if (!e.name)
         return false;
   return true;
}

// Whether a positional argument reads as an option: '-' and then a letter or
// another '-', as a negative number never does.  An option written after
// the operands is refused as such, not as a number it is not.
bool LooksLikeOption(const char* arg);

// The help text of the table, one line per option, with its default.
std::vector<std::string> OptionHelp(const std::vector<OptionEntry>& table);

#endif
