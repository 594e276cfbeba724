/*
 * Pins the order of work inside a fixed step and what each phase changes. SkaterFixedSteps::Run is
 * checked first against a fake skater that logs its calls; the other tests use a real skater
 * standing on flat ground. A step runs UpdatePrePhysic, the Bullet action and UpdatePostPhysic,
 * with a transpose before them when grounded, and the controls are cleared once after the last
 * step. The action moves the ghost; the object's position and the scene node are then derived from
 * it, except where a replay or an air turn supplies the rotation.
 */
#include "Game/World/SkaterFixedSteps.h"
#include "packkit/SkaterFilesWriter.h"
#include "scene/ISceneNode.h"
#include "support/FakeSkater.h"
#include "support/SkaterRig.h"

#include <cmath>

namespace {

using testsupport::SkaterRig;
using Log = std::vector<std::string>;

TEST(SkaterFixedStepsTest, RunsTheDueStepsInOrderOrFollowsAReplayThenClearsTheControls)
{
    struct Case
    {
        const char* what;
        int steps;
        bool grounded, playingBack;
        Log log;
    };
    // The pre and post phases take whole milliseconds, the action takes seconds. Playback ignores
    // the two due steps and the transpose and only refreshes ground, rays and node. The reset
    // comes last in each case, also with no step due.
    const Case cases[] = {
        { "two steps on the ground",
          2,
          true,
          false,
          { "transpose", "pre 33", "action 0.0333", "post 33", "transpose", "pre 33", "action 0.0333", "post 33",
            "reset" } },
        { "a step in the air", 1, false, false, { "pre 33", "action 0.0333", "post 33", "reset" } },
        { "no step due", 0, true, false, { "reset" } },
        { "playback", 2, true, true, { "ground", "rays 0.0333", "node", "reset" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fake for each case starts with an empty log, so the comparison covers this run
        // alone.
        FakeSkater skater;
        skater.m_grounded = c.grounded;
        SkaterFixedSteps::Frame frame;
        frame.steps = c.steps;
        frame.playingBack = c.playingBack;
        SkaterFixedSteps::Run(skater, nullptr, nullptr, frame);
        EXPECT_EQ(skater.m_steps, c.log);
    }
}

class SkaterStepTest : public SkaterRig
{
protected:
    void SetUp() override
    {
        SkaterRig::SetUp();
        world.AddGround();
        // Make leaves the origin at (0, 0, 80), standing on ground at height 0. Tests that don't
        // call Place rely on that.
        Make();
    }
    btVector3 Origin() const { return world.ghost()->getWorldTransform().getOrigin(); }
};

TEST_F(SkaterStepTest, AStepLongerThanASecondDoesNothingInTheAction)
{
    skater->setWalkDirection(btVector3(0.0f, 30.0f, 0.0f));
    skater->m_rayFraction[0] = 0.5f;
    // The walk is a displacement for one step, not a speed: the long step leaves it unused, and
    // the normal step after it moves the full 30. A probe would overwrite the planted 0.5.
    skater->updateAction(&world.world(), 1.5f);
    ExpectNear(Origin(), btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    EXPECT_EQ(skater->m_rayFraction[0], 0.5f) << "no probe ran";
    skater->updateAction(&world.world(), kDt);
    ExpectNear(Origin(), btVector3(0.0f, 30.0f, 80.0f), 0.05f);
    // The ground is 80 down a ray of 1000, which makes the fraction 0.08.
    EXPECT_NEAR(skater->m_rayFraction[0], 0.08f, 1e-4f);
}

TEST_F(SkaterStepTest, AZeroWalkSkipsTheSweepWhileTheProbesRun)
{
    // A wall 2 beyond the box's front, out of the ghost's own overlaps:
    // Bullet's world sweep finds it.
    const btCollisionObject* wall =
        world.AddWall(btVector3(-300.0f, 42.0f, 0.0f), btVector3(300.0f, 42.0f, 0.0f), 300.0f);
    skater->setUseGhostSweepTest(false);
    Place(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    // Zeroing the stored start shows whether the probes write it again although nothing moves.
    skater->m_rayFrom[0].setZero();
    skater->updateAction(&world.world(), kDt);
    EXPECT_EQ(skater->m_sweepHitObject, nullptr);
    ExpectNear(skater->m_rayFrom[0], btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    EXPECT_NEAR(skater->m_frontWallDistance, 37.0f, 0.01f) << "ray 1 sees the wall";
    // The wall's face is at 37 and the box reaches 35, so a walk of 5 can travel only 2.
    skater->setWalkDirection(btVector3(0.0f, 5.0f, 0.0f));
    skater->updateAction(&world.world(), kDt);
    EXPECT_EQ(skater->m_sweepHitObject, wall);
    EXPECT_NEAR(Origin().y(), 2.0f, 0.05f);
}

TEST_F(SkaterStepTest, AFrameWithNoStepDueStillClearsTheControls)
{
    // Two words are set so that clearing them shows. Without the clearing, a control would carry
    // over from a frame with no step into the next one.
    skater->m_controlUpdate[2] = 1;
    skater->m_controlUpdate[4] = 1;
    const Trace trace = Run(1, Every({ 0, false, {}, nullptr }));
    EXPECT_TRUE(trace.empty());
    for (int word : skater->m_controlUpdate)
        EXPECT_EQ(word, 0);
}

TEST_F(SkaterStepTest, ThePendingAnimationPlaysOnlyWhileTheQueueHoldsARequest)
{
    const std::string clip = packkit::SkaterFilesWriter::ClipNames().at(1);
    const std::string before = skater->GetCurrentAnimName();
    // If the clip were already current, the checks below could not tell a played clip from an
    // ignored one.
    ASSERT_NE(before, clip);
    std::snprintf(skater->m_pendingAnim.name, sizeof skater->m_pendingAnim.name, "%s", clip.c_str());
    skater->m_pendingAnimSet = true;
    skater->m_needAccelerateAfterCollision = true;
    skater->UpdatePrePhysic(33);
    EXPECT_TRUE(skater->m_pendingAnimSet) << "an empty queue keeps it pending";
    EXPECT_EQ(skater->GetCurrentAnimName(), before);
    // The content of the request doesn't matter here: a default one is enough to release the
    // pending clip.
    skater->m_animQueue.push_back(Skater::AnimQ());
    skater->UpdatePrePhysic(0);
    EXPECT_TRUE(skater->m_pendingAnimSet) << "no milliseconds, no step";
    // With a request queued and time to step, the same call plays the clip and drops both flags.
    skater->UpdatePrePhysic(33);
    EXPECT_FALSE(skater->m_pendingAnimSet);
    EXPECT_FALSE(skater->m_needAccelerateAfterCollision);
    EXPECT_EQ(skater->GetCurrentAnimName(), clip);
}

TEST_F(SkaterStepTest, TheObjectStandsEightyBelowTheOriginAlongTheUpAxis)
{
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    const btMatrix3x3 rows(1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
    Place(btVector3(10.0f, 20.0f, 300.0f), rows);
    skater->UpdatePostPhysic(0);
    EXPECT_NE(skater->GetPosition().Z, 300.0f - 80.0f * c) << "nothing below a millisecond";
    skater->UpdatePostPhysic(33);
    // Up is (0, -0.5, 0.866), so going 80 down it from (10, 20, 300) gives (10, 60, 230.72).
    const engine::core::vector3df expected(10.0f, 20.0f + 80.0f * s, 300.0f - 80.0f * c);
    EXPECT_TRUE(skater->GetPosition().equals(expected, 1e-3f));
    EXPECT_EQ(skater->GetSceneNode()->getPosition(), skater->GetPosition());
}

TEST_F(SkaterStepTest, TheNodeRotationComesFromTheGhostsTurnedHalfARevolution)
{
    struct Case
    {
        const char* what;
        btQuaternion ghost;
        engine::core::quaternion node;
    };
    const float r = std::sqrt(0.5f);
    // The half turn is about Z. At heading 90 a quarter turn plus a half is 270 degrees, whose
    // half angle of 135 gives Z 0.707 and W -0.707. With the pitch of 30, the sine 0.2588 moves
    // from X to Y and the cosine 0.9659 from W to Z.
    const Case cases[] = {
        { "heading 0", btQuaternion(0, 0, 0, 1), { 0, 0, 1, 0 } },
        { "heading 90", btQuaternion(btVector3(0, 0, 1), 1.5707964f), { 0, 0, r, -r } },
        { "pitched 30", btQuaternion(btVector3(1, 0, 0), 0.5235988f), { 0, 0.258819f, 0.9659258f, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(btVector3(0.0f, 0.0f, 80.0f), btMatrix3x3(c.ghost));
        skater->UpdateSceneNode();
        const engine::core::quaternion& q = skater->GetSceneNode()->getRotation();
        // q and -q are one rotation.
        const float sign = q.X * c.node.X + q.Y * c.node.Y + q.Z * c.node.Z + q.W * c.node.W < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(sign * q.X, c.node.X, 1e-5f);
        EXPECT_NEAR(sign * q.Y, c.node.Y, 1e-5f);
        EXPECT_NEAR(sign * q.Z, c.node.Z, 1e-5f);
        EXPECT_NEAR(sign * q.W, c.node.W, 1e-5f);
    }
}

TEST_F(SkaterStepTest, AnAirTurnShowsTheTakeOffRotation)
{
    Place(btVector3(0.0f, 0.0f, 80.0f), 1.5707964f);
    // The ghost faces 90 while the take-off transform is the identity, so the node's Z tells which
    // one was used: 1 for the take-off, 0.7071 for the ghost. Its size is compared because the
    // sign of a quaternion is free.
    skater->m_takeOffTransform.setIdentity();
    skater->m_isAirTurning = true;
    skater->UpdateSceneNode();
    const engine::core::quaternion& q = skater->GetSceneNode()->getRotation();
    EXPECT_NEAR(std::fabs(q.Z), 1.0f, 1e-5f) << "heading 0, not 90";
    skater->m_inVertAir = skater->m_vertAirFlag2 = true;
    skater->UpdateSceneNode();
    EXPECT_NEAR(std::fabs(skater->GetSceneNode()->getRotation().Z), std::sqrt(0.5f), 1e-5f)
        << "a vert air not launched straight up shows the ghost";
}

TEST_F(SkaterStepTest, DuringPlaybackTheNodeKeepsTheRecordedRotation)
{
    ASSERT_TRUE(replay.Init(nullptr));
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
    // Three updates are recorded before the switch to playback. The state is asserted at both
    // stages, because the checks below mean nothing outside playback.
    for (int i = 0; i < 3; ++i)
        replay.update(0.25);
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);

    // A unit rotation unlike the (0, 0, 0.707, -0.707) that the ghost at heading 90 would give, so
    // an overwrite shows.
    const engine::core::quaternion recorded(0.0f, 0.6f, 0.0f, 0.8f);
    skater->GetSceneNode()->setRotation(recorded);
    Place(btVector3(0.0f, 0.0f, 80.0f), 1.5707964f);
    const Trace trace = Run(1, Every({ 2, false, {}, nullptr }));
    EXPECT_TRUE(trace.empty()) << "no step runs";
    const engine::core::quaternion& q = skater->GetSceneNode()->getRotation();
    EXPECT_EQ(q.X, recorded.X);
    EXPECT_EQ(q.Y, recorded.Y);
    EXPECT_EQ(q.W, recorded.W);
    // Only the rotation is left to the replay; the node still follows the object's position.
    EXPECT_EQ(skater->GetSceneNode()->getPosition(), skater->GetPosition());
    // Stopped again so that the rig is not torn down in the middle of playback.
    replay.SwitchState(ReplayManager::STATE_STOPPED);
}

TEST_F(SkaterStepTest, AStepThatLeavesAGrindBalanceOffTheRailStopsADebugBuild)
{
#ifdef NDEBUG
    // In a release build EXPECT_DEBUG_DEATH just runs its statement in this process, so the test
    // leaves before reaching it.
    GTEST_SKIP() << "the checks are the debug build's";
#endif
    // The balance would drift a grind's angle with nothing to ride.
    skater->m_isGrindBalancing = true;
    // The balance flag is on, but nothing here has put the skater on a grind; that pair is what
    // the check refuses.
    skater->m_grindType = 0;
    EXPECT_DEBUG_DEATH(skater->updateAction(&world.world(), kDt), "a rail balance runs off the rail");
}

} // namespace
