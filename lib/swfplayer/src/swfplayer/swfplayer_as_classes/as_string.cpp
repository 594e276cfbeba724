/*
 * Implements the script string methods, each a function over one call record. The text comes from
 * this_text, and the answer goes to fn.result, which is tested first because a call may want none.
 * The cutting methods bring their character positions into range before calling utf8_substring.
 * Searching and splitting walk the raw bytes instead: search turns its byte offset back into a
 * character position, and the split helpers step over whole UTF-8 characters.
 */
#include "swfplayer/swfplayer_as_classes/as_string.h"

#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace swfplayer {

namespace {

// A method works on the text of its this value (a number's text too).
const tu_string& this_text(const fn_call& fn)
{
    // Static, so that the returned reference stays valid after the call.
    static const tu_string s_empty;
    return fn.this_value ? fn.this_value->to_tu_string() : s_empty;
}

void set_text(const fn_call& fn, const tu_string& text)
{
    if (fn.result)
        fn.result->set_tu_string(text);
}

int clamp_index(int index, int count)
{
    // The count itself is allowed, as an end position one past the last character.
    return std::max(0, std::min(index, count));
}

// The byte offset where a search starts: the argument, kept inside the text.
int search_start(const fn_call& fn, const tu_string& text)
{
    // Clamping keeps the start inside the buffer for first_match, at the furthest on the
    // terminating zero.
    return fn.arg_count > 1 ? clamp_index(fn.arg(1).to_int(), text.length()) : 0;
}

// Byte offsets of the match at or after first, or -1.
int first_match(const tu_string& text, const tu_string& needle, int first)
{
    // For an empty needle strstr answers its starting point, so the match is first itself.
    const char* found = std::strstr(text.c_str() + first, needle.c_str());
    return found ? int(found - text.c_str()) : -1;
}

// From the end, so an empty needle answers the end of the text.
int last_match(const tu_string& text, const tu_string& needle, int first)
{
    // The last offset where the needle still fits: 6 - 2 = 4 for "bc" in "abcabc", which matches
    // at once. A needle longer than the text makes this negative, so the loop is skipped and -1 is
    // answered. Here first is the lower bound of the backward scan.
    int at = text.length() - needle.length();
    while (at >= first && std::memcmp(text.c_str() + at, needle.c_str(), needle.length()) != 0)
        --at;
    return at >= first ? at : -1;
}

// indexOf and lastIndexOf: the match as a character position; -1 when
// there is none or no needle.
void search(const fn_call& fn, int (*match)(const tu_string&, const tu_string&, int))
{
    if (!fn.result)
        return;
    if (fn.arg_count < 1) {
        fn.result->set_double(-1);
        return;
    }
    const tu_string& text = this_text(fn);
    const int at = match(text, fn.arg(0).to_tu_string(), search_start(fn, text));
    // Bytes become characters here: in "éa" the "a" is found at byte 2 but answered as position 1.
    fn.result->set_double(at < 0 ? -1 : tu_string::utf8_char_count(text.c_str(), at));
}

// The byte length of the UTF-8 character starting at text[at].
int char_bytes(const char* text, int at, int length)
{
    // The first byte is counted whatever it is, so the result is at least 1 and callers' loops
    // move on even in malformed text. The bytes that follow count while their top bits are 10,
    // which marks a continuation byte.
    int end = at + 1;
    while (end < length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

// The count is both the number of pieces so far and the index of the next one, so the array fills
// from "0" without gaps.
void add_piece(as_array* pieces, int* count, const char* text, int length)
{
    char name[16];
    std::snprintf(name, sizeof name, "%d", *count);
    pieces->set_member(name, as_value(tu_string(text, length)));
    ++*count;
}

void split_characters(as_array* pieces, const tu_string& text, int limit)
{
    int count = 0;
    // A limit of zero or less adds nothing.
    for (int at = 0; at < text.length() && count < limit;) {
        const int bytes = char_bytes(text.c_str(), at, text.length());
        add_piece(pieces, &count, text.c_str() + at, bytes);
        at += bytes;
    }
}

// A delimiter at the very end ends the scan without an empty last piece.
void split_at(as_array* pieces, const tu_string& text, const tu_string& delimiter, int limit)
{
    // Here at is the scan position and piece the start of the text not yet added. With "a,b," and
    // a large enough limit, the commas at 1 and 3 add "a" and "b", and the scan then returns at
    // the end.
    const char* chars = text.c_str();
    const int length = text.length();
    int count = 0;
    int piece = 0;
    int at = 0;
    while (at < length && count < limit) {
        // The length test comes first so that memcmp does not read past the end of the text.
        if (length - at >= delimiter.length() && std::memcmp(chars + at, delimiter.c_str(), delimiter.length()) == 0) {
            add_piece(pieces, &count, chars + piece, at - piece);
            at += delimiter.length();
            piece = at;
            if (at == length)
                return;
        } else {
            // Stepping by whole characters means a delimiter is looked for only where a character
            // starts.
            at += char_bytes(chars, at, length);
        }
    }
    // Adds the text after the last delimiter, or the whole text when none was found, unless the
    // limit is already used up.
    if (count < limit)
        add_piece(pieces, &count, chars + piece, length - piece);
}

} // namespace

void string_length(const fn_call& fn)
{
    if (fn.result)
        fn.result->set_double(this_text(fn).utf8_length());
}

void string_to_string(const fn_call& fn)
{
    set_text(fn, this_text(fn));
}

void string_from_char_code(const fn_call& fn)
{
    tu_string text;
    for (int i = 0; i < fn.arg_count; ++i) {
        const double code = fn.arg(i).to_number();
        // The bounds come before the cast because converting a double outside the unsigned range
        // is undefined. NaN and negative codes become 0, and 65.9 becomes 65.
        text.append_wide_char(code > 0 ? unsigned(std::min(code, 4294967295.0)) : 0u);
    }
    set_text(fn, text);
}

void string_char_code_at(const fn_call& fn)
{
    const tu_string& text = this_text(fn);
    const int index = fn.arg_or_undefined(0).to_int();
    // The range test guards utf8_char_at; a position outside the text, such as one equal to the
    // character count, answers NaN.
    if (fn.result)
        fn.result->set_double(index >= 0 && index < text.utf8_length() ? double(text.utf8_char_at(index)) : NAN);
}

void string_concat(const fn_call& fn)
{
    // A copy, since this_text answers a reference and the appends must not change the text of the
    // this value.
    tu_string text = this_text(fn);
    for (int i = 0; i < fn.arg_count; ++i)
        text += fn.arg(i).to_tu_string();
    set_text(fn, text);
}

void string_index_of(const fn_call& fn)
{
    search(fn, first_match);
}

void string_last_index_of(const fn_call& fn)
{
    search(fn, last_match);
}

void string_slice(const fn_call& fn)
{
    const tu_string& text = this_text(fn);
    const int count = text.utf8_length();
    int start = fn.arg_count > 0 ? fn.arg(0).to_int() : 0;
    int end = fn.arg_count > 1 ? fn.arg(1).to_int() : count;
    // Negative positions count from the end: slice(-3, -1) of "hello" becomes 2 and 4, giving
    // "ll".
    if (start < 0)
        start += count;
    if (end < 0)
        end += count;
    start = clamp_index(start, count);
    // The end is raised to at least the start, so crossed positions give an empty text and are not
    // swapped as in substring.
    end = std::max(start, std::min(end, count));
    set_text(fn, text.utf8_substring(start, end));
}

void string_split(const fn_call& fn)
{
    const tu_string& text = this_text(fn);
    const smart_ptr<as_array> pieces = new as_array(fn.get_player());
    // The character count is enough as a default limit for well-formed text: each delimiter uses
    // up at least one character and no empty last piece is added, so ",,a" gives three pieces from
    // three characters. An empty text gets limit 0 and thus an empty array.
    const int limit = fn.arg_count > 1 ? fn.arg(1).to_int() : text.utf8_length();
    const tu_string delimiter = fn.arg_count > 0 ? fn.arg(0).to_tu_string() : tu_string();
    if (delimiter.empty())
        split_characters(pieces.get_ptr(), text, limit);
    else
        split_at(pieces.get_ptr(), text, delimiter, limit);
    if (fn.result)
        fn.result->set_as_object(pieces.get_ptr());
}

void string_substring(const fn_call& fn)
{
    const tu_string& text = this_text(fn);
    const int count = text.utf8_length();
    int start = fn.arg_count > 0 ? clamp_index(fn.arg(0).to_int(), count) : 0;
    int end = fn.arg_count > 1 ? clamp_index(fn.arg(1).to_int(), count) : count;
    // Crossed positions are exchanged: substring(4, 1) of "hello" gives "ell", the same as
    // substring(1, 4).
    if (end < start)
        std::swap(start, end);
    set_text(fn, text.utf8_substring(start, end));
}

// An empty result stays undefined, unlike slice and substring.
void string_substr(const fn_call& fn)
{
    if (fn.arg_count < 1)
        return;
    const tu_string& text = this_text(fn);
    const int count = text.utf8_length();
    const int start = clamp_index(fn.arg(0).to_int(), count);
    // Clamping the length first keeps start + length from overflowing on huge arguments. For
    // "hello", substr(3, 10) has length 5 and end min(8, 5) = 5, giving "lo".
    const int length = fn.arg_count > 1 ? clamp_index(fn.arg(1).to_int(), count) : count;
    const int end = std::min(start + length, count);
    if (start < end)
        set_text(fn, text.utf8_substring(start, end));
}

void string_to_lowercase(const fn_call& fn)
{
    set_text(fn, this_text(fn).utf8_to_lower());
}

void string_to_uppercase(const fn_call& fn)
{
    set_text(fn, this_text(fn).utf8_to_upper());
}

void string_char_at(const fn_call& fn)
{
    const tu_string& text = this_text(fn);
    const int index = fn.arg_or_undefined(0).to_int();
    // An index outside the text leaves the result untouched.
    if (index >= 0 && index < text.utf8_length())
        set_text(fn, text.utf8_substring(index, index + 1));
}

void as_global_string_ctor(const fn_call& fn)
{
    // Any argument count other than one gives an empty text.
    if (fn.result)
        fn.result->set_tu_string(fn.arg_count == 1 ? fn.arg(0).to_tu_string() : tu_string());
}

} // namespace swfplayer
