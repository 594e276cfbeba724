/*
 * A test fixture that gives each test a fresh GL context with an engine driver on it, and helpers
 * to draw flat rectangles in pixel coordinates. SetUp must have made the driver before the drawing
 * and texture helpers are used, and TearDown releases it.
 */
#include "support/GlDriverTestContext.h"

#include "SEngineCreationParameters.h"
#include "platform/window/GlExtensions.h"
#include "video/CImage.h"
#include "video/ITexture.h"

namespace testsupport {

using namespace engine;

void GlDriverTestContext::SetUp()
{
    // A context of its own: an earlier test's driver left GL changed.
    const core::dimension2d<s32> size = frameSize();
    // The old context has to go before the new one is made, and the base SetUp runs only once the
    // new one exists.
    TearDownTestSuite();
    createContext(size.Width, size.Height);
    GlTestContext::SetUp();
    // Made before the driver and reset after its release, so it is there for the driver's whole
    // life.
    logger = std::make_unique<RecordingLogger>();
    SEngineCreationParameters params;
    params.DriverType = video::EDT_OGLES1;
    params.WindowSize = size;
    params.Stencilbuffer = true;
    params.GLLoader = platform::GlExtensions::loader();
    driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
    ASSERT_NE(driver, nullptr);
}

void GlDriverTestContext::TearDown()
{
    // The driver is null when its creation failed, as TearDown runs even after a fatal failure in
    // SetUp.
    if (driver)
        driver->drop();
    driver = nullptr;
    logger.reset();
}

// Maps x from 0..kWidth and y from 0..kHeight to -1..1: x = 0 gives -1, x = kWidth / 2 gives 0.
// The origin is the bottom left corner, with y going up.
void GlDriverTestContext::setPixelProjection()
{
    core::matrix4 projection;
    projection[0] = 2.0f / kWidth;
    projection[5] = 2.0f / kHeight;
    projection[12] = -1.0f;
    projection[13] = -1.0f;
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
}

video::SMaterial GlDriverTestContext::flatMaterial(video::E_MATERIAL_TYPE type)
{
    video::SMaterial material;
    material.setMaterialType(type);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_ZBUFFER, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    return material;
}

// Corners run from (x0, y0) by way of (x1, y0); v is 1 at y0 and 0 at y1.
std::vector<video::S3DVertex> GlDriverTestContext::rectangle(float x0, float y0, float x1, float y1,
                                                             video::SColor color)
{
    const core::vector3df normal(0.0f, 0.0f, 1.0f);
    return {
        video::S3DVertex(core::vector3df(x0, y0, 0.0f), normal, color, core::vector2df(0.0f, 1.0f)),
        video::S3DVertex(core::vector3df(x1, y0, 0.0f), normal, color, core::vector2df(1.0f, 1.0f)),
        video::S3DVertex(core::vector3df(x1, y1, 0.0f), normal, color, core::vector2df(1.0f, 0.0f)),
        video::S3DVertex(core::vector3df(x0, y1, 0.0f), normal, color, core::vector2df(0.0f, 0.0f)),
    };
}

// Two triangles sharing a diagonal; base 4 gives 4, 5, 6, 4, 6, 7, for a second rectangle in the
// same vertex array.
std::vector<u16> GlDriverTestContext::rectangleIndices(u16 base)
{
    return { u16(base), u16(base + 1), u16(base + 2), u16(base), u16(base + 2), u16(base + 3) };
}

void GlDriverTestContext::drawRectangle(float x0, float y0, float x1, float y1, video::SColor color)
{
    const auto vertices = rectangle(x0, y0, x1, y1, color);
    const auto indices = rectangleIndices();
    driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
}

video::ITexture* GlDriverTestContext::solidTexture(const char* name, video::SColor color, int size)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(size, size));
    image->fill(color);
    video::ITexture* texture = driver->addTexture(name, image);
    // Gives up the reference held since new; the image is not touched after this.
    image->drop();
    if (texture) {
        texture->MinFilter = texture->MagFilter = 0;
        // The fields are written directly, so the pending bits are set by hand too, keeping those
        // already set.
        texture->PendingParameters |= 0x3;
    }
    return texture;
}

} // namespace testsupport
