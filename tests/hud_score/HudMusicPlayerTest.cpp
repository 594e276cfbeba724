// The HUD's music player over the device library's stand-in (the song it
// plays names the title) or the game's soundtrack: the title and its
// scrolling window, the panel's closing, the player commands, the playlist
// in the in-game menu, and the map.
#include "support/HudFixture.h"

#include "Core/Application.h"
#include "Game/Menus/GameMenuController.h"
#include "Game/Menus/InGameMenu.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "packkit/MenuMovieKit.h"
#include "platform/music/MediaQuery.h"
#include "platform/music/MusicLibrary.h"
#include "support/CapturedLog.h"

#include <cstring>
#include <memory>

namespace {

class RecordingController : public GameMenuController
{
public:
    void ShowMenu(bool show) override { calls.push_back(show ? "show menu" : "hide menu"); }
    void ShowMainMenu() override { calls.push_back("main menu"); }
    std::vector<std::string> calls;
};

// The in-game menu on a movie that logs "OpenPlaylist2".
class PlaylistMenu : public InGameMenu
{
public:
    PlaylistMenu() { m_menu = new SwfMenu("./igm.swf", this, nullptr); }
    void OnFSCommand(const char*, const char*) override { }
    VLRenderFX& movie() const { return *m_menu->m_movie; }
};

const std::string kE = "\xC3\xA9"; // é, two bytes
// (artist, title) of the song the library plays; the HUD shows "artist - title".
const std::pair<std::string, std::string> kShort = { "Band", "Sunshine" }; // 15 characters
const std::pair<std::string, std::string> kLong = { "Artist", "abcdefghijklmnopqrstu" }; // 30

class HudMusicTest : public hudtest::HudTest
{
protected:
    void SetUp() override
    {
        packkit::MenuMovieKit kit;
        kit.loggedFunction("_root", "OpenPlaylist2", 0);
        m_extraFiles.push_back({ "igm.swf", kit.finish() });
        platform::MusicLibrary::defaultLibrary().addSong({ 1, "Someone", "Something", "Album", "" });
        HudTest::SetUp();
        // The game's one music player read its soundtrack wherever the
        // process's first case stood; this one reads the harness's.
        m_music = std::make_unique<MusicPlayer>(SoundManager::getInstance());
        m_app.m_musicPlayer = m_music.get();
        Application::s_gameMusicUsed = false;
        m_app.m_musicPlayer->Load(); // this test's empty master playlist
        m_app.m_musicPlayer->AddTrack(1, ". Someone - Something");
        m_menu.reset();
        hud = &makeMenu<hudtest::OpenHud>(&controller);
        hud->m_musicPlayer = m_music.get();
        initHud();
        clearCalls();
    }
    void TearDown() override
    {
        // Its master playlist is saved into this case's Documents.
        if (hud)
            hud->m_musicPlayer = &MusicPlayer::getInstance();
        m_app.m_musicPlayer = &MusicPlayer::getInstance();
        m_music.reset();
        Application::s_gameMusicUsed = true;
        HudTest::TearDown();
    }

    // The library plays this song alone.
    static void play(const std::pair<std::string, std::string>& song)
    {
        platform::MusicLibrary& library = platform::MusicLibrary::defaultLibrary();
        library.clear();
        library.addSong({ 7, song.first, song.second, "Album", "" });
        library.applicationMusicPlayer().setQueueWithQuery(platform::MediaQuery(library, platform::MediaQuery::SONGS));
    }
    void send(const char* args) { hud->OnFSCommand("musicPlayer", args); }
    void clearCalls() { hud->SetFlashVariable("calls", ""); }
    // A frame of the HUD alone at engine time t.
    void frameAt(engine::u32 t)
    {
        engine::os::Timer::setTime(t);
        hud->Update();
    }
    bool called(const char* function)
    {
        const std::vector<std::string> lines = movieCalls();
        return std::find(lines.begin(), lines.end(), std::string(function) + "()") != lines.end();
    }

    RecordingController controller;
    std::unique_ptr<MusicPlayer> m_music;
};

TEST_F(HudMusicTest, AShortTitleShowsWholeAndThePanelClosesElevenSecondsAfterTheLastCommand)
{
    play(kShort);
    const engine::u32 start = engine::os::Timer::getTime();
    send("openPlayer");
    EXPECT_EQ(root("songInfo"), "Band - Sunshine");
    EXPECT_EQ(movieCalls(), std::vector<std::string>{ "pushMusic()" });
    frameAt(start + 3000);
    send("play");
    frameAt(start + 3000 + 10999);
    EXPECT_FALSE(called("hideSPlayer"));
    frameAt(start + 3000 + 11000);
    EXPECT_TRUE(called("hideSPlayer"));
    EXPECT_FALSE(hud->m_playerOpen);
}

// An untagged song (no artist; its title is its file name) shows its title
// alone.
TEST_F(HudMusicTest, AnUntaggedSongShowsItsFileNameAlone)
{
    play({ "", "02 Untagged" });
    send("openPlayer");
    EXPECT_EQ(root("songInfo"), "02 Untagged");
}

TEST_F(HudMusicTest, ALongTitleScrollsASecondACharacterAndStartsOverAfterItsGap)
{
    play(kLong);
    const engine::u32 start = engine::os::Timer::getTime();
    send("openPlayer");
    std::vector<std::string> windows = { root("songInfo") };
    for (int second = 1; second <= 40; ++second) {
        if (second % 9 == 0)
            send("play"); // keeps the panel open
        frameAt(start + engine::u32(second) * 1000 + 1);
        windows.push_back(root("songInfo"));
    }
    EXPECT_EQ(windows[0], "Artist - abcdefghijk");
    EXPECT_EQ(windows[1], "rtist - abcdefghijkl");
    EXPECT_EQ(windows[21], "mnopqrstu          ");
    EXPECT_EQ(windows[39], " ");
    EXPECT_EQ(windows[40], "Artist - abcdefghijk");
    EXPECT_TRUE(hud->m_playerOpen);

    // Without commands the panel stays until the window at 21 arms its closing.
    send("openPlayer");
    const engine::u32 again = engine::os::Timer::getTime();
    frameAt(again + 20001);
    EXPECT_TRUE(hud->m_playerOpen);
    frameAt(again + 21001);
    EXPECT_TRUE(hud->m_playerOpen);
    frameAt(again + 21034);
    EXPECT_FALSE(hud->m_playerOpen);
}

TEST_F(HudMusicTest, TwoByteCharactersCountTwoAndAreNeverSplit)
{
    std::string title;
    for (int i = 0; i < 12; ++i)
        title += kE;
    play({ "ab", title }); // 29 display characters, 29 bytes
    send("openPlayer");
    const auto es = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += kE;
        return text;
    };
    const struct
    {
        int position;
        std::string window;
    } cases[] = {
        { 0, "ab - " + es(7) }, // 19 bytes: the eighth é would pass 20
        { 5, es(10) },
        { 6, es(10) }, // inside the first é: from the next character
        { 27, kE + std::string(10, ' ') },
        { 28, std::string(10, ' ') },
    };
    for (const auto& c : cases) {
        hud->ShowSongInfo(c.position);
        EXPECT_EQ(root("songInfo"), c.window) << c.position;
    }
}

TEST_F(HudMusicTest, ATitleOverNinetyNineBytesIsCutOnACharacter)
{
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += kE;
    const struct
    {
        std::string title;
        std::string shown;
    } cases[] = {
        { accents, "abc - " + accents.substr(0, 92) }, // 98 bytes: the next é would reach 100
        { std::string(300, 'x'), "abc - " + std::string(93, 'x') }, // the library's longest name
    };
    for (const auto& c : cases) {
        play({ "abc", c.title });
        send("openPlayer");
        EXPECT_EQ(std::string(hud->m_songText), c.shown);
    }
}

TEST_F(HudMusicTest, RewindOrForwardPlaysAndShowsTheNewTitleOfTheSoundtrack)
{
    Application::s_gameMusicUsed = true;
    hud->SetMusicPlayerStatus(false);
    EXPECT_EQ(root("musicPlayerStatus"), "plaused");
    for (const char* step : { "pause", "rewind", "pause", "FORWARD" }) {
        hud->OnFSCommand("MusicPlayer", step);
        EXPECT_EQ(m_app.m_musicPlayer->isMusicPaused(), std::strcmp(step, "pause") == 0) << step;
        if (std::strcmp(step, "pause") == 0)
            continue;
        EXPECT_EQ(root("musicPlayerStatus"), "playing") << step;
        EXPECT_EQ(root("songInfo"), m_app.m_musicPlayer->getMusicTrackName()) << step;
    }
    EXPECT_FALSE(root("songInfo").empty());
    EXPECT_EQ(movieCalls(),
              (std::vector<std::string>{ "setMusicPlayerStatus()", "setMusicPlayerStatus()", "pushMusic()",
                                         "setMusicPlayerStatus()", "pushMusic()" }));
}

TEST_F(HudMusicTest, ThePlaylistOpensInTheInGameMenuWhenThereIsOne)
{
    testsupport::CaptureLog();
    send("playlist");
    const std::string printed = testsupport::CapturedLog();
    EXPECT_NE(printed.find("no in-game menu"), std::string::npos) << printed;
    EXPECT_EQ(controller.calls, std::vector<std::string>{ "show menu" });

    PlaylistMenu menu;
    send("playlist");
    EXPECT_EQ(calls(menu.movie()), std::vector<std::string>{ "OpenPlaylist2()" });
    EXPECT_EQ(rootText(menu.movie(), "openFromInGamePlayer"), "1");
    EXPECT_EQ(controller.calls.size(), 2u);
}

TEST_F(HudMusicTest, TheMoviesPanelSendsTheCommandsAndAnUnknownOneIsLogged)
{
    play(kShort);
    tap(458, 70); // "btn_mp_open"
    EXPECT_TRUE(hud->m_playerOpen);
    EXPECT_EQ(root("songInfo"), "Band - Sunshine");
    hud->ResetMusicPlayer();
    hud->ResetMusicPlayer();
    EXPECT_FALSE(hud->m_playerOpen);
    testsupport::CaptureLog();
    send("dance");
    const std::string printed = testsupport::CapturedLog();
    EXPECT_NE(printed.find("\"dance\""), std::string::npos) << printed;
    EXPECT_EQ(movieCalls(), (std::vector<std::string>{ "pushMusic()", "hideSPlayer()" }));
}

TEST_F(HudMusicTest, TheMapButtonShowsAndHides)
{
    swfplayer::character* button = hud->movie().Find("btn_map");
    hud->MapHide();
    EXPECT_FALSE(button->get_visible());
    hud->MapShow();
    EXPECT_TRUE(button->get_visible());
    EXPECT_EQ(movieCalls(), (std::vector<std::string>{ "activateTutorial()", "desactivateTutorial()" }));
}

} // namespace
