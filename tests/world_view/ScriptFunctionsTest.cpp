// The world's script functions through its dispatch, the camera animation
// and its pivot, the speed effect around replay playback, cut-scenes and
// the free-ride collectables.

#include "support/WorldViewFixture.h"

#include "Game/Camera/AnimatedCamera.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/World/Collectable.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SimpleAnimatedWorldObject.h"

#include <cmath>
#include <limits>

namespace {

using namespace worldview;
using Effect = SimpleAnimatedWorldObject* WorldManager::*;

// Passed as an argument to pin down how a script value that is not a number turns into an integer.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Needs a loaded level, because the animated camera does not exist before one.
engine::scene::ISceneNode* Pivot(WorldManager& world)
{
    return world.m_animatedCamera->GetPivot()->GetSceneNode();
}

TEST_F(WorldView, SpeedEffectRunsTheChosenEffectUntilStopped)
{
    Load(TwoAreas());
    const struct
    {
        std::vector<float> args;
        Named named;
        // A pointer to member, so the table names a field and the effect object is looked up in
        // the world when the case is checked.
        Effect effect;
        float timer;
    } cases[] = {
        { {}, {}, &WorldManager::m_speedEffect1, -1.0f },
        { { 2.9f }, {}, &WorldManager::m_speedEffect2, -1.0f },
        { { 3.0f, 500.0f }, {}, &WorldManager::m_speedEffect1, 500.0f },
        { {}, { { "effect", 2.0f }, { "timer", 250.0f } }, &WorldManager::m_speedEffect2, 250.0f },
        { { kNaN }, {}, &WorldManager::m_speedEffect1, -1.0f },
    };
    // Arguments work by position or by name, and a fraction is cut off, so 2.9 selects the second
    // effect. No argument, 3 and NaN give the first. A timer that is not given becomes -1, even
    // right after a case that set 250.
    for (const auto& c : cases) {
        EXPECT_TRUE(std::isnan(Call(START_SFX_SPEED_EFFECT, c.args, c.named)));
        EXPECT_EQ(world->m_speedEffect, world->*c.effect);
        EXPECT_EQ(world->m_speedEffectTimer, c.timer);
    }
    // Kept before the stop, which clears the world's pointer. The node is made visible by hand so
    // that hiding it is a real change.
    SimpleAnimatedWorldObject* running = world->m_speedEffect;
    running->GetSceneNode()->setVisible(true);
    Call(STOP_SFX_SPEED_EFFECT);
    EXPECT_EQ(world->m_speedEffect, nullptr);
    EXPECT_EQ(world->m_speedEffectTimer, -1.0f);
    EXPECT_FALSE(running->GetSceneNode()->isVisible());
}

TEST_F(WorldView, ShowDialogRaisesTheDialogWithTheChosenText)
{
    Load(TwoAreas());
    // The value the event falls back on when the call gives a dialog but no second argument: { 5 }
    // raises "28 5 3".
    World::GetInstance().m_characterIndex = 3;
    const struct
    {
        std::vector<float> args;
        const char* event;
    } cases[] = {
        { { -1.0f, 7.0f }, nullptr },
        { {}, nullptr },
        { { 5.0f }, "28 5 3" },
        { { 5.0f, 7.0f }, "28 5 7" },
        { { 5.0f, 3.0f, 9.0f }, "28 5 9" },
        { { 5.0f, 3.0f }, "28 5 3" },
        { { 5.9f, kNaN }, "28 5 0" },
    };
    // A missing or negative dialog number raises nothing. With the second argument at 3, a third
    // one takes its place, so { 5, 3, 9 } ends in 9. The fraction of 5.9 is dropped, and a NaN
    // second argument becomes 0 instead of falling back on 3.
    for (const auto& c : cases) {
        events.lines.clear();
        Call(SHOW_DIALOG, c.args);
        EXPECT_EQ(events.lines, c.event ? std::vector<std::string>{ c.event } : std::vector<std::string>{});
    }
    // Five of the seven cases raise an event, and each of those prepares the skater once; the two
    // silent ones must not.
    EXPECT_EQ(lastSkater->m_dialogPreparations, 5);
    lastSkater->m_inChallengeDialog = true;
    Call(SHOW_DIALOG, { 5.0f });
    EXPECT_EQ(lastSkater->m_dialogPreparations, 5) << "a dialog already set up is not prepared again";
}

TEST_F(WorldView, IndexesOutsideTheTableGoToTheBase)
{
    host.m_skater.m_paused = true;
    // Indexes count from the world's first function, so -1 lands on the entry registered just
    // before it and kFunctionCount is the first one past the end.
    EXPECT_EQ(Call(-1), 1.0f) << "the script wrapper's IsGamePaused, registered just before";
    EXPECT_TRUE(std::isnan(Call(WorldManager::kFunctionCount)));
    EXPECT_TRUE(std::isnan(Call(DUMMY)));
}

TEST_F(WorldView, ScriptQueriesAnswerTheWorldsState)
{
    EXPECT_EQ(Call(IS_FADING), 0.0f);
    EXPECT_EQ(Call(IS_RESPAWN), 0.0f);
    world->m_fadeOutTime = 0.5f;
    EXPECT_EQ(Call(IS_FADING), 1.0f);
    // The request itself is what the query reports; no update has to run in between.
    Call(RESPAWN);
    EXPECT_EQ(Call(IS_RESPAWN), 1.0f);
    EXPECT_EQ(Call(IS_CAMERA_ANIM_OVER, { 1.0f }), 0.0f) << "no animated camera yet";
}

TEST_F(WorldView, CameraAnimationCarriesThePivotToTheSkater)
{
    Load(TwoAreas());
    Stand({ 10.0f, 20.0f, 30.0f });
    const engine::core::quaternion turned(engine::core::vector3df(0.0f, 0.0f, 1.0f));
    lastSkater->m_node->setRotation(turned);
    // Moved off the origin first, so that the reset by the new animation can be seen.
    Pivot(*world)->setPosition({ 5.0f, 5.0f, 5.0f });

    // Built by hand because the animation's name is a string, while the positional arguments of
    // Call are floats. FunctionCall takes the global index, hence the world's first function is
    // added to it.
    CallFunc anim;
    anim.AddNamed("anim", Token::String("intro"));
    world->FunctionCall(anim, world->m_firstScriptFunction + SET_CAMERA_ANIM);
    EXPECT_TRUE(world->m_cameraAnimActive);
    EXPECT_EQ(world->m_activeCamera, world->m_animatedCamera);
    EXPECT_EQ(Pivot(*world)->getPosition(), vector3df(0.0f, 0.0f, 0.0f)) << "a new animation starts at the origin";

    Call(SET_CAMERA_PLAYER_PIVOT);
    // No frame runs between the call and this check, so the call has to leave the absolute
    // position up to date itself.
    EXPECT_EQ(Pivot(*world)->getAbsolutePosition(), vector3df(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(Pivot(*world)->getRotation(), turned);
    Call(RESET_CAMERA_PIVOT);
    EXPECT_EQ(Pivot(*world)->getAbsolutePosition(), vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pivot(*world)->getRotation(), engine::core::quaternion());

    world->SetCameraAnim("");
    EXPECT_FALSE(world->m_cameraAnimActive);
    EXPECT_EQ(world->m_activeCamera, world->m_chaseCamera);
}

TEST_F(WorldView, CameraPivotEffectAndNpcCallsBeforeALevelDoNothing)
{
    // With no level there is no camera, effect or NPC to act on. The calls must get through
    // without them, and the checks at the end show that they left no half-started animation
    // behind.
    world->SetCameraAnim("intro");
    Call(SET_CAMERA_PLAYER_PIVOT);
    Call(RESET_CAMERA_PIVOT);
    Call(START_SFX_SPEED_EFFECT, { 2.0f });
    Call(STOP_SFX_SPEED_EFFECT);
    world->ShowNPCs(true);
    world->NPCTalking(true);
    EXPECT_TRUE(world->IsTalking()) << "the dialog talks even with no NPC to show it";
    world->NPCTalking(false);
    EXPECT_FALSE(world->IsTalking());
    world->NPCCheering(true);
    world->SetCutscene(true);
    world->SetCutscene(false);
    EXPECT_FALSE(world->m_cameraAnimActive);
    EXPECT_EQ(world->m_activeCamera, nullptr);
    // With no active camera the position falls back to the origin.
    EXPECT_EQ(world->getCameraPosition(), vector3df(0.0f, 0.0f, 0.0f));
}

TEST_F(WorldView, PlaybackStopsTheEffectAndCameraAndItsEndRestoresThem)
{
    Load(TwoAreas());
    Stand({ 10.0f, 20.0f, 30.0f });
    Call(START_SFX_SPEED_EFFECT, { 2.0f, 700.0f });
    world->SetCameraAnim("intro");
    Call(SET_CAMERA_PLAYER_PIVOT);
    // Records a step before playback is asked for; the assertion below makes sure that playback
    // really began.
    replay.update(0.1);

    replay.SwitchState(ReplayManager::STATE_STOPPED);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);
    EXPECT_EQ(world->m_speedEffect, nullptr);
    EXPECT_EQ(world->m_speedEffectTimer, -1.0f);
    EXPECT_FALSE(world->m_cameraAnimActive);
    EXPECT_EQ(world->m_activeCamera, world->m_chaseCamera);
    // Displaced during playback, so the last check passes only if stopping puts the pivot back at
    // the skater.
    Pivot(*world)->setPosition({ -1.0f, -1.0f, -1.0f });

    // Playback had cleared the effect and set its timer to -1, so the second effect and the 700
    // have to come from values kept aside when it began.
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    EXPECT_EQ(world->m_speedEffect, world->m_speedEffect2);
    EXPECT_EQ(world->m_speedEffectTimer, 700.0f);
    EXPECT_TRUE(world->m_cameraAnimActive);
    EXPECT_EQ(world->m_activeCamera, world->m_animatedCamera);
    EXPECT_EQ(Pivot(*world)->getAbsolutePosition(), vector3df(10.0f, 20.0f, 30.0f));
}

TEST_F(WorldView, CutscenePausesTheReplayAndRaisesTheCamera)
{
    Load(TwoAreas());
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
    world->SetCutscene(true);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_PAUSED);
    EXPECT_EQ(world->m_chaseCamera->m_cutsceneHeight, 30.0f);
    // Ending the cut-scene undoes both changes: recording resumes from the pause and the camera's
    // extra height returns to 0.
    world->SetCutscene(false);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
    EXPECT_EQ(world->m_chaseCamera->m_cutsceneHeight, 0.0f);
}

// A free-ride pickup 50 units above its parent at (x, 0, 0).
class FreeRidePickup : public WorldView
{
protected:
    void SetUp() override
    {
        WorldView::SetUp();
        // The world is given the pickup and the skater directly, with no level loaded. The game
        // data points at the fixture's own record, so a test can change the record after setup and
        // the world sees it.
        collectable = new Collectable("./collect_deck.bdae");
        parent->addChild(attach);
        attach->setPosition({ 0.0f, 0.0f, 50.0f });
        record.pickup = record.freeRide = true;
        attach->setGameData(&record);
        collectable->SetAttachNode(attach, 0);
        collectable->GetSlot(0)->m_collected = false;
        world->m_collectables.push_back(collectable);
        world->m_currentArea = 0;
        world->m_skater = &skater;
    }
    void TearDown() override
    {
        // The world lets go of the pickup and the skater before they are destroyed, so the base
        // teardown cannot reach them. The pickup goes before the node it is attached to, and the
        // node loses its pointer to the record before it is dropped.
        world->m_collectables.clear();
        world->m_skater = nullptr;
        delete collectable;
        attach->setGameData(nullptr);
        attach->drop();
        parent->drop();
        WorldView::TearDown();
    }

    engine::scene::ISceneNode* parent = new engine::scene::CEmptySceneNode(-1);
    engine::scene::ISceneNode* attach = new engine::scene::CEmptySceneNode(-1);
    SceneNodeGameData record;
    Collectable* collectable = nullptr;
    FakeSkater skater;
};

TEST_F(FreeRidePickup, IsCollectedCloserThan150Units)
{
    // The far case comes first, since a collected slot stays collected while its respawn timer
    // runs. Pickup and skater are both at height 50, so their distance is exactly x, and 150
    // itself is too far.
    for (const auto& [x, collected] : { std::pair{ 150.0f, false }, std::pair{ 149.9f, true } }) {
        parent->setPosition({ x, 0.0f, 0.0f });
        skater.m_transform.setOrigin(btVector3(0.0f, 0.0f, 50.0f));
        world->UpdateFreeRideCollectables(1.0f / 30.0f);
        EXPECT_EQ(collectable->GetSlot(0)->m_collected, collected) << x;
    }
    EXPECT_EQ(events.lines, std::vector<std::string>{ "15 4 5" });
    EXPECT_EQ(hud.effects, 1);
    // The timer still holds its full value, so the pass that collects the pickup does not also
    // count it down.
    EXPECT_EQ(collectable->GetSlot(0)->m_respawnTimer, 30000);
}

TEST_F(FreeRidePickup, ChallengeCollectablesComeAndGoByChallenge)
{
    record.challengeId = 4;
    // Another challenge's number leaves the slot alone. Ending challenge 4 takes the pickup away
    // by marking it collected, and starting it clears that mark.
    world->UninitCollectables(3);
    EXPECT_FALSE(collectable->GetSlot(0)->m_collected);
    world->UninitCollectables(4);
    EXPECT_TRUE(collectable->GetSlot(0)->m_collected);
    world->InitCollectables(4);
    EXPECT_FALSE(collectable->GetSlot(0)->m_collected);
}

} // namespace
