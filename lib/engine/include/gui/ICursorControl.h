#pragma once
// The cursor: a position in pixels and relative to the window.

#include "IReferenceCounted.h"
#include "core/position2d.h"
#include "core/rect.h"

namespace engine {
namespace gui {

class ICursorControl : public virtual IReferenceCounted
{
public:
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;

    virtual void setPosition(const core::position2d<f32>& position) = 0;
    // Relative coordinates, 0 to 1 across the window.
    virtual void setPosition(f32 x, f32 y) = 0;
    virtual void setPosition(const core::position2d<s32>& position) = 0;
    virtual void setPosition(s32 x, s32 y) = 0;

    virtual core::position2d<s32> getPosition() = 0;
    virtual core::position2d<f32> getRelativePosition() = 0;

    // Relative positions are taken against this rectangle instead of the
    // window; null turns it off.
    virtual void setReferenceRect(core::rect<s32>* rect = nullptr) = 0;
};

} // namespace gui
} // namespace engine
