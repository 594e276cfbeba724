#pragma once
// Texts with conversions that come from data files (animation names, string
// tables) are never handed to printf. The caller names the conversions it
// fills, in order, each with its text: the first occurrence of the next
// named conversion takes its text, and every other "%" sequence is copied as
// it stands. The result is cut to the buffer and always terminated.
//
//     BoundedFormat::Arg suffix{ "%s", "_man" };
//     BoundedFormat::Format(out, sizeof out, "stem%s_left", &suffix, 1);

#include <cstddef>

class BoundedFormat
{
public:
    struct Arg
    {
        const char* conversion; // such as "%s" or "%d"
        const char* text;
    };

    // Returns the length written (without the terminator).
    static size_t Format(char* out, size_t capacity, const char* format, const Arg* args, int count);

    // A text meant for printf with one value: formatted only when it holds
    // exactly one conversion, "%" and the letter named ('d' or 's'), besides
    // any "%%" (which gives "%"); any other text is copied as it stands.
    // Answers whether it formatted.
    static bool FormatSingle(char* out, size_t capacity, const char* format, char conversion, const char* text);
};
