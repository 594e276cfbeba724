/*
 * Turns numbers into script text and converts values to numbers for the constructor. With a radix
 * the text comes from integer_text, without one from printf formatting.
 */
#include "swfplayer/swfplayer_as_classes/as_number.h"

#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace swfplayer {

namespace {

const char s_digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

double this_number(const fn_call& fn)
{
    return fn.this_value ? fn.this_value->to_number() : NAN;
}

// The integer part only; a negative number prints "-" and the digits of its magnitude.
tu_string integer_text(int number, int radix)
{
    // The longest text is 32 binary digits, a sign and the terminator, 34 bytes in all. It is
    // filled from the end backwards.
    char digits[40];
    char* first = digits + sizeof digits - 1;
    *first = 0;
    // Negating as unsigned keeps the lowest int defined: -2147483648 gives the magnitude
    // 2147483648.
    uint32_t magnitude = number < 0 ? 0u - uint32_t(number) : uint32_t(number);
    // The body runs once even for 0, which prints "0".
    do {
        *--first = s_digits[magnitude % radix];
        magnitude /= radix;
    } while (magnitude > 0);
    if (number < 0)
        *--first = '-';
    return tu_string(first);
}

} // namespace

void as_number_to_string(const fn_call& fn)
{
    if (!fn.result)
        return;
    const double number = this_number(fn);
    if (fn.arg_count > 0) {
        const int radix = fn.arg(0).to_int();
        fn.result->set_tu_string(radix >= 2 && radix <= 36 ? integer_text(number_to_int(number), radix) : tu_string());
    } else if (std::isnan(number)) {
        fn.result->set_string("NaN");
    } else {
        char text[50];
        // Fourteen significant digits hide binary rounding: 0.1 + 0.2 prints 0.3.
        std::snprintf(text, sizeof text, "%.14g", number);
        fn.result->set_string(text);
    }
}

void as_number_valueof(const fn_call&) { }

void as_global_number_ctor(const fn_call& fn)
{
    if (fn.result)
        fn.result->set_double(fn.arg_count == 1 ? fn.arg(0).to_number() : 0.0);
}

} // namespace swfplayer
