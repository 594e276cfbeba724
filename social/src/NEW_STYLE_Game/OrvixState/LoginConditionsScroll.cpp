/*
 * Turns presses, held fingers and frames into one scroll offset, from which the thumb's place is
 * worked out. Layout must come first, since it resets the state and sets the text height the other
 * steps calculate with. A press only picks which drag runs; Held then moves the offset, and Step
 * measures a text drag's speed and, after the release, uses it up as a glide.
 */
#include "NEW_STYLE_Game/OrvixState/LoginConditionsScroll.h"

#include <algorithm>
#include <cstdint>

namespace orvix {

namespace {

constexpr int kThumbX = 436;
constexpr int kThumbTouchOffset = 49;
constexpr int kThumbTouchSize = 30;

} // namespace

void LoginConditionsScroll::Layout(int textHeight)
{
    *this = LoginConditionsScroll();
    m_textHeight = std::max(textHeight, 0);
    // The window's share of the track.
    m_thumbLength = m_textHeight > 0 ? kWindowHeight * kWindowHeight / m_textHeight : kWindowHeight;
}

void LoginConditionsScroll::UpdateThumb()
{
    // A text of 480 has a thumb of 160 * 160 / 480 = 53, so the furthest offset, 320, puts it at
    // 320 * 107 / 320 = 107, the track's end.
    m_thumbPosition =
        Scrolls() ? int(int64_t(m_offset) * (kWindowHeight - m_thumbLength) / (m_textHeight - kWindowHeight)) : 0;
    m_thumbLength = std::max(m_thumbLength, kMinThumbLength);
}

bool LoginConditionsScroll::InWindow(int x, int y)
{
    return x >= kWindowX && x < kWindowX + kWindowWidth && y >= kWindowY && y < kWindowY + kWindowHeight;
}

void LoginConditionsScroll::Press(int x, int y)
{
    const int thumbY = m_thumbPosition + kThumbTouchOffset;
    const bool onThumb = x >= kThumbX && x < kThumbX + kThumbTouchSize && y >= thumbY && y < thumbY + kThumbTouchSize;
    // The thumb is tested first because its box (x 436 to 465) overlaps the window (x 30 to 444).
    if (onThumb && Scrolls()) {
        m_thumbDrag = true;
    } else if (InWindow(x, y)) {
        m_textDrag = true;
        m_lastY = y;
    }
}

bool LoginConditionsScroll::Held(int x, int y)
{
    if (!m_thumbDrag && !m_textDrag)
        return false;
    if (m_thumbDrag) {
        m_offset = int(int64_t(y - kTrackTop) * (m_textHeight - kWindowHeight) / (kWindowHeight - m_thumbLength));
    } else if (InWindow(x, y)) {
        m_previousOffset = m_offset;
        m_offset += m_lastY - y;
        m_lastY = y;
    } else {
        m_textDrag = false;
    }
    Clamp(m_textHeight - kWindowHeight);
    return true;
}

void LoginConditionsScroll::Release()
{
    m_thumbDrag = false;
    m_textDrag = false;
}

void LoginConditionsScroll::Step()
{
    if (m_textDrag) {
        m_velocity = m_offset - m_previousOffset;
        // Without this a finger resting still would keep its earlier speed.
        m_previousOffset = m_offset;
        return;
    }
    if (m_velocity == 0)
        return;
    // A speed of 12 moves the text by 7, then by 2, then stops.
    if (m_velocity >= -kFriction && m_velocity <= kFriction)
        m_velocity = 0;
    else
        m_velocity += m_velocity > 0 ? -kFriction : kFriction;
    m_offset += m_velocity;
    Clamp(m_textHeight - kFlickMargin);
}

void LoginConditionsScroll::Clamp(int limit)
{
    limit = std::max(limit, 0);
    if (m_offset < 0 || m_offset > limit) {
        m_offset = std::clamp(m_offset, 0, limit);
        m_velocity = 0;
    }
}

} // namespace orvix
