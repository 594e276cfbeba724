#pragma once
// The font and static-text tags of a SWF movie, written into a SwfWriter:
// DefineFont (10), DefineFont2 and DefineFont3 (48, 75) with their glyph
// shapes, codes and layout, DefineFontInfo and DefineFontInfo2 (13, 62),
// DefineFontAlignZones (73), and DefineText and DefineText2 (11, 33). Also
// the test font: printable ASCII as plain boxes with known advances.

#include "packkit/SwfShapeTags.h"
#include "packkit/SwfWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {
namespace swftags {

struct FontGlyph
{
    uint16_t code = 0;
    // The glyph's SHAPE records, fill and line bit counts first (ShapeRecords).
    std::vector<uint8_t> shape;
    int16_t advance = 0;
};

struct KerningRecord
{
    uint16_t code1, code2;
    int16_t adjustment;
};

struct FontDefinition
{
    std::string name = "SampleSans";
    bool bold = false, italic = false, smallText = false, shiftJis = false, ansi = false;
    bool wideCodes = false, wideOffsets = false;
    bool hasLayout = true;
    int16_t ascent = 0, descent = 0, leading = 0;
    std::vector<FontGlyph> glyphs;
    std::vector<KerningRecord> kerning;
};

// DefineFont2 (48) or DefineFont3 (75).
void defineFont2(SwfWriter& w, int tagCode, uint16_t id, const FontDefinition& font);
// DefineFont (10): the glyphs' shapes only.
void defineFont(SwfWriter& w, uint16_t id, const FontDefinition& font);
// DefineFontInfo (13) or DefineFontInfo2 (62): name, style flags, one code a glyph.
void defineFontInfo(SwfWriter& w, int tagCode, uint16_t id, const FontDefinition& font);
// DefineFontAlignZones (73): per glyph its zones (alignment, range as
// half-precision bits) and mask flags.
struct AlignZone
{
    uint16_t alignment;
    uint16_t range;
};
void defineFontAlignZones(SwfWriter& w, uint16_t id, uint8_t tableHint,
                          const std::vector<std::vector<AlignZone>>& zonesPerGlyph);

// One run of a DefineText: a style change where set, then glyphs as (index,
// advance) pairs.
struct TextRun
{
    int fontId = -1; // with textHeight: font and height
    int textHeight = 0;
    bool hasColor = false;
    Color color;
    bool hasX = false, hasY = false;
    int16_t x = 0, y = 0;
    std::vector<std::pair<int, int>> glyphs;
};
void defineText(SwfWriter& w, int tagCode, uint16_t id, const SwfWriter::Rect& bounds, const Matrix& matrix,
                const std::vector<TextRun>& runs, int indexBits = 8, int advanceBits = 12);

// The test font: codes 32 to 126 in order, each glyph a box from x 50 to
// 50 + width and from the baseline up to 700 units (space has no outline),
// advance width + 100, where width = 200 + 10 (code % 32); ascent 800,
// descent 200, leading 100; one kerning pair ('A', 'V') of -80. With
// fineUnits (for DefineFont3) every value is 20 times larger.
FontDefinition testFont(bool fineUnits = false);
// The glyph index of a code in the test font.
inline int testFontIndex(uint16_t code)
{
    return code - 32;
}
// The advance of a code in the test font, in its 1024 units.
inline int testFontAdvance(uint16_t code)
{
    return 200 + 10 * (code % 32) + 100;
}

} // namespace swftags
} // namespace packkit
