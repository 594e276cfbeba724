// Grafting kana from Motoya L Cedar into DejaVu Sans: the result opens in
// FreeType with the new characters drawn at the donor's size, the base's
// own characters untouched, and damaged or unsuitable fonts refused with a
// reason.

#include "MenuFonts.h"
#include "packkit/TrueTypeGlyphGraft.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> ReadFont(const std::string& folder, const std::string& name)
{
    std::ifstream file(folder + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

class TrueTypeGlyphGraft : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FT_Init_FreeType(&m_library), 0);
        ASSERT_FALSE(m_base.empty());
        ASSERT_FALSE(m_donor.empty());
    }
    void TearDown() override
    {
        for (FT_Face face : m_faces)
            FT_Done_Face(face);
        FT_Done_FreeType(m_library);
    }

    // The font opened at 32 pixels; null when FreeType refuses it.
    FT_Face open(const std::vector<uint8_t>& font)
    {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(m_library, font.data(), FT_Long(font.size()), 0, &face) != 0)
            return nullptr;
        m_faces.push_back(face);
        FT_Set_Pixel_Sizes(face, 0, 32);
        return face;
    }

    // The glyph's advance in pixels and how many pixels it covers; -1 when
    // the face has no glyph for the character.
    static std::pair<long, int> drawn(FT_Face face, char32_t c)
    {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            return { -1, -1 };
        int covered = 0;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned x = 0; x < bitmap.width; ++x)
                covered += bitmap.buffer[row * unsigned(bitmap.pitch) + x] > 127;
        return { face->glyph->advance.x / 64, covered };
    }

    FT_Library m_library = nullptr;
    std::vector<FT_Face> m_faces;
    const std::vector<uint8_t> m_base = ReadFont(menufonts::kDejaVuFolder, menufonts::kFace);
    const std::vector<uint8_t> m_donor = ReadFont(menufonts::kJapaneseFolder, menufonts::kJapaneseFace);
};

TEST_F(TrueTypeGlyphGraft, AddsTheDonorsCharactersAndKeepsTheBasesOwn)
{
    std::vector<uint8_t> grafted;
    std::string error;
    ASSERT_TRUE(packkit::TrueTypeGlyphGraft::graft(m_base, m_donor, U"Aアイ評価", grafted, error)) << error;
    FT_Face base = open(m_base), donor = open(m_donor), result = open(grafted);
    ASSERT_TRUE(base && donor && result);
    EXPECT_EQ(result->num_glyphs, base->num_glyphs + 4) << "the A was the base's already";
    for (char32_t c : { U'A', U'g', U'\u00E9' }) {
        EXPECT_EQ(FT_Get_Char_Index(result, c), FT_Get_Char_Index(base, c));
        EXPECT_EQ(drawn(result, c), drawn(base, c)) << uint32_t(c);
    }
    for (char32_t c : { U'ア', U'イ', U'評', U'価' }) {
        const auto [advance, covered] = drawn(result, c);
        EXPECT_EQ(advance, drawn(donor, c).first) << uint32_t(c);
        // Scaling may move an edge pixel; the outline stays the donor's.
        EXPECT_NEAR(covered, drawn(donor, c).second, drawn(donor, c).second / 10) << uint32_t(c);
        EXPECT_GT(covered, 20) << uint32_t(c);
    }
    EXPECT_EQ(FT_Get_Char_Index(result, U'ウ'), 0u) << "only the characters asked for";
}

TEST_F(TrueTypeGlyphGraft, RefusesWhatItCannotGraftAndSaysWhy)
{
    const std::vector<uint8_t> cut(m_base.begin(), m_base.begin() + 200);
    std::vector<uint8_t> lyingDirectory = m_base;
    lyingDirectory[12 + 8] = 0x7F; // the first table said to lie far past the end
    const struct
    {
        std::vector<uint8_t> base, donor;
        std::u32string characters;
        std::string error;
    } cases[] = {
        { cut, m_donor, U"ア", "the base font's table directory runs past its end" },
        { lyingDirectory, m_donor, U"ア", "the base font's table directory runs past its end" },
        { m_base, cut, U"ア", "the donor font's table directory runs past its end" },
        { m_donor, m_base, U"é", "the base font has no format 12 character map" },
        { m_base, m_donor, U"\U0010FFFD", "the donor font has no glyph for U+10FFFD" },
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(packkit::TrueTypeGlyphGraft::graft(c.base, c.donor, c.characters, out, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
