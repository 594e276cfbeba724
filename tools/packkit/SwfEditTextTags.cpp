/*
 * Writes text-field definitions and their anti-aliasing settings, each assembled in a local
 * SwfWriter before it goes out as one tag. The sixteen flags come first and tell a reader which
 * optional fields follow, so flags and fields must be derived from the same conditions.
 */
#include "packkit/SwfEditTextTags.h"

#include <cmath>

namespace packkit {
namespace swftags {

void defineEditText(SwfWriter& w, uint16_t id, const EditTextDefinition& f)
{
    const bool hasFont = f.fontId >= 0;
    const bool hasFontClass = !f.fontClass.empty();
    SwfWriter body;
    body.u16(id).rect(f.bounds);
    body.ub(f.hasText, 1).ub(f.wordWrap, 1).ub(f.multiline, 1).ub(f.password, 1);
    body.ub(f.readOnly, 1).ub(f.hasColor, 1).ub(f.maxLength >= 0, 1).ub(hasFont, 1);
    body.ub(hasFontClass, 1).ub(f.autoSize, 1).ub(f.hasLayout, 1).ub(f.noSelect, 1);
    body.ub(f.border, 1).ub(f.wasStatic, 1).ub(f.html, 1).ub(f.useOutlines, 1);
    if (hasFont)
        body.u16(uint16_t(f.fontId));
    if (hasFontClass)
        body.string(f.fontClass);
    // The height is written once, even when both an id and a class name are given.
    if (hasFont || hasFontClass)
        body.u16(f.textHeight);
    if (f.hasColor)
        body.rgba(f.color.r, f.color.g, f.color.b, f.color.a);
    if (f.maxLength >= 0)
        body.u16(uint16_t(f.maxLength));
    if (f.hasLayout)
        body.u8(f.align).u16(f.leftMargin).u16(f.rightMargin).s16(f.indent).s16(f.leading);
    body.string(f.variableName);
    if (f.hasText)
        body.string(f.initialText);
    w.tag(37, body);
}

void csmTextSettings(SwfWriter& w, uint16_t id, int kind, int gridFit, double thickness, double sharpness)
{
    SwfWriter body;
    body.u16(id).ub(uint32_t(kind), 2).ub(uint32_t(gridFit), 3).ub(0, 3);
    // Rounds to the nearest 1/65536, so 0.5 becomes 32768. Going through int32_t keeps negative
    // values in two's complement.
    body.u32(uint32_t(int32_t(std::lround(thickness * 65536))));
    body.u32(uint32_t(int32_t(std::lround(sharpness * 65536))));
    body.u8(0);
    w.tag(74, body);
}

} // namespace swftags
} // namespace packkit
