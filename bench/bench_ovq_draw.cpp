// One overlay frame on Mesa's llvmpipe at 320 x 480 (LP_NUM_THREADS=4 unless
// set): five full-screen frames and 600 glyph-sized (8 x 12) regions,
// through the overlay's 2D layer with batching off and on, beside the same
// frame as raw GL calls (one GL_FIXED draw a quad). glFinish ends every
// frame, so a time is the whole frame's. The layer must stay within 1.25x of
// the raw frame (layer/raw <= 1.25) and allocate nothing beyond what the GL
// driver allocates for the raw frame's draws.

#include "HeapCounter.h"

#include "System/CGLImage.h"
#include "System/COrvixGraphicsGL.h"
#include "packkit/GtxWriter.h"
#include "platform/window/EglOffscreenContext.h"
#include "support/OrvixBytesStream.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kGlyphs = 600;
constexpr int kFrames = 5;
constexpr int kGlyphWidth = 8, kGlyphHeight = 12;

std::unique_ptr<orvix::CGLImage> Image(int side, uint8_t alpha)
{
    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 4 == 3 ? alpha : uint8_t(i * 7);
    testsupport::OrvixBytesStream stream(
        packkit::GtxTexture::bytePixels(packkit::GtxTexture::RGBA, uint16_t(side), uint16_t(side), std::move(pixels))
            .bytes());
    return std::make_unique<orvix::CGLImage>(stream, false);
}

// Where glyph i sits on the 480 x 320 screen and in the 128 x 128 atlas.
void Glyph(int i, int& x, int& y, int& srcX, int& srcY)
{
    x = (i % 50) * 9 + 6;
    y = (i / 50) * 25 + 8;
    srcX = (i % 16) * kGlyphWidth;
    srcY = (i / 16 % 10) * kGlyphHeight;
}

struct Fixture
{
    Fixture()
    {
        setenv("LP_NUM_THREADS", "4", 0);
        if (!context.create(320, 480))
            return;
        atlas = Image(128, 255);
        frame = Image(512, 128);
        graphics = std::make_unique<orvix::COrvixGraphicsGL>();
    }

    platform::EglOffscreenContext context;
    std::unique_ptr<orvix::CGLImage> atlas;
    std::unique_ptr<orvix::CGLImage> frame;
    std::unique_ptr<orvix::COrvixGraphicsGL> graphics;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void LayerFrame(Fixture& f)
{
    orvix::COrvixGraphicsGL& g = *f.graphics;
    g.BeginDraw2D(320, 480);
    g.ResetClip();
    for (int i = 0; i < kFrames; ++i)
        g.DrawRegion(f.frame.get(), i * 4, i * 4, 480, 320, 0, 0, 0, 0);
    for (int i = 0; i < kGlyphs; ++i) {
        int x, y, srcX, srcY;
        Glyph(i, x, y, srcX, srcY);
        g.DrawRegion(f.atlas.get(), srcX, srcY, kGlyphWidth, kGlyphHeight, 0, x, y, 0);
    }
    g.EndDraw2D();
}

// The same frame drawn by hand: state set once, then one draw a quad.
void RawFrame(Fixture& f)
{
    static const GLushort indices[6] = { 0, 3, 2, 0, 2, 1 };
    glViewport(0, 0, 320, 480);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 320, 480, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(320, 0, 0);
    glRotatef(90, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const auto quad = [](int x, int y, int w, int h, GLfixed u0, GLfixed v0, GLfixed u1, GLfixed v1) {
        const GLfixed l = x << 16, t = y << 16, r = (x + w) << 16, b = (y + h) << 16;
        const GLfixed corners[12] = { l, t, 0, l, b, 0, r, b, 0, r, t, 0 };
        const GLfixed uv[8] = { u0, v0, u0, v1, u1, v1, u1, v0 };
        glVertexPointer(3, GL_FIXED, 0, corners);
        glTexCoordPointer(2, GL_FIXED, 0, uv);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    };
    glBindTexture(GL_TEXTURE_2D, f.frame->GetTexture());
    for (int i = 0; i < kFrames; ++i)
        quad(0, 0, 480, 320, 0, 0x10000, 480 * 0x10000 / 512, 0x10000 - 320 * 0x10000 / 512);
    glBindTexture(GL_TEXTURE_2D, f.atlas->GetTexture());
    for (int i = 0; i < kGlyphs; ++i) {
        int x, y, srcX, srcY;
        Glyph(i, x, y, srcX, srcY);
        quad(x, y, kGlyphWidth, kGlyphHeight, srcX << 9, 0x10000 - (srcY << 9), (srcX + kGlyphWidth) << 9,
             0x10000 - ((srcY + kGlyphHeight) << 9));
    }
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Frames through the layer and raw frames in turn, so that both meet the
// same machine load; the iteration time is the layer's frame.
void BM_OverlayFrameAgainstRawGl(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.graphics) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    f.graphics->EnableBatch(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "batched" : "immediate");
    LayerFrame(f); // warm up: shaders, texture residency
    RawFrame(f);
    glFinish();
    double layerTime = 0, rawTime = 0;
    long layerAllocations = 0, rawAllocations = 0;
    for (auto _ : state) {
        long before = benchsupport::heapAllocations();
        auto start = std::chrono::steady_clock::now();
        RawFrame(f);
        rawAllocations += benchsupport::heapAllocations() - before;
        glFinish();
        rawTime += Milliseconds(std::chrono::steady_clock::now() - start);

        before = benchsupport::heapAllocations();
        start = std::chrono::steady_clock::now();
        LayerFrame(f);
        layerAllocations += benchsupport::heapAllocations() - before;
        glFinish();
        const double layer = Milliseconds(std::chrono::steady_clock::now() - start);
        layerTime += layer;
        state.SetIterationTime(layer / 1000);
    }
    const double frames = double(state.iterations());
    state.counters["layer ms"] = layerTime / frames;
    state.counters["raw ms"] = rawTime / frames;
    state.counters["layer/raw"] = layerTime / rawTime;
    // The GL driver's own allocations show in both; the layer adds none.
    state.counters["layer allocations/frame"] = double(layerAllocations) / frames;
    state.counters["raw allocations/frame"] = double(rawAllocations) / frames;
}
BENCHMARK(BM_OverlayFrameAgainstRawGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
