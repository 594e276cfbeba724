#pragma once
// What a scroll view tells its delegate: every change of its offset, and the
// start and end of a drag. Each call does nothing unless overridden.

namespace platform {

class ScrollView;

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // Scrolling stops with the finger: there is no deceleration.
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) { }
};

} // namespace platform
