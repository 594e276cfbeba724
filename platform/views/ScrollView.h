#pragma once
// A scroll view: its subviews lie on a content area of a given size, of
// which the view shows the part at its content offset, cut to its bounds. A
// touch that moves further than DRAG_DISTANCE drags the content along the
// axes on which it is larger than the view, within its edges; a touch that
// ends without dragging is a tap. Animated offsets apply at once; the flag
// is kept.

#include "platform/views/ScrollViewDelegate.h"
#include "platform/views/View.h"

namespace platform {

class ScrollView : public View
{
public:
    // How far a touch moves, in points, before it drags.
    static constexpr float DRAG_DISTANCE = 10.0f;

    explicit ScrollView(const ViewFrame& frame = ViewFrame());

    ViewPoint contentOffset() const { return m_offset; }
    void setContentOffset(ViewPoint offset, bool animated = false);
    ViewSize contentSize() const { return m_contentSize; }
    void setContentSize(ViewSize size) { m_contentSize = size; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* delegate() const { return m_delegate; }
    bool isDragging() const { return m_dragging; }
    // Whether the last change of offset asked for animation.
    bool lastScrollAnimated() const { return m_lastAnimated; }
    // The largest offset that keeps the view within the content.
    ViewPoint maximumOffset() const;

    ViewPoint boundsOrigin() const override { return m_offset; }

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

protected:
    // The offset changed; the delegate hears of it after this.
    virtual void offsetChanged() { }
    // A touch ended without dragging, at this point of the content.
    virtual void tapped(ViewPoint) { }

private:
    void endDrag();

    ViewPoint m_offset;
    ViewSize m_contentSize;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_lastAnimated = false;
    bool m_tracking = false;
    bool m_dragging = false;
    ViewPoint m_touchStart; // root coordinates, which the content does not move
    ViewPoint m_offsetStart;
};

} // namespace platform
