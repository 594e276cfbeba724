#pragma once
// The drawable surface behind the game view: an OpenGL ES 1.1 context and
// the colour storage the view's framebuffer draws into, which the layer
// presents, turned so that the player sees the game in landscape, or
// upright while the screen is held in portrait.

#include "platform/window/Presentation.h"

#include <cstdint>
#include <vector>

namespace platform {

class GlesLayer
{
public:
    virtual ~GlesLayer() = default;

    virtual bool makeCurrent() = 0;
    // Attaches colour storage of the layer's pixel size as colour attachment 0
    // of the bound framebuffer and writes that size; false when it cannot.
    virtual bool attachColourStorage(int& width, int& height) = 0;
    virtual void releaseColourStorage() = 0;
    // Shows the colour storage, turned as the presentation says.
    virtual void present(Presentation presentation) = 0;
};

} // namespace platform
