#pragma once
// What the overlay drawing tests share: a 320 x 480 portrait context read
// back in overlay coordinates, a fresh 2D layer per test, and images made
// from ".gtx" bytes.

#include "NEW_STYLE_Game/OVQView.h"
#include "System/CGLImage.h"
#include "System/COrvixGraphicsGL.h"
#include "packkit/GtxWriter.h"
#include "support/GlTestContext.h"
#include "support/OrvixBytesStream.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace overlaygfx {

using testsupport::Rgba;

constexpr Rgba kBlack{ 0, 0, 0, 255 };
constexpr Rgba kRed{ 255, 0, 0, 255 };
constexpr Rgba kGreen{ 0, 255, 0, 255 };
constexpr Rgba kBlue{ 0, 0, 255, 255 };
constexpr Rgba kWhite{ 255, 255, 255, 255 };

using BytesStream = testsupport::OrvixBytesStream;

inline std::unique_ptr<orvix::CGLImage> GtxImage(const packkit::GtxTexture& texture, bool flip = false)
{
    BytesStream stream(texture.bytes());
    return std::make_unique<orvix::CGLImage>(stream, flip, "test.gtx");
}

// An RGBA ".gtx" image of a picture given top row first (the file stores
// rows bottom first).
inline std::unique_ptr<orvix::CGLImage> PictureImage(int width, int height,
                                                     const std::function<Rgba(int x, int y)>& pixel)
{
    std::vector<uint8_t> data;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, row);
            data.insert(data.end(), { c.r, c.g, c.b, c.a });
        }
    }
    return GtxImage(
        packkit::GtxTexture::bytePixels(packkit::GtxTexture::RGBA, uint16_t(width), uint16_t(height), std::move(data)));
}

inline std::unique_ptr<orvix::CGLImage> SolidImage(int width, int height, Rgba colour)
{
    return PictureImage(width, height, [colour](int, int) { return colour; });
}

// The overlay's screen on the portrait framebuffer: overlay (x, y) lands on
// framebuffer pixel (320 - y, x) from the top left, or (y, 480 - x) in
// landscape right.
class OverlayGl : public testsupport::GlTestContext
{
public:
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 480;

    static void SetUpTestSuite() { createContext(kFrameWidth, kFrameHeight); }

protected:
    void SetUp() override
    {
        GlTestContext::SetUp();
        if (HasFatalFailure())
            return;
        orvix::ovq_isLandscapeRight = false;
        gfx = std::make_unique<orvix::COrvixGraphicsGL>();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override { orvix::ovq_isLandscapeRight = false; }

    // A frame as the overlay opens one.
    void Begin()
    {
        gfx->BeginDraw2D(kFrameWidth, kFrameHeight);
        gfx->ResetClip();
    }
    void End() { gfx->EndDraw2D(); }

    // The framebuffer pixel (GL counts rows from the bottom) under overlay
    // pixel (x, y).
    static void FramebufferPixel(int x, int y, int& column, int& glRow)
    {
        const int fromTop = orvix::ovq_isLandscapeRight ? 479 - x : x;
        column = orvix::ovq_isLandscapeRight ? y : 319 - y;
        glRow = kFrameHeight - 1 - fromTop;
    }
    static Rgba OverlayPixel(int x, int y)
    {
        int column = 0, row = 0;
        FramebufferPixel(x, y, column, row);
        return readPixel(column, row);
    }
    ::testing::AssertionResult OverlayPixelIs(int x, int y, Rgba expected, int tolerance = 0) const
    {
        int column = 0, row = 0;
        FramebufferPixel(x, y, column, row);
        ::testing::AssertionResult result = pixelIs(column, row, expected, tolerance);
        if (!result)
            result << " (overlay pixel " << x << ", " << y << ")";
        return result;
    }

    struct ExpectedPixel
    {
        int x, y;
        Rgba colour;
        int tolerance = 0;
    };
    // Checks each overlay pixel, naming the failures.
    void ExpectPixels(std::initializer_list<ExpectedPixel> pixels) const
    {
        for (const ExpectedPixel& p : pixels)
            EXPECT_TRUE(OverlayPixelIs(p.x, p.y, p.colour, p.tolerance));
    }

    std::unique_ptr<orvix::COrvixGraphicsGL> gfx;
};

} // namespace overlaygfx
