// Pack strings used as formats: only the caller's conversions are filled,
// everything else prints as it stands, and nothing passes the buffer.
#include "NEW_STYLE_Game/FormatPackString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvix::FormatPackString;

// Runs both forms of FormatPackString, the one that takes strings and the one that takes a number,
// over tables of formats and then over tight buffers. Arguments are used up from left to right,
// one per matching conversion. Once they run out, or where the conversion is of another kind, the
// '%' text is copied as it is.
TEST(FormatPackString, FillsOnlyTheNamedConversions)
{
    const struct
    {
        const char* format;
        const char* first; // null: the number form
        const char* second;
        const char* expected;
    } cases[] = {
        { "Hello %s!", "ann", nullptr, "Hello ann!" },
        { "%s and %s", "a", "b", "a and b" },
        { "%s%s%s", "a", "b", "ab%s" },
        { "%d %s", "a", nullptr, "%d a" },
        { "%n%s", "a", nullptr, "%na" },
        { "100%", "a", nullptr, "100%" },
        { "ends in %", "a", "b", "ends in %" },
        { "%s", nullptr, nullptr, "" },
        { nullptr, "a", nullptr, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format ? c.format : "(null)");
        char out[64];
        const int length = FormatPackString(out, sizeof out, c.format, c.first, c.second);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(length, int(std::string(c.expected).size()));
    }
}

TEST(FormatPackString, FillsOneNumber)
{
    // The single number goes to the first "%d", so a second one stays as text. A "%%" is copied as
    // two characters, unlike in printf.
    const struct
    {
        const char* format;
        int number;
        const char* expected;
    } cases[] = {
        { "%d new", 12, "12 new" },
        { "%d/%d", -7, "-7/%d" },
        { "%s %d%%", 2147483647, "%s 2147483647%%" },
        { "%x %n %", 1, "%x %n %" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        char out[32];
        FormatPackString(out, sizeof out, c.format, c.number);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(FormatPackString, CutsAtTheBuffer)
{
    const std::string thousand(1000, 'x');
    // Two characters longer than the size passed, so a write past the 32nd shows up as a changed
    // '#'.
    char out[34];
    std::fill(std::begin(out), std::end(out), '#');
    const int length = FormatPackString(out, 32, "<%s>", thousand.c_str());
    // 31 characters and the terminator fill the 32: '<' and thirty x, with the closing '>' cut
    // off. The result is the length written, not the length wanted.
    EXPECT_EQ(length, 31);
    EXPECT_EQ(std::string(out), "<" + std::string(30, 'x'));
    EXPECT_EQ(out[32], '#') << "nothing past the buffer";
    // A size of 1 has room for the terminator alone.
    EXPECT_EQ(FormatPackString(out, 1, "abc", 5), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatPackString(nullptr, 0, "abc", 5), 0);
    EXPECT_EQ(FormatPackString(nullptr, 8, "abc", "x"), 0);
    EXPECT_EQ(FormatPackString(out, -1, "abc", 5), 0);
}

} // namespace
