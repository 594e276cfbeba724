/*
 * Keeps the range, text copy and screen corners of one link together. Find must run first and
 * Place after it with the same body, since the range indexes into that body. Contains and
 * PaintUnderline then work from the stored corners; without a link the one returns false and the
 * other draws nothing.
 */
#include "NEW_STYLE_Game/OrvixState/MessageLink.h"

#include "NEW_STYLE_Game/OrvixState/MessageText.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"

#include <cstring>

namespace orvix {

void MessageLink::Find(const char* body)
{
    Clear();
    checkHttpLink(body, m_start, m_end);
    if (!Exists())
        return;
    const size_t length = size_t(m_end - m_start);
    m_text = std::make_unique<char[]>(length + 1);
    std::memcpy(m_text.get(), body + m_start, length);
    m_text[length] = '\0';
}

void MessageLink::Clear()
{
    m_start = m_end = -1;
    m_text.reset();
}

void MessageLink::Place(COrvixFont& font, const char* body, int top)
{
    if (Exists())
        font.InitLinkPosition(body, kLeft, top, kWidth, m_start, m_end, m_area);
}

bool MessageLink::Contains(int x, int y, int lineHeight) const
{
    if (!Exists() || lineHeight <= 0)
        return false;
    const int x1 = m_area[0], y1 = m_area[1], x2 = m_area[2], y2 = m_area[3];
    const bool onFirstLine = y1 < y && y < y1 + lineHeight;
    // Whole line heights between the corners count the wraps: at a line height of 20, tops of 100
    // and 140 mean two wraps, hence three lines, and 0 means the link stays on one line.
    if ((y2 - y1) / lineHeight == 0)
        return x1 < x && x < x2 && onFirstLine;
    return (x1 < x && x < kRight && onFirstLine) || (kLeft < x && x < kRight && y1 + lineHeight < y && y < y2) ||
        (kLeft < x && x < x2 && y1 < y && y < y2 + lineHeight);
}

void MessageLink::PaintUnderline(COrvixGraphics& g, int lineHeight, int lineSpacing) const
{
    if (!Exists() || lineHeight <= 0)
        return;
    const int x1 = m_area[0], y1 = m_area[1], x2 = m_area[2], y2 = m_area[3];
    // With a height of 20 and a spacing of 4, lines whose tops are 100, 120 and 140 are underlined
    // at 116, 136 and 156.
    const int under = lineHeight - lineSpacing;
    const int lines = (y2 - y1) / lineHeight;
    if (lines == 0) {
        g.DrawLine(x1, y1 + under, x2, y2 + under);
        return;
    }
    g.DrawLine(x1, y1 + under, kRight, y1 + under);
    for (int k = 1; k < lines; ++k)
        g.DrawLine(kLeft, y1 + k * lineHeight + under, kRight, y1 + k * lineHeight + under);
    g.DrawLine(kLeft, y2 + under, x2, y2 + under);
}

} // namespace orvix
