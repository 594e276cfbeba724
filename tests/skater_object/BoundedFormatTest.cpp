/*
 * Checks that BoundedFormat::Format fills conversions in the order of its argument list, leaves
 * the rest of the format as it stands and cuts the result to the buffer.
 */
#include "Utils/BoundedFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoundedFormat, FillsOnlyTheNamedConversionsInOrder)
{
    const BoundedFormat::Arg two[] = { { "%d", "7" }, { "%s", "x" } };
    struct Case
    {
        const char* format;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        { "a%db%sc", 2, "a7bxc" },           { "%s%d", 2, "%s7" }, // the first named is %d: %s before it stays
        { "100%% %n %x", 2, "100%% %n %x" }, { "%d %d", 2, "7 %d" }, { "tail%", 2, "tail%" }, { "%d", 0, "%d" },
    };
    for (const Case& c : cases) {
        char out[64];
        BoundedFormat::Format(out, sizeof out, c.format, two, c.count);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
}

TEST(BoundedFormat, CutsToTheBufferAndAlwaysTerminates)
{
    const BoundedFormat::Arg longText{ "%s", "0123456789" };
    char out[8];
    // Eight bytes hold 7 characters and the terminator: "ab" and the first five digits. The result
    // is the length written, not the 14 characters of the full text.
    EXPECT_EQ(BoundedFormat::Format(out, sizeof out, "ab%scd", &longText, 1), 7u);
    EXPECT_STREQ(out, "ab01234");
    EXPECT_EQ(BoundedFormat::Format(out, sizeof out, nullptr, nullptr, 0), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(BoundedFormat::Format(out, 0, "x", nullptr, 0), 0u);
}

} // namespace
