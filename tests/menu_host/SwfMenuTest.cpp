// The menu movie: which touch-screen slot drives which cursor as fingers
// come and go, how many cursors reach the movie, the clamped frame time
// seen through the movie's frame counter, and the new-touch flag.

#include "MenuHostTestSupport.h"

#include "Core/Application.h"
#include "Game/Menus/SwfMenu.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"

#include "MenuMovieSamples.h"
#include "support/StreamCapture.h"

#include <algorithm>
#include <array>

namespace {

using namespace menuhost;
using Ids = std::array<int, SwfMenu::CURSORS>;

class SwfMenuTest : public MenuHostTest
{
protected:
    SwfMenuTest()
    {
        // The menu takes its touches from the application's singleton, so the screen is installed
        // there before a test makes a menu. The fixture owns it through a raw pointer and deletes
        // it itself.
        Application& app = Application::GetInstance();
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 480, 320);
        // The game's landscape: the 320 x 480 viewport shows the movie turned.
        driver.setOrthoOrientation(engine::video::EOO_270);
        write("buttons.swf", ButtonsMovie());
    }
    ~SwfMenuTest() override
    {
        // The menu goes first, while the touch screen it reads still exists. The singleton
        // outlives the test, so its pointer is cleared and its update rate put back for the next
        // one.
        menu.reset();
        Application& app = Application::GetInstance();
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        app.SetUpdatesPerSecond(Application::kDefaultFps);
    }

    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
    TouchScreenBase& screen() { return *Application::GetInstance().m_touchScreen; }
    // Slot s touches at its own point, or at a button's centre.
    void begin(int slot, const char* button = nullptr)
    {
        // Slots without a button lie 50 pixels apart on one line: slot 0 at x = 10, slot 7 at 10 +
        // 50 * 7 = 360, still inside the 480 pixel width.
        const auto at = button ? centre(button) : std::make_pair(float(10 + 50 * slot), 200.0f);
        screen().touchBegan(Point2D<short>(short(at.first), short(at.second)), slot);
    }
    // The lift is reported at (0, 0) wherever the finger was, so a release that lands on the right
    // button shows that the menu kept the last touched position.
    void end(int slot) { screen().touchEnded(Point2D<short>(0, 0), slot); }
    Ids ids() const { return { menu->m_touchId[0], menu->m_touchId[1], menu->m_touchId[2] }; }

    std::unique_ptr<SwfMenu> menu;
};

TEST_F(SwfMenuTest, TouchesKeepTheirCursorsAsFingersComeAndGo)
{
    // Each step: the slots that begin (positive) or end (negative, as
    // -slot - 1), then one update, then the slot of each cursor.
    struct Step
    {
        std::vector<int> touches;
        Ids expected;
    };
    // In "eight touches" the three cursors take slots 0, 1 and 2 and the others wait. Lifting slot
    // 0 leaves its cursor empty for one update, which carries the release; only the following
    // update, with no change in the touches, hands it to slot 3, the lowest one waiting.
    const struct
    {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "slot 0 is held while others come and go",
          { { { 0 }, { 0, -1, -1 } },
            { { 1 }, { 0, 1, -1 } },
            { { -2 }, { 0, -1, -1 } },
            { { 3 }, { 0, 3, -1 } },
            { { -4, 2 }, { 0, -1, 2 } },
            { { -1 }, { -1, -1, 2 } } } },
        { "slot 4 takes the first free cursor, slot 2 later its own",
          { { { 0 }, { 0, -1, -1 } }, { { 4 }, { 0, 4, -1 } }, { { 2 }, { 0, 4, 2 } } } },
        { "a cursor held by a higher slot stays with it",
          { { { 5 }, { 5, -1, -1 } }, { { 0 }, { 5, 0, -1 } }, { { -6 }, { -1, 0, -1 } } } },
        { "a lifted touch's cursor takes no newcomer in that frame",
          { { { 0, 4 }, { 0, 4, -1 } }, { { -5, 5 }, { 0, -1, 5 } } } },
        { "eight touches",
          { { { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0, 1, 2 } }, { { -1 }, { -1, 1, 2 } }, { {}, { 3, 1, 2 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        menu = std::make_unique<SwfMenu>("buttons.swf", &listener, nullptr);
        int index = 0;
        for (const Step& step : c.steps) {
            // All touches of a step reach the screen before the single update, so in { -5, 5 }
            // slot 4 lifts and slot 5 lands within the same frame.
            for (int touch : step.touches) {
                if (touch >= 0)
                    begin(touch);
                else
                    end(-touch - 1);
            }
            menu->Update();
            EXPECT_EQ(ids(), step.expected) << "step " << index++;
        }
        // The touch screen is shared by the cases while each has a new menu. Fingers still down
        // are cleared here, or the next menu would give them cursors in its first step.
        screen().clear();
        screen().update(1000.0);
    }
}

TEST_F(SwfMenuTest, ALiftedTouchIsReleasedWhereTheFingerLeft)
{
    menu = std::make_unique<SwfMenu>("buttons.swf", &listener, nullptr);
    begin(0, "btn_play");
    menu->Update();
    end(0);
    menu->Update();
    // In the update after the lift only the state drops to 0 and the position stays, so the
    // release and the click still fall on the button.
    EXPECT_EQ(menu->m_cursor[0].state, 0);
    EXPECT_EQ(listener.about("btn_play"),
              (std::vector<std::string>{ "focus_in btn_play c0", "script on_focus_in btn_play", "roll_over btn_play c0",
                                         "script onRollOver btn_play", "press btn_play c0", "script onPress btn_play",
                                         "release btn_play c0", "script onRelease btn_play", "clicked btn_play c0",
                                         "script on_clicked btn_play" }));
    // One update later the cursor is moved to (-1, -1), off the movie. Doing this together with
    // the release would take the release away from the button.
    menu->Update();
    EXPECT_FLOAT_EQ(menu->m_cursor[0].x, -1.0f);
    EXPECT_FLOAT_EQ(menu->m_cursor[0].y, -1.0f);
}

TEST_F(SwfMenuTest, OnlyTheCountedCursorsReachTheMovie)
{
    menu = std::make_unique<SwfMenu>("buttons.swf", &listener, nullptr);
    // Both fingers are down, but with a count of 1 only the first cursor is passed on, so btn_b
    // hears nothing.
    menu->m_cursorCount = 1;
    begin(0, "btn_a");
    begin(1, "btn_b");
    menu->Update();
    EXPECT_FALSE(listener.about("btn_a").empty());
    EXPECT_TRUE(listener.about("btn_b").empty());
    menu->m_cursorCount = 0;
    // The events of the press are cleared first, so an empty log means that with a count of 0 not
    // even the release reaches the movie.
    listener.log.clear();
    end(0);
    menu->Update();
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(SwfMenuTest, TheMovieAdvancesByTheFixedStepClampedToOneToFiftyMilliseconds)
{
    // At 10 updates a second the step of 100 ms is cut to 50: 20 * 50 ms = 1 s, or 10 frames at 10
    // a second. At 30 it is about 33 ms and stays: 20 updates give 20 frames. At 2000 the step of
    // 0.5 ms is raised to 1: 100 ms at 120 frames a second is 12 frames, where the unclamped step
    // would give 6.
    const struct
    {
        int updatesPerSecond;
        uint16_t movieFps;
        int updates;
        int frames; // expected, within one
    } cases[] = { { 10, 10, 20, 10 }, { 30, 30, 20, 20 }, { 2000, 120, 100, 12 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.updatesPerSecond);
        packkit::SwfWriter w;
        // With 250 empty frames the movie is far longer than the 20 frames a case plays at most,
        // so its counter does not wrap round to the start.
        for (int i = 0; i < 250; ++i)
            w.showFrame();
        w.frame({ 0, 9600, 0, 6400 }, uint16_t(c.movieFps << 8), 250);
        write("frames.swf", w.end().finish(kVersion, false));
        Application::GetInstance().SetUpdatesPerSecond(c.updatesPerSecond);
        menu = std::make_unique<SwfMenu>("frames.swf", &listener, nullptr);
        swfplayer::character* movie = menu->m_movie->GetRootMovie();
        // The frame is read after the menu is made, so only the updates below are measured,
        // whatever frame the movie begins on.
        const int first = movie->get_current_frame();
        for (int i = 0; i < c.updates; ++i)
            menu->Update();
        EXPECT_NEAR(movie->get_current_frame() - first, c.frames, 1);
    }
}

TEST_F(SwfMenuTest, ADisabledMenuNeitherAdvancesNorReadsTouches)
{
    menu = std::make_unique<SwfMenu>("buttons.swf", &listener, nullptr);
    menu->m_enabled = false;
    begin(0, "btn_play");
    menu->Update();
    menu->Render();
    // The finger is down on a button, yet no cursor has taken its slot: the disabled menu has not
    // looked at the touches at all.
    EXPECT_EQ(ids(), (Ids{ -1, -1, -1 }));
    EXPECT_TRUE(listener.log.empty());
    EXPECT_FALSE(menu->m_newTouch);
}

TEST_F(SwfMenuTest, ANewTouchIsSeenOnlyInTheFrameTheCountGrows)
{
    menu = std::make_unique<SwfMenu>("buttons.swf", &listener, nullptr);
    // The number of fingers after each step is 1, 1, 2, 1 and 1, and the flag is set only where
    // that number rises, at the first and third steps.
    const struct
    {
        int touch; // as in the slot table; 99 for none
        bool expected;
    } steps[] = { { 0, true }, { 99, false }, { 1, true }, { -1, false }, { 2, false } };
    for (const auto& s : steps) {
        if (s.touch >= 0 && s.touch != 99)
            begin(s.touch);
        else if (s.touch < 0)
            end(-s.touch - 1);
        // Slot 1 lifts in the frame in which slot 2 lands, so the count stays at 1 and the
        // newcomer does not raise the flag.
        if (s.touch == 2)
            end(1);
        menu->Update();
        EXPECT_EQ(menu->m_newTouch, s.expected) << s.touch;
    }
}

TEST_F(SwfMenuTest, AMenuWithItsOwnContextLoadsOnItAndTheRootClipIsFound)
{
    RenderFX::InitializationParameters params;
    // Giving parameters makes the menu create a context for its movie; the null passed by the
    // other tests means no context of its own.
    menu = std::make_unique<SwfMenu>("buttons.swf", &listener, &params);
    ASSERT_NE(menu->m_movie->own_context, nullptr);
    EXPECT_EQ(menu->m_movie->GetPlayer()->get_context(), menu->m_movie->own_context);
    EXPECT_EQ(menu->m_movie->root_clip, menu->m_movie->GetRootMovie());
    EXPECT_EQ(menu->m_movie->GetEventListener(), &listener);
}

// A copy of a game movie cut short, or whose header gives half its length,
// is refused as a missing one is: the player names the file on standard
// error and says why on the line below, and the menu, without a root clip,
// still updates and draws.
TEST_F(SwfMenuTest, ADamagedGameMovieIsRefusedWithOneLineAndTheMenuGoesOn)
{
    // The two copies break the same rule from opposite sides: here the file is shorter than its
    // header says, and below the header is made smaller than the file's content.
    std::vector<uint8_t> cut = CharSelectMovie();
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> shrunk = TricksMovie();
    const uint32_t half = uint32_t(shrunk.size() / 2);
    for (int i = 0; i < 4; ++i)
        shrunk[size_t(4 + i)] = uint8_t(half >> (8 * i)); // the header's length
    const std::pair<const char*, const std::vector<uint8_t>&> copies[] = { { "char_select.swf", cut },
                                                                           { "Tricks.swf", shrunk } };
    for (const auto& [name, bytes] : copies) {
        SCOPED_TRACE(name);
        write(name, bytes);
        // The capture starts before the menu is made and runs through its update and drawing, so
        // it would also catch anything those two print.
        testsupport::OutputCapture captured;
        menu = std::make_unique<SwfMenu>(name, &listener, nullptr);
        menu->Update();
        menu->Render();
        EXPECT_EQ(captured.out.take(), "");
        const std::string said = captured.err.take();
        const std::string start = std::string("error: can't create a movie from '") + name + "'\n  ";
        EXPECT_EQ(said.compare(0, start.size(), start), 0) << said;
        EXPECT_NE(said.find("its header gives"), std::string::npos) << said;
        // Two line ends in all: the line naming the file and the indented reason below it.
        // Updating and drawing without a movie add nothing.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
        EXPECT_EQ(menu->m_movie->root_clip, nullptr);
        EXPECT_TRUE(listener.log.empty());
    }
}

// A game movie followed by bytes past the length its header gives is one
// whole movie and more: it loads, and one warning names the file.
TEST_F(SwfMenuTest, AGameMovieWithBytesPastItsLengthLoadsWithOneWarning)
{
    std::vector<uint8_t> longer = TricksMovie();
    // Only the data grows and the header's length stays as it was, so the warning has to give the
    // size less these three bytes.
    longer.insert(longer.end(), 3, 0);
    write("Tricks.swf", longer);
    testsupport::OutputCapture log;
    menu = std::make_unique<SwfMenu>("Tricks.swf", &listener, nullptr);
    EXPECT_EQ(log.out.take(), "");
    const std::string said = log.err.take();
    EXPECT_EQ(said,
              "WARNING: Flash movie \"Tricks.swf\": it goes on past the " + std::to_string(longer.size() - 3) +
                  " bytes its header gives; what follows is not read\n");
    // A root clip is there only when the movie has loaded, so this tells the warning apart from a
    // refusal.
    EXPECT_NE(menu->m_movie->root_clip, nullptr);
}

} // namespace
