// The game-wide script functions, through recording fakes of the game.

#include "ScriptTestSupport.h"

#include "Game/Scripts/SkateScriptWrapper.h"
#include "support/CapturedLog.h"
#include "support/FakeScriptHost.h"
#include "support/TestResourceRegistry.h"

#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Runs script calls on a SkateScriptWrapper and checks what reaches the game. A FakeScriptHost
// takes the place of the world, the skater, the control, the sound and the music; it installs
// itself when constructed, and its sound and music parts record the calls they get as lines of
// text. Sound names are turned into ids through the resource registry. A test sets fields of the
// fake, evaluates a call and compares the recorded lines or the returned token.
Code N(float value)
{
    return Code::Number(value);
}

Code S(const char* text)
{
    return Code::Text(text);
}

class SkateScriptWrapperTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The order fixes the ids in the expected lines: hit_wav is 0, bgm_01_wav 1, win1_wav 3
        // and lose_wav 4.
        for (const char* name : { "hit_wav", "bgm_01_wav", "skater_fall_wav_2", "win1_wav", "lose_wav" })
            m_registry.Add(name, name);
        ASSERT_TRUE(m_registry.Install());
        m_host = std::make_unique<FakeScriptHost>();
        m_object = std::make_unique<SkateScriptWrapper>();
    }

    void TearDown() override
    {
        // The object goes while the host is still installed, and both go before the base class
        // destroys the automat manager. The base TearDown has to be called here because this
        // override takes its place.
        m_object.reset();
        m_host.reset();
        ScriptTest::TearDown();
    }

    Token Eval(const Code& code) { return m_object->Execute(Compile(code)); }

    TestResourceRegistry m_registry;
    std::unique_ptr<FakeScriptHost> m_host;
    std::unique_ptr<SkateScriptWrapper> m_object;
};

TEST_F(SkateScriptWrapperTest, TableFollowsTheConvention)
{
    const int first = Automat::FindFunction("SkateScriptWrapperdummy_fn");
    // Scriptable's own table takes 20 indices and this one follows directly. An entry added to
    // either table ahead of a tested function shifts these numbers.
    EXPECT_EQ(Automat::FindFunction("Scriptabledummy_fn") + 20, first);
    EXPECT_EQ(first + 14, Automat::FindFunction("IsGamePaused"));
    EXPECT_EQ(-1, m_object->GetType());
    // Built-ins stay reachable through the derived dispatch.
    Eval(Code::Fn("Set", { S("x"), N(1) }));
    EXPECT_TRUE(m_object->Variables().FindNamed("x"));
}

TEST_F(SkateScriptWrapperTest, PlaySound)
{
    struct Case
    {
        const char* name;
        // Runs on a new host before the call. Fields it leaves alone keep the fake's defaults.
        std::function<void(FakeScriptHost&)> setUp;
        Code call;
        // Compared in full and in order, so one call too many fails the case. An empty list means
        // that no call may arrive.
        Lines sound;
        Lines music;
        int fallSounds;
    };
    const auto none = [](FakeScriptHost&) {};
    const Code hit = Code::Fn("PlaySound", { S("hit_wav") });
    // Volume is a percentage, cut to an integer before it becomes a gain: 50.7 gives 50, then 0.5.
    // The fade-in is cut too, 200.9 to 200, while pitch keeps its fraction. A jingle first stops
    // an earlier jingle, then notes the id of the soundtrack that is playing, here 7, pauses the
    // music and plays last. With no soundtrack playing, no id is noted.
    const Case cases[] = {
        { "defaults", none, hit, { "playEx 0 loop=0 gain=1 fade=0 pitch=1" }, {}, 0 },
        { "named arguments",
          none,
          Code::Fn("PlaySound", {},
                   { { "name", S("hit_wav") },
                     { "loop", N(1) },
                     { "volume", N(50.7f) },
                     { "pitch", N(1.5f) },
                     { "fadein", N(200.9f) } }),
          { "playEx 0 loop=1 gain=0.5 fade=200 pitch=1.5" },
          {},
          0 },
        { "volumes below 100 are heard",
          none,
          Code::Fn("PlaySound", { S("hit_wav") }, { { "volume", N(99) } }),
          { "playEx 0 loop=0 gain=0.99 fade=0 pitch=1" },
          {},
          0 },
        { "pause menu", [](FakeScriptHost& h) { h.m_inGameMenuShown = true; }, hit, {}, {}, 0 },
        { "dialog", [](FakeScriptHost& h) { h.m_dialogHudShown = true; }, hit, {}, {}, 0 },
        { "unknown sound", none, Code::Fn("PlaySound", { S("nope_wav") }), {}, {}, 0 },
        { "no name", none, Code::Fn("PlaySound", { N(3) }), {}, {}, 0 },
        { "fading world",
          [](FakeScriptHost& h) { h.m_world.m_fading = true; },
          hit,
          { "StopAllSFX '' 0", "playEx 0 loop=0 gain=1 fade=0 pitch=1" },
          {},
          0 },
        { "game soundtrack",
          none,
          Code::Fn("PlaySound", { S("bgm_01_wav") }),
          { "playEx 1 loop=0 gain=1 fade=0 pitch=1" },
          { "track bgm_01_wav", "paused 0" },
          0 },
        { "music library",
          [](FakeScriptHost& h) {
              // Both fields are needed: with the game's music off and no library available, the
              // next case expects no call at all.
              h.m_gameMusicUsed = false;
              h.m_musicLibraryAvailable = true;
          },
          Code::Fn("PlaySound", { S("bgm_01_wav") }),
          {},
          { "play 1" },
          0 },
        { "no music at all",
          [](FakeScriptHost& h) { h.m_gameMusicUsed = false; },
          Code::Fn("PlaySound", { S("bgm_01_wav") }),
          {},
          {},
          0 },
        { "fall sound", none, Code::Fn("PlaySound", { S("skater_fall_wav_2") }), {}, {}, 1 },
        { "fall sound without skater",
          [](FakeScriptHost& h) { h.m_world.m_skater = nullptr; },
          Code::Fn("PlaySound", { S("skater_fall_wav_2") }),
          {},
          {},
          0 },
        { "jingle",
          [](FakeScriptHost& h) { h.m_sound.m_playingBgm = 7; },
          Code::Fn("PlaySound", { S("win1_wav") }),
          { "StopPlayingWinLoseBGM -1 0", "FindPlayingBGMId", "SetPausedBGMId 7", "PauseAllBGM ''",
            "playEx 3 loop=0 gain=1 fade=0 pitch=1" },
          {},
          0 },
        { "jingle without soundtrack playing",
          none,
          Code::Fn("PlaySound", { S("lose_wav") }),
          { "StopPlayingWinLoseBGM -1 0", "FindPlayingBGMId", "PauseAllBGM ''",
            "playEx 4 loop=0 gain=1 fade=0 pitch=1" },
          {},
          0 },
        { "jingle over library music",
          [](FakeScriptHost& h) {
              // Over library music the jingle itself is dropped, and no call goes to the music
              // either.
              h.m_gameMusicUsed = false;
              h.m_musicLibraryAvailable = true;
          },
          Code::Fn("PlaySound", { S("lose_wav") }),
          {},
          {},
          0 },
    };
    for (const Case& c : cases) {
        // Recorded calls add up on a host, so each case gets a new pair. The object is released
        // before its host, as in TearDown.
        m_object.reset();
        m_host.reset(); // uninstalls itself: before the next one installs
        m_host = std::make_unique<FakeScriptHost>();
        m_object = std::make_unique<SkateScriptWrapper>();
        c.setUp(*m_host);
        Eval(c.call);
        EXPECT_EQ(c.sound, m_host->m_sound.m_calls) << c.name;
        EXPECT_EQ(c.music, m_host->m_music.m_calls) << c.name;
        EXPECT_EQ(c.fallSounds, m_host->m_skater.m_fallSounds) << c.name;
    }
}

TEST_F(SkateScriptWrapperTest, SoundAndMusicCommands)
{
    // Id 0 is hit_wav. An unknown name is still asked about, as id -1, and the answer is 0.
    m_host->m_sound.m_playing.insert(0);
    m_host->m_sound.m_playingPattern = "bgm";
    EXPECT_EQ(1.0f, Eval(Code::Fn("IsSoundPlaying", { S("hit_wav") })).AsFloat());
    EXPECT_EQ(0.0f, Eval(Code::Fn("IsSoundPlaying", { S("nope") })).AsFloat());
    EXPECT_EQ(1.0f, Eval(Code::Fn("IsSoundExtPlaying", { S("bgm") })).AsFloat());
    EXPECT_EQ(0.0f, Eval(Code::Fn("IsSoundExtPlaying", { N(1) })).AsFloat());
    Eval(Code::Fn("ResumeAllBGM"));
    Eval(Code::Fn("PauseAllBGM"));
    Eval(Code::Fn("PlayRandomBGM", {}, { { "volume", N(40) } }));
    Eval(Code::Fn("StopAllSounds", {}, { { "fadeout", N(300) } }));
    Eval(Code::Fn("StopSound", {}, { { "name", S("hit_wav") }, { "fadeout", N(10) } }));
    // Commands for an unknown sound stop before the host. Together with the two extension calls
    // that carry no text, they account for the 4 of the 14 calls that leave no line.
    Eval(Code::Fn("StopSound", { S("nope") }));
    Eval(Code::Fn("StopSoundsExtentions", {}, { { "ext", S("wav") } }));
    Eval(Code::Fn("StopSoundsExtentions"));
    Eval(Code::Fn("SetVolume", { S("bgm_01_wav") }, { { "volume", N(50) } }));
    Eval(Code::Fn("SetVolume", { S("nope") }));
    const Lines expected = { "IsSoundPlaying 0",  "IsSoundPlaying -1", "IsSoundExtPlaying bgm",
                             "ResumeAllBGM -1",   "PauseAllBGM ''",    "PlayRandomBGM 0.4",
                             "stopAllSounds 300", "stop 0 10",         "stopSoundsExtentions wav 0",
                             "SetVolume 1 0.5" };
    EXPECT_EQ(expected, m_host->m_sound.m_calls);
}

TEST_F(SkateScriptWrapperTest, GameObjectsAndThePausedFlag)
{
    EXPECT_EQ(&m_host->m_world, Eval(Code::Fn("GetWorld")).AsObject());
    EXPECT_EQ(&m_host->m_skater, Eval(Code::Fn("GetSkater")).AsObject());
    EXPECT_EQ(&m_host->m_control, Eval(Code::Fn("GetControl")).AsObject());
    EXPECT_EQ(0.0f, Eval(Code::Fn("IsGamePaused")).AsFloat());
    // The flag belongs to the skater and IsGamePaused reads it there, so once the world has no
    // skater the answer is 0 again.
    m_host->m_skater.m_paused = true;
    EXPECT_EQ(1.0f, Eval(Code::Fn("IsGamePaused")).AsFloat());
    // Asked of the skater object itself, as its own automats do.
    EXPECT_EQ(1.0f, Eval(Code::Method(Code::Fn("GetSkater"), "IsGamePaused")).AsFloat());
    EXPECT_EQ(1, m_host->m_skater.GetType());

    m_host->m_world.m_skater = nullptr;
    EXPECT_EQ(0.0f, Eval(Code::Fn("IsGamePaused")).AsFloat());
    // A missing skater comes back as an object token that holds null, not as a number. A method
    // call on it is refused like one on any other value that is no object, which leaves the 3.
    const Token none = Eval(Code::Fn("GetSkater"));
    EXPECT_EQ(Token::kObject, none.m_type);
    EXPECT_EQ(nullptr, none.AsObject());
    testsupport::CaptureLog();
    EXPECT_EQ(3.0f, Eval(N(3).Then(Code::Method(Code::Fn("GetSkater"), "IsGamePaused"))).AsFloat());
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("not an object"));
}

TEST_F(SkateScriptWrapperTest, WithoutAHostTheFunctionsDoNothing)
{
    // From here on no host is installed: the getters give a null object and the questions give 0.
    // For the three commands at the end the test asks only that they return.
    m_host.reset();
    for (const char* function : { "GetWorld", "GetSkater", "GetControl" })
        EXPECT_EQ(nullptr, Eval(Code::Fn(function)).AsObject()) << function;
    EXPECT_EQ(0.0f, Eval(Code::Fn("IsGamePaused")).AsFloat());
    EXPECT_EQ(0.0f, Eval(Code::Fn("IsSoundPlaying", { S("hit_wav") })).AsFloat());
    Eval(Code::Fn("PlaySound", { S("hit_wav") }));
    Eval(Code::Fn("StopSound", { S("hit_wav") }));
    Eval(Code::Fn("SetVolume", { S("hit_wav") }));
}

} // namespace
