#pragma once
// What the native controls over the game view share: whether the control is
// in the view, hidden, where it is and how it is turned.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/ViewFrame.h"

namespace platform {

class ViewControl
{
public:
    virtual ~ViewControl() = default;

    void addToView() { m_inView = true; }
    void removeFromView() { m_inView = false; }
    bool isInView() const { return m_inView; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isHidden() const { return m_hidden; }
    bool isVisible() const { return m_inView && !m_hidden; }

    void setFrame(const ViewFrame& frame) { m_frame = frame; }
    const ViewFrame& frame() const { return m_frame; }
    void setTransform(const AffineTransform& t) { m_transform = t; }
    const AffineTransform& transform() const { return m_transform; }

private:
    bool m_inView = false;
    bool m_hidden = false;
    ViewFrame m_frame;
    AffineTransform m_transform;
};

} // namespace platform
