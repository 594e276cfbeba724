/*
 * Checks UTF-8 decoding, encoding and the text formatter at the edges of their ranges and buffers.
 * Decoding walks a cursor through a zero-terminated string and returns 0 at the end, while
 * encoding writes at an index that it advances. Malformed input becomes the replacement character,
 * and a call that lacks room reports failure without splitting a character.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace swfplayer;

namespace {

struct decode_case
{
    const char* name;
    std::string bytes;
    std::vector<unsigned int> expected; // code points until the end
};

// Collects code points until the decoder returns 0, then calls once more to show that the cursor
// stays on the terminator instead of running past it.
std::vector<unsigned int> decode_all(const std::string& bytes)
{
    std::vector<unsigned int> out;
    const char* cursor = bytes.c_str();
    for (unsigned int c; (c = decode_next_unicode_character(&cursor)) != 0;)
        out.push_back(c);
    // The end is sticky.
    EXPECT_EQ(decode_next_unicode_character(&cursor), 0u);
    EXPECT_EQ(*cursor, 0);
    return out;
}

} // namespace

TEST(Utf8, DecodesWellFormedAndMalformedSequences)
{
    const unsigned int R = REPLACEMENT_CHARACTER;
    // An overlong form spells a value that fits in fewer bytes: E0 9F BF is 0x7FF, which needs
    // two. C0 80 would otherwise decode to 0 and pass for the end of the text. A sequence cut off
    // by the terminator gives the end, not a replacement.
    const decode_case cases[] = {
        { "ascii", "ab", { 'a', 'b' } },
        { "two bytes", "\xC3\xA9", { 0xE9 } },
        { "three bytes", "\xE2\x82\xAC", { 0x20AC } },
        { "four bytes", "\xF0\x9F\x98\x80", { 0x1F600 } },
        { "five bytes", "\xF8\x88\x80\x80\x80", { 0x200000 } },
        { "six bytes", "\xFC\x84\x80\x80\x80\x80", { 0x4000000 } },
        { "bad continuation is not consumed", "\xC3\x28", { R, 0x28 } },
        { "lone continuation byte",
          "\x80"
          "a",
          { R, 'a' } },
        { "lead 0xFE",
          "\xFE"
          "a",
          { R, 'a' } },
        { "lead 0xFF", "\xFF", { R } },
        { "overlong two bytes", std::string("\xC0\x80", 2), { R } },
        { "overlong three bytes", "\xE0\x9F\xBF", { R } },
        { "overlong four bytes", "\xF0\x8F\xBF\xBF", { R } },
        { "overlong five bytes", "\xF8\x87\xBF\xBF\xBF", { R } },
        { "overlong six bytes", "\xFC\x83\xBF\xBF\xBF\xBF", { R } },
        { "encoded surrogate", "\xED\xA0\x80", { R } },
        { "U+FFFE", "\xEF\xBF\xBE", { R } },
        { "U+FFFF", "\xEF\xBF\xBF", { R } },
        { "truncated at the end", "a\xE2\x82", { 'a' } },
    };
    for (const decode_case& c : cases)
        EXPECT_EQ(decode_all(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodesEveryLengthAndRoundTrips)
{
    // The values sit at the edges where the length changes, such as 0x7FF and 0x800. The
    // three-byte range stops at 0xFFFD because 0xFFFE and 0xFFFF decode to the replacement
    // character and would not round-trip.
    const unsigned int values[] = { 0x41,    0x7F,     0x80,     0x7FF,     0x800,     0x20AC,    0xFFFD,
                                    0x10000, 0x1FFFFF, 0x200000, 0x3FFFFFF, 0x4000000, 0x7FFFFFFF };
    const int lengths[] = { 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6 };
    for (size_t i = 0; i < std::size(values); ++i) {
        // The longest encoding is 6 bytes, so the zero fill leaves a terminator behind it for the
        // decoder.
        char buf[8] = {};
        int index = 0;
        ASSERT_TRUE(encode_unicode_character(buf, sizeof(buf), &index, values[i]));
        EXPECT_EQ(index, lengths[i]) << std::hex << values[i];
        EXPECT_EQ(utf8_encoded_length(values[i]), lengths[i]);
        const char* cursor = buf;
        EXPECT_EQ(decode_next_unicode_character(&cursor), values[i]);
        EXPECT_EQ(cursor, buf + index);
    }
}

TEST(Utf8, EncodeRefusesWhatDoesNotFit)
{
    char buf[4] = { 'x', 'x', 'x', 'x' };
    int index = 2;
    EXPECT_FALSE(encode_unicode_character(buf, sizeof(buf), &index, 0x20AC)); // needs 3, 2 left
    // A refused character leaves both the index and the buffer as they were, so the caller can go
    // on with a shorter one.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(buf[2], 'x');
    EXPECT_FALSE(encode_unicode_character(buf, sizeof(buf), &index, 0x80000000u));
    EXPECT_EQ(utf8_encoded_length(0x80000000u), 0);
    // Two bytes fill the buffer to its end; the encoder reserves no room for a terminator.
    EXPECT_TRUE(encode_unicode_character(buf, sizeof(buf), &index, 0xE9));
    EXPECT_EQ(index, 4);
}

TEST(Utf8, FormatsLocalisedText)
{
    struct format_case
    {
        const char* src;
        const char* expected;
    };
    // A space before ? ! : or ; becomes a no-break space, C2 A0, while other spaces stay,
    // including one at the end. The character given as last argument is replaced by the byte 0x11.
    const format_case cases[] = {
        { "Pret ?", "Pret\xC2\xA0?" },
        { "a !b :c ;d", "a\xC2\xA0!b\xC2\xA0:c\xC2\xA0;d" },
        { "a b", "a b" },
        { "a|b",
          "a\x11"
          "b" },
        { "end ", "end " },
        { "", "" },
    };
    for (const format_case& c : cases) {
        char dst[64];
        EXPECT_TRUE(format_utf_text(c.src, dst, sizeof(dst), '|'));
        EXPECT_STREQ(dst, c.expected) << c.src;
    }

    // Bytes above 0x7F compare as signed chars.
    char dst[8];
    // As a signed char 0xE9 is -23, so the argument is passed with that value to match the byte in
    // the text.
    EXPECT_TRUE(format_utf_text("a\xE9", dst, sizeof(dst), static_cast<signed char>('\xE9')));
    EXPECT_STREQ(dst, "a\x11");
}

TEST(Utf8, FormatStaysInsideTheBufferAndCutsAtCharacterBoundaries)
{
    char dst[8];
    std::fill(std::begin(dst), std::end(dst), '#');

    // "ab ?" needs 5 bytes plus the terminator: with 5 bytes of room the
    // no-break space does not fit whole and is left out.
    EXPECT_FALSE(format_utf_text("ab ?", dst, 4, '|'));
    EXPECT_STREQ(dst, "ab");
    // The first byte beyond the size passed in must keep its fill.
    EXPECT_EQ(dst[4], '#');

    // A multi-byte character of the source is never split.
    EXPECT_FALSE(format_utf_text("a\xE2\x82\xAC", dst, 4, '|'));
    EXPECT_STREQ(dst, "a");

    // Exactly enough room.
    EXPECT_TRUE(format_utf_text("a\xE2\x82\xAC", dst, 5, '|'));
    EXPECT_STREQ(dst, "a\xE2\x82\xAC");

    // A size of 1 has room for the terminator alone, so the result is empty and counts as cut.
    EXPECT_FALSE(format_utf_text("abc", dst, 1, '|'));
    EXPECT_STREQ(dst, "");
    EXPECT_FALSE(format_utf_text("abc", dst, 0, '|'));
    EXPECT_FALSE(format_utf_text(nullptr, dst, sizeof(dst), '|'));
    EXPECT_STREQ(dst, "");
}
