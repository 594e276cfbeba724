/*
 * Moves an offset by finger and by glide but leaves applying it to the caller, who clamps each
 * wanted offset and hands it back through Set. Drag returns the wanted offset, Track turns the
 * movement that was really applied into a speed, and Glided slows that speed after each move.
 */
#include "NEW_STYLE_Game/OrvixState/MessageScroll.h"

#include <algorithm>
#include <cstdlib>

namespace orvix {

namespace {

// A step of the finger longer than this makes its release a drag's end.
constexpr int kMessageTapSlop = 2;
// Faster glides slow by this much a frame.
constexpr int kFastGlide = 5;

int GlideTowards0(int value, int step)
{
    return value > 0 ? std::max(value - step, 0) : std::min(value + step, 0);
}

} // namespace

int MessageScroll::ListOffset(int offset, int count, int rowHeight, int visibleRows)
{
    if (offset < 0 || count < visibleRows)
        return 0;
    return std::min(offset, rowHeight * (count - visibleRows));
}

int MessageScroll::TextMax(int lines, int visible, int lineHeight, int lineSpacing)
{
    // Twelve lines with 8 visible, 20 high with a spacing of 4, give 4 * 20 - 4 = 76, leaving out
    // the spacing under the last line. The floor of 0 keeps the bounds of TextOffset's clamp in
    // order.
    return lines > visible ? std::max((lines - visible) * lineHeight - lineSpacing, 0) : 0;
}

int MessageScroll::TextOffset(int offset, int lines, int visible, int lineHeight, int lineSpacing)
{
    return std::clamp(offset, 0, TextMax(lines, visible, lineHeight, lineSpacing));
}

void MessageScroll::Press(int y)
{
    m_lastTouchY = y;
    m_dragging = true;
}

int MessageScroll::Drag(int y)
{
    m_lastOffset = m_offset;
    // A finger going up from 200 to 190 turns an offset of 40 into 50.
    const int target = m_lastTouchY + m_offset - y;
    if (std::abs(m_lastTouchY - y) > kMessageTapSlop)
        m_dragMoved = true;
    m_lastTouchY = y;
    return target;
}

bool MessageScroll::Release()
{
    m_dragging = false;
    const bool moved = m_dragMoved;
    m_dragMoved = false;
    return moved;
}

void MessageScroll::Track()
{
    m_velocity = m_offset - m_lastOffset;
    m_lastOffset = m_offset;
}

void MessageScroll::Glided(int previousOffset)
{
    // The order matters: a speed of 12 drops to 7 and then 2 whatever row it passes; from there a
    // row boundary stops it, and otherwise it falls to 1 and stays there, so the glide cannot
    // stall between rows.
    if (m_offset == previousOffset) {
        // At an end: nothing left to glide over.
        m_velocity = 0;
    } else if (std::abs(m_velocity) > kFastGlide) {
        m_velocity = GlideTowards0(m_velocity, kFastGlide);
    } else if (m_offset % m_rowHeight == 0) {
        m_velocity = 0;
    } else if (std::abs(m_velocity) >= 2) {
        m_velocity = GlideTowards0(m_velocity, 1);
    }
}

} // namespace orvix
