// The case and accent changes of movie text, byte for byte, on text a
// movie may send: malformed bytes and sequences cut short by the end.
#include "Game/Menus/MenuText.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTextTest, UpperCaseChangesOnlyLettersWithTwoByteCapitals)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        // Split literals keep a hex escape from running on.
        // clang-format off
        { "àbç", "ÀBç" },
        { "åèïòöùü", "ÅÈÏÒÖÙÜ" },
        { "æçðñ÷øýþÿ€", "æçðñ÷øýþÿ€" }, // no capital, or one of another length
        { "a\xC3", "A\xC3" }, // cut short by the end: copied
        { "a\xFF" "b", "A\xFF" "B" }, // a malformed byte: copied
        { "\xC3" "a", "\xC3" "A" }, // a lead byte without its continuation
        { "x\xE0\xA0", "X\xE0\xA0" },
        { "", "" },
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuText::UpperCase(c.text), c.expected);
    }
    EXPECT_EQ(MenuText::UpperCase(nullptr), "");
}

TEST(MenuTextTest, WithoutAccentsGivesOneLetterACharacter)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        // Split literals keep a hex escape from running on.
        // clang-format off
        { "élève", "eleve" },
        { "çàìõûÿ", "caiouy" },
        { "€ÀÉñ", "bbbb" }, // capitals and others: "b"
        { "ab\xE2\x82", "abb" }, // cut short by the end: one "b"
        { "\x80z", "bz" },
        { "\xC3" "a", "ba" },
        { "plain 1.0", "plain 1.0" },
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuText::WithoutAccents(c.text), c.expected);
    }
}

} // namespace
