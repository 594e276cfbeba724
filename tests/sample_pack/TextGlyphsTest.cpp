// The glyph outlines the menu movies embed cover every character of the
// text tables in all six languages: each is in DejaVu Sans or, for the kana
// and kanji, in Motoya L Cedar.

#include "MenuFonts.h"
#include "OutlineFont.h"
#include "TextSamples.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(TextGlyphs, EveryCharacterOfTheTablesHasAnOutline)
{
    const std::u32string characters = TextTableCharacters();
    ASSERT_NE(characters.find(U'\u30B9'), std::u32string::npos) << "the Japanese texts are among them";
    ASSERT_NE(characters.find(U'\u00E9'), std::u32string::npos) << "and the French";
    packkit::swftags::FontDefinition font;
    std::string error;
    const std::vector<std::string> faces = { std::string(menufonts::kDejaVuFolder) + menufonts::kFace,
                                             std::string(menufonts::kJapaneseFolder) + menufonts::kJapaneseFace };
    ASSERT_TRUE(OutlineFont(faces, "check", characters, font, error)) << error;
    std::set<char32_t> outlined;
    for (const packkit::swftags::FontGlyph& glyph : font.glyphs)
        outlined.insert(glyph.code);
    for (char32_t c : characters) {
        // Control characters (the about text's marks, Japanese breaks) are
        // laid out, not drawn.
        if (c >= 0x20) {
            EXPECT_EQ(outlined.count(c), 1u) << "U+" << std::hex << uint32_t(c);
        }
    }
}

} // namespace
