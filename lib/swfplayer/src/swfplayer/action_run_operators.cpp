// The operators: comparisons, logic, string building and extracting, the
// integer conversions, shifts, modulo, random numbers, character codes,
// time and casts. A result of two operands goes into a's slot.

#include "swfplayer/action_run.h"

#include "base/tu_random.h"
#include "base/tu_timer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/as_object.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"

#include <cmath>

namespace swfplayer {

void action_run::equals()
{
    operands(2);
    const bool equal = top(1) == top(0);
    top(1).set_bool(equal);
    drop(1);
}

// If either operand is NaN, both orders are false, so the result is false whichever comparison was
// asked for.
void action_run::compare_numbers(bool greater)
{
    operands(2);
    const double a = top(1).to_number();
    const double b = top(0).to_number();
    top(1).set_bool(greater ? a > b : a < b);
    drop(1);
}

// The type of a alone decides. A text "10" as a goes to compare_strings, while a number 10 against
// the text "9" is compared as numbers.
void action_run::compare_values(bool greater)
{
    operands(2);
    if (!top(1).is_string())
        compare_numbers(greater);
    else if (greater)
        compare_strings([](int order) { return order > 0; });
    else
        compare_strings([](int order) { return order < 0; });
}

void action_run::logical(bool is_and)
{
    operands(2);
    const bool a = top(1).to_bool();
    // b is converted only if a does not settle the result.
    const bool result = is_and ? a && top(0).to_bool() : a || top(0).to_bool();
    top(1).set_bool(result);
    drop(1);
}

// Charges for a joined text by its length and then limits it. The full length is paid for even if
// the text is cut, and a text shorter than TEXT_BYTES_PER_ACTION costs nothing as the division
// rounds down.
void action_run::settle_joined_text(as_value& joined)
{
    const tu_string& text = joined.to_tu_string();
    pay(text.length() / TEXT_BYTES_PER_ACTION);
    if (text.length() <= MAX_TEXT_LENGTH)
        return;
    log_error("error: a text of %d bytes is cut to %d\n", text.length(), MAX_TEXT_LENGTH);
    int length = MAX_TEXT_LENGTH;
    // text[length] is the first byte left out. While it is a UTF-8 continuation byte (binary
    // 10xxxxxx), the cut would split a character, so it moves back to that character's first byte
    // and drops it whole.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    joined.set_tu_string(tu_string(text.c_str(), length));
}

void action_run::string_add()
{
    operands(2);
    top(1).append_text(top(0).to_tu_string());
    // b goes first so that the joined text is on top for settle_joined_text.
    drop(1);
    settle_joined_text(top(0));
}

void action_run::add2()
{
    operands(2);
    // One text operand is enough to make this a join; only two values that are not text are added
    // as numbers.
    if (top(0).is_string() || top(1).is_string())
        string_add();
    else
        number_operator([](double a, double b) { return a + b; });
}

void action_run::string_length()
{
    operands(1);
    const tu_string& text = top(0).to_tu_string();
    // Counts characters, not bytes: "é" takes two bytes in UTF-8 and gives 1.
    const int count = tu_string::utf8_char_count(text.c_str(), text.length());
    top(0).set_double(count);
}

// From the top the operands are the count, the index and the text, with the index starting at 1.
// For "hello", index 2 and count 3, start is 1, the 4 bytes left are limited to 3 and the result
// is "ell". An index below 1 reads from the start, one past the end gives an empty text.
void action_run::string_extract()
{
    operands(3);
    const int count = top(0).to_int();
    // Widened to 64 bits because subtracting 1 from the smallest int would overflow.
    const int64_t index = int64_t(top(1).to_int()) - 1;
    const tu_string& text = top(2).to_tu_string();
    const int start = index < 0 ? 0 : index > text.length() ? text.length() : int(index);
    int length = text.length() - start;
    if (count < length)
        length = count < 0 ? 0 : count;
    const as_value result(tu_string(text.c_str() + start, length));
    replace_top(3, result);
}

void action_run::to_integer()
{
    operands(1);
    top(0).set_double(number_to_int(std::floor(top(0).to_number())));
}

void action_run::to_string()
{
    operands(1);
    // A copy and not a reference, because the text may belong to the slot that is overwritten
    // next.
    const tu_string text = top(0).to_tu_string();
    top(0).set_tu_string(text);
}

void action_run::type_of()
{
    operands(1);
    const char* type = top(0)._typeof();
    top(0).set_string(type ? type : "undefined");
}

void action_run::stack_swap()
{
    operands(2);
    const as_value b = top(0);
    top(0) = top(1);
    top(1) = b;
}

void action_run::instance_of()
{
    operands(2);
    const bool result = top(1).is_instance_of(top(0).to_function());
    replace_top(2, as_value(result));
}

// The operands lie the other way round than in instance_of: the object is on top and the class
// below it. An object that does not fit gives null.
void action_run::cast_op()
{
    operands(2);
    as_object* object = top(0).to_object();
    const bool fits = object && object->is_instance_of(top(1).to_function());
    replace_top(2, as_value(fits ? object : nullptr));
}

void action_run::bit_shift(int code)
{
    operands(2);
    // The count is 0 to 255 after the mask, and C++ leaves shifts of a 32-bit value by 32 or more
    // undefined, so each branch below handles those itself.
    const int shift = top(0).to_int() & 0xFF;
    as_value& a = top(1);
    int32_t result = 0;
    if (code == ACTION_BIT_LSHIFT) {
        // Shifted as unsigned, since moving bits into or past the sign of a signed value is not
        // defined in every C++ standard.
        result = shift < 32 ? int32_t(uint32_t(a.to_int()) << shift) : 0;
    } else if (code == ACTION_BIT_RSHIFT) {
        const int32_t value = a.to_int();
        // Shifting out all the bits leaves only copies of the sign: -1 for a negative value,
        // otherwise 0.
        result = shift < 32 ? value >> shift : value < 0 ? -1 : 0;
    } else {
        const double number = a.to_number();
        // Written as !(number > 0) so that NaN is caught as well; converting NaN or a number out
        // of range to uint32_t is undefined.
        const uint32_t value = !(number > 0) ? 0 : number >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(number);
        result = shift < 32 ? int32_t(value >> shift) : 0;
    }
    a.set_double(result);
    drop(1);
}

void action_run::modulo()
{
    operands(2);
    const double divisor = top(0).to_number();
    as_value& a = top(1);
    // A zero divisor gives undefined. Otherwise fmod keeps the sign of a, so -7 modulo 3 is -1.
    if (divisor == 0)
        a.set_undefined();
    else
        a.set_double(std::fmod(a.to_number(), divisor));
    drop(1);
}

void action_run::random_number()
{
    operands(1);
    const int limit = top(0).to_int();
    // A limit of 5 gives 0 to 4. Limits of 1 and below, negative ones included, use modulus 1 and
    // give 0, which also avoids dividing by zero.
    const uint32_t modulus = limit > 1 ? uint32_t(limit) : 1u;
    top(0).set_double(tu_random::next_random() % modulus);
}

void action_run::char_to_ascii()
{
    operands(1);
    const tu_string& text = top(0).to_tu_string();
    // The cast fixes the sign on platforms where plain char is unsigned: byte 0xE9 gives -23
    // everywhere.
    const int code = text.empty() ? 0 : int(static_cast<signed char>(text[0]));
    top(0).set_double(code);
}

void action_run::ascii_to_char()
{
    operands(1);
    // Only the low byte counts, so 321 (0x141) gives "A"; a low byte of 0 gives an empty text.
    const char text[2] = { char(top(0).to_int() & 0xFF), 0 };
    top(0).set_string(text);
}

void action_run::get_time()
{
    player* owner = m_env->get_player();
    // Without a player the start is 0 and the raw tick count is pushed.
    const uint64_t start = owner ? owner->get_start_time() : 0;
    m_env->push(as_value(double(tu_timer::get_ticks() - start)));
}

} // namespace swfplayer
