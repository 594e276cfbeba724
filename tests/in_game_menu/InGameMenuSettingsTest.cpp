// The in-game menu's set-up over the stored settings and its own commands:
// what each writes into the movie, the records and the application, and
// what it asks of the play state, the view, the replay and the skater.
#include "EventManager/EventManager.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "IO/Audio/SoundManager.h"
#include "InGameMenuFixture.h"
#include "Text/StringMgr.h"
#include "os/Timer.h"
#include "support/LanguageEventLog.h"

namespace igm {
namespace {

using InGameMenuSettingsTest = InGameMenuTest;

// Each row stores a profile, or none, opens the menu and compares what reached the movie, the
// sound manager and the application. Bad fields fall back one at a time: effects 150 and music -1
// show as 50 and 100, the values also shown with no profile, while the other fields are still
// judged on their own.
TEST_F(InGameMenuSettingsTest, InitMirrorsTheStoredProfileAndCorrectsEachBadValueAlone)
{
    const struct
    {
        const char* name;
        bool stored;
        int32_t language, effects, music, invert, controls, musicType;
        const char* shownLanguage;
        // The movie's flag and the application's factor run opposite ways: a stored 1 gives flag 0
        // and factor 1, a stored -1 gives flag 1 and factor -1. With no profile the flag is 0
        // although the factor keeps its preset -1.
        int shownEffects, shownMusic, shownInverted, invertFactor, shownFlipped;
        bool leftHanded;
        int shownMusicType;
        bool gameMusic;
        const char* damage; // what the stored file is named damaged for, if anything
    } cases[] = {
        { "in range", true, 1, 30, 80, 1, 0, 0, "FR", 30, 80, 0, 1, 0, false, 0, true, "" },
        // Each bad value is left alone; the movie keeps its own 0.
        { "out of range", true, 9, 150, -1, 0, 2, 7, "(none)", 50, 100, 1, -1, 0, true, 0, false,
          "its language is 9; that setting is not used" },
        { "inverted", true, 5, 0, 100, -1, 1, 1, "JP", 0, 100, 1, -1, 1, true, 1, false, "" },
        // Without a stored profile only the volumes are shown; the rest stays.
        { "none", false, 0, 0, 0, 0, 0, 0, "(none)", 50, 100, 0, -1, 0, true, 0, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file saved by the previous row would otherwise still be there, and the "none" row
        // would read it.
        std::remove((m_folder.path() + "Documents/" + GameProfile::s_gameProfileResource).c_str());
        if (c.stored) {
            GameProfile profile;
            profile.m_language = c.language;
            profile.m_effectsVolume = c.effects;
            profile.m_musicVolume = c.music;
            profile.m_invertY = c.invert;
            profile.m_controlsFlipped = c.controls;
            profile.m_musicType = c.musicType;
            saveProfile(profile);
        }
        // These three presets are the opposite of what the first row expects, so that row passes
        // only if opening the menu writes them. In the "none" row the same values must survive
        // untouched.
        m_app.m_invertY = -1;
        m_app.m_leftHanded = true;
        Application::s_gameMusicUsed = false;
        // The menu is opened inside the lambda so that its error output is captured; the pointer
        // carries it out for the checks below.
        OpenInGameMenu* opened = nullptr;
        const std::string logged = testsupport::PrintedBy([&] { opened = &open(); }).err;
        OpenInGameMenu& menu = *opened;
        if (*c.damage)
            EXPECT_NE(logged.find(std::string("ERROR: \"gameprofile.sav\" is damaged: ") + c.damage), std::string::npos)
                << logged;
        else
            EXPECT_EQ(logged.find("is damaged"), std::string::npos) << logged;
        EXPECT_EQ(root(menu, "currentLanguage"), c.shownLanguage);
        EXPECT_EQ(number(menu, "volumeSFX"), c.shownEffects);
        EXPECT_EQ(number(menu, "volumeMusic"), c.shownMusic);
        EXPECT_FLOAT_EQ(m_app.m_soundManager->getSfxVolume(), c.shownEffects / 100.0f);
        EXPECT_EQ(number(menu, "isYAxisInverted"), c.shownInverted);
        EXPECT_EQ(m_app.m_invertY, c.invertFactor);
        EXPECT_EQ(number(menu, "areControlsFlipped"), c.shownFlipped);
        EXPECT_EQ(m_app.m_leftHanded, c.leftHanded);
        EXPECT_EQ(number(menu, "musicType"), c.shownMusicType);
        EXPECT_EQ(Application::s_gameMusicUsed, c.gameMusic);
        EXPECT_EQ(number(menu, "currentOrientation"), m_app.m_orientationStyle);
        EXPECT_EQ(number(menu, "isOS30available"), 0);
        EXPECT_EQ(menu.m_menu->m_cursorCount, 1);
    }
}

// The shop's rows in the movies' figure order; the statistics of the
// character's own parts.
TEST_F(InGameMenuSettingsTest, InitHandsTheShopAndTheStatisticsToTheMovie)
{
    OpenInGameMenu& menu = open();
    // Takes the calls the movie received while the menu opened, in order, which lets the last
    // check pin down the final one.
    const std::vector<std::string> lines = takeCalls(menu);
    EXPECT_TRUE(has(lines, "FillArray_ShopBoards(1,2,3,2,2,3,3,3,2)"));
    EXPECT_TRUE(has(lines, "FillArray_ShopTrucks(1,2,1,1,1,1,2,2,1)"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LoadCharacter()"), 3);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("FillArray_CharProfiles(", 0) == 0; }),
              8);
    // The character's own four cells, then its own parts' gain of four.
    EXPECT_TRUE(has(lines, "FillArray_CharProfiles(7,1,1,1,1,3,3,3,3)"));
    EXPECT_EQ(lines.back(), "LoadStatsChar()");
}

// The first run of cells is what base and total share, and the second is their difference, marked
// 3 for a gain and 2 for a loss. Base 3 with total 5 gives three 1s and two 3s; base 5 with total
// 2 gives two 1s and three 2s.
TEST_F(InGameMenuSettingsTest, StatisticCellsShowTheBoardsGainOrLoss)
{
    const struct
    {
        // Sixty-four bits wide because the last row's total of 2000000000000 does not fit in 32.
        int64_t base, total;
        InGameMenu::StatBar cells;
    } cases[] = {
        { 3, 5, { 1, 1, 1, 3, 3, 0, 0, 0 } },  { 5, 2, { 1, 1, 2, 2, 2, 0, 0, 0 } },
        { 6, 12, { 1, 1, 1, 1, 1, 1, 3, 3 } }, // runs past eight dropped
        { 0, 0, { 0, 0, 0, 0, 0, 0, 0, 0 } },  { -2, 3, { 3, 3, 3, 3, 3, 0, 0, 0 } }, // a negative run holds no cell
        { 4, -1, { 2, 2, 2, 2, 2, 0, 0, 0 } }, { 50, 2000000000000, { 1, 1, 1, 1, 1, 1, 1, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.total));
        EXPECT_EQ(InGameMenu::StatCells(c.base, c.total), c.cells);
    }
}

// The command only raises an event carrying the language's number and shows the code in capitals,
// so "fr" gives event 1 and "FR". An unknown or empty code raises nothing.
TEST_F(InGameMenuSettingsTest, SetLanguageRaisesTheInGameEventAndShowsTheCode)
{
    const struct
    {
        const char* code;
        int event; // -1 none
        const char* shown;
    } cases[] = { { "fr", 1, "FR" }, { "JP", 5, "JP" }, { "XX", -1, "before" }, { "", -1, "before" } };
    OpenInGameMenu& menu = open();
    testsupport::LanguageEventLog<EvSetLanguageInGame> events;
    m_app.m_eventManager->attach(EV_SET_LANGUAGE_IN_GAME, &events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        events.languages.clear();
        // A marker that is no language code, so a rejected command can be told from one that wrote
        // the variable.
        menu.SetFlashVariable("currentLanguage", "before");
        menu.OnFSCommand("SetLanguage", c.code);
        EXPECT_EQ(events.languages, c.event < 0 ? std::vector<int>{} : std::vector<int>{ c.event });
        EXPECT_EQ(root(menu, "currentLanguage"), c.shown);
        EXPECT_EQ(m_app.m_language, LANGUAGE_EN) << "the play state changes the texts";
    }
    // The log is a local of this test and the manager was given its address, so it is detached
    // before it goes out of scope.
    m_app.m_eventManager->_detach(EV_SET_LANGUAGE_IN_GAME, &events);
}

TEST_F(InGameMenuSettingsTest, TheStatusBarFollowsTheMainScreenOnlyWhileEnabled)
{
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("enterIGMMain", "");
    menu.OnFSCommand("exitIGMMain", "");
    // Both commands arrived before the menu was enabled, and neither reached the view.
    EXPECT_TRUE(view.log.empty());
    menu.SetEnabled(true);
    // The capitals also check that command names match whatever their case.
    menu.OnFSCommand("ENTERIGMMAIN", "");
    menu.OnFSCommand("exitIGMMain", "");
    EXPECT_EQ(view.log, (std::vector<std::string>{ "status bar 1", "status bar 0" }));
}

TEST_F(InGameMenuSettingsTest, ExitGameLeavesForTheMainMenuAtNormalSpeed)
{
    OpenInGameMenu& menu = open();
    record(2.0);
    menu.OnFSCommand("replay", "enter");
    ReplayManager& replays = *m_app.m_replayManager;
    // The paused replay and the quarter speed give the exit something to undo; without them the
    // speed and "resumed" checks would prove little.
    replays.Pause();
    engine::os::Timer::setSpeed(0.25f);
    menu.OnFSCommand("exitgame", "");
    EXPECT_FLOAT_EQ(engine::os::Timer::getSpeed(), 1.0f);
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_NONE);
    EXPECT_EQ(replays.GetState(), ReplayManager::STATE_PLAYING) << "resumed";
    EXPECT_EQ(controller.log, (std::vector<std::string>{ "main menu" }));
}

// Play resumes where it stopped: recording restarts with the skater and the
// world brought up to date first; an unchanged board is not saved.
TEST_F(InGameMenuSettingsTest, ExitMenuRestartsTheRecordingAndResumesPlay)
{
    OpenInGameMenu& menu = open();
    ReplayManager& replays = *m_app.m_replayManager;
    for (bool recording : { false, true }) {
        SCOPED_TRACE(recording);
        // The previous pass ends with recording running, so each pass first returns to the stopped
        // state.
        replays.SwitchState(ReplayManager::STATE_STOPPED);
        if (recording)
            replays.SwitchState(ReplayManager::STATE_RECORDING);
        skater.m_steps.clear();
        controller.log.clear();
        // Loads a carousel, so that finding none after the exit shows it was dropped.
        menu.OnFSCommand("load3D", "decks");
        menu.OnFSCommand("exitmenu", "");
        EXPECT_EQ(replays.GetState(), ReplayManager::STATE_RECORDING);
        const std::vector<std::string> brought = { "rays 0.0333", "post 33", "world update" };
        // The skater and world are stepped only when recording has to be started again; if it is
        // already running, the exit leaves them alone.
        EXPECT_EQ(skater.m_steps, recording ? std::vector<std::string>() : brought);
        EXPECT_EQ(controller.log, (std::vector<std::string>{ "menu 0" }));
        EXPECT_EQ(menu.GetCarousel(InGameMenu::PART_DECKS), nullptr);
    }
    // Holds for both passes together: loading the decks without turning them does not count as a
    // change, so no record is written and no board rebuilt.
    EXPECT_TRUE(documentsFile("tatooguy.sav").empty());
    EXPECT_TRUE(skater.m_calls.empty());
}

TEST_F(InGameMenuSettingsTest, ExitMenuWithAChangedBoardSavesItAndRebuildsTheSkater)
{
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("load3D", "wheels");
    // Valid only until "exitmenu", which deletes the carousels, so it is not used after that
    // command.
    SubSpinMenuFramework& wheels = *menu.GetCarousel(InGameMenu::PART_WHEELS);
    wheels.m_spinMenu->RotateCCW();
    // The turn needs time to finish before the new wheels become the selected part and the board
    // counts as changed.
    advance(30);

    ASSERT_TRUE(menu.IsBoardChanged());
    menu.OnFSCommand("exitmenu", "");
    EXPECT_EQ(skater.m_calls, (std::vector<std::string>{ "rebuild board" }));
    EXPECT_EQ(Skater::m_savedgear.wheels, 1);
    // Reading the record back into a fresh object checks the file itself, not the menu's copy in
    // memory.
    SkaterConfiguration saved;
    ASSERT_TRUE(saved.Load("tatooguy.sav"));
    EXPECT_EQ(saved.m_selected[InGameMenu::PART_WHEELS], 1);
    EXPECT_FALSE(menu.IsBoardChanged());
}

} // namespace
} // namespace igm
