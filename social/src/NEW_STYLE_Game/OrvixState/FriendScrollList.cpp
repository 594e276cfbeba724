/*
 * Scrolls a list of equal-height rows by dragging the rows or the bar's thumb, and lets it coast
 * to a row boundary after a drag. Touches arrive through HandleTouch, while Update, called once
 * per step, measures the drag's speed and later spends it. Both move the list through
 * ChangeOffset, which keeps the offset in range and the thumb in line with it. The caller keeps
 * the thumb-grabbed flag between events, and asks TapRow for the row after a tap.
 */
#include "NEW_STYLE_Game/OrvixState/FriendScrollList.h"

#include "System/OrvixEvent.h"

#include <algorithm>
#include <cstdlib>

namespace orvix {

namespace {

// A drag step longer than this makes the release no tap.
constexpr int kTapSlop = 2;
// The thumb's touch square around its picture, and the band beside the
// comparison lists' rows whose presses are swallowed.
constexpr int kThumbLeft = 10;
constexpr int kThumbAbove = 11;
constexpr int kThumbSide = 30;
constexpr int kThumbGrip = 4;
constexpr int kBarBandLeft = 25;
constexpr int kBarBandRight = 435;
// The rectangle a tap selects in.
constexpr int kRowsX = 34;
constexpr int kRowsWidth = 413;

int Towards0(int value, int step)
{
    // Stops at 0 instead of crossing it, so slowing down cannot reverse the direction.
    return value > 0 ? std::max(0, value - step) : std::min(0, value + step);
}

} // namespace

FriendScrollList::FriendScrollList(int visibleRows, int rowHeight, int top, int barX, bool hasBar)
    : m_visibleRows(visibleRows), m_rowHeight(rowHeight), m_top(top), m_barX(barX), m_hasBar(hasBar)
{
}

void FriendScrollList::ChangeOffset(int offset)
{
    if (offset < 0 || m_count < m_visibleRows)
        m_offset = 0;
    else
        m_offset = std::min(offset, (m_count - m_visibleRows) * m_rowHeight);
    // With as many rows as fit, the divisor below would be 0, so the thumb is placed only for a
    // list that scrolls.
    if (Scrolls())
        m_thumbPos = WindowHeight() * m_offset / ((m_count - m_visibleRows) * m_rowHeight);
}

FriendScrollList::Outcome FriendScrollList::HandleTouch(const _event& event, bool& thumbGrabbed)
{
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        return Press(event.x, event.y, thumbGrabbed);
    case _event::TOUCH_HELD:
        return Held(event.y, thumbGrabbed);
    case _event::TOUCH_ENDED:
        return Release(thumbGrabbed);
    default:
        return NotTaken;
    }
}

FriendScrollList::Outcome FriendScrollList::Press(int x, int y, bool& thumbGrabbed)
{
    const int thumbX = m_barX - kThumbLeft;
    const int thumbY = m_top + m_thumbPos - kThumbAbove;
    // Tested before the window's bounds, because the thumb's square reaches above the list's top
    // when the list is at its start.
    if (m_hasBar && x >= thumbX && x < thumbX + kThumbSide && y >= thumbY && y < thumbY + kThumbSide) {
        thumbGrabbed = true;
        return Taken;
    }
    if (y < m_top || y > m_top + WindowHeight())
        return NotTaken;
    if (m_hasBar && (x < kBarBandLeft || x > kBarBandRight))
        return Taken;
    m_lastY = y;
    m_dragging = true;
    return Taken;
}

FriendScrollList::Outcome FriendScrollList::Held(int y, bool thumbGrabbed)
{
    if (m_hasBar && thumbGrabbed) {
        // The inverse of the thumb formula in ChangeOffset: with a window of 200 and 300 to
        // scroll, a touch 104 below the top gives offset 150, which puts the thumb at 100.
        ChangeOffset((y - m_top - kThumbGrip) * m_rowHeight * (m_count - m_visibleRows) / WindowHeight());
        return Taken;
    }
    if (!m_dragging)
        return NotTaken;
    // Keeps the offset from before this step, from which Update takes the speed.
    m_lastOffset = m_offset;
    ChangeOffset(m_offset + m_lastY - y);
    if (std::abs(m_lastY - y) > kTapSlop)
        m_moved = true;
    m_lastY = y;
    return Taken;
}

FriendScrollList::Outcome FriendScrollList::Release(bool& thumbGrabbed)
{
    if (thumbGrabbed) {
        thumbGrabbed = false;
        return Taken;
    }
    if (!m_dragging)
        return NotTaken;
    m_dragging = false;
    if (m_moved) {
        m_moved = false;
        return DragEnded;
    }
    return Tapped;
}

int FriendScrollList::TapRow(int x, int y) const
{
    if (x < kRowsX || x >= kRowsX + kRowsWidth || y < m_top || y >= m_top + WindowHeight())
        return kNoRow;
    // With offset 75 and rows of 50, a tap 30 below the top gives 105 / 50, row 2. The row is not
    // compared with m_count.
    return (y + m_offset - m_top) / m_rowHeight;
}

void FriendScrollList::Update()
{
    if (m_dragging) {
        m_velocity = m_offset - m_lastOffset;
        // A frame without movement then measures 0, so holding still before the release leaves no
        // coasting.
        m_lastOffset = m_offset;
        return;
    }
    if (m_velocity == 0)
        return;
    ChangeOffset(m_offset + m_velocity);
    // With 4 visible rows a speed of 10 falls to 6, 2 and then 1, and creeps on by 1 until the
    // offset is a multiple of the row height. Both ends of the range are such multiples, so a list
    // stopped there also comes to rest.
    if (std::abs(m_velocity) > m_visibleRows)
        m_velocity = Towards0(m_velocity, m_visibleRows);
    else if (m_offset % m_rowHeight == 0)
        m_velocity = 0;
    else if (std::abs(m_velocity) > 1)
        m_velocity = Towards0(m_velocity, 1);
}

} // namespace orvix
