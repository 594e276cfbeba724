#pragma once
// Shows movie frames full screen: a frame (RGBA rows top to bottom) goes into
// one texture, made at the first frame and refilled after, and is drawn over
// the bound portrait framebuffer as the screen is presented, upright on it.
// The movie fills the screen with its aspect kept: what passes the screen's
// sides is cut off (the phone's "aspect fill"). The GL state is put back
// after drawing (GlStateGuard), as the engine's driver expects.

#include "platform/window/Presentation.h"

#include <GLES/gl.h>

#include <cstdint>

namespace platform {

class MovieScreen
{
public:
    MovieScreen() = default;
    // Deletes the texture; the context it was made in must be current.
    ~MovieScreen();
    MovieScreen(const MovieScreen&) = delete;
    MovieScreen& operator=(const MovieScreen&) = delete;

    // Takes a frame; every frame has the first one's size.
    void show(const uint8_t* rgba, int width, int height);
    bool hasFrame() const { return m_texture != 0; }
    // The frame over the framebuffer (its portrait size) as presented.
    void draw(Presentation presentation, int framebufferWidth, int framebufferHeight) const;

private:
    GLuint m_texture = 0;
    int m_width = 0;
    int m_height = 0;
    int m_textureWidth = 0; // powers of two
    int m_textureHeight = 0;
};

} // namespace platform
