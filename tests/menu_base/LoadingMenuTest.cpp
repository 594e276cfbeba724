// The loading screen on the generated "Loader.swf": progress frames, tips
// from the shared random sequence and the movie's text lookup, no touches.
#include "Game/Menus/LoadingMenu.h"
#include "Game/Menus/LoadingScreen.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Scripts/Random.h"
#include "Text/StringMgr.h"
#include "packkit/MenuMovieKit.h"
#include "support/MenuHarness.h"
#include "support/RecordingVideoDriver.h"
#include "video/ITexture.h"
#include "support/StreamCapture.h"

#include <cstdlib>
#include <fstream>

namespace {

// Drives a LoadingMenu and the LoadingScreen around it, and reads the results back from the movie
// and the driver. started() builds a menu and runs Init(), after which Update() takes a progress
// value and moves the movie, and the tests look up clips and root variables through movie(). The
// tip tests first set Random::s_seed, state shared by the whole program, so the draw can be
// foretold. The screen tests go through Show(), Draw() and Hide() with a recording driver or with
// none.
class OpenLoadingMenu : public LoadingMenu
{
public:
    using GameMenu::m_menu;
    VLRenderFX& movie() { return *m_menu->m_movie; }
};

class LoadingMenuTest : public testsupport::MenuHarness
{
protected:
    // Init() has to run before movie() is used, because movie() follows m_menu without a check. A
    // test that swaps the movie file must do so before calling this.
    OpenLoadingMenu& started()
    {
        OpenLoadingMenu& menu = makeMenu<OpenLoadingMenu>();
        menu.Init();
        return menu;
    }
};

TEST_F(LoadingMenuTest, ProgressPicksTheFrame)
{
    OpenLoadingMenu& menu = started();
    swfplayer::character* bar = menu.movie().Find("mc_anim_loading");
    ASSERT_NE(bar, nullptr);
    // Pairs of progress given and frame expected. The frame equals the progress but is held
    // between 2 and 100: 1 and -40 both give frame 2, 57 gives 57, and 150 gives 100.
    const int cases[][2] = { { 0, 2 }, { 1, 2 }, { -40, 2 }, { 57, 57 }, { 100, 100 }, { 150, 100 } };
    for (const auto& c : cases) {
        menu.Update(c[0]);
        EXPECT_EQ(bar->get_current_frame(), c[1]) << "progress " << c[0];
    }
    EXPECT_EQ(LoadingMenu::m_LoadingMenu, &menu);
}

TEST_F(LoadingMenuTest, ATipIsDrawnAndShown)
{
    OpenLoadingMenu& menu = started();
    Random::s_seed = 12345;
    // Repeats the generator's step by hand: from seed 12345 it gives 11716394, whose remainder by
    // 6 is 2, so the tip is 3 and its text key is TIP_3.
    const long long next = (12345LL * 59051 + 177149) % 14348907;
    const int tip = int(std::llabs(next % 6)) + 1;
    menu.SetRandomTip();
    menu.Update(10);
    EXPECT_EQ(rootNumber(menu.movie(), "id_tip"), tip);
    const std::string name = "TIP_" + std::to_string(tip);
    EXPECT_EQ(rootText(menu.movie(), "tip_text"), StringMgr::Get()->GetString("LOADING", name.c_str()));
    EXPECT_NE(rootText(menu.movie(), "tip_text"), "");

    menu.SetNoTip();
    menu.Update(20);
    EXPECT_EQ(rootText(menu.movie(), "tip_text"), "");
}

// The main menu keeps the movie's own tip (and the shared random sequence
// as it was); a level's loading picks one, a text reload shows none.
TEST_F(LoadingMenuTest, TheLoadingScreenShowsTheTipAskedFor)
{
    const struct
    {
        LoadingScreen::Tip tip;
        bool drawsATip;
        bool shows;
    } cases[] = { { LoadingScreen::Tip::Movie, false, false },
                  { LoadingScreen::Tip::None, false, false },
                  { LoadingScreen::Tip::Random, true, true } };
    testsupport::RecordingVideoDriver driver;
    LoadingScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.tip));
        // Set again for every case, since a seed left changed by one showing would make the next
        // look as if it had drawn a tip.
        Random::s_seed = 12345;
        // Each showing takes the background anew, the last one's gone with it.
        driver.addTexture(engine::core::dimension2d<engine::s32>(8, 8), LoadingScreen::kBackground);
        screen.Show(&driver, c.tip);
        ASSERT_TRUE(screen.IsShown());
        EXPECT_EQ(Random::s_seed != 12345, c.drawsATip);
        const double tip = rootNumber(static_cast<VLRenderFX&>(*screen.GetMenu()->GetMovie()), "id_tip");
        // For a tip that is not drawn, id_tip must stay outside 1 to 6, the range a draw can give.
        EXPECT_EQ(tip >= 1 && tip <= 6, c.shows) << tip;
    }
    screen.Hide();
    EXPECT_FALSE(screen.IsShown());
}

// The background is the given driver's from Show to Hide, and drawn by it;
// without a driver the movie shows alone.
TEST_F(LoadingMenuTest, TheBackgroundLivesInTheDriverGiven)
{
    testsupport::RecordingVideoDriver driver;
    driver.addTexture(engine::core::dimension2d<engine::s32>(8, 8), LoadingScreen::kBackground);
    LoadingScreen screen;
    screen.Show(&driver, LoadingScreen::Tip::Movie);
    ASSERT_TRUE(screen.HasBackground());
    EXPECT_EQ(driver.getTexture(LoadingScreen::kBackground)->MinFilter, 0);
    screen.Draw();
    EXPECT_EQ(driver.callsStartingWith("draw2DImage loading_bg01.tga").size(), 1u);
    screen.Hide();
    // Hide() must take the texture out of the driver, not just stop drawing it.
    EXPECT_EQ(driver.getTextureCount(), 0u);

    EXPECT_EQ(testsupport::PrintedBy([&] { screen.Show(nullptr, LoadingScreen::Tip::Movie); }).err,
              "ERROR: no loading background \"loading_bg01.tga\"; the loading shows the screen alone\n");
    EXPECT_TRUE(screen.IsShown());
    EXPECT_FALSE(screen.HasBackground());
    // Has no expectation of its own: drawing with neither driver nor background just has to get
    // through.
    screen.Draw();
    screen.Hide();
}

TEST_F(LoadingMenuTest, TouchesReachNothing)
{
    OpenLoadingMenu& menu = started();
    EXPECT_EQ(menu.m_menu->m_cursorCount, 0);
    m_update = [&menu] { menu.Update(50); };
    tap(240, 258); // on the progress bar
    EXPECT_EQ(menu.movie().GetFocus(0), nullptr);
}

TEST_F(LoadingMenuTest, AMovieWithoutTheProgressClipStillAdvances)
{
    packkit::MenuMovieKit kit;
    kit.frameCounter("ticks");
    const std::vector<uint8_t> bytes = kit.finish();
    // Replaces the harness's movie before Init() opens it. The stream is a temporary, so the file
    // is flushed and closed by the end of this statement.
    std::ofstream(m_folder.path() + "_packMac/Loader.swf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    OpenLoadingMenu& menu = started();
    // Read after Init(), so frames already played do not count; each of the two updates must then
    // add exactly one.
    const double before = rootNumber(menu.movie(), "ticks");
    menu.Update(30);
    menu.Update(60);
    EXPECT_EQ(rootNumber(menu.movie(), "ticks"), before + 2);
}

} // namespace
