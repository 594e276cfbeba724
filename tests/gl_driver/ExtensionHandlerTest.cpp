/*
 * Checks how the extension handler turns GL's version and extension texts into a number and
 * yes-or-no feature answers. The first tests give handlers of their own handwritten texts, where
 * scanExtensions has to run before a query about an extension. The last one asks a driver on a
 * live Mesa context the same kinds of question.
 */
#include "support/GlDriverTestContext.h"

#include "video/CCommonGLExtensionHandler.h"

#include <gtest/gtest.h>

namespace {

using engine::video::CCommonGLExtensionHandler;
using Handler = CCommonGLExtensionHandler;

TEST(ExtensionHandler, ReadsTheVersionNumberAfterTheFirstDot)
{
    struct Case
    {
        const char* text;
        // The major number counts hundreds and the first decimal is rounded up, so 1.1 gives 102
        // and 1.0 gives 100. Null and text without a number give 0.
        engine::u16 version;
    };
    // In single precision 0.1 x 10 is a little above 1 and rounds up.
    const Case cases[] = {
        { "OpenGL ES-CM 1.1 Mesa 22.3.6", 102 },
        { "OpenGL ES-CM 1.0", 100 },
        { "1.1", 102 },
        { "2.0 vendor", 200 },
        { "no number", 0 },
        { nullptr, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Handler::parseVersion(c.text), c.version) << (c.text ? c.text : "(null)");
}

TEST(ExtensionHandler, MatchesWholeNamesIncludingTheLast)
{
    Handler handler;
    // The first two names are near misses of GL_OES_point_sprite, one longer and one shorter, so a
    // plain substring search would wrongly find it.
    handler.scanExtensions("GL_OES_point_spriteX GL_OES_point GL_EXT_texture_lod_bias GL_OES_texture_npot");
    EXPECT_TRUE(handler.queryOpenGLFeature(Handler::EGL_EXT_texture_lod_bias));
    EXPECT_TRUE(handler.queryOpenGLFeature(Handler::EGL_OES_texture_npot)) << "the last name counts too";
    EXPECT_FALSE(handler.queryOpenGLFeature(Handler::EGL_OES_point_sprite)) << "prefixes and longer names do not";

    Handler only;
    only.scanExtensions("GL_OES_framebuffer_object");
    EXPECT_TRUE(only.queryFeature(engine::video::EVDF_FRAMEBUFFER_OBJECT));
    EXPECT_FALSE(only.queryFeature(engine::video::EVDF_TEXTURE_NPOT));
}

TEST(ExtensionHandler, AnswersTheConstantFeatures)
{
    using namespace engine::video;
    // No extension text is scanned here, so these answers cannot depend on one.
    Handler handler;
    for (E_VIDEO_DRIVER_FEATURE always : { EVDF_RENDER_TO_TARGET, EVDF_MULTITEXTURE, EVDF_BILINEAR_FILTER, EVDF_MIP_MAP,
                                           EVDF_MIP_MAP_AUTO_UPDATE, EVDF_VERTEX_BUFFER_OBJECT })
        EXPECT_TRUE(handler.queryFeature(always)) << always;
    for (E_VIDEO_DRIVER_FEATURE never : { EVDF_HARDWARE_TL, EVDF_STENCIL_BUFFER, EVDF_ARB_GLSL, EVDF_COUNT })
        EXPECT_FALSE(handler.queryFeature(never)) << never;
}

using ExtensionHandlerOnMesa = testsupport::GlDriverTestContext;

TEST_F(ExtensionHandlerOnMesa, ReadsTheImplementation)
{
    // This is version 1.1 as parseVersion computes it.
    EXPECT_EQ(driver->getVersion(), 102);
    EXPECT_EQ(driver->getMaxTextureUnits(), 4u) << "Mesa has 8 units; materials use 4";
    EXPECT_EQ(driver->getMaximalDynamicLightAmount(), 8u);
    EXPECT_TRUE(driver->queryFeature(engine::video::EVDF_FRAMEBUFFER_OBJECT));
    EXPECT_TRUE(driver->queryFeature(engine::video::EVDF_TEXTURE_NPOT));
    EXPECT_TRUE(driver->queryOpenGLFeature(Handler::EGL_OES_element_index_uint));
    EXPECT_FALSE(driver->queryOpenGLFeature(Handler::EGL_IMG_texture_compression_pvrtc));
    const auto info = logger->at(engine::ELL_INFORMATION);
    EXPECT_NE(std::find(info.begin(), info.end(), "OpenGL|ES driver version is 1.1 or better."), info.end());
}

} // namespace
