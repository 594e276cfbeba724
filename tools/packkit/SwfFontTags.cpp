/*
 * Writes font and static-text tags, and builds a box-glyph font to feed them. Each tag is
 * assembled in a local SwfWriter, with offset tables computed from the glyph shape sizes before
 * the shapes themselves are appended. Shapes, codes and advances are parallel tables, so all loops
 * must walk the glyphs in the same order. The generated font gets its outlines from ShapeRecords.
 */
#include "packkit/SwfFontTags.h"

namespace packkit {
namespace swftags {

namespace {

void nameBytes(SwfWriter& w, const std::string& name)
{
    w.u8(uint8_t(name.size()));
    for (char c : name)
        w.u8(uint8_t(c));
}

// The width must match the wideCodes flag written in the same tag; a narrow code keeps only the
// low 8 bits.
void code(SwfWriter& w, uint16_t value, bool wide)
{
    if (wide)
        w.u16(value);
    else
        w.u8(uint8_t(value));
}

void offset(SwfWriter& w, uint32_t value, bool wide)
{
    if (wide)
        w.u32(value);
    else
        w.u16(uint16_t(value));
}

} // namespace

void defineFont2(SwfWriter& w, int tagCode, uint16_t id, const FontDefinition& font)
{
    SwfWriter body;
    body.u16(id);
    body.ub(font.hasLayout, 1).ub(font.shiftJis, 1).ub(font.smallText, 1).ub(font.ansi, 1);
    body.ub(font.wideOffsets, 1).ub(font.wideCodes, 1).ub(font.italic, 1).ub(font.bold, 1);
    body.u8(0);
    nameBytes(body, font.name);
    body.u16(uint16_t(font.glyphs.size()));
    const uint32_t offsetBytes = font.wideOffsets ? 4 : 2;
    // Offsets count from the start of the offset table, which has one entry per glyph plus one for
    // the code table. With 95 glyphs and narrow offsets the first shape is at 2 * 96 = 192.
    uint32_t at = uint32_t(offsetBytes * (font.glyphs.size() + 1));
    for (const FontGlyph& g : font.glyphs) {
        offset(body, at, font.wideOffsets);
        at += uint32_t(g.shape.size());
    }
    // After the loop the running offset is the end of the last shape, which is where the code
    // table begins.
    offset(body, at, font.wideOffsets);
    for (const FontGlyph& g : font.glyphs)
        body.raw(g.shape);
    for (const FontGlyph& g : font.glyphs)
        code(body, g.code, font.wideCodes);
    if (font.hasLayout) {
        body.s16(font.ascent).s16(font.descent).s16(font.leading);
        for (const FontGlyph& g : font.glyphs)
            body.s16(g.advance);
        // A bounds rectangle is required for every glyph ahead of the kerning count, so empty ones
        // hold the places.
        for (size_t i = 0; i < font.glyphs.size(); ++i)
            body.rect({ 0, 0, 0, 0 });
        body.u16(uint16_t(font.kerning.size()));
        for (const KerningRecord& k : font.kerning) {
            code(body, k.code1, font.wideCodes);
            code(body, k.code2, font.wideCodes);
            body.s16(k.adjustment);
        }
    }
    w.longTag(tagCode, body.bytes());
}

void defineFont(SwfWriter& w, uint16_t id, const FontDefinition& font)
{
    SwfWriter body;
    body.u16(id);
    // There is no code table here and so no extra entry: 95 glyphs put the first shape at 190.
    // Since the first offset equals the table's size, half of it gives the glyph count.
    uint32_t at = uint32_t(2 * font.glyphs.size());
    for (const FontGlyph& g : font.glyphs) {
        body.u16(uint16_t(at));
        at += uint32_t(g.shape.size());
    }
    for (const FontGlyph& g : font.glyphs)
        body.raw(g.shape);
    w.longTag(10, body.bytes());
}

void defineFontInfo(SwfWriter& w, int tagCode, uint16_t id, const FontDefinition& font)
{
    SwfWriter body;
    body.u16(id);
    nameBytes(body, font.name);
    // Packs the flags into the low six bits; bold with wide codes, for example, gives 2 | 1 = 3.
    body.u8(uint8_t(font.smallText << 5 | font.shiftJis << 4 | font.ansi << 3 | font.italic << 2 | font.bold << 1 |
                    font.wideCodes));
    // Only DefineFontInfo2 has a language code byte, here 0, between the flags and the codes.
    if (tagCode == 62)
        body.u8(0);
    for (const FontGlyph& g : font.glyphs)
        code(body, g.code, font.wideCodes);
    w.longTag(tagCode, body.bytes());
}

void defineFontAlignZones(SwfWriter& w, uint16_t id, uint8_t tableHint,
                          const std::vector<std::vector<AlignZone>>& zonesPerGlyph)
{
    SwfWriter body;
    body.u16(id);
    // The hint takes the top two bits, so 1 is written as 64; the other six are reserved.
    body.u8(uint8_t(tableHint << 6));
    for (const auto& zones : zonesPerGlyph) {
        body.u8(uint8_t(zones.size()));
        for (const AlignZone& z : zones)
            body.u16(z.alignment).u16(z.range);
        // Mask flags with both the X and Y bits set, whatever zones were given.
        body.u8(3);
    }
    w.longTag(73, body.bytes());
}

// The index and advance widths are written once and hold for every run, so they must be wide
// enough for the largest values in any of them. The optional fields of a run follow in a fixed
// order that differs from the order of their flags.
void defineText(SwfWriter& w, int tagCode, uint16_t id, const SwfWriter::Rect& bounds, const Matrix& matrix,
                const std::vector<TextRun>& runs, int indexBits, int advanceBits)
{
    SwfWriter body;
    body.u16(id).rect(bounds);
    body.matrix(matrix.scaleX, matrix.scaleY, matrix.rotateSkew0, matrix.rotateSkew1, matrix.translateX,
                matrix.translateY);
    body.u8(uint8_t(indexBits)).u8(uint8_t(advanceBits));
    for (const TextRun& run : runs) {
        const bool hasFont = run.fontId >= 0;
        // The top bit marks a style record and keeps this byte from being 0, which would end the
        // text. A run with font, colour and x gives 0x80 | 8 | 4 | 1 = 0x8D.
        body.u8(uint8_t(0x80 | hasFont << 3 | run.hasColor << 2 | run.hasY << 1 | run.hasX));
        if (hasFont)
            body.u16(uint16_t(run.fontId));
        if (run.hasColor) {
            if (tagCode == 33)
                body.rgba(run.color.r, run.color.g, run.color.b, run.color.a);
            else
                body.rgb(run.color.r, run.color.g, run.color.b);
        }
        if (run.hasX)
            body.s16(run.x);
        if (run.hasY)
            body.s16(run.y);
        // Depends on the font flag like the id, but its place is after the offsets.
        if (hasFont)
            body.u16(uint16_t(run.textHeight));
        body.u8(uint8_t(run.glyphs.size()));
        for (const auto& g : run.glyphs)
            body.ub(uint32_t(g.first), indexBits).sb(g.second, advanceBits);
        // Glyph entries are packed bits (20 per glyph with the default widths), while the next run
        // starts on a whole byte.
        body.align();
    }
    body.u8(0);
    w.longTag(tagCode, body.bytes());
}

FontDefinition testFont(bool fineUnits)
{
    const int scale = fineUnits ? 20 : 1;
    FontDefinition font;
    font.ascent = int16_t(800 * scale);
    font.descent = int16_t(200 * scale);
    font.leading = int16_t(100 * scale);
    for (uint16_t c = 32; c < 127; ++c) {
        FontGlyph g;
        g.code = c;
        g.advance = int16_t(testFontAdvance(c) * scale);
        // One fill bit and no line bits are enough, as the outline uses only fill index 1.
        ShapeRecords records(22, 1, 0);
        if (c != 32) {
            // 'A' is code 65, and 65 % 32 = 1, so the box is 210 units wide and its advance is
            // 310, before scaling.
            const int width = (200 + 10 * (c % 32)) * scale;
            const int height = 700 * scale;
            records.moveTo(50 * scale, 0, -1, 1, -1);
            // The four edges add up to zero and so close the box. Y grows downward, so the
            // negative height rises from the baseline.
            records.lineTo(width, 0).lineTo(0, -height).lineTo(-width, 0).lineTo(0, height);
        }
        records.end();
        g.shape = records.bytes();
        font.glyphs.push_back(g);
    }
    font.kerning.push_back({ 'A', 'V', int16_t(-80 * scale) });
    return font;
}

} // namespace swftags
} // namespace packkit
