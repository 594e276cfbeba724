/*
 * Drives the game's view over an offscreen framebuffer and checks who gets each frame and each
 * touch: the logo movie, the social overlay, the catalogue or the game. The fakes and the replaced
 * game frame write into one shared log, so a test sees the order of calls across them, and their
 * clear colours can be read back as pixels. Other tests cover the turn from portrait to landscape
 * points, the timer, and when the orientation may change. Much of the state lives in the
 * application object, which the fixture fills in SetUp and empties in TearDown.
 */
#include "Core/Application.h"
#include "CreateDevice.h"
#include "Core/ManagerFactory.h"
#include "DesktopHands.h"
#include "EAGLView.h"
#include "EngineDevice.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "LogoMovie.h"
#include "VUV/VUV.h"
#include "platform/views/Button.h"
#include "platform/window/DeviceInfo.h"
#include "platform/window/FrameCapture.h"
#include "platform/window/HeadlessLayer.h"
#include "platform/window/ViewEvents.h"
#include "platform/runloop/RunLoop.h"
#include "support/FakeWorld.h"
#include "ShellViewFixture.h"
#include "support/StreamCapture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// An overlay that writes its calls into the test's log and ends after a chosen number of frames.
// The log is held by reference and must outlive it.
class FakeOverlay : public ISocialOverlay
{
public:
    explicit FakeOverlay(Log& log) : m_log(log) { }
    void SetInviteToPlay(bool invite) override { m_log.push_back(invite ? "invite" : "no invite"); }
    int Update() override
    {
        m_log.push_back("overlay frame");
        // Returning 1 ends the overlay. With endAfter at 2 the first frame counts down to 1 and
        // returns 0, the second reaches 0 and returns 1. A start value of 0 never ends, as the
        // first test stops the countdown from running.
        return endAfter > 0 && --endAfter == 0 ? 1 : 0;
    }
    void SetOrientation(int o) override { m_log.push_back("orientation " + std::to_string(o)); }
    void handleTouch(float x, float y, bool down) override
    {
        m_log.push_back("overlay touch " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                        (down ? " down" : " up"));
    }
    bool TopScreen(int&, bool&) const override { return false; }
    bool ChatShows(const std::string&) const override { return false; }
    bool MenuItemCentre(int, int&, int&) const override { return false; }
    bool BackCentre(int& x, int& y) const override
    {
        x = backX;
        y = backY;
        return backX >= 0;
    }
    int endAfter = 0;
    // The top screen's way back; none for a negative x.
    int backX = -1, backY = 0;

private:
    Log& m_log;
};

// A catalogue whose wish to draw and to close is set by the test. Its destructor logs too, which
// shows when the view deletes it.
class FakeCatalogue : public VUV
{
public:
    explicit FakeCatalogue(Log& log) : m_log(log) { }
    ~FakeCatalogue() override { m_log.push_back("catalogue gone"); }
    bool MustRender() override { return mustRender; }
    // Clears to green so that a test can tell its frame by a pixel; a result of 1 asks the view to
    // close it.
    int PaintVUV() override
    {
        m_log.push_back("catalogue frame");
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return closeNow ? 1 : 0;
    }
    void handleTouch(const Touch& t) override
    {
        // The phase is logged as its number, 0 for began, 1 for moved and 3 for ended, with the x
        // cut to a whole number and no y.
        m_log.push_back("catalogue touch " + std::to_string(t.phase) + " " + std::to_string(int(t.x)));
    }
    void HideNotify() override { }
    void ShowNotify() override { }
    bool mustRender = true;
    bool closeNow = false;

private:
    Log& m_log;
};

// The touches of the desktop's hands to the view, as the delegate passes
// them; the other events go nowhere.
class ViewTouches : public platform::ViewEvents
{
public:
    explicit ViewTouches(EAGLView& view) : m_view(view) { }
    void applicationWillResignActive() override { }
    void applicationDidBecomeActive() override { }
    void applicationWillTerminate() override { }
    void deviceDidRotate() override { }
    void touches(platform::TouchPhase phase, const platform::Touch* touches, int count) override
    {
        // Ended and cancelled must stay apart: an ended touch counts as let go, a cancelled one
        // does not.
        if (phase == platform::TouchPhase::Began)
            m_view.touchesBegan(touches, count);
        else if (phase == platform::TouchPhase::Moved)
            m_view.touchesMoved(touches, count);
        else if (phase == platform::TouchPhase::Ended)
            m_view.touchesEnded(touches, count);
        else
            m_view.touchesCancelled(touches, count);
    }
    void accelerometerDidAccelerate(double, double, double) override { }
    void key(unsigned, unsigned, bool, bool, bool) override { }
    void textInput(const char*) override { }

private:
    EAGLView& m_view;
};

// An offscreen layer whose context can be made to refuse becoming current.
class FlakyLayer : public platform::HeadlessLayer
{
public:
    // Refusal is tested first, so the real context is not touched while refuse is set.
    bool makeCurrent() override { return !refuse && HeadlessLayer::makeCurrent(); }
    bool refuse = false;
};

// A view over a real offscreen framebuffer, with the application's state at
// hand and its frame replaced by a log entry.
class EAGLViewTest : public ShellViewFixture<FlakyLayer>
{
protected:
    void SetUp() override
    {
        // Saved before anything can fail, because TearDown runs after a failed SetUp too and puts
        // this value back.
        savedLanguage = app.m_language;
        ShellViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(view->isFramebufferComplete());
        // The frame clears to green, so a pixel tells a drawn game frame from the black of the
        // movie's.
        view->setGameFrame([this] {
            log.push_back("game frame");
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        });
        // The overlay's settings are read when the view asks for one, so a test may change them up
        // to the first frame after its request.
        view->setSocialOverlayFactory([this](int slot) {
            log.push_back("overlay slot " + std::to_string(slot));
            auto overlay = std::make_unique<FakeOverlay>(log);
            overlay->endAfter = overlayFrames;
            overlay->backX = overlayBackX;
            overlay->backY = overlayBackY;
            return overlay;
        });
        app.m_device = engine::createDevice(engine::video::EDT_NULL);
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 320, 480);
    }
    void TearDown() override
    {
        // The view goes first, while the catalogue, touch screen and device it works with still
        // exist. The deletes accept null, which is what a catalogue closed by the view leaves.
        ShellViewFixture::TearDown();
        delete app.m_vuv;
        app.m_vuv = nullptr;
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        // Null when SetUp stopped before making the device.
        if (app.m_device)
            app.m_device->drop();
        app.m_device = nullptr;
        // Cases choose the overlay's language; the process's other cases
        // find the one they had.
        app.m_language = savedLanguage;
    }

    // Sends one finger straight to the view in portrait points. The identity is the same each
    // time, so a move or an end belongs to the touch that began; any phase but began and moved is
    // sent as ended.
    void touch(platform::TouchPhase phase, float x, float y)
    {
        platform::Touch t;
        t.phase = phase;
        t.x = t.previousX = x;
        t.y = t.previousY = y;
        t.identity = 0x1234;
        if (phase == platform::TouchPhase::Began)
            view->touchesBegan(&t, 1);
        else if (phase == platform::TouchPhase::Moved)
            view->touchesMoved(&t, 1);
        else
            view->touchesEnded(&t, 1);
    }
    std::vector<uint8_t> pixelAt(int x, int y)
    {
        std::vector<uint8_t> px(4);
        // Rows count from the bottom in GL, so on the 480 high view y 470 is near the top edge.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    Log log;
    int overlayFrames = 2;
    int overlayBackX = -1, overlayBackY = 0;
    int savedLanguage = 0;
};

TEST(ConvertCoordP, PortraitPointsTurnIntoLandscapeForEachOrientation)
{
    struct Case
    {
        float x, y;
        bool right;
        float lx, ly;
    };
    // The portrait x loses its fraction, then the axes swap. For (10.7, 100), left gives (100, 320
    // - 10) and right gives (480 - 100, 10). The cut goes towards zero, so -5.9 becomes -5 and 320
    // + 5 = 325, and a huge x is held at 32767, the top of a short.
    const Case cases[] = {
        { 10.7f, 100.0f, false, 100.0f, 310.0f }, { 10.7f, 100.0f, true, 380.0f, 10.0f },
        { 0.0f, 0.0f, false, 0.0f, 320.0f },      { 0.0f, 0.0f, true, 480.0f, 0.0f },
        { 320.0f, 480.0f, false, 480.0f, 0.0f },  { 320.0f, 480.0f, true, 0.0f, 320.0f },
        { -5.9f, 7.5f, false, 7.5f, 325.0f },     { 1e9f, 0.0f, true, 480.0f, 32767.0f },
    };
    for (const Case& c : cases) {
        const EAGLView::Point p = EAGLView::ConvertCoordP(c.x, c.y, c.right);
        EXPECT_FLOAT_EQ(p.x, c.lx) << c.x << "," << c.y << " right " << c.right;
        EXPECT_FLOAT_EQ(p.y, c.ly) << c.x << "," << c.y << " right " << c.right;
    }
}

// Scripted touches are placed in the game's space: the view point of a whole
// landscape point converts back to that point, corners included.
TEST(ConvertCoordP, ViewPointOfIsItsInverse)
{
    const EAGLView::Point points[] = { { 0, 0 }, { 480, 320 }, { 95, 235 }, { 440, 270 }, { 479, 1 } };
    for (bool right : { false, true }) {
        for (const EAGLView::Point& game : points) {
            // For example (95, 235) is view point (85, 95) in landscape left and (235, 385) in
            // landscape right, and both turn back to it.
            const EAGLView::Point view = EAGLView::ViewPointOf(game.x, game.y, right);
            EXPECT_TRUE(view.x >= 0 && view.x <= EAGLView::WIDTH && view.y >= 0 && view.y <= EAGLView::HEIGHT);
            const EAGLView::Point back = EAGLView::ConvertCoordP(view.x, view.y, right);
            EXPECT_FLOAT_EQ(back.x, game.x) << game.x << "," << game.y << " right " << right;
            EXPECT_FLOAT_EQ(back.y, game.y) << game.x << "," << game.y << " right " << right;
        }
    }
}

// The presented (and captured) landscape image puts each portrait pixel where
// the turned touch coordinates say the player sees it.
TEST(ConvertCoordP, AgreesWithThePresentedImage)
{
    const int w = 4, h = 6;
    std::vector<uint8_t> portrait(w * h * 4);
    // Rows are stored bottom first, as GL reads them, while ids count from the top: row 5 holds 0
    // to 3 and row 0 holds 20 to 23. Only the first byte of each pixel carries the id.
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            portrait[(row * w + x) * 4] = static_cast<uint8_t>((h - 1 - row) * w + x); // id of (x, y from top)
    for (bool right : { false, true }) {
        const std::vector<uint8_t> land = platform::FrameCapture::turn(
            portrait, w, h, right ? platform::Presentation::LandscapeRight : platform::Presentation::LandscapeLeft);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Pixel centres turn like points, with the screen's size.
                const float px = x + 0.5f, py = y + 0.5f;
                // The half keeps the result inside the image. The top left pixel turned right has
                // lx = 6 - 0.5, so column 5; without the half it would be column 6, past the end
                // of the row.
                const float lx = right ? h - py : py;
                const float ly = right ? px : w - px;
                const int X = static_cast<int>(lx), Y = static_cast<int>(ly);
                // The turned image is h pixels wide, so h is the row length here, and its rows run
                // from the top.
                EXPECT_EQ(land[(Y * h + X) * 4], y * w + x) << x << "," << y << " right " << right;
            }
        }
    }
}

TEST_F(EAGLViewTest, TheGameDrawsUnlessTheMoviePlaysAndNothingRunsWithoutADevice)
{
    LogoMovie movie(loop, "/nonexistent/");
    view->setLogoMovie(&movie);
    view->drawView(); // the movie starts on the first frame: black
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pixelAt(5, 5), (std::vector<uint8_t>{ 0, 0, 0, 255 }));
    loop.runOnce(0.0); // the stand-in movie ends at once
    view->drawView();
    view->drawView(); // it never plays twice
    EXPECT_EQ(log, (Log{ "game frame", "game frame" }));
    EXPECT_EQ(pixelAt(5, 5), (std::vector<uint8_t>{ 0, 255, 0, 255 }));

    // A closed device stops drawing altogether, so the log stays at two entries.
    app.m_device->closeDevice();
    view->drawView();
    EXPECT_EQ(log.size(), 2u);
    // The movie is local and goes before the view does, so the view must let go of it.
    view->setLogoMovie(nullptr);
}

TEST_F(EAGLViewTest, FramesAreSkippedWhileTheContextCannotBeMadeCurrent)
{
    auto* catalogue = new FakeCatalogue(log);
    layer.refuse = true;
    testing::internal::CaptureStderr();
    view->drawView();
    view->drawView();
    app.m_vuv = catalogue;
    view->drawVUV();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.empty());
    // Three frames were skipped, two of the game and one of the catalogue, but the failure is
    // reported on a single line.
    EXPECT_EQ(1u, std::count(errors.begin(), errors.end(), '\n')) << errors;
    // Taken away so that the next drawView finds no catalogue; from the second assignment on,
    // TearDown deletes it.
    app.m_vuv = nullptr;

    layer.refuse = false;
    view->drawView();
    app.m_vuv = catalogue;
    view->drawVUV();
    EXPECT_EQ(log, (Log{ "game frame", "catalogue frame" }));
}

TEST_F(EAGLViewTest, TheOverlayOwnsTheFrameAndItsTouchesUntilItEnds)
{
    // Language 3 asks the factory for slot 5.
    app.m_language = 3;
    app.m_orientationStyle = Application::ORIENTATION_AUTO;
    platform::DeviceInfo::setOrientation(platform::DeviceInfo::ORIENTATION_LANDSCAPE_RIGHT);
    app.SetOrvixState(true);
    view->drawView(); // made on the first frame
    EXPECT_TRUE(view->hasOverlay());
    touch(platform::TouchPhase::Began, 10, 20);
    touch(platform::TouchPhase::Ended, 11, 21);
    view->drawView();
    view->drawView(); // ends here
    view->drawView(); // the game again
    // The frame that makes the overlay runs neither it nor the game. Touches reach it at once in
    // unturned portrait points, and its orientation is passed on after a frame that does not end
    // it. With two frames to live it ends on the third drawView, and the fourth is the game's.
    EXPECT_EQ(log,
              (Log{ "overlay slot 5", "no invite", "overlay touch 10,20 down", "overlay touch 11,21 up",
                    "overlay frame", "orientation 1", "overlay frame", "game frame" }));
    EXPECT_FALSE(app.GetOrvixState());
    EXPECT_FALSE(view->hasOverlay());
    // The region is the whole landscape screen: neither overlay touch may have leaked into the
    // game.
    EXPECT_FALSE(app.m_touchScreen->isRegionPressed(engine::core::rect<float>(0, 0, 480, 320)));
}

// Keys and gamepads: back touches the open overlay's way back, and a press
// let go before a frame saw it is held through that frame (the overlay takes
// one touch sample a frame); the other buttons touch nothing there, and a
// back still held when the overlay closes is cancelled.
TEST_F(EAGLViewTest, ADesktopsBackTouchesTheOverlaysWayBackForAFrameAtLeast)
{
    using Button = platform::HandEvents::Button;
    app.m_orientationStyle = Application::ORIENTATION_NORMAL;
    // The drawView that makes the overlay uses none of the three frames, so the two checks below
    // take one and two, and the overlay ends with the second check's last drawView.
    overlayFrames = 3;
    overlayBackX = 43;
    overlayBackY = 274;
    ViewTouches events(*view);
    DesktopHands hands(*view, events, false);
    app.SetOrvixState(true);
    view->drawView();
    // The overlay names its way back in landscape points but is touched in view points, so the
    // expected position is turned back first.
    const EAGLView::Point back = EAGLView::ViewPointOf(43, 274, app.m_landscapeRight);
    const std::string at = std::to_string(int(back.x)) + "," + std::to_string(int(back.y));
    log.clear();

    hands.button(Button::A, true);
    hands.button(Button::Back, true);
    hands.button(Button::Back, false);
    hands.button(Button::A, false);
    EXPECT_EQ(log, (Log{ "overlay touch " + at + " down" })) << "the release waits for a frame";
    view->drawView();
    // frameDone has to follow each drawView: it is what lets a waiting release through once a
    // frame has seen the press.
    hands.frameDone();
    EXPECT_EQ(log, (Log{ "overlay touch " + at + " down", "overlay frame", "overlay touch " + at + " up" }));

    log.clear();
    hands.button(Button::Back, true);
    view->drawView();
    hands.frameDone();
    view->drawView(); // it ends
    hands.frameDone();
    // The overlay is gone by now, so this late release must reach neither the log nor the touch
    // screen.
    hands.button(Button::Back, false);
    EXPECT_FALSE(view->hasOverlay());
    EXPECT_EQ(log, (Log{ "overlay touch " + at + " down", "overlay frame", "overlay frame" }))
        << "the touch under way is cancelled with the overlay, not let go in the game";
    EXPECT_FALSE(app.m_touchScreen->isRegionPressed(engine::core::rect<float>(0, 0, 480, 320)));
}

TEST_F(EAGLViewTest, WithoutAnOverlayInTheBuildTheRequestIsDropped)
{
    view->setSocialOverlayFactory(nullptr);
    app.m_language = -4; // raised to 0
    app.SetOrvixState(true);
    view->drawView();
    view->drawView();
    EXPECT_FALSE(app.GetOrvixState());
    // Two frames were asked for but only one game frame drawn: the other went to the request,
    // which was then cleared.
    EXPECT_EQ(log, (Log{ "game frame" }));
}

TEST_F(EAGLViewTest, AnOpenCatalogueDrawsAtItsOwnPaceUntilItCloses)
{
    app.m_orientationStyle = Application::ORIENTATION_NORMAL;
    view->startAnimation();
    EXPECT_FALSE(view->isDrawingCatalogue());
    auto* catalogue = new FakeCatalogue(log);
    app.m_vuv = catalogue;
    // Set after the catalogue is in place, as this call is what moves the timer over to drawing
    // it.
    view->setAnimationInterval(1.0 / 30.0); // the main menu opens it so
    EXPECT_TRUE(view->isDrawingCatalogue());

    touch(platform::TouchPhase::Began, 100, 50);
    // With nothing to render the catalogue is not painted, so three calls of drawVUV leave two
    // frames in the log.
    catalogue->mustRender = false;
    view->drawVUV();
    catalogue->mustRender = true;
    view->drawVUV();
    catalogue->closeNow = true;
    EXPECT_EQ(testsupport::PrintedBy([this] { view->drawVUV(); }).out, "---------SetStatusBarOrientation(false)\n");
    // The closing frame is still painted, and only then does the view delete the catalogue. The
    // pointer is cleared, the default interval comes back and the timer runs on for the game.
    EXPECT_EQ(log, (Log{ "catalogue touch 0 100", "catalogue frame", "catalogue frame", "catalogue gone" }));
    EXPECT_EQ(app.m_vuv, nullptr);
    EXPECT_DOUBLE_EQ(view->animationInterval(), EAGLView::DEFAULT_INTERVAL);
    EXPECT_FALSE(view->isDrawingCatalogue());
    EXPECT_TRUE(view->isAnimating());
}

// The catalogue's pages lie in the window over the GL view: they take the
// touches that land on them, the catalogue those that reach the GL view.
TEST_F(EAGLViewTest, TheCataloguePagesTakeTheirTouchesAndTheRestReachTheCatalogue)
{
    // The button covers x 10 to 72 and y 5 to 66, so (20, 20) lands on it and (200, 300) falls
    // through to the catalogue. A began and ended pair on the button is one press.
    app.m_vuv = new FakeCatalogue(log);
    auto& back = view->window().addSubview(
        std::make_unique<platform::Button>(platform::ButtonType::Custom, platform::ViewFrame{ 10, 5, 62, 61 }));
    back.addTouchUpInside([this](platform::Button&) { log.push_back("back"); });
    touch(platform::TouchPhase::Began, 20, 20);
    touch(platform::TouchPhase::Ended, 20, 20);
    touch(platform::TouchPhase::Began, 200, 300);
    touch(platform::TouchPhase::Moved, 210, 300);
    touch(platform::TouchPhase::Ended, 210, 300);
    // While a link opens the GL view takes no touches; the pages still do.
    view->setUserInteractionEnabled(false);
    touch(platform::TouchPhase::Began, 200, 300);
    touch(platform::TouchPhase::Began, 20, 20);
    touch(platform::TouchPhase::Ended, 20, 20);
    // The touch at (200, 300) after interaction was switched off is missing here, while the
    // button's second press is not.
    EXPECT_EQ(log, (Log{ "back", "catalogue touch 0 200", "catalogue touch 1 210", "catalogue touch 3 210", "back" }));
}

TEST_F(EAGLViewTest, ThePagesAreDrawnOverTheCatalogueOrOverAClearedFrameAndShowUpright)
{
    auto* catalogue = new FakeCatalogue(log);
    app.m_vuv = catalogue;
    platform::View& page =
        view->window().addSubview(std::make_unique<platform::View>(platform::ViewFrame{ 0, 0, 50, 50 }));
    page.setBackgroundColour(platform::Colour::bytes(255, 0, 0));
    testing::internal::CaptureStderr(); // the test bundle has no fonts
    view->drawVUV();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pixelAt(10, 470), (std::vector<uint8_t>{ 255, 0, 0, 255 })); // the page's top left corner
    EXPECT_EQ(pixelAt(100, 100), (std::vector<uint8_t>{ 0, 255, 0, 255 })); // the catalogue's frame
    // The catalogue paints nothing now, so the view clears to black before drawing the page; the
    // old green must not show through.
    catalogue->mustRender = false;
    view->drawVUV();
    EXPECT_EQ(pixelAt(10, 470), (std::vector<uint8_t>{ 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(100, 100), (std::vector<uint8_t>{ 0, 0, 0, 255 }));
    EXPECT_EQ(log, (Log{ "catalogue frame" }));

    // The catalogue turns the status bar upright while it is open.
    app.m_landscapeRight = true;
    EXPECT_EQ(view->presentation(), platform::Presentation::LandscapeRight);
    // A portrait status bar outweighs the landscape flag, which is still set; with the bar back in
    // landscape the flag decides again.
    view->placeStatusBar(platform::StatusBar::PORTRAIT);
    EXPECT_EQ(view->presentation(), platform::Presentation::Portrait);
    view->placeStatusBar(platform::StatusBar::LANDSCAPE_LEFT);
    app.m_landscapeRight = false;
    EXPECT_EQ(view->presentation(), platform::Presentation::LandscapeLeft);
}

TEST_F(EAGLViewTest, TheTimerRunsTheGameFrameAtItsInterval)
{
    view->setAnimationInterval(0.01); // stored only: no timer yet
    EXPECT_FALSE(view->isAnimating());
    // Taken before the timer starts, so the measured time cannot be shorter than the time the
    // timer ran.
    const double start = platform::RunLoop::now();
    view->startAnimation();
    // A loaded machine delays frames but never runs more than one per interval.
    while (log.size() < 5 && platform::RunLoop::now() < start + 10.0)
        loop.runOnce(0.01);
    const double elapsed = platform::RunLoop::now() - start;
    ASSERT_GE(log.size(), 5u);
    // After 0.052 seconds at most 5 + 1 frames are allowed; the extra one covers a frame at the
    // very start.
    EXPECT_LE(log.size(), static_cast<size_t>(elapsed / 0.01) + 1);
    view->stopAnimation();
    const size_t frames = log.size();
    // Two intervals long, so a timer still running would have added a frame.
    loop.runOnce(0.02);
    EXPECT_EQ(log.size(), frames);
}

TEST_F(EAGLViewTest, GameTouchesReachTheTouchScreenInLandscape)
{
    app.m_landscapeRight = false;
    // A touch's start and end are printed on standard output; its moves are not.
    const auto printedBy = [this](platform::TouchPhase phase, float x, float y) {
        const testsupport::Printed printed = testsupport::PrintedBy([&] { touch(phase, x, y); });
        EXPECT_EQ(printed.err, "");
        return printed.out;
    };
    EXPECT_EQ(printedBy(platform::TouchPhase::Began, 10.7f, 100.0f), "+++++++++touchBegan\n");
    // The region is the single point (100, 310), where view point (10.7, 100) lands in landscape
    // left. The answer 0 is the touch's id, used below to ask for its position.
    EXPECT_EQ(app.m_touchScreen->getTouchIDInRegion(engine::core::rect<float>(100, 310, 100, 310)), 0);
    app.m_touchScreen->update(33.0); // an update pass saw it down
    EXPECT_EQ(printedBy(platform::TouchPhase::Moved, 20.0f, 120.0f), "");
    // View point (20, 120) turns into (120, 320 - 20).
    EXPECT_EQ(*app.m_touchScreen->getTouchPoint(0), Point2D<short>(120, 300));
    EXPECT_EQ(printedBy(platform::TouchPhase::Ended, 20.0f, 120.0f), "+++++++++touchEnded\n");
    // Moved since that pass: held where it went through the next one, so
    // its readers see a flick, and lifted at the one after.
    app.m_touchScreen->update(33.0);
    EXPECT_EQ(*app.m_touchScreen->getTouchPoint(0), Point2D<short>(120, 300));
    app.m_touchScreen->update(33.0);
    EXPECT_EQ(app.m_touchScreen->getTouchIDList().count, 0);

    // While a link request runs the view takes no touches.
    view->setUserInteractionEnabled(false);
    touch(platform::TouchPhase::Began, 10.0f, 10.0f);
    EXPECT_EQ(app.m_touchScreen->getTouchIDList().count, 0);
}

TEST_F(EAGLViewTest, OrientationFollowsTheStyleAndIsKeptWhilePlaying)
{
    // With the automatic style didRotate follows the device, so this landscape right sets the flag
    // and status bar orientation 4; landscape left is 3.
    platform::DeviceInfo::setOrientation(platform::DeviceInfo::ORIENTATION_LANDSCAPE_RIGHT);
    app.m_orientationStyle = Application::ORIENTATION_AUTO;
    view->didRotate();
    EXPECT_TRUE(app.m_landscapeRight);
    EXPECT_EQ(view->statusBarOrientation(), 4);

    app.m_inGame = true; // playing, no menu: kept
    view->SetStatusBarOrientation(false);
    EXPECT_TRUE(app.m_landscapeRight);
    // An open in-game menu lifts the hold that playing puts on the orientation.
    app.m_inGameMenuShown = true;
    view->SetStatusBarOrientation(false);
    EXPECT_FALSE(app.m_landscapeRight);
    EXPECT_EQ(view->statusBarOrientation(), 3);

    app.m_orientationStyle = Application::ORIENTATION_NORMAL; // rotation is ignored
    view->didRotate();
    EXPECT_FALSE(app.m_landscapeRight);
    app.m_inGame = app.m_inGameMenuShown = false;
}

// The world that orientation changes reach.
class WorldFactory : public ManagerFactory
{
public:
    IWorldManager* GetWorld() override { return &m_world; }
    // The world is a member of the factory, so there is nothing to free.
    void DestroyWorld() override { }
    FakeWorld m_world;
};

TEST_F(EAGLViewTest, OrientationIsKeptUnderEachGuardAndAChangeReachesTheWorld)
{
    struct Case
    {
        const char* name;
        std::function<void()> guard;
        bool changes;
    };
    LogoMovie movie(loop, "/nonexistent/");
    engine::EngineDevice* device = app.m_device;
    // Each guard puts one condition in place, and changes says whether a turn still gets through.
    // Being in play blocks it, but a paused HUD lifts that block.
    const Case cases[] = {
        { "nothing in the way", [] {}, true },
        { "no device", [&] { app.m_device = nullptr; }, false },
        { "catalogue open", [&] { app.m_vuv = new FakeCatalogue(log); }, false },
        { "playing", [&] { app.m_inGame = true; }, false },
        { "playing, HUD paused", [&] { app.m_inGame = app.m_hudPaused = true; }, true },
        { "logo movie on screen", [&] { view->setLogoMovie(&movie), movie.checkPlayMovie(); }, false },
        { "paused", [&] { app.m_paused = true; }, false },
    };
    WorldFactory factory;
    app.SetManagerFactory(&factory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from landscape left, so that asking for right is a real change. The
        // world's count is read after this call, which may itself have raised it.
        view->SetStatusBarOrientation(false);
        const int changes = factory.m_world.m_orientationChanges;
        c.guard();
        view->SetStatusBarOrientation(true);
        EXPECT_EQ(c.changes, app.m_landscapeRight);
        EXPECT_EQ(changes + (c.changes ? 1 : 0), factory.m_world.m_orientationChanges);

        // The conditions must be undone before the next round, or they would block its return to
        // landscape left. The saved pointer also gives TearDown its device back.
        app.m_device = device;
        delete app.m_vuv;
        app.m_vuv = nullptr;
        app.m_inGame = app.m_hudPaused = app.m_paused = false;
        view->setLogoMovie(nullptr);
    }
    // The factory is local to this test, so the application must not keep pointing at it.
    app.SetManagerFactory(nullptr);
}

TEST_F(EAGLViewTest, NothingIsDrawnIntoAnIncompleteFramebuffer)
{
    view->destroyFramebuffer();
    EXPECT_FALSE(view->isFramebufferComplete());
    // Without a complete framebuffer even the game's frame callback is not run, so the log stays
    // empty.
    view->drawView();
    EXPECT_TRUE(log.empty());
    view->layoutSubviews(); // re-made, and a frame drawn at once
    EXPECT_TRUE(view->isFramebufferComplete());
    EXPECT_EQ(log, (Log{ "game frame" }));
}

} // namespace
