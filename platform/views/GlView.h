#pragma once
// The view the OpenGL frame shows in: it draws nothing of its own (the GL
// frame lies under the view tree) and hands every touch that reaches it to
// its owner, with the touch's phase.

#include "platform/views/View.h"

#include <functional>

namespace platform {

class GlView : public View
{
public:
    using TouchHandler = std::function<void(const Touch&)>;

    explicit GlView(const ViewFrame& frame) : View(frame) { }

    void setTouchHandler(TouchHandler handler) { m_handler = std::move(handler); }

    void touchBegan(const Touch& touch) override { pass(touch); }
    void touchMoved(const Touch& touch) override { pass(touch); }
    void touchEnded(const Touch& touch) override { pass(touch); }
    void touchCancelled(const Touch& touch) override { pass(touch); }

private:
    void pass(const Touch& touch)
    {
        if (m_handler)
            m_handler(touch);
    }

    TouchHandler m_handler;
};

} // namespace platform
