// The Flash commands every menu shares, sent as a movie sends them: the
// answers in root variables, the settings in the application and in
// "gameprofile.sav", and the sounds on the real sound engine.
#include "Core/Application.h"
#include "Data/Settings/GameProfile.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/CSound.h"
#include "IO/Audio/SoundManager.h"
#include "Text/StringMgr.h"
#include "packkit/MenuMovieKit.h"
#include "support/MenuHarness.h"
#include "swfplayer/swfplayer_host.h"
#include "support/StreamCapture.h"

#include <optional>

namespace {

using testsupport::HarnessMenu;

// Sends commands to a HarnessMenu through OnFSCommand(), as a name and an argument string, and
// checks where each effect lands: a root variable of the movie, a field of the application, the
// saved profile or the sound engine. One test taps a button instead, so the command travels from
// the movie itself. SetUp() builds a small movie with that button and opens it. The application,
// its sound manager and the profile file outlive a single command, so tests that send several put
// this state back between them.
class MenuCommandsTest : public testsupport::MenuHarness
{
protected:
    void SetUp() override
    {
        packkit::MenuMovieKit kit;
        kit.button("btn_click", { 20, 20, 80, 40 }, "PlaySound", "mem_sfx_clic_wav");
        // Queued before MenuHarness::SetUp() runs, so that commands.swf is in place when Init()
        // opens it below.
        m_extraFiles.push_back({ "commands.swf", kit.finish() });
        MenuHarness::SetUp();
        menu = &makeMenu<HarnessMenu>();
        menu->Init("./commands.swf");
        // The callback looks up menu when it runs, so frames played by tap() and advance() update
        // the menu made here.
        m_update = [this] { menu->Update(); };
    }

    std::string root(const char* name) { return rootText(menu->movie(), name); }
    // Gives nothing when the profile cannot be loaded, which is how the tests tell that a command
    // wrote no file; a default profile is never passed off as a saved one.
    std::optional<GameProfile> savedProfile()
    {
        GameProfile profile;
        if (!profile.Load(GameProfile::s_gameProfileResource))
            return std::nullopt;
        return profile;
    }
    SoundManager& sounds() { return *m_app.m_soundManager; }
    static int id(const char* name) { return FileManager::_GetId(name); }

    HarnessMenu* menu = nullptr;
};

TEST_F(MenuCommandsTest, AnswersGoToTheirRootVariables)
{
    // The rows pin how names and arguments are matched. GetString is found anywhere inside the
    // name but only in its exact case, so "xGetStringx" answers and "getstring" does not. An
    // argument without "::" leaves the variable alone, while an unknown table or key writes an
    // empty text. removeAccent changes the text in language 1 and passes it through in language 0.
    const struct
    {
        const char* command;
        const char* args;
        int language;
        const char* variable;
        const char* expected;
    } cases[] = {
        { "GetString", "MENU::PLAY", 0, "retval", "Skate" },
        { "xGetStringx", "MENU::OPTIONS", 0, "retval", "Options" },
        { "getstring", "MENU::PLAY", 0, "retval", "before" },
        { "GetString", "MENU::NONE", 0, "retval", "" },
        { "GetString", "NOTABLE::PLAY", 0, "retval", "" },
        { "GetString", "MENUPLAY", 0, "retval", "before" },
        { "GetString", "MENU::", 0, "retval", "" },
        { "GetConstant", "System::FRAME_RATE", 0, "retval", "30" },
        { "GetConstantGetString", "System::STEP_MS", 0, "retval", "" }, // GetString's row comes first
        { "GetConstant", "System.FRAME_RATE", 0, "retval", "before" },
        { "toUpper", "àbç", 0, "tempo_text", "ÀBç" },
        { "toUpper", "èöüÿ1a", 0, "tempo_text", "ÈÖÜÿ1A" },
        { "removeAccent", "élève", 1, "curr_titre_challenge", "eleve" },
        { "removeAccent", "élève", 0, "curr_titre_challenge", "élève" },
        { "removeAccent", "çà€ÿ", 1, "curr_titre_challenge", "caby" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        m_app.m_language = c.language;
        // The marker separates a command that did nothing, which leaves "before", from one that
        // answered with an empty text.
        menu->SetFlashVariable(c.variable, "before");
        menu->OnFSCommand(c.command, c.args);
        EXPECT_EQ(root(c.variable), c.expected);
    }
}

TEST_F(MenuCommandsTest, SettingsChangeTheApplicationAndAreSaved)
{
    // A change either saves the profile with the field, or leaves no file.
    const struct
    {
        const char* what;
        const char* command;
        const char* args;
        std::function<bool(const Application&)> applied;
        std::function<bool(const GameProfile&)> saved; // null: no file written
    } cases[] = {
        { "language by its code, any case", "SETLANGUAGE", "jp",
          [](const Application& app) { return app.m_language == 5; },
          [](const GameProfile& p) { return p.m_language == 5; } },
        { "an unknown code changes nothing", "SetLanguage", "xx",
          [](const Application& app) { return app.m_language == 0; }, nullptr },
        { "Y inverted", "toggleYInvert", "", [](const Application& app) { return app.m_invertY == -1; },
          [](const GameProfile& p) { return p.m_invertY == -1; } },
        { "controls flipped", "toggleLeftHanded", "", [](const Application& app) { return app.m_leftHanded; },
          [](const GameProfile& p) { return p.m_controlsFlipped == 1; } },
        { "orientation fixed", "SetOrientation", "normal",
          [](const Application& app) { return app.m_orientationStyle == 0; },
          [](const GameProfile& p) { return p.m_orientationStyle == 0; } },
        { "another orientation word is saved unchanged", "SetOrientation", "foo",
          [](const Application& app) { return app.m_orientationStyle == 1; },
          [](const GameProfile& p) { return p.m_orientationStyle == 1; } },
        { "music volume", "setVolume_Music", "40",
          [](const Application& app) { return app.m_soundManager->getMusicVolume() == 0.4f; },
          [](const GameProfile& p) { return p.m_musicVolume == 40; } },
        { "effects volume from no number", "setVolume_SFX", "loud",
          [](const Application& app) { return app.m_soundManager->getSfxVolume() == 0.0f; },
          [](const GameProfile& p) { return p.m_effectsVolume == 0; } },
        { "the soundtrack chosen already", "setMusicType", "0",
          [](const Application&) { return Application::s_gameMusicUsed; }, nullptr },
        { "the library without one", "setMusicType", "1",
          [](const Application&) { return Application::s_gameMusicUsed; }, nullptr },
        { "neither", "setMusicType", "7", [](const Application&) { return Application::s_gameMusicUsed; }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the file saved by the previous row would be read as this row's result.
        std::remove((m_folder.path() + "Documents/gameprofile.sav").c_str());
        // The starting values differ from what the changing rows expect, so a command that does
        // nothing fails: language 0 against 5, Y factor 1 against -1, orientation 1 against 0.
        m_app.m_language = 0;
        m_app.m_invertY = 1;
        m_app.m_leftHanded = false;
        m_app.m_orientationStyle = 1;
        Application::s_gameMusicUsed = true;
        menu->OnFSCommand(c.command, c.args);
        EXPECT_TRUE(c.applied(m_app));
        const std::optional<GameProfile> profile = savedProfile();
        // Must stop the test on a mismatch, because the next step would otherwise call an empty
        // std::function when a file turns up that no row expected.
        ASSERT_EQ(profile.has_value(), c.saved != nullptr);
        if (profile) {
            EXPECT_TRUE(c.saved(*profile));
        }
    }
    // The three setMusicType rows ran with the soundtrack already in use, so none of them may have
    // set this variable.
    EXPECT_EQ(root("musicType"), "(none)") << "no music type was reported";
}

TEST_F(MenuCommandsTest, LanguageReachesTextsMovieAndFonts)
{
    menu->OnFSCommand("SetLanguage", "JP");
    EXPECT_EQ(root("currentLanguage"), "JP");
    EXPECT_EQ(StringMgr::Get()->GetLanguage(), LANGUAGE_JP);
    EXPECT_STREQ(StringMgr::Get()->GetString("MENU", "PLAY"), "スケート");
    char font[64];
    ASSERT_TRUE(get_fontfile("Impact", false, false, font, sizeof font));
    EXPECT_STREQ(font, "./mplus-1c-regular.ttf") << "Japanese text takes the Japanese face";

    // A second switch shows that the font follows the current language and does not stay on the
    // Japanese face.
    menu->OnFSCommand("SetLanguage", "fr");
    EXPECT_EQ(root("currentLanguage"), "FR");
    ASSERT_TRUE(get_fontfile("Impact", false, false, font, sizeof font));
    EXPECT_STREQ(font, "./francisc.ttf");
}

TEST_F(MenuCommandsTest, ChoosingTheSoundtrackAgainStartsIt)
{
    // The flag decides the outcome: with it set, the same command is ignored, as the settings
    // table shows. Cleared, the command sets the flag, reports the type to the movie, saves it and
    // starts the music.
    Application::s_gameMusicUsed = false;
    menu->OnFSCommand("setMusicType", "0");
    EXPECT_TRUE(Application::s_gameMusicUsed);
    EXPECT_EQ(rootNumber(menu->movie(), "musicType"), 0);
    EXPECT_EQ(savedProfile()->m_musicType, 0);
    EXPECT_EQ(sounds().FindPlayingBGMId(), id("BGM1_wav"));
}

TEST_F(MenuCommandsTest, SoundsPlayLoopAndStop)
{
    const int click = id("mem_sfx_clic_wav");
    // Unlike GetString, the sound commands are matched in any case.
    menu->OnFSCommand("pLaYsOuNd", "mem_sfx_clic_wav");
    EXPECT_TRUE(sounds().IsSoundPlaying(click, 0));
    EXPECT_FALSE(sounds().GetInstance(click, 0)->IsLooping());
    menu->OnFSCommand("StopSound", "mem_sfx_clic_wav");
    // The stop is checked only after four frames have been played, not straight after the command.
    advance(4);
    EXPECT_FALSE(sounds().IsSoundPlaying(click, 0));

    menu->OnFSCommand("PlayLoop", "mem_sfx_clic_wav");
    EXPECT_TRUE(sounds().GetInstance(click, 0)->IsLooping());
    menu->OnFSCommand("PlayLoop", "BGM1_wav");
    EXPECT_EQ(sounds().FindPlayingBGMId(), id("BGM1_wav")) << "a BGM name starts the soundtrack";
    menu->OnFSCommand("StopAllSound", "");
    advance(4);
    EXPECT_FALSE(sounds().IsSoundPlaying(click, 0));
    EXPECT_EQ(sounds().FindPlayingBGMId(), -1);

    // Unknown names must create no instance. The count of zero also requires that the click and
    // the music stopped above are fully released.
    for (const char* command : { "PlaySound", "PlayLoop", "StopSound" })
        menu->OnFSCommand(command, "no_such_sound");
    EXPECT_EQ(sounds().GetActiveInstanceCount(), 0);
}

TEST_F(MenuCommandsTest, MenuSoundsStayOutOfTheReplay)
{
    // Recording, then paused: the click plays either way, and the replay
    // neither records it nor leaves its state.
    const int click = id("mem_sfx_clic_wav");
    ReplayManager& replay = *m_app.m_replayManager;
    // The sound engine's replay part is registered only for this test and has to be taken out
    // again at the end.
    replay.Register(sounds().GetReplayPart());
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    for (ReplayManager::EState state : { ReplayManager::STATE_RECORDING, ReplayManager::STATE_PAUSED }) {
        SCOPED_TRACE(state);
        if (state == ReplayManager::STATE_PAUSED)
            replay.Pause();
        ASSERT_EQ(replay.GetState(), state);
        // A click still playing from the first pass would satisfy the check below even if the
        // second command did nothing. The record count is taken after these frames, so only the
        // command itself can change it.
        sounds().stopAllSounds(0, true);
        advance(4);
        const int recorded = sounds().GetReplayRecordCount();
        menu->OnFSCommand("PlaySound", "mem_sfx_clic_wav");
        EXPECT_TRUE(sounds().IsSoundPlaying(click, 0));
        EXPECT_EQ(replay.GetState(), state);
        EXPECT_EQ(sounds().GetReplayRecordCount(), recorded);
    }
    replay.Unregister(sounds().GetReplayPart());
}

TEST_F(MenuCommandsTest, APlayingSoundIsNotRestarted)
{
    const int click = id("mem_sfx_clic_wav");
    menu->OnFSCommand("PlaySound", "mem_sfx_clic_wav");
    const CSound* first = sounds().GetInstance(click, 0);
    menu->OnFSCommand("PlaySound", "mem_sfx_clic_wav");
    EXPECT_EQ(sounds().GetInstanceCount(click), 1);
    // The same pointer, and not just a count of one, rules out that the sound was stopped and
    // replaced by a new instance.
    EXPECT_EQ(sounds().GetInstance(click, 0), first);
}

TEST_F(MenuCommandsTest, ATappedButtonsCommandRuns)
{
    // The point lies on btn_click, whose action sends PlaySound with the click's name, so this
    // covers the way from touch through movie to command.
    tap(60, 40);
    EXPECT_TRUE(sounds().IsSoundPlaying(id("mem_sfx_clic_wav"), 0));
}

TEST_F(MenuCommandsTest, BadCommandsAreIgnored)
{
    menu->SetFlashVariable("retval", "before");
    EXPECT_EQ(testsupport::PrintedBy([&] { menu->OnFSCommand(nullptr, "MENU::PLAY"); }).err,
              "ERROR: a menu movie sent a command without a name; ignored\n");
    // Null arguments and an empty command name only have to be survived.
    menu->OnFSCommand("GetString", nullptr);
    menu->OnFSCommand("", "");
    menu->OnFSCommand("playlist", "true"); // no device library: nothing
    // Far longer than any fixed buffer is likely to be: the key is simply not found, and the
    // upper-case text must come back with all 100000 letters.
    const std::string huge(100000, 'x');
    menu->OnFSCommand("GetString", ("MENU::" + huge).c_str());
    EXPECT_EQ(root("retval"), "");
    menu->OnFSCommand("toUpper", huge.c_str());
    EXPECT_EQ(root("tempo_text"), std::string(huge.size(), 'X')) << "texts are handled whole";
}

} // namespace
