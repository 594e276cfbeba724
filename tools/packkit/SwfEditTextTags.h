#pragma once
// The text-field tag of a SWF movie, written into a SwfWriter: DefineEditText
// (37) with its sixteen flags and the optional fields they announce, and
// CSMTextSettings (74) for a text.

#include "packkit/SwfShapeTags.h"
#include "packkit/SwfWriter.h"

#include <cstdint>
#include <string>

namespace packkit {
namespace swftags {

struct EditTextDefinition
{
    SwfWriter::Rect bounds = { 0, 2000, 0, 400 };
    bool wordWrap = false, multiline = false, password = false, readOnly = false;
    bool autoSize = false, noSelect = false, border = false, wasStatic = false;
    bool html = false, useOutlines = false;
    // The font by id (-1: none) and its class name (empty: none); the height
    // goes with either.
    int fontId = -1;
    std::string fontClass;
    uint16_t textHeight = 240;
    bool hasColor = false;
    Color color;
    int maxLength = -1; // -1: no maximum length field
    bool hasLayout = false;
    uint8_t align = 0;
    uint16_t leftMargin = 0, rightMargin = 0;
    int16_t indent = 0, leading = 0;
    std::string variableName;
    bool hasText = false;
    std::string initialText;
};

void defineEditText(SwfWriter& w, uint16_t id, const EditTextDefinition& field);
// CSMTextSettings: anti-alias kind (2 bits), grid fit (3 bits), thickness
// and sharpness as 16.16 fixed point.
void csmTextSettings(SwfWriter& w, uint16_t id, int kind, int gridFit, double thickness, double sharpness);

} // namespace swftags
} // namespace packkit
