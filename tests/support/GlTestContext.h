#pragma once
// GoogleTest fixture with a fresh offscreen OpenGL ES 1.1 context for the
// whole suite (GL starts in its initial state, as the driver's caches assume),
// and pixel read-back that saves the frame as a PNG when a check fails. The
// context is 480x320 unless a derived fixture's SetUpTestSuite creates it at
// another size.

#include "platform/window/EglOffscreenContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Rgba
{
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

class GlTestContext : public ::testing::Test
{
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    static void SetUpTestSuite() { createContext(kWidth, kHeight); }
    static void TearDownTestSuite();

protected:
    static void createContext(int width, int height);
    void SetUp() override;

    // Pixel at (x, y) with y counted from the bottom row, as GL counts it.
    static Rgba readPixel(int x, int y);
    // The whole framebuffer, rows top to bottom.
    static std::vector<uint8_t> readFrame();
    // Checks a pixel within a per-channel tolerance; on failure the frame is
    // written to <test name>.png in the current folder and the path reported.
    ::testing::AssertionResult pixelIs(int x, int y, Rgba expected, int tolerance = 0) const;

    static platform::EglOffscreenContext* s_context;
};

} // namespace testsupport
