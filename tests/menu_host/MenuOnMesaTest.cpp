// Acceptance, as a new user meets it: the sample "menu.swf" played by the
// game's menu movie on Mesa's OpenGL ES 1.1, in the game's landscape
// framebuffer of 320 x 480 pixels: its panel and buttons show where the
// movie puts them, taps on the screen reach its buttons, and the options
// button loads "menu_panel.swf" over it while the bound status field follows
// the script's variable.

#include "MenuHostTestSupport.h"

#include "support/SampleMenuHost.h"
#include "support/GlDriverTestContext.h"
#include "swfplayer/edit_text_character.h"

namespace {

using testsupport::Rgba;

class MenuOnMesa : public testsupport::GlDriverTestContext
{
protected:
    engine::core::dimension2d<engine::s32> frameSize() const override { return { 320, 480 }; }

    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        host = std::make_unique<menuhost::SampleMenuHost>(driver, &listener);
        menu = &host->menu();
    }
    void TearDown() override
    {
        host.reset();
        GlDriverTestContext::TearDown();
    }

    // One game frame: the menu's update, then the frame drawn.
    void frame()
    {
        menu->Update();
        driver->setClearColor(engine::video::SColor(255, 0, 0, 0));
        driver->clearBuffers(engine::video::ECB_COLOR);
        driver->beginScene();
        menu->Render();
        driver->endScene();
    }
    // A finger down and up at a point of the 480 x 320 landscape screen.
    void tap(short x, short y)
    {
        TouchScreenBase& screen = menuhost::SampleMenuHost::screen();
        screen.touchBegan(Point2D<short>(x, y), 0);
        frame();
        screen.touchEnded(Point2D<short>(x, y), 0);
        frame();
    }
    // The framebuffer pixel that shows the movie's pixel (x, y): the
    // landscape movie lies turned a quarter in the portrait framebuffer.
    ::testing::AssertionResult shows(int x, int y, Rgba expected, int tolerance)
    {
        const int fx = 319 - y;
        const int fy = 479 - x;
        expected.a = readPixel(fx, fy).a;
        return pixelIs(fx, fy, expected, tolerance);
    }
    std::string statusText()
    {
        swfplayer::character* field = menu->m_movie->Find("status_text");
        return field ? static_cast<swfplayer::edit_text_character*>(field)->get_text().c_str() : "";
    }

    menuhost::RecordingListener listener;
    std::unique_ptr<menuhost::SampleMenuHost> host;
    SwfMenu* menu = nullptr;
};

TEST_F(MenuOnMesa, TheMenuShowsItsButtonsAndAnswersTaps)
{
    frame();
    const Rgba black{ 0, 0, 0, 0 };
    const Rgba cream{ 255, 240, 200, 0 };
    const Rgba orange{ 255, 150, 30, 0 };
    const Rgba panel{ 7, 7, 21, 0 }; // (10, 10, 30) at 180 of 255 over black
    const struct
    {
        const char* what;
        int x, y;
        Rgba expected;
        int tolerance;
    } cases[] = {
        { "the cleared screen outside the panel", 20, 160, black, 0 },
        { "the panel", 140, 150, panel, 2 },
        { "the top of btn_options' gradient", 240, 172, cream, 16 },
        { "the bottom of btn_options' gradient", 240, 208, orange, 16 },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(shows(c.x, c.y, c.expected, c.tolerance)) << c.what;
    // The title's boxes, "SKATE" cream and "MENU" orange, above the panel
    // (a field lays its text out from its own origin).
    int creamGlyphs = 0;
    int orangeGlyphs = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 480; ++x) {
            const Rgba p = readPixel(319 - y, 479 - x);
            creamGlyphs += std::abs(p.r - 255) + std::abs(p.g - 240) + std::abs(p.b - 200) < 24;
            orangeGlyphs += std::abs(p.r - 255) + std::abs(p.g - 150) + std::abs(p.b - 32) < 24;
        }
    }
    EXPECT_GT(creamGlyphs, 10);
    EXPECT_GT(orangeGlyphs, 10);
    EXPECT_EQ(statusText(), "Ready");

    // The DefineButton2 "Play" takes no touches: buttons hear no mouse
    // events from the menu layer, and its name has no "btn".
    const auto heard = [&](const char* line) {
        return std::count(listener.log.begin(), listener.log.end(), std::string(line));
    };
    tap(130, 300);
    EXPECT_EQ(heard("script play "), 0);
    tap(350, 300);
    EXPECT_EQ(heard("script back "), 1);

    listener.log.clear();
    tap(240, 190);
    EXPECT_EQ(heard("script options "), 1);
    for (int i = 0; i < 5 && statusText() != "Options"; ++i)
        frame();
    EXPECT_EQ(statusText(), "Options");
    // The panel lies over the menu.
    EXPECT_TRUE(shows(140, 150, Rgba{ 70, 110, 190, 0 }, 2));
}

} // namespace
