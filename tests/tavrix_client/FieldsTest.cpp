// How answer fields are split and read as numbers.
#include "online/TavrixFields.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks that a text with n separators splits into n + 1 fields, that an index outside them reads
// as empty or 0, and that numbers are read from the leading numeric part, held within int, with 0
// for what is not finite.
TEST(TavrixFields, SplitsAtEverySeparatorAndReadsPastTheEndAsEmpty)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        { "", { "" } },
        { "a", { "a" } },
        { "a|", { "a", "" } },
        { "|b||c", { "", "b", "", "c" } },
    };
    for (const Case& c : cases) {
        const TavrixFields fields(c.text, '|');
        std::vector<std::string> read;
        for (int i = 0; i < fields.Count(); ++i)
            read.emplace_back(fields[i]);
        EXPECT_EQ(read, c.fields) << c.text;
        EXPECT_EQ(fields[-1], "");
        EXPECT_EQ(fields[fields.Count()], "");
        EXPECT_EQ(fields.Int(fields.Count()), 0);
    }
}

TEST(TavrixFields, NumbersAreReadWithinIntAndFinite)
{
    const std::string longNumber(100, '9');
    struct Case
    {
        std::string text;
        int integer;
        double number;
    };
    // The integer reading stops at the first character that is no digit, so 1e999 gives 1, while
    // the same text overflows a double and gives 0.
    const Case cases[] = {
        { "12", 12, 12.0 },
        { "-5", -5, -5.0 },
        { "4.5", 4, 4.5 },
        { "12abc", 12, 12.0 },
        { "", 0, 0.0 },
        { "x", 0, 0.0 },
        { "99999999999", INT_MAX, 99999999999.0 },
        { "-99999999999", INT_MIN, -99999999999.0 },
        // Read from a bounded copy: the first 63 digits.
        { longNumber, INT_MAX, 1e63 - 1 },
        { "nan", 0, 0.0 },
        { "inf", 0, 0.0 },
        { "1e999", 1, 0.0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TavrixFields::ToInt(c.text), c.integer) << c.text;
        // Compares within a few units in the last place, as 1e63 - 1 has no exact double.
        EXPECT_DOUBLE_EQ(TavrixFields::ToNumber(c.text), c.number) << c.text;
    }
}

} // namespace
