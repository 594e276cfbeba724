// The developer keys of play: what a fresh press, a held key's repeat and
// a release do.

#include "PlayStateFixture.h"

#include "EventManager/Events/EvKeyboard.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/SoundManager.h"

namespace playstate {
namespace {

using Strings = std::vector<std::string>;

// Raises keyboard events through the application and reads their effect from the recorded calls of
// the fake world and skater, or from the play state and the sound manager. Each test loads the
// play state first. Events are told apart by the pair of pressed and wasPressed: true and false is
// a fresh press, true and true a held key's repeat, false and true a release.
class PlayStateKeysTest : public PlayStateTest
{
protected:
    void key(int code, bool pressed, bool wasPressed)
    {
        m_app.RaiseEvent(EvKeyboard(code, code, pressed, wasPressed, false, false, false));
    }
    void keystroke(int code)
    {
        key(code, true, false);
        key(code, false, true);
    }
    // The world's and the skater's calls, then forgotten.
    Strings takeAllCalls()
    {
        // The two logs are joined with the world's first, so the result does not show how world
        // and skater calls interleaved.
        Strings calls = takeWorldCalls();
        calls.insert(calls.end(), skater().m_calls.begin(), skater().m_calls.end());
        skater().m_calls.clear();
        return calls;
    }
};

TEST_F(PlayStateKeysTest, FreshPressesRunTheCameraAndSkaterKeys)
{
    enterLoaded();
    const struct
    {
        int code;
        Strings press;
        Strings release;
    } cases[] = {
        { 'B', { "camera anim cinematic03" }, {} },
        { 'N', { "camera anim cinematic01" }, {} },
        { 'O', { "camera anim cinematic04" }, { "camera anim " } },
        { 'F', { "change facing" }, {} },
        { 'G', { "prepare goofiness", "change goofiness" }, {} },
        { 'I', { "test leak" }, {} },
        { 'Z', {}, {} },
    };
    // Loading has already logged calls such as "load 0", which would otherwise count against the
    // first key.
    takeAllCalls();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.code));
        key(c.code, true, false);
        EXPECT_EQ(takeAllCalls(), c.press);
        key(c.code, true, true);
        EXPECT_TRUE(takeAllCalls().empty()) << "a held key's repeat";
        key(c.code, false, true);
        EXPECT_EQ(takeAllCalls(), c.release);
        key(c.code, false, false);
        EXPECT_TRUE(takeAllCalls().empty()) << "a release of a key that was up";
    }
}

TEST_F(PlayStateKeysTest, HFlipsTheHudOnceAKeystrokeWhenTheKeyComesUp)
{
    GS3DStuff& state = enterLoaded();
    key('H', true, false);
    EXPECT_FALSE(state.IsHudHidden());
    key('H', true, true);
    EXPECT_FALSE(state.IsHudHidden());
    // Only this release flips the HUD; the press and the repeat before it left it showing.
    key('H', false, true);
    EXPECT_TRUE(state.IsHudHidden());
    keystroke('H');
    EXPECT_FALSE(state.IsHudHidden());
}

TEST_F(PlayStateKeysTest, MTogglesThePauseMenuWithItsSounds)
{
    GS3DStuff& state = enterLoaded();
    SoundManager& sounds = *m_app.m_soundManager;
    const int pauseSound = FileManager::_GetId("mem_sfx_menu_pause_wav");
    keystroke('M');
    EXPECT_TRUE(state.IsMenuShown());
    EXPECT_TRUE(sounds.AreSoundsPaused());
    // A negative id means the pack has no such sound, and the check is skipped.
    if (pauseSound >= 0) {
        EXPECT_TRUE(sounds.IsSoundPlaying(pauseSound, 0)) << "the pause sound itself plays on";
    }
    key('M', true, true);
    EXPECT_TRUE(state.IsMenuShown()) << "a held key's repeat";
    keystroke('M');
    EXPECT_FALSE(state.IsMenuShown());
    EXPECT_FALSE(sounds.AreSoundsPaused());
}

} // namespace
} // namespace playstate
