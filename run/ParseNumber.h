// Conversions of command-line text to numbers.
#ifndef GRID_RUN_PARSE_NUMBER_H
#define GRID_RUN_PARSE_NUMBER_H

#include <NTL/ZZ.h>

// A decimal integer read by stream extraction; trailing text is ignored.
// Text without a number ends the run through the library's terminal error,
// "bad conversion from char*".
NTL::ZZ ParseBigInteger(const char* text);

// atoi's reading (leading blanks, a sign, digits; anything else ends the
// number; no digits give 0), but a value beyond int saturates at INT_MAX or
// INT_MIN instead of being undefined.
int ParseDimension(const char* text);

// Strict reading for option values: optional '-', then decimal digits and
// nothing else.  Returns false for anything else, the library untouched.
bool ParseStrictInteger(NTL::ZZ& x, const char* text);

#endif
