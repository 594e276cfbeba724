// Acceptance: the sample splash "dummy.swf" read, advanced and displayed
// through its root with the engine handler on Mesa shows the colours its
// definition predicts: the gradient background, the ringed logo and its
// hole, the loading bar, the masked bitmap badge and the multiplied band.

#include "engine_render/render_handler_engine.h"
#include "support/GlDriverTestContext.h"
#include "support/MemoryFile.h"

#include "MenuMovieSamples.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/render.h"
#include "swfplayer/root.h"
#include "swfplayer/tag_loader_registry.h"

#include <memory>

namespace {

using namespace engine;
using testsupport::Rgba;

class SplashOnMesa : public testsupport::GlDriverTestContext
{
protected:
    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        swfplayer::register_log_callback([](bool, const char* text) { ADD_FAILURE() << text; });
        swfplayer::ensure_loaders_registered();
        context = new swfplayer::player_context;
        player = new swfplayer::player(context.get_ptr());
        handler = std::make_unique<swfplayer::render_handler_engine>(driver);
        swfplayer::set_render_handler(handler.get());
    }
    void TearDown() override
    {
        root = nullptr;
        movie = nullptr;
        player = nullptr;
        context = nullptr;
        swfplayer::set_render_handler(nullptr);
        handler.reset();
        swfplayer::clears_tag_loaders();
        swfplayer::register_log_callback(nullptr);
        GlDriverTestContext::TearDown();
    }

    void start(const std::vector<uint8_t>& bytes)
    {
        file = std::make_unique<testsupport::MemoryFile>(bytes);
        movie = new swfplayer::movie_def_impl(player.get_ptr(), 0, 0);
        movie->read(file->new_file());
        root = movie->create_instance();
    }

    // The frame as the game draws it: cleared, then the movie on top.
    void draw_frame()
    {
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECB_COLOR);
        driver->beginScene();
        root->display();
        driver->endScene();
    }

    ::testing::AssertionResult at(int x, int y, Rgba expected, int tolerance)
    {
        expected.a = readPixel(x, kHeight - 1 - y).a;
        return pixelIs(x, kHeight - 1 - y, expected, tolerance);
    }

    std::unique_ptr<testsupport::MemoryFile> file;
    swfplayer::smart_ptr<swfplayer::player_context> context;
    swfplayer::smart_ptr<swfplayer::player> player;
    swfplayer::smart_ptr<swfplayer::movie_def_impl> movie;
    swfplayer::smart_ptr<swfplayer::root> root;
    std::unique_ptr<swfplayer::render_handler_engine> handler;
};

// The background's vertical gradient from night (16, 24, 64) to dusk
// (70, 110, 190) at pixel row y.
Rgba sky(int y)
{
    const float t = (y + 0.5f) / 320.0f;
    return { uint8_t(16 + 54 * t + 0.5f), uint8_t(24 + 86 * t + 0.5f), uint8_t(64 + 126 * t + 0.5f), 0 };
}

// The ring's radial gradient from cream (255, 240, 200) at the centre to
// orange (255, 150, 30) at 80 pixels.
Rgba glow(float radius)
{
    const float t = radius / 80.0f;
    return { 255, uint8_t(240 - 90 * t + 0.5f), uint8_t(200 - 170 * t + 0.5f), 0 };
}

Rgba times(Rgba a, Rgba b)
{
    return { uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255), 0 };
}

TEST_F(SplashOnMesa, TheSplashShowsWhatItsDefinitionPredicts)
{
    start(SplashMovie());
    ASSERT_TRUE(root);
    draw_frame();
    const Rgba orange{ 255, 150, 30, 0 };
    const struct
    {
        const char* what;
        int x, y;
        Rgba expected;
        int tolerance;
    } cases[] = {
        { "sky at the top", 20, 4, sky(4), 6 },
        { "sky at the bottom", 20, 315, sky(315), 6 },
        { "sky in the middle", 460, 200, sky(200), 6 },
        { "the ring's hole shows the sky", 240, 130, sky(130), 6 },
        { "the ring's inner part", 240 + 42, 130, glow(42), 6 },
        { "the ring's outer part", 240, 130 - 76, glow(76), 6 },
        { "the loading bar starts orange", 95, 267, orange, 3 },
        { "the badge's red quarter, inside the mask", 392, 32, { 255, 0, 0, 0 }, 3 },
        { "the badge's white quarter, inside the mask", 416, 56, { 255, 255, 255, 0 }, 3 },
        { "the badge outside the mask is hidden", 383, 23, sky(23), 6 },
        { "the badge's blue quarter is hidden there too", 383, 65, sky(65), 6 },
        { "the band multiplies the sky by orange", 420, 100, times(sky(100), orange), 6 },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(at(c.x, c.y, c.expected, c.tolerance)) << c.what;
}

} // namespace
