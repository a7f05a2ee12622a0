#ifndef GRID_TEXT_H
#define GRID_TEXT_H

#include <sstream>
#include <string>

// A value as the standard stream writes it by default: ZZ in decimal,
// doubles with six significant digits.
template <class T>
std::string Text(const T& value)
{
   std::ostringstream s;
   s << value;
   return s.str();
}

#endif
