#pragma once
// What the overlay text tests share: the synthetic font (glyph i is
// (3 + i mod 5) x 10, so every width is known) drawn on the recording
// graphics, the language slot, and the glyphs a drawing left, read back
// from the atlas cells they were cut from.

#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/StringManager.h"
#include "packkit/SyntheticFont.h"
#include "support/RecordingOverlayGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace overlaytext {

using packkit::SyntheticFont;
using Graphics = testsupport::RecordingOverlayGraphics;

// The width of a character's glyph (codes below 128) in the synthetic font.
inline int W(char c)
{
    return SyntheticFont::GlyphWidth(static_cast<unsigned char>(c) - 32);
}

struct Glyph
{
    int module; // the glyph index, or SyntheticFont::kAltMinus
    int x, y;
    bool tint;
    uint32_t colour;
};

// The glyphs drawn, in order.
inline std::vector<Glyph> Glyphs(const Graphics& g)
{
    std::vector<Glyph> glyphs;
    for (const Graphics::Call& call : g.Regions())
        glyphs.push_back({ call.srcY / 11 * 32 + call.srcX / 8, call.x, call.y, call.tint, call.colour });
    return glyphs;
}

// The glyph codes drawn, as text: ASCII for glyphs 0 to 95, the glyph code
// itself (a byte of 128 or more) from 128 on, '~' for the alternative minus.
inline std::string Drawn(const Graphics& g)
{
    std::string text;
    for (const Glyph& glyph : Glyphs(g)) {
        if (glyph.module == SyntheticFont::kAltMinus)
            text += '~';
        else
            text += static_cast<char>(glyph.module < 96 ? glyph.module + 32 : glyph.module);
    }
    return text;
}

class SyntheticFontTest : public ::testing::Test
{
protected:
    SyntheticFontTest()
    {
        const std::vector<uint8_t> bytes = SyntheticFont::Sprite();
        EXPECT_TRUE(sprite.Load(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0, "synthetic"));
        orvix::SetStringManager(&strings);
    }
    ~SyntheticFontTest() override { orvix::SetStringManager(nullptr); }

    void SetLanguageSlot(int slot) { strings.setCurrentSlot(slot); }

    orvix::StringManager strings;
    orvix::COrvixASprite sprite;
    orvix::COrvixFont font{ &sprite, false };
    Graphics g;
};

} // namespace overlaytext
