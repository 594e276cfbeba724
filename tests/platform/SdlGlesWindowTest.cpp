#include "platform/window/GlExtensions.h"
#include "platform/window/SdlGlesWindow.h"
#include "support/LeakCheckPins.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>

// Runs under SDL's offscreen video driver (set for every test), which gives a
// real ES 1.1 context without an X server.
TEST(SdlGlesWindowTest, OpensAnEs11WindowThatClearsAndSwaps)
{
    platform::SdlGlesWindow window;
    ASSERT_TRUE(window.create("test", 320, 480));
    testsupport::pinLoadedLibraries();
    ASSERT_TRUE(window.makeCurrent());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;
    EXPECT_TRUE(platform::GlExtensions::get().hasFramebufferObject());

    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte px[4] = {};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
    window.swap();
    window.destroy();
    EXPECT_FALSE(window.isValid());
}
