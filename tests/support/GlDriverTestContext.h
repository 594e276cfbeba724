#pragma once
// GoogleTest fixture with the OpenGL ES 1.1 driver over a fresh offscreen
// context for every test (the driver's caches assume GL starts in its
// initial state), a recording logger, and helpers that draw in GL pixel
// coordinates (origin bottom-left, as readPixel counts).

#include "support/GlTestContext.h"
#include "support/RecordingLogger.h"

#include "video/COpenGLESDriver.h"
#include "video/S3DVertex.h"

#include <memory>
#include <vector>

namespace testsupport {

class GlDriverTestContext : public GlTestContext
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The framebuffer's size in pixels; 480 x 320 unless a fixture says otherwise.
    virtual engine::core::dimension2d<engine::s32> frameSize() const { return { kWidth, kHeight }; }

    // Projection of pixels with y up; view and world identity.
    void setPixelProjection();
    // A material that draws vertex colours unlit, without depth test.
    static engine::video::SMaterial flatMaterial(engine::video::E_MATERIAL_TYPE type = engine::video::EMT_SOLID);
    // Four vertices of an axis-aligned rectangle (bottom-left, bottom-right,
    // top-right, top-left) with texture coordinates 0..1.
    static std::vector<engine::video::S3DVertex> rectangle(float x0, float y0, float x1, float y1,
                                                           engine::video::SColor color);
    // Two triangles over rectangle() vertices starting at base.
    static std::vector<engine::u16> rectangleIndices(engine::u16 base = 0);
    // Draws the rectangle through the public draw.
    void drawRectangle(float x0, float y0, float x1, float y1, engine::video::SColor color);
    // A texture of one colour, size x size, owned by the driver's list.
    engine::video::ITexture* solidTexture(const char* name, engine::video::SColor color, int size = 2);

    engine::video::COpenGLESDriver* driver = nullptr;
    std::unique_ptr<RecordingLogger> logger;
};

} // namespace testsupport
