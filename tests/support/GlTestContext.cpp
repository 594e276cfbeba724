/*
 * One offscreen context serves a whole suite: it is created before the first test, made current
 * again in every SetUp and deleted after the last test. Tests draw, then read pixels back through
 * GL, and a mismatch also saves the whole frame. A failed creation leaves the shared pointer null,
 * which SetUp reports.
 */
#include "support/GlTestContext.h"

#include "support/LeakCheckPins.h"
#include "packkit/PngImageFile.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <ostream>

namespace testsupport {

platform::EglOffscreenContext* GlTestContext::s_context = nullptr;

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

void GlTestContext::createContext(int width, int height)
{
    s_context = new platform::EglOffscreenContext();
    if (!s_context->create(width, height)) {
        delete s_context;
        s_context = nullptr;
        return;
    }
    // Runs after create has succeeded, so the libraries it loaded are among those pinned.
    pinLoadedLibraries();
}

void GlTestContext::TearDownTestSuite()
{
    delete s_context;
    s_context = nullptr;
}

void GlTestContext::SetUp()
{
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without a
    // context.
    ASSERT_NE(s_context, nullptr) << "no offscreen OpenGL ES 1.1 context";
    ASSERT_TRUE(s_context->makeCurrent());
}

Rgba GlTestContext::readPixel(int x, int y)
{
    uint8_t px[4] = { 0, 0, 0, 0 };
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return { px[0], px[1], px[2], px[3] };
}

std::vector<uint8_t> GlTestContext::readFrame()
{
    const int width = s_context->width(), height = s_context->height();
    std::vector<uint8_t> bottomUp(size_t(width) * height * 4);
    // Rows come without padding, as the row arithmetic below expects; the setting stays in the
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = size_t(width) * 4;
    // GL's bottom row becomes the last one: at height 320, y = 0 goes to row 319 and y = 319 to
    // row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + y * row, row, topDown.begin() + (height - 1 - y) * row);
    return topDown;
}

::testing::AssertionResult GlTestContext::pixelIs(int x, int y, Rgba expected, int tolerance) const
{
    const Rgba got = readPixel(x, y);
    // 3 against 5 differ by 2, which passes a tolerance of 2 but not of 1.
    const auto near = [tolerance](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    if (near(got.r, expected.r) && near(got.g, expected.g) && near(got.b, expected.b) && near(got.a, expected.a))
        return ::testing::AssertionSuccess();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = std::string(info->test_suite_name()) + "." + info->name() + ".png";
    const bool saved = packkit::PngImageFile::write(path, s_context->width(), s_context->height(), readFrame());
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got << ", expected " << expected
                                         << (saved ? "; frame saved to " + path : "; frame not saved");
}

} // namespace testsupport
