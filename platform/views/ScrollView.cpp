/*
 * Sorts each touch into a drag, which moves the content offset, or a tap, which is passed to
 * tapped when the touch ends. The start of the touch and the offset at that moment are kept, and
 * drag positions are computed from them. A changed offset goes to offsetChanged before the
 * delegate hears of it.
 */
#include "platform/views/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScrollView::ScrollView(const ViewFrame& frame) : View(frame)
{
    setClipsToBounds(true);
}

void ScrollView::setContentOffset(ViewPoint offset, bool animated)
{
    m_lastAnimated = animated;
    // Taken as given; the clamping to maximumOffset is done by touchMoved.
    m_offset = offset;
    offsetChanged();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
}

ViewPoint ScrollView::maximumOffset() const
{
    // Content 500 high in a view 480 high can move by 20; content that fits gives 0, not a
    // negative range.
    return { std::max(0.0f, m_contentSize.width - width()), std::max(0.0f, m_contentSize.height - height()) };
}

void ScrollView::touchBegan(const Touch& touch)
{
    m_tracking = true;
    m_dragging = false;
    m_touchStart = { touch.x, touch.y };
    m_offsetStart = m_offset;
}

void ScrollView::touchMoved(const Touch& touch)
{
    if (!m_tracking)
        return;
    const float dx = touch.x - m_touchStart.x, dy = touch.y - m_touchStart.y;
    if (!m_dragging) {
        // Once dragging has begun this test is skipped, so returning to the starting point does
        // not turn the drag back into a tap.
        if (std::hypot(dx, dy) < DRAG_DISTANCE)
            return;
        m_dragging = true;
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(*this);
    }
    const ViewPoint most = maximumOffset();
    ViewPoint offset = m_offset;
    // Content follows the finger: from offset 100, a move of 30 to the left gives dx = -30 and
    // offset 130. An axis whose content fits keeps its offset.
    if (m_contentSize.width > width())
        offset.x = std::clamp(m_offsetStart.x - dx, 0.0f, most.x);
    if (m_contentSize.height > height())
        offset.y = std::clamp(m_offsetStart.y - dy, 0.0f, most.y);
    if (offset.x != m_offset.x || offset.y != m_offset.y)
        setContentOffset(offset);
}

void ScrollView::touchEnded(const Touch& touch)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_dragging)
        endDrag();
    else
        tapped(locationOf(touch));
}

void ScrollView::touchCancelled(const Touch&)
{
    m_tracking = false;
    // A cancelled touch ends a drag but never counts as a tap.
    if (m_dragging)
        endDrag();
}

void ScrollView::endDrag()
{
    m_dragging = false;
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(*this, false);
}

} // namespace platform
