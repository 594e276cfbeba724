#pragma once
// The game view's layer in a desktop window: the window is landscape
// (480x320) while the game draws a 320x480 portrait framebuffer, whose
// colour is a texture, and portrait (320x480) while the framebuffer is
// presented upright. Presenting draws that texture turned into the window
// from a second context that shares it, so the game context's GL state, which
// the driver caches, is never touched.

#include "platform/window/GlesLayer.h"
#include "platform/window/SdlGlesWindow.h"

namespace platform {

class SdlWindowLayer : public GlesLayer
{
public:
    SdlWindowLayer() = default;
    ~SdlWindowLayer() override;

    // width x height is the portrait drawable; the window is its landscape.
    bool create(const char* title, int width, int height);
    SdlGlesWindow& window() { return m_window; }
    // Window coordinates to the portrait view's, for the given presentation.
    void windowToView(float wx, float wy, Presentation presentation, float& vx, float& vy) const;

    bool makeCurrent() override;
    bool attachColourStorage(int& width, int& height) override;
    void releaseColourStorage() override;
    void present(Presentation presentation) override;

private:
    // Sizes the window for the presentation, in the presentation context.
    void shape(Presentation presentation);

    SdlGlesWindow m_window;
    void* m_presentContext = nullptr;
    int m_width = 0;
    int m_height = 0;
    unsigned m_colour = 0;
    bool m_portrait = false;
};

} // namespace platform
