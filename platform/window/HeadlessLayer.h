#pragma once
// The game view's layer without a window: an offscreen OpenGL ES 1.1 context
// through EGL, with a colour render buffer of the view's size as the
// drawable. Presenting only finishes the frame.

#include "platform/window/EglOffscreenContext.h"
#include "platform/window/GlesLayer.h"

namespace platform {

class HeadlessLayer : public GlesLayer
{
public:
    HeadlessLayer() = default;
    ~HeadlessLayer() override;

    bool create(int width, int height);

    bool makeCurrent() override;
    bool attachColourStorage(int& width, int& height) override;
    void releaseColourStorage() override;
    void present(Presentation presentation) override;

private:
    EglOffscreenContext m_context;
    int m_width = 0;
    int m_height = 0;
    unsigned m_colour = 0;
};

} // namespace platform
