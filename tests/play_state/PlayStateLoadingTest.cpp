// The play state's loading: the world's steps, the menus after them, the
// skip-tutorial offer, the held sounds and the finish; and leaving for the
// main menu.

#include "PlayStateFixture.h"

#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "Game/Menus/LoadingMenu.h"
#include "Game/ResManager/FileManager.h"
#include "Game/States/GSMainMenu.h"
#include "IO/Audio/CSound.h"
#include "IO/Audio/SoundManager.h"
#include "support/CapturedLog.h"

namespace playstate {
namespace {

using PlayStateLoadingTest = PlayStateTest;

// Steps the play state through its loading one update at a time, checks what exists at each step,
// then leaves it and checks what was let go. The world's own steps come first and the rest follows
// at fixed distances: with a world of 3 steps the pause menu appears at step 4, the HUD at step 7
// and play is ready at step 18. The world's step count, game mode and character records have to be
// set before the state is entered, because entering already runs loading step 0. Leaving happens
// either by switching to another state or at the update after the main menu is asked for.
TEST_F(PlayStateLoadingTest, TheMenusFollowTheWorldsStepsAndLoadingFinishesFifteenStepsAfter)
{
    for (const int n : { 0, kWorldSteps, 40 }) {
        SCOPED_TRACE(n);
        world().m_stepsToLoad = n;
        GS3DStuff& state = enter();
        EXPECT_EQ(state.GetName(), std::string("GS3DStuff"));
        int menuStep = -1, hudStep = -1, finishStep = -1;
        int lastProgress = 0;
        for (int step = 1; step < kMaxSteps && finishStep < 0; ++step) {
            EXPECT_EQ(state.GetShownMenu(), LoadingMenu::m_LoadingMenu);
            lastProgress = state.Progress();
            // Whole-number division by a fixed 47, whatever the world's size: step 1 gives 2 and
            // step 47 gives 100. With 40 world steps the last reading is at step 55, which gives
            // 117.
            EXPECT_EQ(lastProgress, step * 100 / 47);
            update(state);
            // Notes the first step at which the menu exists. The previous round's menus must be
            // gone by now, or a leftover would be noted at step 1 and fail the rounds that have
            // world steps.
            if (menuStep < 0 && InGameMenu::s_inGameMenu)
                menuStep = step;
            if (hudStep < 0 && HudMenu::m_hudMenu)
                hudStep = step;
            if (state.IsReady())
                finishStep = step;
        }
        EXPECT_EQ(state.GetWorldStepCount(), n);
        EXPECT_EQ(menuStep, n + 1);
        EXPECT_EQ(hudStep, n + 4);
        EXPECT_EQ(finishStep, n + 15);
        if (n == 40) {
            EXPECT_GT(lastProgress, 100) << "a large level's progress passes 100";
        }
        EXPECT_EQ(state.GetShownMenu(), HudMenu::m_hudMenu);
        EXPECT_EQ(LoadingMenu::m_LoadingMenu, nullptr);
        EXPECT_TRUE(m_app.m_inGame);
        ASSERT_FALSE(view.intervals.empty());
        EXPECT_DOUBLE_EQ(view.intervals.front(), 0.1);
        EXPECT_DOUBLE_EQ(view.intervals.back(), 1.0 / 60.0);
        // Emptied so that the next round's first interval is its own loading interval and not this
        // round's.
        view.intervals.clear();
    }
}

TEST_F(PlayStateLoadingTest, TheWorldLoadsByItsOwnStepsAndIsReleasedOnLeaving)
{
    enterLoaded();
    EXPECT_EQ(takeWorldCalls(), (std::vector<std::string>{ "load 0", "load 1", "load 2" }));
    // Only what is logged from here on counts, so the world's destruction must come from this
    // leaving.
    m_log.clear();
    m_app.m_stateMachine->_switchState(new apptest::RecordingState(m_factory.m_stateLog));
    EXPECT_EQ(takeWorldCalls(), std::vector<std::string>{ "unload" });
    EXPECT_TRUE(has(m_log, "destroy World"));
    EXPECT_EQ(GS3DStuff::m_GS3DStuff, nullptr);
    EXPECT_EQ(HudMenu::m_hudMenu, nullptr);
    EXPECT_EQ(InGameMenu::s_inGameMenu, nullptr);
}

// The marker written into the held bytes survives while anything holds
// them; once the last holder lets go the file is read afresh.
TEST_F(PlayStateLoadingTest, SoundsAreHeldForPlayAndEachReleasedOnceOnLeaving)
{
    const char* const held[] = { "mem_sfx_clic_wav", "sfx_teleport_wav" };
    for (const char* name : held)
        ASSERT_GE(FileManager::_GetId(name), 0) << name;
    // Capturing starts before the state is entered, since the messages about absent sounds are
    // logged while it loads.
    testsupport::CaptureLog();
    enterLoaded();
    const std::string log = testsupport::CapturedLog();
    // A sound absent from the pack is reported by name and does not keep the loading from
    // finishing.
    for (const char* name : GS3DStuff::kPreloadedSounds) {
        if (FileManager::_GetId(name) < 0) {
            EXPECT_NE(log.find(std::string("no sound \"") + name + "\""), std::string::npos) << name;
        }
    }
    for (const char* name : held) {
        uint8_t* bytes = FileManager::_Load(FileManager::_GetId(name));
        ASSERT_NE(bytes, nullptr);
        bytes[0] = 'X';
        // If play did not hold the sound, this would let go of the last holder and the next load
        // would bring back the file's own first byte. Each load here is paired with an unload,
        // because an extra holder would keep the marker alive past the leaving and fail the last
        // check.
        FileManager::_Unload(FileManager::_GetId(name));
        EXPECT_EQ(FileManager::_Load(FileManager::_GetId(name))[0], 'X') << name << " is held by play";
        FileManager::_Unload(FileManager::_GetId(name));
    }
    m_app.m_stateMachine->_switchState(new apptest::RecordingState(m_factory.m_stateLog));
    for (const char* name : held) {
        EXPECT_NE(FileManager::_Load(FileManager::_GetId(name))[0], 'X') << name << " was released";
        FileManager::_Unload(FileManager::_GetId(name));
    }
}

// A pickup's click plays inside a frame: the level makes it ready ahead,
// and the play takes that instance instead of decoding the sound anew.
TEST_F(PlayStateLoadingTest, TheClickIsMadeReadyWithTheLevelAndLetGoOnLeaving)
{
    SoundManager& sounds = *m_app.m_soundManager;
    ASSERT_TRUE(sounds.HasFlag(SoundManager::FLAG_INITIALISED));
    const int click = FileManager::_GetId(CControlManager::kClickSound);
    ASSERT_GE(click, 0);
    enterLoaded();
    ASSERT_EQ(sounds.GetInstanceCount(click), 1);
    CSound* ready = sounds.GetInstance(click, 0);
    EXPECT_EQ(ready->GetStatus(), CSound::STATUS_READY);
    // The same count and the same pointer afterwards show that the play used the prepared instance
    // and added none.
    HudMenu::m_hudMenu->CollectableFX();
    EXPECT_EQ(sounds.GetInstanceCount(click), 1);
    EXPECT_EQ(sounds.GetInstance(click, 0), ready);
    EXPECT_EQ(ready->GetStatus(), CSound::STATUS_PLAYING);
    ready->Stop(0);
    // The updates give the manager the chance to drop the stopped instance, which it must not do
    // while the level holds it.
    for (int i = 0; i < 4; ++i)
        sounds.update(33.0);
    EXPECT_EQ(sounds.GetInstance(click, 0), ready) << "kept while the level plays";
    m_app.m_stateMachine->_switchState(new apptest::RecordingState(m_factory.m_stateLog));
    // The instance is looked for only after some updates, as above, but with the level gone it
    // must have disappeared.
    for (int i = 0; i < 4; ++i)
        sounds.update(33.0);
    EXPECT_EQ(sounds.GetInstanceCount(click), 0) << "let go with the level";
}

TEST_F(PlayStateLoadingTest, CareerOffersToSkipTheTutorialAnotherCharacterHasDone)
{
    const struct
    {
        int doneBy;
        int selected;
        int mode;
        bool offered;
    } cases[] = {
        { 1, 0, World::MODE_CAREER, true },
        { 0, 0, World::MODE_CAREER, false }, // the selected character has done it
        { 1, 0, World::MODE_FREE_RIDE, false },
        { -1, 0, World::MODE_CAREER, false }, // nobody has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doneBy << " " << c.selected << " " << c.mode);
        // Both records are written anew in each round, so no earlier case's result remains. A
        // doneBy of -1 matches neither index and leaves both undone.
        for (int i = 0; i < 2; ++i) {
            SkaterConfiguration record;
            record.m_characterIndex = i;
            record.m_tutorialDone = i == c.doneBy ? 1 : 0;
            ASSERT_TRUE(record.Save(GetSkaterResource(static_cast<unsigned>(i))->m_saveFile));
        }
        World::GetInstance().m_characterIndex = c.selected;
        World::GetInstance().m_gameMode = c.mode;
        const GS3DStuff& state = enterLoaded();
        // The HUD's movie logged the offer during loading, so the calls are read without a further
        // update.
        EXPECT_EQ(has(takeCalls(*state.GetHud()), "show_skip()"), c.offered);
    }
}

TEST_F(PlayStateLoadingTest, TheMainMenuComesAtTheNextUpdateWithEveryReceiverGone)
{
    GS3DStuff& state = enterLoaded();
    // Proves that play had registered receivers, without which the zero counts below would show
    // nothing.
    EXPECT_GT(m_app.m_eventManager->getReceiverCount(EV_TRICK_DONE), 0);
    view.log.clear();
    state.ShowMainMenu();
    EXPECT_EQ(view.log, std::vector<std::string>{ "status bar 0" });
    EXPECT_EQ(m_app.m_stateMachine->getTop(), &state) << "not before the next update";
    // A pause request still pending when play is left must be cleared with it and not carried into
    // the main menu.
    m_app.m_pausedInGame = true;
    update(state);
    EXPECT_NE(dynamic_cast<GSMainMenu*>(m_app.m_stateMachine->getTop()), nullptr);
    EXPECT_EQ(GS3DStuff::m_GS3DStuff, nullptr);
    EXPECT_FALSE(m_app.m_pausedInGame);
    EXPECT_TRUE(m_app.m_controlManager->IsEnabled());
    for (int id = EV_KEYBOARD; id <= EV_SET_LANGUAGE_IN_GAME; ++id)
        EXPECT_EQ(m_app.m_eventManager->getReceiverCount(id), 0) << id;
    EXPECT_TRUE(has(m_log, "destroy World"));
}

} // namespace
} // namespace playstate
