// The texts of a running game reloaded in another language, one step per
// update behind the loading screen.

#include "PlayStateFixture.h"

#include "EventManager/Events/EvLanguageChange.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/LoadingMenu.h"
#include "Text/StringMgr.h"
#include "support/CapturedLog.h"
#include "swfplayer/as_value.h"
#include "swfplayer/character.h"

#include <memory>
#include <numeric>

namespace playstate {
namespace {

// The tests raise a language change in a running game, or ask for one while the level still loads,
// then step the play state until it is ready again. What the movies were told is read back from
// their recorded calls and root variables. takeCalls hands over the calls since it was last asked,
// so a test empties the HUD's record before the change it wants to watch.
class PlayStateTextReloadTest : public PlayStateTest
{
protected:
    // Runs the reload to its end; the step numbers at which the pause menu
    // was given each text table, and the progress before each step.
    void reload(GS3DStuff& state, std::vector<int>& tables, std::vector<int>& progress)
    {
        // Progress is noted before the update, so the list gets one entry per step and its first
        // entry belongs to the untouched reload. A reload that never ends stops at kMaxSteps
        // instead of hanging the test.
        for (int step = 0; step < kMaxSteps && !state.IsReady(); ++step) {
            progress.push_back(state.Progress());
            update(state);
            // The root variable keeps its last value between steps, so only a fresh call tells
            // that a table was given in this step.
            if (!takeCalls(*state.GetInGameMenu(), "LoadTxtByMenuIdx").empty())
                tables.push_back(std::stoi(root(*state.GetInGameMenu(), "LoadTxtMenuIdx")));
        }
    }
};

TEST_F(PlayStateTextReloadTest, ThirtyTwoStepsReloadEveryTextOfTheGame)
{
    GS3DStuff& state = enterLoaded();
    // Drops the calls made while the level loaded, so that the searches below see only those of
    // the reload.
    takeCalls(*state.GetHud());
    m_app.RaiseEvent(EvSetLanguageInGame(LANGUAGE_FR));
    // No update has run yet: raising the event alone makes the state unready and puts the loading
    // screen up.
    EXPECT_FALSE(state.IsReady());
    EXPECT_TRUE(state.IsReloadingTexts());
    EXPECT_EQ(state.GetShownMenu(), LoadingMenu::m_LoadingMenu);
    EXPECT_EQ(root(*state.GetHud(), "currentLanguage"), "FR");
    EXPECT_EQ(root(*LoadingMenu::m_LoadingMenu, "id_tip"), "0");

    std::vector<int> tables, progress;
    reload(state, tables, progress);
    // 32 reloading steps and the finish step make 33 entries. Entry 16 is read after 16 of 32
    // steps, which is 50 percent, and entry 32 after all of them.
    ASSERT_EQ(progress.size(), 33u);
    EXPECT_EQ(progress[32], 100) << "the finish step";
    EXPECT_EQ(progress[16], 50);
    // The tables 1 to 21, each once and in rising order.
    std::vector<int> expected(21);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(tables, expected);
    const std::vector<std::string> hud = takeCalls(*state.GetHud());
    const auto localized = std::find(hud.begin(), hud.end(), "localizedText()");
    ASSERT_NE(localized, hud.end());
    // The search starts at localizedText(), so a reset that came only before the new texts would
    // not count.
    EXPECT_NE(std::find(localized, hud.end(), "reset_hud()"), hud.end()) << "after the texts";
    EXPECT_EQ(m_app.m_language, LANGUAGE_FR);
    EXPECT_EQ(StringMgr::Get()->GetLanguage(), LANGUAGE_FR);
    EXPECT_FALSE(state.IsReloadingTexts());
    EXPECT_EQ(state.GetShownMenu(), state.GetHud());
    // The loading screen is destroyed at the end, not just hidden.
    EXPECT_EQ(LoadingMenu::m_LoadingMenu, nullptr);
}

TEST_F(PlayStateTextReloadTest, WhatTheHudAndThePauseMenuShowStaysThroughTheReload)
{
    GS3DStuff& state = enterLoaded();
    // A challenge's timer: without one the movie shows the ride's own clock.
    state.GetHud()->SetFlashVariable("showTimer", "1");
    state.GetHud()->SetFlashVariable("timerValue", "1:23");
    state.GetInGameMenu()->SetFlashVariable("volumeSFX", "70");
    update(state);
    m_app.RaiseEvent(EvSetLanguageInGame(LANGUAGE_FR));
    std::vector<int> tables, progress;
    reload(state, tables, progress);
    ASSERT_TRUE(state.IsReady());
    EXPECT_EQ(root(*state.GetHud(), "timerValue"), "1:23");
    EXPECT_EQ(root(*state.GetInGameMenu(), "volumeSFX"), "70");
    // The variable could survive while the movie draws something else, so the text field itself is
    // read as well.
    swfplayer::character* timer = MovieOf(*state.GetHud()).Find("txt_timer");
    swfplayer::as_value shown;
    ASSERT_TRUE(timer && timer->get_member("text", &shown));
    EXPECT_STREQ(shown.to_string(), "1:23");
}

TEST_F(PlayStateTextReloadTest, TheTutorialRedrawsItsOwnTextsInPlaceOfTheHudsReset)
{
    GS3DStuff& state = enterLoaded();
    auto lesson = std::make_unique<TutorialChallenge>(44);
    // The skater gets a plain pointer while the test keeps ownership. It has to be cleared before
    // the lesson is destroyed at the end of the body, since the fixture's teardown runs later.
    skater().m_challenge = lesson.get();
    takeCalls(*state.GetHud());
    m_app.RaiseEvent(EvSetLanguageInGame(LANGUAGE_DE));
    std::vector<int> tables, progress;
    reload(state, tables, progress);
    const std::vector<std::string> hud = takeCalls(*state.GetHud());
    EXPECT_FALSE(has(hud, "reset_hud()"));
    // Only the start of the call is compared, as its arguments depend on the lesson.
    EXPECT_NE(std::find_if(hud.begin(), hud.end(),
                           [](const std::string& line) { return line.rfind("create_tricklist(", 0) == 0; }),
              hud.end())
        << "the lesson's trick list again";
    skater().m_challenge = nullptr;
}

TEST_F(PlayStateTextReloadTest, ALanguageOutsideTheTableIsRefusedAndOneChosenWhileLoadingWaits)
{
    // Entered but not loaded to the end, so the requests below arrive while the level is still
    // loading.
    GS3DStuff& state = enter();
    update(state);
    testsupport::CaptureLog();
    state.StartIncrementalTxtLoading(6);
    state.StartIncrementalTxtLoading(-1);
    EXPECT_NE(testsupport::CapturedLog().find("no language of index 6"), std::string::npos);
    state.StartIncrementalTxtLoading(LANGUAGE_IT);
    EXPECT_FALSE(state.IsReloadingTexts()) << "the level loads first";
    // Nothing asks for the language again: the waiting request has to start by itself once the
    // level is loaded.
    for (int i = 0; i < kMaxSteps && !state.IsReloadingTexts(); ++i)
        update(state);
    EXPECT_TRUE(state.IsReloadingTexts());
    EXPECT_EQ(root(*state.GetHud(), "currentLanguage"), "IT");
    for (int i = 0; i < kMaxSteps && !state.IsReady(); ++i)
        update(state);
    EXPECT_EQ(m_app.m_language, LANGUAGE_IT);
}

} // namespace
} // namespace playstate
