// The social overlay's font pack "ovq_font.pak", beside "_packMac" in the
// bundle folder (zlib records): the atlas "font.gtx" shared by the 14 fonts
// "font1" to "font14" (".bsprite"), rasterised from DejaVu Sans with FreeType
// when the generator runs: white glyphs whose alpha is their coverage, so
// that the overlay tints them. Frame 0 of each font holds one part per glyph
// code: codes 32 to 126 are ASCII; 160 to 218 the accented letters and signs
// the overlay's character map sends there (its table read backwards), 160
// being the box shown for characters the fonts lack; the codes no character
// reaches get an empty module. Frame 13 repeats the minus (the alternative
// minus of numbers).
//
// A glyph's module is its cell: the advance wide (widened by the font's
// negative char spacing, which the overlay adds back) and the face's line
// high, the glyph on the baseline inside it.

#include "ArtPicture.h"
#include "AtlasBuilder.h"
#include "GlyphRasterizer.h"
#include "OverlayArt.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/BspriteWriter.h"
#include "packkit/OverlayPackWriter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct FontSpec
{
    bool bold;
    int pixelSize;
    int charSpacing; // the entry object's spacing for the font
    const char* use; // documentation only
};

// Fonts 1 to 14 in order; the screens name them by index 0 to 13.
const FontSpec kFonts[] = {
    { true, 16, -2, "names and headings" },
    { true, 15, 0, "room names and panel headers" },
    { true, 18, 0, "page titles" },
    { false, 14, 0, "list items and field texts" },
    { false, 12, 0, "banners and captions" },
    { true, 14, 0, "buttons" },
    { false, 13, 0, "body text and message boxes" },
    { false, 13, -4, "senders of read messages" },
    { false, 11, 0, "small print and dates" },
    { false, 12, 0, "chat messages" },
    { false, 11, 0, "tabs of other rooms" },
    { true, 13, -3, "names cut to a width" },
    { false, 15, 0, "invitations and notices" },
    { true, 20, 0, "scores" },
};
static_assert(sizeof kFonts / sizeof kFonts[0] == 14, "the overlay loads 14 fonts");

constexpr int kGlyphCodes = 0xDB; // glyph codes 0 to 0xDA are reached
constexpr int kMinusIndex = 13;
constexpr int kAltMinusFrame = 13;
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 1024;

// The character of glyph codes 0xA0 to 0xDA (0: none).
const char32_t kExtendedGlyphs[] = {
    U'\u25A1', U'\u00C0', U'\u00C1', U'\u00C2', U'\u00C3', U'\u00C4', U'\u00C8', U'\u00C9', // A0-A7
    U'\u00CA', U'\u00CB', U'\u00CC', U'\u00CD', U'\u00CE', U'\u00CF', U'\u00D2', U'\u00D3', // A8-AF
    U'\u00D4', U'\u00D5', U'\u00D6', U'\u00D9', U'\u00DA', U'\u00DB', U'\u00DC', U'\u00D1', // B0-B7
    U'\u00E0', U'\u00E1', U'\u00E2', U'\u00E3', U'\u00E4', U'\u00E8', U'\u00E9', U'\u00EA', // B8-BF
    U'\u00EB', U'\u00EC', U'\u00ED', U'\u00EE', U'\u00EF', U'\u00F2', U'\u00F3', U'\u00F4', // C0-C7
    U'\u00F5', U'\u00F6', U'\u00F9', U'\u00FA', U'\u00FB', U'\u00FC', U'\u00F1', U'\u00DF', // C8-CF
    0,         U'\u00BF', U'\u00C7', U'\u00E7', U'\u00A1', U'\u20AC', U'\u00A3', U'\u00A5', // D0-D7
    U'\u2122', U'\u2022', U'\u00B0', // D8-DA
};
static_assert(sizeof kExtendedGlyphs / sizeof kExtendedGlyphs[0] == kGlyphCodes - 0xA0, "codes 0xA0 to 0xDA");

// The character of glyph index i (part i of frame 0), 0 for none.
char32_t CharacterOf(int index)
{
    if (index < 95)
        return char32_t(32 + index);
    return index >= 0xA0 ? kExtendedGlyphs[index - 0xA0] : 0;
}

// Half the spacing rounded down, as the overlay shifts the first glyph.
int FloorHalf(int value)
{
    return (value - (value & 1)) / 2;
}

// One font's glyph cells into the atlas, and its sprite.
bool DrawFont(const FontSpec& spec, AtlasBuilder& atlas, std::vector<uint8_t>& sprite, std::string& error)
{
    GlyphRasterizer face;
    if (!face.open(spec.bold ? kDejaVuSansBold : kDejaVuSans, spec.pixelSize)) {
        error = face.error();
        return false;
    }
    const int pad = std::max(0, -spec.charSpacing);
    packkit::BspriteWriter writer;
    writer.frames.resize(kAltMinusFrame + 1);
    int emptyModule = -1;
    for (int index = 0; index < kGlyphCodes; ++index) {
        GlyphRasterizer::Glyph glyph;
        const char32_t character = CharacterOf(index);
        packkit::BspriteWriter::Part part;
        if (character != 0 && face.render(character, glyph)) {
            ArtPicture cell(glyph.advance + pad, face.lineHeight());
            cell.blend(glyph, glyph.left - FloorHalf(spec.charSpacing), face.ascender() - glyph.top, 0xFFFFFFFF);
            const AtlasBuilder::Rect rect = atlas.add(cell);
            part.module = uint16_t(writer.modules.size());
            writer.modules.push_back(
                { int16_t(rect.x), int16_t(rect.y), uint16_t(cell.width()), uint16_t(cell.height()) });
        } else {
            if (emptyModule < 0) {
                emptyModule = int(writer.modules.size());
                writer.modules.push_back({});
            }
            part.module = uint16_t(emptyModule);
        }
        writer.frames[0].parts.push_back(part);
    }
    writer.frames[kAltMinusFrame].parts.push_back(writer.frames[0].parts[kMinusIndex]);
    sprite = writer.bytes();
    return true;
}

} // namespace

void WriteOverlayFontSamples(PackFolder& folder)
{
    packkit::OverlayPackWriter pack(packkit::OverlayPackWriter::ZLIB);
    AtlasBuilder atlas(kAtlasWidth);
    for (int i = 0; i < 14; ++i) {
        std::vector<uint8_t> sprite;
        std::string error;
        if (!DrawFont(kFonts[i], atlas, sprite, error)) {
            folder.fail("ovq_font.pak: " + error);
            return;
        }
        pack.add("font" + std::to_string(i + 1) + ".bsprite", sprite);
    }
    if (atlas.height() > kAtlasMaxHeight) {
        folder.fail("ovq_font.pak: the glyphs need " + std::to_string(atlas.height()) + " rows of atlas");
        return;
    }
    pack.add("font.gtx", atlas.texture().bytes());
    folder.addBesidePack("ovq_font.pak", pack.bytes());
}
