// The main menu's loading, its text reload after a language change and the
// about text, on the generated pack.
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "Game/Menus/LoadingMenu.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "IO/Audio/MusicPlayer.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "support/MainMenuFixture.h"
#include "MainMenuLayout.h"
#include "platform/music/MusicLibrary.h"

#include <algorithm>

namespace mainmenu {
namespace {

using MainMenuLoadingTest = MainMenuTest;

// Takes the main menu through its load one step per update, checking the progress, the loading
// screen and the moment the menu goes live. enter() starts the load, loadUntil() halts it at a
// given step and enterLoaded() runs it to the end, so a test can put settings, files or markers in
// place before the step that reads them. Stored profiles and records are followed from their files
// into the movie, the application and the log. A language change goes through a second run of
// steps, the text reload, which waits for a load still under way.
TEST_F(MainMenuLoadingTest, StepsShowTheirProgressAndTheMenuGoesLiveAfterStep22)
{
    OpenMainMenu& menu = enter();
    EXPECT_STREQ(menu.GetName(), "GSMainMenu");
    // The frame loop is slowed to ten turns a second for the load; the default interval comes back
    // when the menu goes live.
    EXPECT_EQ(view.intervals, std::vector<double>{ 0.1 });
    for (int step = 1; step <= GSMainMenu::kLastLoadStep; ++step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(menu.IsLoaded());
        EXPECT_FALSE(menu.IsReady());
        EXPECT_NE(LoadingMenu::m_LoadingMenu, nullptr);
        EXPECT_EQ(menu.GetShownMenu(), LoadingMenu::m_LoadingMenu) << "scripted taps reach the loading screen";
        // Integer division: step 1 gives 5 and step 19 gives 100. A later step passes 100, as step
        // 20 would with 105.
        EXPECT_EQ(menu.Progress(), step * 100 / 19);
        // The checks run before the step's own update, so a thing made by step 17 is first seen at
        // 18. The movie, made by step 3, is first seen at 4 in the same way.
        EXPECT_EQ(menu.GetCarousel(GSMainMenu::CAROUSEL_WHEELS) != nullptr, step > 17);
        EXPECT_EQ(menu.m_menu != nullptr, step > 3);
        update(menu);
    }
    EXPECT_TRUE(menu.IsLoaded());
    EXPECT_TRUE(menu.IsReady());
    EXPECT_EQ(menu.GetShownMenu(), static_cast<GameMenu*>(&menu));
    EXPECT_NE(menu.GetShownMenu()->GetMovie(), nullptr);
    EXPECT_EQ(LoadingMenu::m_LoadingMenu, nullptr);
    // Exactly two changes: one on entering and one on going live, with none from the steps
    // between.
    EXPECT_EQ(view.intervals, (std::vector<double>{ 0.1, Application::kDefaultAnimationInterval }));
    EXPECT_EQ(menu.m_menu->m_cursorCount, 1);
    // The movie's first frame asked for its three text tables.
    EXPECT_EQ(menu.GetMenuTextCount(), 3);
}

TEST_F(MainMenuLoadingTest, StartFlagsReachTheMovieOnceThenClear)
{
    for (bool languageMenu : { true, false }) {
        m_app.m_showLanguageMenu = languageMenu;
        // Set again on each pass, since the load before it cleared the flag.
        m_app.m_showSplashScreen = true;
        OpenMainMenu& menu = enterLoaded();
        EXPECT_EQ(root(menu, "default_language_menu"), languageMenu ? "1" : "0");
        EXPECT_EQ(root(menu, "splashScreen"), "1");
        EXPECT_EQ(root(menu, "isOS30available"), "0");
        EXPECT_FALSE(m_app.m_showLanguageMenu);
        EXPECT_FALSE(m_app.m_showSplashScreen);
        // The movie's first frame goes to the language choice or the title.
        advance(2);
        swfplayer::character* screen = menu.m_menu->m_movie->Find("mc_screen");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->get_current_frame(), languageMenu ? 3 : 2); // after the unlabelled frame and "boot"
    }
}

// The music step makes the library's player, checks the master playlist
// against the library, and plays it when the library's music is chosen.
TEST_F(MainMenuLoadingTest, TheMusicStepChecksTheMasterPlaylistAndPlaysIt)
{
    platform::MusicLibrary& songs = platform::MusicLibrary::defaultLibrary();
    songs.addSong({ 5, "Band", "Kept", "Album", "" });
    songs.addSong({ 6, "Band", "Also kept", "Album", "" });
    Application::s_isOS30Available = true;
    // Both switches must be set before the menu is entered: the library is available, and its
    // music is chosen over the game's own.
    Application::s_gameMusicUsed = false;
    MusicPlayer& master = *m_app.m_musicPlayer;
    // The order differs from the library's, where song 5 comes first, and 9001 is a song the
    // library does not have. The checks can thus tell the playlist's order from the library's and
    // see the lost song go.
    master.AddTrack(6, ". Band - Also kept");
    master.AddTrack(9001, ". Gone - Lost");
    master.AddTrack(5, ". Band - Kept");
    OpenMainMenu& menu = enter();
    // Halts before the last step's update, so the playlist is checked and playing before the menu
    // goes live.
    loadUntil(menu, GSMainMenu::kLastLoadStep);
    // Only the missing song is removed; the two others close up in their order.
    ASSERT_EQ(master.GetNbOfTrack(), 2);
    EXPECT_STREQ(master.GetTrackName(0), ". Band - Also kept");
    EXPECT_STREQ(master.GetTrackName(1), ". Band - Kept");
    const platform::MusicPlayerController& player = songs.applicationMusicPlayer();
    std::vector<unsigned long long> queued;
    for (const platform::MediaItemRef& song : player.queue())
        queued.push_back(song->persistentId);
    EXPECT_EQ(queued, (std::vector<unsigned long long>{ 6, 5 }));
    // Stops the test here if nothing is playing, as the next line reads through the pointer.
    ASSERT_NE(player.nowPlayingItem(), nullptr);
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 6u) << "the master playlist's first song, not the library's";
    EXPECT_EQ(player.playbackState(), platform::MusicPlayerController::PLAYING);
}

// The application makes the library's player at start-up with the whole
// library queued: the first load queues the master playlist in its place.
TEST_F(MainMenuLoadingTest, TheFirstLoadQueuesTheMasterPlaylistInPlaceOfTheWholeLibrary)
{
    platform::MusicLibrary& songs = platform::MusicLibrary::defaultLibrary();
    songs.addSong({ 5, "Band", "First in the library", "Album", "" });
    songs.addSong({ 6, "Band", "Chosen", "Album", "" });
    Application::s_isOS30Available = true;
    Application::s_gameMusicUsed = false;
    cMediaPlayer::Initialize();
    m_app.m_musicLibrary = new cMediaPlayer(MP_PLAYER_APPLICATION, MP_QUERY_SONGS);
    // Leaves both songs queued, which is the state that the load has to replace.
    m_app.m_musicLibrary->Prepare();
    m_app.m_musicPlayer->AddTrack(6, ". Band - Chosen");
    loadUntil(enter(), GSMainMenu::kLastLoadStep);
    const platform::MusicPlayerController& player = songs.applicationMusicPlayer();
    // One entry means the playlist took the queue's place; songs added to the old queue would make
    // it longer.
    ASSERT_EQ(player.queue().size(), 1u);
    EXPECT_EQ(player.queue()[0]->persistentId, 6u);
    // The very item in the queue, not a copy with the same id.
    EXPECT_EQ(player.nowPlayingItem(), player.queue()[0].get());
    EXPECT_EQ(player.playbackState(), platform::MusicPlayerController::PLAYING);
}

// Settings as stored, or missing: out-of-range values are replaced (volumes)
// or skipped, each by itself.
TEST_F(MainMenuLoadingTest, TheStoredProfileReachesTheMovieAndTheApplication)
{
    // What the movie's variables hold after the load. "before" is the marker set during the load
    // and means that the setting was skipped.
    struct Shown
    {
        const char* sfx;
        const char* music;
        const char* orientation;
        const char* inverted;
        const char* flipped;
        const char* language;
    };
    // Volumes out of range are replaced: 150 becomes 50 and -5 becomes 100, the same values as
    // with no profile. Other bad settings are skipped and leave the application as it was. The
    // inversion changes sign on its way: a stored 1 shows "0" and gives the application 1, while 0
    // or -1 shows "1" and gives -1. Option 2 reaches the character's status, but 3, 53210 and -1
    // leave it at 0.
    const struct
    {
        bool stored;
        int effects, music, invert, flipped, language, option;
        Shown shown;
        int appInvertY;
        int appLanguage;
        int generic;
        const char* damage; // the setting named as damaged, if any
    } cases[] = {
        { true, 30, 70, 1, 1, 1, 2, { "30", "70", "0", "0", "1", "FR" }, 1, 1, 2, "" },
        { true, 30, 70, 1, 1, 1, 53210, { "30", "70", "0", "0", "1", "FR" }, 1, 1, 0, "its option slot 1 is 53210" },
        { true, 150, -5, 0, 0, 7, 3, { "50", "100", "0", "1", "0", "before" }, -1, 4, 0, "its language is 7" },
        { true,
          100,
          0,
          -1,
          2,
          5,
          0,
          { "100", "0", "0", "1", "before", "JP" },
          -1,
          5,
          0,
          "its controls-flipped flag is 2" },
        { true, 0, 100, 5, 0, -1, -1, { "0", "100", "0", "before", "0", "before" }, 1, 4, 0, "its language is -1" },
        { false, 0, 0, 0, 0, 0, 0, { "50", "100", "1", "before", "before", "before" }, 1, 4, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.effects) + " " + std::to_string(c.invert));
        // Clears the file of the case before, so that the last case really loads without a
        // profile.
        std::remove((m_folder.path() + "Documents/gameprofile.sav").c_str());
        if (c.stored) {
            GameProfile profile;
            profile.m_orientationStyle = 0;
            profile.m_effectsVolume = c.effects;
            profile.m_musicVolume = c.music;
            profile.m_invertY = c.invert;
            profile.m_controlsFlipped = c.flipped;
            profile.m_language = c.language;
            profile.m_optionSlots[0].m_value = c.option;
            saveProfile(profile);
        }
        // Known values for the application, which a skipped setting must leave alone: 1, 4 and 0
        // are what the cases with bad or missing settings expect.
        m_app.m_invertY = 1;
        m_app.m_language = 4;
        m_app.m_genericCharacters[0].status = 0;
        OpenMainMenu* entered = nullptr;
        const std::string logged =
            testsupport::PrintedBy([&] {
                entered = &enter();
                // The markers need the movie, which exists after step 3, and must go in before the
                // profile is applied. Set after the load, they would overwrite the very values
                // under test.
                loadUntil(*entered, 16);
                for (const char* name : { "isYAxisInverted", "areControlsFlipped", "currentLanguage" })
                    entered->SetFlashVariable(name, "before");
                loadUntil(*entered, 1000);
            }).err;
        OpenMainMenu& menu = *entered;
        // A case can hold several bad settings; only the one it names is looked for in the log.
        if (*c.damage)
            EXPECT_NE(logged.find(std::string("\"gameprofile.sav\" is damaged: ") + c.damage +
                                  "; that setting is not used\n"),
                      std::string::npos)
                << logged;
        else
            EXPECT_EQ(logged.find("is damaged"), std::string::npos) << logged;
        EXPECT_EQ(root(menu, "volumeSFX"), c.shown.sfx);
        EXPECT_EQ(root(menu, "volumeMusic"), c.shown.music);
        EXPECT_EQ(root(menu, "currentOrientation"), c.shown.orientation);
        EXPECT_EQ(root(menu, "isYAxisInverted"), c.shown.inverted);
        EXPECT_EQ(root(menu, "areControlsFlipped"), c.shown.flipped);
        EXPECT_EQ(root(menu, "currentLanguage"), c.shown.language);
        // The sound manager works from 0 to 1, so "50" must arrive as 0.5. A replaced volume thus
        // reaches the sound as well as the movie.
        EXPECT_FLOAT_EQ(m_app.m_soundManager->getSfxVolume(), std::stof(c.shown.sfx) / 100.0f);
        EXPECT_EQ(m_app.m_invertY, c.appInvertY);
        EXPECT_EQ(m_app.m_language, c.appLanguage);
        EXPECT_EQ(m_app.m_genericCharacters[0].status, c.generic);
    }
}

TEST_F(MainMenuLoadingTest, StoredRecordsComeBackWithinTheirTables)
{
    // Good and bad values are mixed in one record, to show that each is judged by itself and that
    // a bad one does not discard the rest.
    SkaterConfiguration stored;
    stored.m_characterIndex = 1;
    stored.m_goofy = 1;
    stored.m_selected[0] = 20; // past the record's slots
    stored.m_selected[1] = 1;
    stored.m_selected[2] = 9; // past the wheels carousel's three items
    stored.m_itemCounts[1] = 99;
    // Has to be on disk before the menu is entered, as the records are read during the load.
    ASSERT_TRUE(stored.Save(GetSkaterResource(1)->m_saveFile));
    OpenMainMenu* entered = nullptr;
    const std::string logged = testsupport::PrintedBy([&] { entered = &enterLoaded(); }).err;
    OpenMainMenu& menu = *entered;
    // Every row of the character that shares the record names what it left.
    for (int row : { 1, 3, 5, 7 })
        for (const std::string part : { "part 20 of kind 0, of 16", "part 9 of kind 2, of 3" }) {
            const std::string line =
                "character " + std::to_string(row) + " equips " + part + "; the default is equipped";
            EXPECT_NE(logged.find(line), std::string::npos) << line << " in:\n" << logged;
        }
    const SkaterConfiguration& record = *menu.GetSkaterConfig(1);
    EXPECT_EQ(record.m_goofy, 1);
    EXPECT_EQ(record.m_selected[0], 0); // punk's default deck
    // Kept, although the deck before it and the wheels after it were replaced.
    EXPECT_EQ(record.m_selected[1], 1);
    EXPECT_EQ(record.m_selected[2], 1); // punk's default wheels
    // The 99 is dropped to 0, not cut down to the size of the table.
    EXPECT_EQ(record.m_itemCounts[1], 0);
    // Characters without a stored record start on their defaults.
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_slots[0][0].m_state, SkaterConfiguration::SLOT_OWNED);
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_slots[0][1].m_state, SkaterConfiguration::SLOT_LOCKED);
    EXPECT_EQ(menu.GetSkaterConfig(6)->m_characterIndex, 6);
}

TEST_F(MainMenuLoadingTest, LanguageReloadRunsItsStepsBehindTheLoadingScreen)
{
    // The reload takes 14 steps and one more for each text table: 21 tables finish at step 35 and
    // 3 at step 17. A negative count is taken as none.
    const struct
    {
        const char* tables;
        int finishStep;
        int tableCalls;
    } cases[] = { { "21", 35, 21 }, { "3", 17, 3 }, { "0", 14, 0 }, { "-20", 14, 0 } };
    OpenMainMenu& menu = enterLoaded();
    const int click = FileManager::_GetId("mem_sfx_clic_wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        menu.OnFSCommand("LoadTxtMenuValue", c.tables);
        // Emptied so that the count at the end holds only the table calls of this reload.
        menu.SetFlashVariable("calls", "");
        view.intervals.clear();
        // Something has to be sounding for the pause and the resume to act on.
        m_app.m_soundManager->playEx(click, nullptr, true, 1.0f, 0, 1.0f, nullptr);
        menu.OnFSCommand("SetLanguage", "de");
        // Checked before any update: the pause and the loading screen come with the command
        // itself, not with the first step.
        EXPECT_TRUE(m_app.m_soundManager->AreSoundsPaused());
        EXPECT_NE(LoadingMenu::m_LoadingMenu, nullptr);
        // Below any real progress, so that a first value of 0 still counts as a rise.
        int progress = -1;
        for (int step = 0; step < c.finishStep; ++step) {
            EXPECT_GT(menu.Progress(), progress);
            progress = menu.Progress();
            update(menu);
            ASSERT_FALSE(menu.IsLoaded()) << step;
            ASSERT_FALSE(menu.IsReady()) << step;
        }
        // The finish step shows 100 with the menu still not live; one more update ends the reload.
        // With 3 tables that makes 18 updates in all.
        EXPECT_EQ(menu.Progress(), 100);
        update(menu);
        EXPECT_TRUE(menu.IsLoaded());
        EXPECT_TRUE(menu.IsReady());
        EXPECT_FALSE(menu.IsReloadingTexts());
        EXPECT_FALSE(m_app.m_soundManager->AreSoundsPaused());
        EXPECT_EQ(LoadingMenu::m_LoadingMenu, nullptr);
        // From the second case on, German is already the language, and the reload still runs in
        // full.
        EXPECT_EQ(m_app.m_language, LANGUAGE_DE);
        // Unlike the first load, the reload does not slow the loop to 0.1; it only sets the
        // default interval at its end.
        EXPECT_EQ(view.intervals, std::vector<double>{ Application::kDefaultAnimationInterval });
        EXPECT_TRUE(std::all_of(std::begin(m_app.m_glyphsPreloaded), std::end(m_app.m_glyphsPreloaded),
                                [](bool done) { return done; }));
        EXPECT_EQ(movieCalls(menu).size(), size_t(c.tableCalls));
        // Silences the click so that the next case starts without sounds left over from this one.
        m_app.m_soundManager->stopAllSounds(0, true);
    }
    // The movie fetched its tables' titles in the new language.
    EXPECT_EQ(root(menu, "title_1"), "Hauptmenü");
    EXPECT_EQ(root(menu, "title_3"), "Credits");
}

// A language picked while the menu still loads is reloaded once it is done.
TEST_F(MainMenuLoadingTest, LanguageChosenDuringTheLoadingWaitsForItsEnd)
{
    OpenMainMenu& menu = enter();
    // Step 10 lies after the movie is made, so it can take the command, and before the wheels
    // carousel exists.
    loadUntil(menu, 10);
    menu.OnFSCommand("SetLanguage", "it");
    loadUntil(menu, GSMainMenu::kLastLoadStep);
    // The load is at its last step and the choice is still waiting: the reload does not cut in.
    EXPECT_FALSE(menu.IsReloadingTexts());
    // This one update both ends the load and starts the waiting reload.
    update(menu);
    EXPECT_NE(menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS), nullptr);
    EXPECT_TRUE(menu.IsReloadingTexts());
    loadUntil(menu, 1000);
    EXPECT_EQ(m_app.m_language, LANGUAGE_IT);
}

TEST_F(MainMenuLoadingTest, AboutLinesAreMarkedOrReplaced)
{
    const std::string yellow = "<font color=\"#FFFF00\">";
    // A line starting with "V " becomes the version line, while "Version" lacks the space and
    // stays. A form feed and the character after it form a mark: with 2 the rest turns yellow,
    // with x only the mark is dropped. A mark with no text after it is left as it is.
    const struct
    {
        std::string text;
        std::string line;
    } cases[] = {
        { "V x", "V 1.0" },        { "V ", "V 1.0" }, { "\f2Team", yellow + "Team</font>" },
        { "\fxThanks", "Thanks" }, { "\f2", "\f2" },  { "\x0c", "\x0c" },
        { "Version", "Version" },  { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GSMainMenu::AboutLine(c.text, "V 1.0"), c.line) << c.text;

    OpenMainMenu& menu = enterLoaded();
    const std::string about = root(menu, "aboutCredit_txt");
    // Searching backwards from position 0 can only match at the start, so this checks how the text
    // begins.
    EXPECT_EQ(about.rfind("<p align=\"right\"><font color=\"#FFFFFF\" size=\"16\" face=\"mplus-1c-regular\">", 0), 0u);
    EXPECT_NE(about.find(">V 1.0\n" + yellow + "Skate</font>\n"), std::string::npos);
    EXPECT_NE(about.find("\nThanks for playing\n"), std::string::npos);
    // Each line ends with one line feed, the last included, so the count equals the number of
    // lines.
    EXPECT_EQ(std::count(about.begin(), about.end(), '\n'), GSMainMenu::kAboutLines);
    // The closing tags are 7 and 4 characters long, 11 together, and nothing may follow them.
    EXPECT_EQ(about.substr(about.size() - 11), "</font></p>");
}

// The credits read table 1 from its first entry: the sample's table starts
// with the about text (the version line first), and the HUD's own texts of
// that table lie after it.
TEST_F(MainMenuLoadingTest, TheCreditsShowTheAboutTextAlone)
{
    OpenMainMenu& menu = enterLoaded();
    const std::string about = root(menu, "aboutCredit_txt");
    const std::string opening = "face=\"mplus-1c-regular\">";
    const size_t start = about.find(opening);
    // The positions below are counted from here, so the test cannot go on without the opening tag.
    ASSERT_NE(start, std::string::npos);
    // The line feed is part of the comparison, so the version must stand on a line of its own.
    EXPECT_EQ(about.substr(start + opening.size(), 6), "V 1.0\n") << about.substr(0, 200);
    // Ties the text to the badge that the movie's layout draws: both must name the same version.
    EXPECT_EQ(about.substr(start + opening.size(), 5), mainmenu_layout::kVersionBadge) << "the title's badge";
    // One of these words in the credits would mean that the reading ran past the about text into
    // the HUD's entries.
    for (const char* hud : { "Score", "Combo", "Bail" })
        EXPECT_EQ(about.find(hud), std::string::npos) << hud;
}

} // namespace
} // namespace mainmenu
