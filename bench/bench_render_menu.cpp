// One frame of a generated menu-like movie drawn through the engine render
// handler: 100 translucent panels covering the 480 x 320 screen twice, 8
// bitmaps in bitmap fills under a mask, and 40 text fields of DejaVu Sans
// glyphs from the glyph atlas (a run each, drawn by display_glyph_records). Goals (Release build): a steady frame of advance,
// display and glFinish on Mesa's llvmpipe <= 5 ms (the phone's 60 Hz frame;
// a raw GL ES draw of a like frame took 3.6 to 5.8 ms on this shared
// machine); the same frame on a counting null driver, the player's own
// work, <= 0.3 ms, <= 20 driver draws and 0 heap allocations.

#include "CountingDriver.h"
#include "FontFolder.h"
#include "HeapCounter.h"

#include "engine_render/render_handler_engine.h"
#include "support/MemoryFile.h"

#include "SEngineCreationParameters.h"
#include "packkit/SwfAssetTags.h"
#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"
#include "platform/window/EglOffscreenContext.h"
#include "platform/window/GlExtensions.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/render.h"
#include "swfplayer/root.h"
#include "swfplayer/tag_loader_registry.h"
#include "video/COpenGLESDriver.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;
using namespace packkit;
using namespace packkit::swftags;

constexpr int Width = 480;
constexpr int Height = 320;
constexpr int Panels = 100;
constexpr int Bitmaps = 8;
constexpr int TextRuns = 40;
constexpr uint16_t FontId = 1;

ShapeRecords rectangle(int x0, int y0, int x1, int y1)
{
    ShapeRecords r(32, 1, 0);
    r.moveTo(x0, y0, 1, -1, -1).lineTo(x1 - x0, 0).lineTo(0, y1 - y0).lineTo(x0 - x1, 0).lineTo(0, y0 - y1);
    return r;
}

void shape(SwfWriter& w, uint16_t id, int x0, int y0, int x1, int y1, const FillStyle& fill)
{
    Shape s;
    s.bounds = { x0, x1, y0, y1 };
    s.fills = { fill };
    defineShape(w, 32, id, s, rectangle(x0, y0, x1, y1).end());
}

// Panels of 96 x 32 pixels in two offset grids; bitmaps of 16 x 16 in a
// row, masked by a band across them; fields of 13 characters at 16 pixels
// in the device font "Sans", which the font folder makes DejaVu Sans.
std::vector<uint8_t> menuMovie()
{
    SwfWriter w;
    setBackgroundColor(w, 20, 20, 40);
    FontDefinition sans = testFont();
    sans.name = "Sans";
    defineFont2(w, 48, FontId, sans);
    uint16_t id = 2;
    uint16_t depth = 1;
    for (int i = 0; i < Panels; ++i) {
        const int x = (i % 5) * 1920 + (i >= 50 ? 960 : 0);
        const int y = (i / 5 % 10) * 640 + (i >= 50 ? 320 : 0);
        const Color color = { uint8_t(40 + i), uint8_t(200 - i), uint8_t(90 + i), 200 };
        shape(w, id, x, y, x + 1920, y + 640, solidFill(color));
        placeObject2(w, place(id++, depth++), 8);
    }
    Placement mask = place(id, depth++);
    shape(w, id++, 0, 2000, 9600, 2400, solidFill(Color{ 255, 255, 255, 255 }));
    mask.clipDepth = depth + Bitmaps;
    placeObject2(w, mask, 8);
    for (int i = 0; i < Bitmaps; ++i) {
        std::vector<uint8_t> argb;
        for (int p = 0; p < 64; ++p)
            argb.insert(argb.end(), { 255, uint8_t(30 * i), uint8_t(4 * p), 128 });
        const uint16_t bitmap = id++;
        defineBitsLossless(w, 36, bitmap, 5, 8, 8, argb);
        const int x = 400 + i * 1100;
        shape(w, id, x, 1900, x + 320, 2220, bitmapFill(0x41, bitmap, Matrix{ 40, 40, 0, 0, x, 1900 }));
        placeObject2(w, place(id++, depth++), 8);
    }
    for (int i = 0; i < TextRuns; ++i) {
        EditTextDefinition field;
        field.bounds = { 0, 2400, 0, 600 };
        field.readOnly = field.noSelect = true;
        field.fontId = FontId;
        field.textHeight = 320;
        field.hasColor = true;
        field.color = { 255, 255, 255, 255 };
        field.hasText = true;
        field.initialText = "Play the game";
        defineEditText(w, id, field);
        Placement at = place(id++, depth++);
        at.hasMatrix = true;
        at.x = (i % 4) * 2400 + 100;
        at.y = (i / 4) * 600 + 200;
        placeObject2(w, at, 8);
    }
    w.showFrame();
    w.frame({ 0, Width * 20, 0, Height * 20 }, 30 << 8, 1);
    return w.end().finish(8, false);
}

// The movie running on a player whose context has a 1024 x 1024 glyph
// atlas, drawn through a handler over driver.
class MenuScene
{
public:
    explicit MenuScene(video::IVideoDriver* driver)
        : m_bytes(menuMovie()), m_context(new swfplayer::player_context),
          m_player(new swfplayer::player(m_context.get_ptr())), m_handler(driver)
    {
        benchsupport::enterFontFolder();
        swfplayer::ensure_loaders_registered();
        // The atlas makes its texture through the handler.
        swfplayer::set_render_handler(&m_handler);
        m_context->set_glyph_provider(new swfplayer::glyph_provider(1024, 1024, false));
        m_file = std::make_unique<testsupport::MemoryFile>(m_bytes);
        m_movie = new swfplayer::movie_def_impl(m_player.get_ptr(), 0, 0);
        m_movie->read(m_file->new_file());
        m_root = m_movie->create_instance();
    }
    ~MenuScene()
    {
        m_root = nullptr;
        m_movie = nullptr;
        swfplayer::set_render_handler(nullptr);
    }

    void frame()
    {
        m_root->advance(1.0f / 30, false);
        m_root->display();
    }
    // After a frame: whether the text came from the glyph atlas.
    bool text_in_atlas() const { return m_context->get_glyph_provider()->get_atlas()->get_used_count() > 0; }

private:
    std::vector<uint8_t> m_bytes;
    swfplayer::smart_ptr<swfplayer::player_context> m_context;
    swfplayer::smart_ptr<swfplayer::player> m_player;
    swfplayer::render_handler_engine m_handler;
    std::unique_ptr<testsupport::MemoryFile> m_file;
    swfplayer::smart_ptr<swfplayer::movie_def_impl> m_movie;
    swfplayer::smart_ptr<swfplayer::root> m_root;
};

void BM_MenuFrameMesa(benchmark::State& state)
{
    platform::EglOffscreenContext context;
    if (!context.create(Width, Height)) {
        state.SkipWithError("no EGL context");
        return;
    }
    SEngineCreationParameters params;
    params.WindowSize = core::dimension2d<s32>(Width, Height);
    params.GLLoader = platform::GlExtensions::loader();
    video::IVideoDriver* driver = video::createOpenGLES1Driver(params, nullptr, nullptr);
    {
        MenuScene scene(driver);
        const auto draw = [&] {
            driver->beginScene();
            driver->clearBuffers(video::ECB_COLOR);
            scene.frame();
            driver->endScene();
            glFinish();
        };
        draw(); // glyphs rendered, textures made
        if (scene.text_in_atlas()) {
            for (auto _ : state)
                draw();
        } else {
            state.SkipWithError("no glyph in the atlas");
        }
    }
    driver->drop();
}
BENCHMARK(BM_MenuFrameMesa)->Unit(benchmark::kMillisecond)->UseRealTime();

// Steady frames after the first: their allocations and driver draws.
void measureFrames(benchmark::State& state, MenuScene& scene, const benchsupport::CountingDriver& driver)
{
    const long draws = driver.draws;
    scene.frame();
    const long draws_per_frame = driver.draws - draws;
    const long allocations = benchsupport::heapAllocations();
    long frames = 0;
    for (auto _ : state) {
        scene.frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(benchsupport::heapAllocations() - allocations) / frames;
    state.counters["draws_per_frame"] = double(draws_per_frame);
}

void BM_MenuFramePlayerOnly(benchmark::State& state)
{
    benchsupport::CountingDriver* driver = new benchsupport::CountingDriver;
    {
        MenuScene scene(driver);
        scene.frame();
        if (scene.text_in_atlas())
            measureFrames(state, scene, *driver);
        else
            state.SkipWithError("no glyph in the atlas");
    }
    driver->drop();
}
BENCHMARK(BM_MenuFramePlayerOnly)->Unit(benchmark::kMicrosecond);

} // namespace
