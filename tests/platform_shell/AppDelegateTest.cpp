// The application delegate over a real view: the life cycle with the logo
// movie, the tilt switch, key routing and the view glue.

#include "Brevanto2AppDelegate.h"
#include "Core/Application.h"
#include "CreateDevice.h"
#include "EAGLView.h"
#include "EAGLViewGlue.h"
#include "EngineDevice.h"
#include "IEventReceiver.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "LogoMovie.h"
#include "ShellViewFixture.h"
#include "platform/window/Accelerometer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands in for the game at the end of the key path and keeps the key code of each key event,
// whether a press or a release; other events are accepted without a record.
class KeyRecorder : public engine::IEventReceiver
{
public:
    bool OnEvent(const engine::SEvent& event) override
    {
        if (event.EventType == engine::EET_KEY_INPUT_EVENT)
            keys.push_back(event.KeyInput.Key);
        return true;
    }
    std::vector<unsigned> keys;
};

// Puts a delegate, created as in a developer run, over the fixture's view, with a null video
// device whose event receiver is the recorder.
class AppDelegateTest : public ShellViewFixture<>
{
protected:
    void SetUp() override
    {
        ShellViewFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before the view is used.
        if (HasFatalFailure())
            return;
        app.m_device = engine::createDevice(engine::video::EDT_NULL);
        app.m_device->setEventReceiver(&keys);
        delegate = std::make_unique<Brevanto2AppDelegate>(*view, movie, accelerometer, true);
    }
    void TearDown() override
    {
        // The delegate holds references to the view, so it goes before the base fixture takes the
        // view down; the device is dropped last.
        delegate.reset();
        ShellViewFixture::TearDown();
        app.m_device->drop();
        app.m_device = nullptr;
        app.m_paused = false;
    }

    // The folder does not exist, so no real film plays: the movie's end comes with a pass of the
    // run loop.
    LogoMovie movie{ loop, "/nonexistent/" };
    platform::Accelerometer accelerometer{ loop };
    KeyRecorder keys;
    std::unique_ptr<Brevanto2AppDelegate> delegate;
};

TEST_F(AppDelegateTest, ResigningPausesTheGameAndHoldsTheLogoMovieUntilResumed)
{
    view->drawView(); // the logo movie starts
    ASSERT_TRUE(movie.isMoviePlaying());
    delegate->applicationWillResignActive();
    EXPECT_TRUE(app.m_paused);
    EXPECT_FALSE(movie.player()->isPlaying());
    // This pass would end a playing movie. A held one must survive it, and the same call after
    // resuming does finish it.
    loop.runOnce(0.0);
    EXPECT_TRUE(movie.isMoviePlaying()) << "a stopped movie's end is not its finish";

    delegate->applicationDidBecomeActive();
    EXPECT_FALSE(app.m_paused);
    EXPECT_TRUE(movie.player()->isPlaying());
    loop.runOnce(0.0);
    EXPECT_FALSE(movie.isMoviePlaying());
}

TEST_F(AppDelegateTest, TiltIsDeliveredOnlyWhileSwitchedOn)
{
    delegate->EnableAccelerator(true);
    EXPECT_TRUE(delegate->isAccelerationEnabled());
    // Switching on sets the delegate's own interval on the accelerometer; switching off sets it to
    // 0.
    EXPECT_EQ(Brevanto2AppDelegate::ACCELEROMETER_INTERVAL, accelerometer.updateInterval());
    EnableAccelerator(false); // through the glue
    EXPECT_FALSE(delegate->isAccelerationEnabled());
    EXPECT_EQ(0.0, accelerometer.updateInterval());
}

TEST_F(AppDelegateTest, KeysEditAVisibleLoginFieldElseReachTheGame)
{
    delegate->key('a', 65, true, false, false);
    EXPECT_EQ(std::vector<unsigned>{ 65 }, keys.keys);

    view->InitYouTubeLogin();
    view->ShowYouTubeLoginFields();
    delegate->key(9, 9, true, false, false); // tab focuses the user field
    delegate->textInput("me");
    // The key neither reaches the game nor adds an x: the field's characters come through
    // textInput, so its text stays "me".
    delegate->key('x', 88, true, false, false);
    EXPECT_EQ("me", view->login().userField().text());
    EXPECT_EQ(std::vector<unsigned>{ 65 }, keys.keys) << "an edited field takes every key";
    view->UninitYouTubeLogin();
}

// Outside a developer run the keyboard's keys stay out of the game; a
// script's keys are posted to it all the same.
TEST_F(AppDelegateTest, OnlyADeveloperRunTakesKeyboardKeysButPostedKeysAlwaysArrive)
{
    // The new delegate is built while the old one still exists; the assignment then destroys the
    // old one.
    delegate = std::make_unique<Brevanto2AppDelegate>(*view, movie, accelerometer, false);
    delegate->key('a', 65, true, false, false);
    EXPECT_TRUE(keys.keys.empty());
    Brevanto2AppDelegate::PostKey(0, 66, true, false, false);
    EXPECT_EQ(std::vector<unsigned>{ 66 }, keys.keys);
}

TEST_F(AppDelegateTest, GlueStartsAndStopsTheSpinner)
{
    // The glue functions take no view, so the spinner turning shows that they find this one
    // themselves.
    g_ShowYouTubeActivity();
    EXPECT_TRUE(view->login().activity().isAnimating());
    g_HideYouTubeActivity();
    EXPECT_FALSE(view->login().activity().isAnimating());
}

} // namespace
