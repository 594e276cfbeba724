/*
 * Drives the application object through its input, settings, trophy and view entry points and
 * compares the outcome with exact text or stored values. Input tests send engine events or raw
 * accelerometer readings in and read them back as lines from a receiver attached to the
 * application's event manager, which needs start() before listen(). Settings tests save through
 * the application, then load the profile file again to see what was really written. View tests
 * compare the ordered list of calls that a recording view kept.
 */
#include "support/ApplicationTestSupport.h"

#include "Core/IApplicationView.h"
#include "Data/Settings/GameProfile.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvAcceleration.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvMouseButton.h"
#include "EventManager/Events/EvMouseWheel.h"
#include "EventManager/IEventReceiver.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"
#include "IO/Audio/SoundManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "support/CapturedLog.h"
#include "support/StreamCapture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <limits>

namespace apptest {
namespace {

// Describes every event it hears in one line.
class EventLog : public IEventReceiver
{
public:
    // The event id alone decides the cast, so each id here must stay paired with the class that
    // carries it. An id without a case is still logged by number, so it shows up in the comparison
    // instead of being dropped.
    void onEvent(const IEvent* event, const EventManager*) override
    {
        char line[128];
        switch (event->getEventID()) {
        case EV_KEYBOARD: {
            const auto* key = static_cast<const EvKeyboard*>(event);
            std::snprintf(line, sizeof line, "key %d code=%d pressed=%d was=%d shift=%d ctrl=%d", key->m_character,
                          key->m_keyCode, key->m_pressed, key->m_wasPressed, key->m_shift, key->m_control);
            break;
        }
        case EV_MOUSE_BUTTON: {
            const auto* button = static_cast<const EvMouseButton*>(event);
            std::snprintf(line, sizeof line, "button %d pressed=%d at %d,%d", button->m_button, button->m_pressed,
                          button->m_x, button->m_y);
            break;
        }
        case EV_MOUSE_WHEEL:
            std::snprintf(line, sizeof line, "wheel %d", static_cast<const EvMouseWheel*>(event)->m_wheel);
            break;
        case EV_ACCELERATION: {
            const auto* tilt = static_cast<const EvAcceleration*>(event);
            std::snprintf(line, sizeof line, "tilt %g,%g,%g", tilt->m_x, tilt->m_y, tilt->m_z);
            break;
        }
        default:
            std::snprintf(line, sizeof line, "event %d", event->getEventID());
        }
        m_lines.push_back(line);
    }

    Log m_lines;
};

class RecordingView : public IApplicationView
{
public:
    void SetStatusBarOrientation(bool right) override
    {
        m_calls.push_back(right ? "orientation right" : "orientation left");
    }
    void UpdateAutoOrientation() override { m_calls.push_back("auto orientation"); }
    void ShowStatusBar(bool show) override { m_calls.push_back(show ? "show status bar" : "hide status bar"); }
    void EnableAccelerator(bool on) override { m_calls.push_back(on ? "accelerator on" : "accelerator off"); }
    // The two getters answer through the buffer and add nothing to m_calls, so the expected call
    // lists never show them.
    void GetYouTubeUser(char* buf, int size) override { std::snprintf(buf, size, "rider"); }
    void GetYouTubePassword(char* buf, int size) override { std::snprintf(buf, size, "secret"); }
    void InitYouTubeLogin() override { m_calls.push_back("init login"); }
    void UninitYouTubeLogin() override { m_calls.push_back("uninit login"); }
    void ShowYouTubeLoginFields() override { m_calls.push_back("show login"); }
    void HideYouTubeLoginFields() override { m_calls.push_back("hide login"); }

    Log m_calls;
};

engine::SEvent KeyEvent(wchar_t character, bool pressed)
{
    // The braces clear the fields not set below, which is why Control reads as ctrl=0 in the
    // expected lines.
    engine::SEvent event{};
    event.EventType = engine::EET_KEY_INPUT_EVENT;
    event.KeyInput.Char = character;
    // Key code and Shift are the same for every event, so a test's lines differ only by character
    // and pressed state; they come back as code=65 and shift=1.
    event.KeyInput.Key = 65;
    event.KeyInput.PressedDown = pressed;
    event.KeyInput.Shift = true;
    return event;
}

engine::SEvent MouseEvent(engine::EMOUSE_INPUT_EVENT kind, engine::s32 x, engine::s32 y, engine::f32 wheel = 0.0f)
{
    engine::SEvent event{};
    event.EventType = engine::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = kind;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    event.MouseInput.Wheel = wheel;
    return event;
}

class ApplicationServicesTest : public ApplicationTest
{
protected:
    void listen()
    {
        // attach only queues a request, but the next raise applies it before delivering, so the
        // first event sent after listen() is heard already.
        for (int id : { EV_KEYBOARD, EV_MOUSE_BUTTON, EV_MOUSE_WHEEL, EV_ACCELERATION })
            m_app.m_eventManager->attach(id, &m_events);
    }

    // Reads the file into a fresh profile, so the values come from what was stored and not from
    // the application's memory. A failed load is reported with EXPECT because ASSERT cannot be
    // used in a function that returns a value; the profile is returned either way.
    GameProfile storedProfile()
    {
        GameProfile profile;
        EXPECT_TRUE(profile.Load(GameProfile::s_gameProfileResource));
        return profile;
    }

    EventLog m_events;
    // Destroyed with this fixture, before the base fixture's own members, so tests that hand it to
    // the application set the view back to null as their last step.
    RecordingView m_view;
};

TEST_F(ApplicationServicesTest, KeyEventsCarryThePreviousStateOfTheirCharacter)
{
    start();
    listen();
    // Press, release, press of the same character: the previous state reported is 0, then 1, then
    // 0 again.
    for (bool pressed : { true, false, true })
        EXPECT_TRUE(m_app.OnEvent(KeyEvent(L'a', pressed)));
    EXPECT_TRUE(m_app.OnEvent(KeyEvent(static_cast<wchar_t>(300), true))); // outside the table
    // A character inside the table would report was=1 on a second press. 300 has no slot to
    // remember the first one, so it reports was=0 again, yet the event is still delivered.
    EXPECT_TRUE(m_app.OnEvent(KeyEvent(static_cast<wchar_t>(300), true)));
    EXPECT_EQ(m_events.m_lines,
              (Log{ "key 97 code=65 pressed=1 was=0 shift=1 ctrl=0", "key 97 code=65 pressed=0 was=1 shift=1 ctrl=0",
                    "key 97 code=65 pressed=1 was=0 shift=1 ctrl=0", "key 300 code=65 pressed=1 was=0 shift=1 ctrl=0",
                    "key 300 code=65 pressed=1 was=0 shift=1 ctrl=0" }));
}

TEST_F(ApplicationServicesTest, MouseEventsBecomeButtonAndWheelEvents)
{
    start();
    listen();
    EXPECT_TRUE(m_app.OnEvent(MouseEvent(engine::EMIE_MMOUSE_PRESSED_DOWN, 10, 20)));
    // Coordinates come out narrowed to 16 bits: 70000 - 65536 = 4464, while -5 fits and stays as
    // it is.
    EXPECT_TRUE(m_app.OnEvent(MouseEvent(engine::EMIE_MMOUSE_LEFT_UP, 70000, -5)));
    // The wheel value is cut toward zero, so -2.7 gives -2 and not -3. Infinity has no integer
    // value, and converting it directly would be undefined in C++; the expected result is 0.
    EXPECT_TRUE(m_app.OnEvent(MouseEvent(engine::EMIE_MOUSE_WHEEL, 0, 0, -2.7f)));
    EXPECT_TRUE(m_app.OnEvent(MouseEvent(engine::EMIE_MOUSE_WHEEL, 0, 0, std::numeric_limits<float>::infinity())));
    // Moves and the left button are accepted, so OnEvent returns true, but they add no line to the
    // log. Only the event of another type below returns false.
    EXPECT_TRUE(m_app.OnEvent(MouseEvent(engine::EMIE_MOUSE_MOVED, 1, 1)));
    EXPECT_TRUE(m_app.OnEvent(MouseEvent(engine::EMIE_LMOUSE_PRESSED_DOWN, 1, 1)));
    engine::SEvent other{};
    other.EventType = engine::EET_USER_EVENT;
    EXPECT_FALSE(m_app.OnEvent(other));
    EXPECT_EQ(m_events.m_lines,
              (Log{ "button 1 pressed=1 at 10,20", "button 1 pressed=0 at 4464,-5", "wheel -2", "wheel 0" }));
}

TEST_F(ApplicationServicesTest, TiltReadingsArriveInTheGamesAxes)
{
    start();
    listen();
    m_app.m_accelerometer->moved(0.0f, 0.0f, -1.0f);
    m_app.m_accelerometer->moved(0.5f, -0.25f, 0.0f);
    // Each axis has its sign turned: 0.5, -0.25, 0 becomes -0.5, 0.25, -0. The zeros are negative
    // ones, which %g prints as -0.
    EXPECT_EQ(m_events.m_lines, (Log{ "tilt -0,-0,1", "tilt -0.5,0.25,-0" }));
}

TEST_F(ApplicationServicesTest, WithoutASettingsFileTheOrientationFollowsTheDevice)
{
    m_app.SetView(&m_view);
    // Starts from a value other than AUTO, so the check below proves that the failed load changed
    // it.
    m_app.m_orientationStyle = Application::ORIENTATION_NORMAL;
    {
        testsupport::OutputCapture printed;
        EXPECT_FALSE(m_app.LoadOrientationStyle());
        // Only the end of the output is compared, so text printed before this trace does not
        // matter.
        EXPECT_THAT(printed.out.take(), testing::EndsWith("---------UpdateAutoOrientation()\n"));
    }
    EXPECT_EQ(m_app.m_orientationStyle, Application::ORIENTATION_AUTO);
    EXPECT_EQ(m_view.m_calls, (Log{ "auto orientation" }));

    m_app.m_language = 3;
    // No record exists yet, so this save has to create one. Apart from the language, the fields
    // checked below must equal those of a newly built GameProfile.
    EXPECT_TRUE(m_app.SaveLanguage());
    const GameProfile stored = storedProfile();
    const GameProfile defaults;
    EXPECT_EQ(stored.m_language, 3);
    EXPECT_EQ(stored.m_orientationStyle, defaults.m_orientationStyle);
    EXPECT_EQ(stored.m_invertY, defaults.m_invertY);
    EXPECT_EQ(stored.m_effectsVolume, defaults.m_effectsVolume);
    m_app.SetView(nullptr);
}

TEST_F(ApplicationServicesTest, EachSaveReplacesOneFieldOfTheStoredRecord)
{
    m_app.SetView(&m_view);
    m_app.m_orientationStyle = Application::ORIENTATION_NORMAL;
    m_app.m_invertY = -1;
    m_app.m_leftHanded = true;
    // This flag is stored the other way round: false is written as music type 1. It is a static
    // member that outlives the fixture, so the test sets it back to true at the end.
    Application::s_gameMusicUsed = false;
    // Volumes are stored as whole percent with the fraction dropped: 0.555 becomes 55, and 0.3
    // becomes 30.
    SoundManager::getInstance().setSfxVolume(0.555f);
    SoundManager::getInstance().setMusicVolume(0.3f);
    // Five saves go to the same record one after the other. Each must keep what the earlier ones
    // wrote, or the fields checked below would not all hold their new values at once.
    EXPECT_TRUE(m_app.SaveOrientationStyle());
    EXPECT_TRUE(m_app.SaveInvertY());
    EXPECT_TRUE(m_app.SaveToggleControls());
    EXPECT_TRUE(m_app.SaveMusicType());
    EXPECT_TRUE(m_app.SaveVolume());
    const GameProfile stored = storedProfile();
    EXPECT_EQ(stored.m_orientationStyle, 0);
    EXPECT_EQ(stored.m_invertY, -1);
    EXPECT_EQ(stored.m_controlsFlipped, 1);
    EXPECT_EQ(stored.m_musicType, 1);
    EXPECT_EQ(stored.m_effectsVolume, 55);
    EXPECT_EQ(stored.m_musicVolume, 30);

    // Moved away from the saved style, so that NORMAL afterwards can only come from the stored
    // record.
    m_app.m_orientationStyle = Application::ORIENTATION_AUTO;
    {
        testsupport::OutputCapture printed;
        EXPECT_TRUE(m_app.LoadOrientationStyle());
        EXPECT_EQ(printed.out.take(), "---------SetStatusBarOrientation(false)\n");
        EXPECT_EQ(printed.err.take(), "");
    }
    EXPECT_EQ(m_app.m_orientationStyle, Application::ORIENTATION_NORMAL);
    EXPECT_EQ(m_view.m_calls, (Log{ "orientation left" }));
    Application::s_gameMusicUsed = true;
    m_app.SetView(nullptr);
}

// The language choice saved on a full disk says so, as every save does.
TEST_F(ApplicationServicesTest, ALanguageSaveThatFailsIsLoggedAndKeepsTheOldFile)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    m_app.m_language = 2;
    // This save must work first, so that there is an old file to keep. The log is captured only
    // after it.
    ASSERT_TRUE(m_app.SaveLanguage());
    const std::string documents = FileSystemIPhone::getDocumentsPath();
    // A save writes to this temporary name first, and the link sends that write to a device that
    // always answers "No space left on device". create_symlink throws if the name exists, so the
    // successful save above must have left no temporary file behind.
    std::filesystem::create_symlink("/dev/full", documents + "gameprofile.sav.tmp");
    m_app.m_language = 4;
    testsupport::CaptureLog();
    EXPECT_FALSE(m_app.SaveLanguage());
    EXPECT_EQ("ERROR: could not save \"gameprofile.sav\": No space left on device; the file is left as it was\n",
              testsupport::CapturedLog());
    // The failed write never reached the real file, so it still holds 2 and not 4.
    EXPECT_EQ(storedProfile().m_language, 2);
}

TEST_F(ApplicationServicesTest, AnUnknownStoredOrientationStyleShowsAFixedLandscape)
{
    GameProfile profile;
    profile.m_orientationStyle = 7;
    // Saved through the profile itself, because the application's own save would write its current
    // style instead of 7.
    ASSERT_TRUE(profile.Save(GameProfile::s_gameProfileResource));
    testsupport::CaptureLog();
    // The load still returns true: one unusable setting does not make the whole record fail. Two
    // lines are expected, first the damaged setting and then the style used in its place.
    EXPECT_TRUE(m_app.LoadOrientationStyle());
    EXPECT_EQ("ERROR: \"gameprofile.sav\" is damaged: its orientation style is 7; that setting is not used\n"
              "ERROR: unknown orientation style 7 in the settings, NORMAL used\n",
              testsupport::CapturedStreams().err);
    EXPECT_EQ(m_app.m_orientationStyle, Application::ORIENTATION_NORMAL);
}

TEST_F(ApplicationServicesTest, TrophyQueueAndChallengeGroups)
{
    // An empty queue answers -1, and removing from it does nothing.
    EXPECT_FALSE(m_app.HasUnlockedTrophy());
    EXPECT_EQ(m_app.GetUnlockedTrophy(), -1);
    m_app.RemoveUnlockedTrophy();
    m_app.UnlockTrophy(3); // earned trophies are not queued
    EXPECT_FALSE(m_app.HasUnlockedTrophy());
    // The queue is filled directly, and the oldest entry leaves first: 4 is shown until it is
    // removed, then 9.
    m_app.m_unlockedTrophies = { 4, 9 };
    EXPECT_EQ(m_app.GetUnlockedTrophy(), 4);
    m_app.RemoveUnlockedTrophy();
    EXPECT_EQ(m_app.GetUnlockedTrophy(), 9);

    for (int refused : { -1, 0, 13, 41 })
        EXPECT_FALSE(m_app.SetChallengeCompletedForTrophy(refused)) << refused;
    // Group 0: challenges 1, 2, 6, 10, 18, 23, 26, 29, 34.
    for (int challenge : { 1, 2, 6, 10, 18, 23, 26, 29 })
        m_app.m_challengeValues[challenge - 1].value = 100;
    // Eight of the nine challenges have a value, and 34 is still missing, so the group is not
    // complete. Challenge numbers start at 1 and the array at 0, hence the - 1.
    EXPECT_FALSE(m_app.SetChallengeCompletedForTrophy(1));
    // A value of 5 completes the group just as 100 does for the others.
    m_app.m_challengeValues[34 - 1].value = 5;
    EXPECT_TRUE(m_app.SetChallengeCompletedForTrophy(1));
    // Challenge 3 is not in group 0, so that group being complete does not help it.
    EXPECT_FALSE(m_app.SetChallengeCompletedForTrophy(3));
}

TEST_F(ApplicationServicesTest, ViewCallsAreForwardedAndSafeWithoutAView)
{
    // Filled beforehand to show that the call without a view empties the buffer instead of leaving
    // the old text in it.
    char text[16] = "stale";
    m_app.GetYouTubeUser(text, sizeof text);
    EXPECT_STREQ(text, "");
    m_app.ShowStatusBar(true);
    m_app.EnableAccelerator(true);

    m_app.SetView(&m_view);
    m_app.GetYouTubeUser(text, sizeof text);
    EXPECT_STREQ(text, "rider");
    m_app.GetYouTubePassword(text, sizeof text);
    EXPECT_STREQ(text, "secret");
    m_app.ShowStatusBar(false);
    m_app.InitYouTubeLogin();
    m_app.ShowYouTubeLoginFields();
    m_app.HideYouTubeLoginFields();
    m_app.UninitYouTubeLogin();
    m_app.EnableAccelerator(true);
    m_app.EnableAccelerator(false);
    // The calls made before the view was set are not repeated to it, so the list begins with the
    // first call after SetView.
    EXPECT_EQ(m_view.m_calls,
              (Log{ "hide status bar", "init login", "show login", "hide login", "uninit login", "accelerator on",
                    "accelerator off" }));
    m_app.SetView(nullptr);
}

} // namespace
} // namespace apptest
