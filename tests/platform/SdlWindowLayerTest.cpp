/*
 * Opens a 320 by 480 layer, gives a framebuffer its colour storage, then presents in different
 * directions and compares the window's size and point mapping. The framebuffer must be bound
 * before the storage is attached and the storage there before anything is presented.
 */
#include "platform/window/GlExtensions.h"
#include "platform/window/SdlWindowLayer.h"
#include "support/LeakCheckPins.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::Presentation;

// Under SDL's offscreen driver: the window turns with the presentation, and
// window points map to the portrait view's the way the picture shows them.
TEST(SdlWindowLayerTest, TheWindowIsPortraitWhileThePresentationIsUpright)
{
    platform::SdlWindowLayer layer;
    ASSERT_TRUE(layer.create("test", 320, 480));
    testsupport::pinLoadedLibraries();
    const glesext::GlesExtensions& gl = platform::GlExtensions::get();
    GLuint framebuffer = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    int width = 0, height = 0;
    ASSERT_TRUE(layer.attachColourStorage(width, height));

    const auto windowSize = [&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(layer.window().window(), &w, &h);
        return std::make_pair(w, h);
    };
    // Before the first present the window is already landscape.
    EXPECT_EQ(windowSize(), std::make_pair(480, 320));
    layer.present(Presentation::Portrait);
    EXPECT_EQ(windowSize(), std::make_pair(320, 480));
    layer.present(Presentation::LandscapeRight);
    EXPECT_EQ(windowSize(), std::make_pair(480, 320));

    struct Case
    {
        Presentation presentation;
        float x, y;
    };
    // Window point (10, 20) stays as it is in portrait, becomes (320 - 20, 10) in landscape left
    // and (20, 480 - 10) in landscape right.
    const Case cases[] = { { Presentation::Portrait, 10, 20 },
                           { Presentation::LandscapeLeft, 300, 10 },
                           { Presentation::LandscapeRight, 20, 470 } };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        layer.windowToView(10, 20, c.presentation, x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    // The deletes below act on whichever context is current, so the layer's is made current first.
    ASSERT_TRUE(layer.makeCurrent());
    gl.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    gl.deleteFramebuffers(1, &framebuffer);
}
