/*
 * Gathers the characters the menus need, outlines them from two font faces and hands the font to
 * the kit, whose id for it is returned.
 */
#include "MenuFonts.h"

#include "GlyphRasterizer.h"
#include "OutlineFont.h"
#include "TextSamples.h"

#include <cstdio>
#include <vector>

namespace menufonts {

uint16_t Embed(packkit::MenuMovieKit& kit, const std::string& name, const std::string& staticTexts)
{
    // Scores, times, volumes and counts.
    const std::u32string figures = U" 0123456789:.,-+%/x";
    packkit::swftags::FontDefinition font;
    std::string error;
    const std::vector<std::string> faces = { std::string(kDejaVuFolder) + kFace,
                                             std::string(kJapaneseFolder) + kJapaneseFace };
    // The figures are added apart from the table's and the static texts' characters. Without
    // outlines the failure is printed and a device font's id returned instead.
    if (!OutlineFont(faces, name, TextTableCharacters() + figures + DecodeUtf8(staticTexts), font, error)) {
        std::fprintf(stderr, "packgen: the menus' font %s has no glyphs: %s\n", name.c_str(), error.c_str());
        return kit.deviceFont(name);
    }
    return kit.embeddedFont(font);
}

} // namespace menufonts
