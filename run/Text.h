#ifndef GRID_RUN_TEXT_H
#define GRID_RUN_TEXT_H

#include <cctype>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

// A value as the standard stream writes it by default: ZZ in decimal,
// doubles with six significant digits.
template <class T>
std::string Text(const T& value)
{
   std::ostringstream s;
   s << value;
   return s.str();
}

// A double in the fewest digits that read back as the same double, for
// files that programs read back.
inline std::string ExactText(double value)
{
   char buffer[32];
   std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
   return std::string(buffer, r.ptr);
}

// The fields of a line between separators; one field for a line without
// any, empty fields kept.
inline std::vector<std::string> Split(const std::string& line, char sep)
{
   std::vector<std::string> fields;
   std::string::size_type start = 0;
   for (;;) {
      std::string::size_type end = line.find(sep, start);
      fields.push_back(line.substr(start, end - start));
      if (end == std::string::npos)
         return fields;
      start = end + 1;
   }
}

// A path as a shell reads it back: as it is when plain, else quoted.
inline std::string ShellWord(const std::string& path)
{
   bool plain = !path.empty() && path[0] != '-';
   for (char c : path)
      plain = plain && (isalnum((unsigned char) c) || c == '.' || c == '/' || c == '_' ||
                        c == '-' || c == '+' || c == ',' || c == ':');
   if (plain)
      return path;
   std::string q = "'";
   for (char c : path)
      q += c == '\'' ? std::string("'\\''") : std::string(1, c);
   return q + "'";
}

#endif
