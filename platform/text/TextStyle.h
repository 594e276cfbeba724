#pragma once
// How a text is set in its box: font, alignment, how many lines, what
// happens to text that does not fit, and whether a one-line text shrinks its
// font to fit the box's width.

#include "platform/text/Font.h"

namespace platform {

enum class TextAlignment
{
    Left,
    Centre,
    Right
};

enum class LineBreak
{
    // Lines break between words (inside a word too long for a line); lines
    // past the box are left out.
    WordWrap,
    // As WordWrap, but the last line that fits ends with "…" when text is left over.
    TailTruncation
};

struct TextStyle
{
    Font font;
    TextAlignment alignment = TextAlignment::Left;
    // At most this many lines; 0 for as many as the box holds.
    int lines = 1;
    LineBreak lineBreak = LineBreak::TailTruncation;
    // One-line texts only: the font shrinks, down to minimumFontSize (at
    // least 1 point), until the text fits the box's width.
    bool shrinkToFit = false;
    float minimumFontSize = 0.0f;
};

} // namespace platform
