#pragma once
// printf-style formatting of script values into a fixed buffer. The format
// comes from data files, so it is never handed to the C library: each
// conversion is parsed here and formatted with the value converted to the
// type the conversion asks for. Output is cut to the buffer and always
// terminated.

#include "Game/automat/Token.h"

#include <cstddef>

class ScriptFormatter
{
public:
    // Integer conversions (d i o u x X c) take int(number); floating ones
    // (e E f F g G a A) the number; s takes a text. A value of another type,
    // or a conversion with no value left, prints nothing; an unknown
    // conversion is copied as it stands.
    static void Format(char* out, size_t capacity, const char* format, const Token* values, int count);
};
