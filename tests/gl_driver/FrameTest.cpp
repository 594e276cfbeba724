/*
 * Runs the OpenGL ES driver on a live context and checks what reaches GL: clears, view ports,
 * scissor boxes, render targets, screenshots and the creation of the driver itself. Tests act
 * through the driver, then read back GL state, counted calls or pixels and compare them with the
 * driver's own answers. Driver rectangles start at the top while GL counts rows from the bottom,
 * which explains the flipped boxes. The drawing tests set a projection, then call beginScene,
 * setMaterial, the drawing and endScene before they read a pixel.
 */
#include "support/GlCallCounter.h"
#include "support/GlDriverTestContext.h"

#include "CProcessBufferHeap.h"
#include "EngineDevice.h"
#include "CreateDevice.h"
#include "scene/CBatchBuffer.h"
#include "video/IImage.h"
#include "video/CCommonGLTexture.h"
#include "video/GLCheck.h"
#include "video/ITexture.h"
#include "platform/window/GlExtensions.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testsupport::GlCallCounter;
using testsupport::Rgba;

using Frame = testsupport::GlDriverTestContext;

TEST_F(Frame, ClearsOnlyWhatIsAsked)
{
    GlCallCounter::reset();
    driver->clearBuffers(0);
    EXPECT_EQ(GlCallCounter::count("glClear"), 0u);

    glDepthMask(GL_FALSE);
    driver->setMaterial([] {
        video::SMaterial m = flatMaterial();
        m.setFlag(video::EMF_ZWRITE_ENABLE, false);
        return m;
    }());
    driver->setRenderStates3DMode();
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    ASSERT_EQ(mask, GL_FALSE);
    // glClear leaves the depth buffer alone while depth writing is off, so without the switch this
    // clear would do nothing.
    driver->clearBuffers(video::ECB_DEPTH);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE) << "depth writing is switched on before the depth clear";

    driver->setClearColor(video::SColor(255, 10, 20, 30));
    driver->clearBuffers(video::ECB_COLOR);
    EXPECT_TRUE(pixelIs(5, 5, Rgba{ 10, 20, 30, 255 }));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Frame, ViewPortIsClampedToTheTarget)
{
    GlCallCounter::reset();
    driver->setViewPort(core::rect<s32>(500, 400, 600, 500));
    EXPECT_EQ(GlCallCounter::count("glViewport"), 0u) << "an empty view port is not sent";
    // Both corners clamp to (480, 320), which leaves no area.
    EXPECT_EQ(driver->getViewPort(), core::rect<s32>(480, 320, 480, 320));

    driver->setViewPort(core::rect<s32>(-10, 20, 100, 400));
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    // The bottom edge 400 clamps to 320, so the height is 300 and GL's lower edge is 320 - 320 =
    // 0.
    EXPECT_EQ(driver->getViewPort(), core::rect<s32>(0, 20, 100, 320));
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0) << "GL counts from the bottom";
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 300);
}

TEST_F(Frame, ScissorBoxFollowsTheOrientation)
{
    struct Case
    {
        video::E_ORTHO_ORIENTATION orientation;
        GLint box[4];
    };
    // The rectangle (10, 20)-(110, 70) on the 480 x 320 target.
    const Case cases[] = {
        { video::EOO_0, { 10, 250, 100, 50 } },
        { video::EOO_90, { 20, 10, 50, 100 } },
        { video::EOO_180, { 370, 20, 100, 50 } },
        { video::EOO_270, { 410, 210, 50, 100 } },
    };
    // At 0 degrees the box's lower edge is 320 - 70 = 250. At 90 the axes change places. At 180
    // the left edge is 480 - 110 = 370, and at 270 the corner is (480 - 70, 320 - 110) = (410,
    // 210). The orientation is set first because setScissor works from it.
    for (const Case& c : cases) {
        driver->setOrientation3D(c.orientation);
        driver->setScissor(core::rect<s32>(10, 20, 110, 70));
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], c.box[i]) << "orientation " << c.orientation << ", value " << i;
    }
    driver->resetScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Frame, UserClipPlanesAreNeverAvailable)
{
    // OpenGL ES 1.1 has clip planes, but this driver refuses them, so GL's own flag must stay off.
    EXPECT_FALSE(driver->setClipPlane(0, core::plane3df(core::vector3df(0, 1, 0), 0.0f), true));
    driver->enableClipPlane(0, true);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

TEST_F(Frame, BatchStorageIsLentForTheFrameOnly)
{
    ASSERT_EQ(setProcessBufferHeapSize(1 << 20), CProcessBufferHeap::ERR_OK);
    const size_t before = CProcessBufferHeap::instance().used();
    driver->beginScene();
    // beginScene borrows at least 32768 bytes for vertices and 4096 more; the test leaves room for
    // overhead by asking for no exact sum. endScene returns all of it and leaves the batch without
    // vertex storage, so geometry can be batched there only between the two calls.
    EXPECT_GE(CProcessBufferHeap::instance().used(), before + 32768 + 4096);
    EXPECT_EQ(driver->getDynamicBatch()->getVertexCapacityBytes(), 32768u);
    driver->endScene();
    EXPECT_EQ(CProcessBufferHeap::instance().used(), before);
    EXPECT_EQ(driver->getDynamicBatch()->getVertexCapacityBytes(), 0u);
}

TEST_F(Frame, RenderTargetRoundTrip)
{
    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(64, 64), "target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getReferenceCount(), 1) << "the texture list holds the only reference";
    EXPECT_EQ(driver->getTexture("target"), target);

    driver->setClearColor(video::SColor(255, 255, 0, 0));
    // Clearing goes with the switch: red is set beforehand and ECB_COLOR fills the target with it.
    // Later the screen is cleared to blue and the texture drawn with white vertices, so a red
    // pixel can come only from the target.
    ASSERT_TRUE(driver->setRenderTarget(target, video::ECB_COLOR));
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(64, 64));
    // A null texture returns to the screen, and its full view port has to come back with it.
    ASSERT_TRUE(driver->setRenderTarget(nullptr, 0));
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[2], kWidth);
    EXPECT_EQ(box[3], kHeight);
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(kWidth, kHeight));

    driver->setClearColor(video::SColor(255, 0, 0, 255));
    driver->clearBuffers(video::ECB_COLOR);
    setPixelProjection();
    video::SMaterial material = flatMaterial();
    material.setTexture(0, target);
    driver->beginScene();
    driver->setMaterial(material);
    drawRectangle(100, 100, 200, 200, video::SColor(255, 255, 255, 255));
    driver->endScene();
    EXPECT_TRUE(pixelIs(150, 150, Rgba{ 255, 0, 0, 255 }));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Frame, RefusesForeignRenderTargets)
{
    // A bare texture that reports another driver type than the one under test. size is a member
    // because two getters return it by reference.
    struct Foreign : video::ITexture
    {
        Foreign() : ITexture("foreign") { }
        void* lock(bool) override { return nullptr; }
        void unlock() override { }
        const core::dimension2d<s32>& getOriginalSize() const override { return size; }
        const core::dimension2d<s32>& getSize() const override { return size; }
        video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
        video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
        u32 getPitch() const override { return 0; }
        void regenerateMipMapLevels() override { }
        core::dimension2d<s32> size = core::dimension2d<s32>(4, 4);
    };
    Foreign* foreign = new Foreign();
    EXPECT_FALSE(driver->setRenderTarget(foreign, 0));
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(kWidth, kHeight));
    const auto errors = logger->at(ELL_ERROR);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Fatal Error: Tried to set a texture not owned by this driver.");
    foreign->drop();
}

TEST_F(Frame, ScreenshotIsTopRowFirstInRgb)
{
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    driver->clearBuffers(video::ECB_COLOR);
    setPixelProjection();
    driver->beginScene();
    driver->setMaterial(flatMaterial());
    drawRectangle(0, kHeight - 10, 10, kHeight, video::SColor(255, 200, 100, 50)); // GL's top-left corner
    driver->endScene();

    video::IImage* shot = driver->createScreenShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getColorFormat(), video::ECF_R8G8B8);
    EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(kWidth, kHeight));
    // The projection counts up from the bottom while the image starts with the top row, so y = 310
    // to 320 lands in image rows 0 to 9. Without the flip (2, 2) would be black and the bottom
    // rows coloured.
    const video::SColor corner = shot->getPixel(2, 2);
    EXPECT_EQ(corner.getRed(), 200u);
    EXPECT_EQ(corner.getGreen(), 100u);
    EXPECT_EQ(corner.getBlue(), 50u);
    EXPECT_EQ(shot->getPixel(2, kHeight - 3).getRed(), 0u);
    shot->drop();
}

TEST_F(Frame, RefusesShaderServices)
{
    EXPECT_EQ(driver->getGPUProgrammingServices(), nullptr);
    EXPECT_EQ(driver->addShaderMaterial("", "", nullptr, video::EMT_SOLID, 0), 0);
    EXPECT_FALSE(driver->setVertexShaderConstant("x", nullptr, 0));
    // The refusal is logged at information level although its text begins with Error, which is why
    // that level is searched.
    const auto info = logger->at(ELL_INFORMATION);
    EXPECT_NE(std::find(info.begin(), info.end(), "Error: CCommonGLDriver::addShaderMaterial() not supported."),
              info.end());
}

// A driver that sees no framebuffer objects.
class NoFramebufferDriver : public video::COpenGLESDriver
{
public:
    using COpenGLESDriver::COpenGLESDriver;
    // Hides one feature and passes the others on, so the driver takes its path without framebuffer
    // objects even on a context that has them.
    bool queryFeature(video::E_VIDEO_DRIVER_FEATURE feature) const override
    {
        return feature != video::EVDF_FRAMEBUFFER_OBJECT && COpenGLESDriver::queryFeature(feature);
    }
};

TEST_F(Frame, RenderTargetsWithoutFramebuffersHaveTheSameOwner)
{
    // The fixture's driver goes before the context it uses is torn down, and the new context is
    // made current before the next driver starts. The replacement is stored in driver so the
    // fixture's helpers work on it.
    driver->drop();
    TearDownTestSuite();
    SetUpTestSuite();
    ASSERT_TRUE(s_context->makeCurrent());
    NoFramebufferDriver* plain = new NoFramebufferDriver(nullptr, core::dimension2d<s32>(kWidth, kHeight));
    driver = plain;
    // initDriver runs on the finished object, so feature queries made from it reach the override.
    ASSERT_TRUE(plain->initDriver(core::dimension2d<s32>(kWidth, kHeight), false, false));
    video::ITexture* target = plain->addRenderTargetTexture(core::dimension2d<s32>(32, 32), "plain");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getReferenceCount(), 1) << "the texture list holds the only reference";
    EXPECT_TRUE(target->PendingParameters & 0x200) << "marked as a render target";
    EXPECT_TRUE(plain->getOption(video::EDO_TEXTURE_CREATE_MIP_MAPS)) << "the mip-map option is restored";
}

} // namespace

namespace {

TEST_F(Frame, TheDeviceCreatesTheDriverOverTheCurrentContext)
{
    EngineDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(kWidth, kHeight));
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* made = device->getVideoDriver();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getDriverType(), video::COpenGLESDriver::OpenGLESDriverType);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(std::wstring(made->getName()).rfind(L"OpenGL ES-CM 1.1", 0), 0u);
    device->drop();

    // Without a current context the driver cannot start, and neither can the device.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EXPECT_EQ(createDevice(video::EDT_OGLES1), nullptr);
    // The fixture and later tests need the context that was just released.
    ASSERT_TRUE(s_context->makeCurrent());
}

TEST_F(Frame, ADebugBuildStopsAtTheGLCallThatWentWrong)
{
    // In this style the child process runs the test program afresh instead of going on from a
    // fork, which suits a process where the GL library may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With NDEBUG defined the macro just runs the call and expects no death.
    EXPECT_DEBUG_DEATH(GL_CHECK(glEnable(0x1234)), "GL_INVALID_ENUM .*after glEnable\\(0x1234\\) at .*FrameTest");
    GL_CHECK(glEnable(GL_BLEND));
    EXPECT_EQ(GL_CHECK(glIsEnabled(GL_BLEND)), GL_TRUE) << "a checked call gives the call's value";
    glDisable(GL_BLEND);
}

// The loader the platform handed in, recording every name asked for.
std::vector<std::string> s_asked;
// Passes each lookup on to the platform's loader, so the driver gets working functions while the
// names collect in s_asked. The list is shared, so a test clears it before it makes a device.
void* recordingLoader(const char* name)
{
    s_asked.push_back(name);
    return platform::GlExtensions::loader()(name);
}

TEST_F(Frame, TheDriverFetchesExtensionFunctionsThroughTheLoaderTheDeviceIsGiven)
{
    SEngineCreationParameters params;
    params.DriverType = video::EDT_OGLES1;
    params.WindowSize = core::dimension2d<s32>(kWidth, kHeight);
    params.GLLoader = recordingLoader;
    s_asked.clear();
    EngineDevice* device = createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    auto* made = static_cast<video::COpenGLESDriver*>(device->getVideoDriver());
    EXPECT_TRUE(made->getExtensionFunctions().hasFramebufferObject());
    EXPECT_NE(std::find(s_asked.begin(), s_asked.end(), "glGenFramebuffersOES"), s_asked.end());
    EXPECT_EQ(made->getExtensionFunctions().bindFramebuffer, platform::GlExtensions::get().bindFramebuffer)
        << "the shell and the driver call the same functions";
    video::ITexture* target = made->addRenderTargetTexture(core::dimension2d<s32>(8, 8), "rt", false, false);
    ASSERT_NE(target, nullptr);
    // A nonzero name means that a framebuffer object backs the target; the last case below expects
    // 0, the screen-copy path.
    EXPECT_NE(static_cast<video::CCommonGLTexture*>(target)->getFrameBufferName(), 0u);
    // made and target belong to the device, so they must not be used after this until they are
    // assigned again.
    device->drop();

    // Without a loader the driver fetches them through EGL's own, so a device
    // made outside the platform's views has them too.
    params.GLLoader = nullptr;
    device = createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    made = static_cast<video::COpenGLESDriver*>(device->getVideoDriver());
    EXPECT_TRUE(made->getExtensionFunctions().hasFramebufferObject());
    target = made->addRenderTargetTexture(core::dimension2d<s32>(8, 8), "rt", false, false);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(static_cast<video::CCommonGLTexture*>(target)->getFrameBufferName(), 0u);
    device->drop();

    // A loader that finds nothing leaves them missing: render targets copy
    // the screen.
    params.GLLoader = [](const char*) -> void* { return nullptr; };
    device = createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    made = static_cast<video::COpenGLESDriver*>(device->getVideoDriver());
    EXPECT_FALSE(made->getExtensionFunctions().hasFramebufferObject());
    target = made->addRenderTargetTexture(core::dimension2d<s32>(8, 8), "rt", false, false);
    ASSERT_NE(target, nullptr) << "a render target still copies the screen";
    EXPECT_EQ(static_cast<video::CCommonGLTexture*>(target)->getFrameBufferName(), 0u);
    device->drop();
}

} // namespace
