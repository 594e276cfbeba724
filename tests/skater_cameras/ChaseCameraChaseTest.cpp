/*
 * Steps a chase camera behind a scripted target and checks its goals, its eased values and what
 * its scene node receives. The target's state picks the goals for yaw, slopes, pitch and offsets;
 * a step then moves the current values part of the way there and hands position, look-at point and
 * up vector to the node. Many tests set one thing, take a single step and compare with a sum
 * worked out for a step of 1/30 s. State lasts from step to step, so the order of rows matters
 * wherever a table shares one camera; other tables make a fresh probe for each row.
 */
#include "ChaseCameraFixture.h"

#include "EventManager/EventIds.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Skate/GroundContact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cameratest {
namespace {

using engine::core::vector3df;

void ExpectNear(const vector3df& actual, const vector3df& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TEST(GroundContactTest, GroundedNeedsRayZeroAndNoRisingJumpAndNoWall)
{
    // Grounded reads ray 0 alone, while near the ground also accepts rays 4 and 5. A timer of 0 is
    // no longer rising, but 0.2 rules out both answers even with all three rays touching. The wall
    // tags 20 and 21 take away grounded and leave near the ground.
    const struct
    {
        float jumpTimer, ray0, ray4, ray5;
        int tag;
        bool grounded, nearGround;
    } cases[] = {
        { -1.0f, 0.05f, 1.0f, 1.0f, GroundContact::kNoTag, true, true },
        { 0.0f, 0.05f, 1.0f, 1.0f, 3, true, true },
        { 0.2f, 0.05f, 0.05f, 0.05f, 3, false, false }, // still rising
        { -1.0f, 0.095f, 1.0f, 1.0f, 3, false, false }, // the threshold does not touch
        { -1.0f, 1.0f, 0.05f, 1.0f, 3, false, true }, // the board's front over an edge
        { -1.0f, 1.0f, 1.0f, 0.05f, 3, false, true },
        { -1.0f, 0.05f, 1.0f, 1.0f, 20, false, true }, // walls
        { -1.0f, 0.05f, 1.0f, 1.0f, 21, false, true },
    };
    for (const auto& c : cases) {
        GroundContact ground;
        ground.jumpTimer = c.jumpTimer;
        ground.rayFraction0 = c.ray0;
        ground.rayFraction4 = c.ray4;
        ground.rayFraction5 = c.ray5;
        ground.groundTag = c.tag;
        SCOPED_TRACE(testing::Message() << c.jumpTimer << " " << c.ray0 << " " << c.ray4 << " " << c.ray5 << " tag "
                                        << c.tag);
        EXPECT_EQ(ground.IsGrounded(), c.grounded);
        EXPECT_EQ(ground.IsNearGround(), c.nearGround);
        EXPECT_EQ(ground.IsAirborne(), !c.nearGround);
    }
}

TEST_F(ChaseCameraTest, TheNodeGetsThePlayViewAndTheCameraHearsInputUntilItGoes)
{
    EXPECT_FLOAT_EQ(node()->getNearValue(), 10.0f);
    EXPECT_FLOAT_EQ(node()->getFarValue(), 50000.0f);
    EXPECT_FLOAT_EQ(node()->getFOV(), ChaseCamera::kFov);
    EXPECT_EQ(node()->getUpVector(), vector3df(0, 0, 1));
    EXPECT_NEAR(camera->GetFocalLength(), 39.305642f, 1e-4f);
    EXPECT_TRUE(camera->IsProjectionDirty());

    EventManager& bus = *m_app.m_eventManager;
    bus.raise(EvPauseGame()); // applies the queued attachments
    const int heard[] = { EV_ACCELERATION,   EV_KEYBOARD,      EV_STICK_MOVE,
                          EV_STICK_RELEASED, EV_STICK_PRESSED, EV_VIRTUAL_BUTTON };
    for (int id : heard)
        EXPECT_EQ(bus.getReceiverCount(id), 1) << "id " << id;

    // The scene manager's active camera keeps the node alive.
    engine::scene::ICameraSceneNode* const taken = node();
    // Destroying the camera queues its detachments, and the event raised next applies them, as it
    // did the attachments. The node has also left its parent by then, though it still exists.
    camera.reset();
    bus.raise(EvPauseGame());
    for (int id : heard)
        EXPECT_EQ(bus.getReceiverCount(id), 0) << "id " << id;
    EXPECT_EQ(taken->getParent(), nullptr);
}

TEST_F(ChaseCameraTest, WithoutATargetAnUpdateOnlyHandsOverThePosition)
{
    ChaseCameraProbe lone(&scene);
    // With nothing to follow, the position written here goes to the node as it is, and the look-at
    // point stays where it was.
    lone.m_position = vector3df(1, 2, 3);
    lone.Update(0);
    EXPECT_EQ(lone.GetCamera()->getAbsolutePosition(), vector3df(1, 2, 3));
    EXPECT_EQ(lone.GetCamera()->getTarget(), vector3df(0, 0, 100));
}

TEST_F(ChaseCameraTest, TheFirstStepPutsTheCameraBehindAndAboveTheTarget)
{
    target.position = vector3df(100, 200, 10);
    // SetTarget aims the node at the target's own position before any step. The raised look-at
    // point of the framing comes with the first update.
    camera->SetTarget(&target);
    EXPECT_EQ(node()->getTarget(), target.position) << "aimed at once";
    steps(1);
    const vector3df at = target.position;
    ExpectNear(node()->getAbsolutePosition(), at + vector3df(kRestX, kRestY, kRestZ));
    ExpectNear(node()->getTarget(), at + vector3df(kLookX, 0, kLookZ));
    ExpectNear(node()->getUpVector(), vector3df(0, 0, 1));
}

TEST(ChaseAngleTest, UpdateAngleChasesAFractionOfTheWayTheShortWay)
{
    // A step closes 1/30 x 1000 / time of the gap. From 350 to 10 the short way is 20 degrees, and
    // at a time of 500 a fifteenth of it is 1.333, giving 351.333. At a time of 10 the share would
    // be 3.33 gaps, so the result stops at the goal.
    const struct
    {
        float current, goal, threshold, time, expected;
    } cases[] = {
        { 350, 10, 0.1f, 500, 351.33333f }, // through 360
        { 10, 350, 0.1f, 500, 8.66667f },
        { 100, 130, 0.1f, 1000, 101 }, // dt x 1000 / time of the way
        { 100, 160, 0.1f, 0, 102 }, // no time: the rate is 1
        { 100, 103, 5, 500, 100 }, // under the threshold
        { 359, 2, 5, 500, 359 },
        { 100, 110, 0.1f, 10, 110 }, // never past the goal
        { 110, 100, 0.1f, 10, 100 },
        { -10, 350, 0.1f, 500, 350 }, // the current angle is wrapped first
        { 0, -30, 0.1f, 500, 358 }, // a goal below 0 is still reached the short way
        { 350, 420, 0.1f, 1000, 352.33334f }, // and one above 360
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.goal);
        EXPECT_NEAR(ChaseCamera::UpdateAngle(c.current, c.goal, c.threshold, c.time), c.expected, 1e-3f);
    }
}

TEST(ChaseAngleTest, UpdateAngleDiffTurnsAtAConstantSpeedTheShortWay)
{
    // The step is 90 / 30 x 1000 / time degrees, whatever the gap: 6 at a time of 500 and 3 at
    // 1000. The 5 passed in the call does not hold back the one-degree gap of the last row, unlike
    // the threshold of UpdateAngle.
    const struct
    {
        float current, goal, speed, time, expected;
    } cases[] = {
        { 350, 10, 90, 500, 356 }, // 6 degrees per step through 360
        { 10, 350, 90, 500, 4 },   { 100, 50, 90, 1000, 97 }, { 0, 410, 90, 1000, 3 }, // goals are wrapped too
        { 350, 10, 90, 100, 10 }, // a step past the goal lands on it
        { 100, 101, 90, 0, 101 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.goal);
        EXPECT_NEAR(ChaseCamera::UpdateAngleDiff(c.current, c.goal, c.speed, 5, c.time), c.expected, 1e-3f);
    }
}

TEST_F(ChaseCameraTest, TheOrientationGoalsFollowTheSkatersTiltHeadingAndSituation)
{
    // The goals mirror the orientation: with (10, -10, 180) the yaw goal is 270 - 180 = 90 and the
    // slopes are 360 - 10 = 350 and 10. Zeros in a row mean that the situation leaves that angle
    // unread or flattens it. The falling rows differ in height alone, and the drop-in rows in the
    // ground's tag.
    const struct
    {
        const char* name;
        void (*set)(testsupport::TestTarget&);
        float yawGoal, slopeXGoal, slopeYGoal, pitchGoal;
    } cases[] = {
        { "rolling on a slope", [](testsupport::TestTarget&) {}, 90, 350, 10, 0 },
        { "an orientation beyond a turn is not read",
          [](testsupport::TestTarget& t) {
              t.orientation = { 400, -400, 720 };
          },
          0, 0, 0, 0 },
        { "on a steep ramp", [](testsupport::TestTarget& t) { t.state.onSteepRamp = true; }, 0, 0, 0, 0 },
        { "in a vert air", [](testsupport::TestTarget& t) { t.state.launchedFromRamp = t.state.inVertAir = true; }, 0,
          0, 0, 0 },
        { "on a grind", [](testsupport::TestTarget& t) { t.state.isOnGrind = true; }, 90, 0, 0, 10 },
        { "in a lip trick", [](testsupport::TestTarget& t) { t.state.isLipBalancing = true; }, 10, 350, 10, 0 },
        { "falling from high up",
          [](testsupport::TestTarget& t) {
              t.setGrounded(false);
              t.velocity = { 0, 0, -100 };
              t.state.heightFromFloor = 250;
          },
          90, 0, 0, 60 },
        { "falling from low",
          [](testsupport::TestTarget& t) {
              t.setGrounded(false);
              t.velocity = { 0, 0, -100 };
              t.state.heightFromFloor = 150;
          },
          90, 0, 0, 0 },
        { "dropped in on a ramp",
          [](testsupport::TestTarget& t) {
              t.state.droppedIn = true;
              t.state.ground.groundTag = 2;
          },
          90, 0, 0, 80 },
        { "dropped in elsewhere",
          [](testsupport::TestTarget& t) {
              t.state.droppedIn = true;
              t.state.ground.groundTag = 5;
          },
          90, 350, 10, 0 },
        { "before a step up", [](testsupport::TestTarget& t) { t.state.cameraPitchHint = -15; }, 90, 350, 10, -15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestTarget subject;
        // The common orientation is written before the row's own changes, so a row can replace it.
        // The fresh probe starts its goals at 0, and nothing carries over from the row before.
        subject.orientation = vector3df(10, -10, 180);
        c.set(subject);
        ChaseCameraProbe probe(&scene);
        probe.SetTarget(&subject);
        probe.Update(0);
        EXPECT_FLOAT_EQ(probe.m_yawGoal, c.yawGoal);
        EXPECT_FLOAT_EQ(probe.m_slopeXGoal, c.slopeXGoal);
        EXPECT_FLOAT_EQ(probe.m_slopeYGoal, c.slopeYGoal);
        EXPECT_FLOAT_EQ(probe.m_pitchGoal, c.pitchGoal);
    }
}

TEST_F(ChaseCameraTest, SlopesTiltTheCameraAndTheUpVectorItHandsTheNode)
{
    // A tilt of -10 about Y gives a slope goal of 10, and 120 steps are 4 seconds, enough to come
    // within a tenth of a degree.
    target.orientation = vector3df(0, -10, 180);
    steps(120);
    ASSERT_NEAR(camera->m_slopeY, 10.0f, 0.1f) << "within the chase's threshold";
    // The up vector is worked out from the slope actually reached, so the small gap the chase
    // leaves does not count as an error. At 10 degrees it would be about (0.174, 0, 0.985).
    const float radians = camera->m_slopeY * 3.14159265f / 180.0f;
    ExpectNear(node()->getUpVector(), vector3df(std::sin(radians), 0, std::cos(radians)));
}

TEST_F(ChaseCameraTest, LargeYawErrorsAreChasedSlowerAndSmallOnesNotAtAll)
{
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_yaw, 90.0f);
    // The goal becomes 270 - 90 = 180, which is 90 away. With a time of 500 x 2.5 = 1250 the step
    // covers 33.33 / 1250 of that, or 2.4 degrees.
    target.orientation.Z = 90.0f; // a quarter turn
    steps(1);
    EXPECT_NEAR(camera->m_yaw, 92.4f, 1e-3f) << "a time constant 2.5 times the yaw time";

    camera->m_yaw = 90.0f;
    // The goal is now 86. A gap of 4 degrees is small enough to be ignored, so the yaw does not
    // move at all.
    target.orientation.Z = 184.0f; // 4 degrees the other way
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_yaw, 90.0f);
}

TEST_F(ChaseCameraTest, TheReferenceSnapsToTheTargetExceptForSlowHeightOnLevelGround)
{
    steps(1);
    // In the second row a step allows 400 / 30 = 13.3 units, more than the gap of 9. In the third
    // the y part is 12 x 1.33 = 16, while the height covers 30 / 6 = 5. The last row makes the
    // same move in the air, and there the height is not slowed.
    const struct
    {
        vector3df move;
        bool grounded;
        vector3df referenceMove;
    } cases[] = {
        { { 12, 0, 0 }, true, { 12, 0, 0 } }, // 10 or more: 1.33 times the gap, so it snaps
        { { 0, 9, 0 }, true, { 0, 9, 0 } }, // below 10: 400 units a second, more than the gap
        { { 0, 12, 30 }, true, { 0, 16, 5 } }, // the height a sixth of its gap
        { { 0, 12, 30 }, false, { 0, 12, 30 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.X << "," << c.move.Y << "," << c.move.Z);
        target.setGrounded(c.grounded);
        const vector3df before = camera->m_reference;
        target.position = before + c.move;
        steps(1);
        ExpectNear(camera->m_reference - before, c.referenceMove);
        // The third row leaves a gap in height. Closing it by hand lets the next row start with
        // the reference on the target.
        camera->m_reference = target.position;
    }
}

TEST_F(ChaseCameraTest, AfterATiltedTakeOffTheReferenceHoldsItsHeight)
{
    steps(1);
    target.setGrounded(false);
    target.state.tiltedTakeOff = true;
    // The target rises by 40, but after a tilted take-off the reference keeps the height of the
    // ground he left.
    target.position = vector3df(0, 0, 40);
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_reference.Z, 0.0f);
    EXPECT_FLOAT_EQ(camera->m_reference.Y, 0.0f);

    // Over a ramp the height holds unless a wall is near, and never below
    // the last ground.
    target.state.overRamp = true;
    target.position = vector3df(0, 0, 50);
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_reference.Z, 0.0f);
    // A wall 400 ahead counts as near and releases the height, so the reference goes straight up
    // to the target's 50.
    target.state.frontWallDistance = 400.0f;
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_reference.Z, 50.0f);
    target.state.overRamp = false;
    // The target is now below the ground he took off from. Holding the old height would leave the
    // reference above him, so it follows him down.
    target.position.Z = -10.0f;
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_reference.Z, -10.0f);
}

// One step of a scripted vert air and what the framing shows after it.
struct FramingStep
{
    // The fields down to frontZ are fed to the target; those from airFraming on are expected of
    // the camera after the step.
    const char* name;
    bool grounded, vertLaunch, descending;
    float frontZ;
    bool airFraming, airDescent, fastOffsets;
    float yawTime, pitchTime, lookSide, lookForward, lookUp, offsetTime;
    bool trackYaw, trackSlope;
};

TEST_F(ChaseCameraTest, AVertAirIsFramedFromTheSideThenEasesBack)
{
    // The rows run on one camera and build on each other. Touching the ground does not end the
    // framing while the front still points up at 0.9. At 0.5 it ends with fast offsets, and at 0.1
    // those end too. The offset time of 300 is seen before the launch; after the framing it stays
    // at 37.5.
    const FramingStep script[] = {
        { "rolling", true, false, false, 0.0f, false, false, false, 500, 500, 5, 0, 85, 300, true, true },
        { "launch", false, true, false, 0.9f, true, false, false, 560, 750, 151.25f, -30, -120, 37.5f, false, false },
        { "rise", false, true, false, 0.9f, true, false, false, 560, 750, 151.25f, -30, -120, 37.5f, false, false },
        { "descent", false, true, true, 0.9f, true, true, false, 6400, 5000, 151.25f, -30, -80, 120, false, true },
        { "back on the wall", true, false, true, 0.9f, true, true, false, 6400, 5000, 151.25f, -30, 135, 120, false,
          true },
        { "off the wall", true, false, false, 0.5f, false, false, true, 500, 500, 5, 0, 85, 37.5f, true, true },
        { "level again", true, false, false, 0.1f, false, false, false, 500, 500, 5, 0, 85, 37.5f, true, true },
    };
    target.state.launchLeftSide = true;
    target.state.leftRayDistance = 100.0f; // the wall on the left: frame from the left
    float yawGoal = 0.0f;
    for (const FramingStep& s : script) {
        SCOPED_TRACE(s.name);
        target.setGrounded(s.grounded);
        // A vert air needs both flags, so the script sets and clears them together.
        target.state.launchedFromRamp = target.state.inVertAir = s.vertLaunch;
        target.state.startedDescending = s.descending;
        target.front = vector3df(0, 1, s.frontZ);
        steps(1);
        EXPECT_EQ(camera->m_airFraming, s.airFraming);
        EXPECT_EQ(camera->m_airDescent, s.airDescent);
        EXPECT_EQ(camera->m_fastOffsets, s.fastOffsets);
        EXPECT_FLOAT_EQ(camera->m_yawTime, s.yawTime);
        EXPECT_FLOAT_EQ(camera->m_pitchTime, s.pitchTime);
        EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.side, s.lookSide);
        EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.forward, s.lookForward);
        EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.up, s.lookUp);
        EXPECT_FLOAT_EQ(camera->m_offsetTime, s.offsetTime);
        EXPECT_EQ(camera->m_trackYaw, s.trackYaw);
        EXPECT_EQ(camera->m_trackSlope, s.trackSlope);
        // The goal of the rolling step is kept for comparison. Two framed steps later it must be
        // 50 degrees more, not 100, which would mean that the shift was added at every step.
        if (std::string(s.name) == "rolling")
            yawGoal = camera->m_yawGoal;
        if (std::string(s.name) == "rise") {
            EXPECT_FLOAT_EQ(camera->m_yawGoal, yawGoal + 50.0f) << "turned once, at the launch";
            EXPECT_FLOAT_EQ(camera->m_airYawShift, 50.0f);
            EXPECT_FLOAT_EQ(camera->m_pitch, 0.0f);
        }
    }
}

TEST_F(ChaseCameraTest, TheFramingSideFollowsTheWallsAndAPlainJumpEndsTheFraming)
{
    // The side the skater launches on picks which ray is read, and a wall closer than 150 on it
    // decides the framing: 149 counts and 150 does not. With the left wall at 150 the camera
    // frames from the right, and with the right wall at 150 from the left.
    const struct
    {
        bool leftSide, sideways;
        float left, right;
        bool frameRight;
        float shift, lookSide, lookUp;
    } cases[] = {
        { true, false, 150, 100, true, -70, -68.75f, -80 },
        { true, true, 100, 100, false, 10, 151.25f, -120 },
        { false, false, 100, 149, true, -70, -68.75f, -80 },
        { false, true, 100, 150, false, 10, 151.25f, -120 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftSide << c.sideways << " " << c.left << " " << c.right);
        // A step on the ground between the rows ends the framing of the last one, so the next step
        // is a new launch that chooses its side again.
        target.setGrounded(true);
        target.state.launchedFromRamp = target.state.inVertAir = false;
        steps(1);
        target.setGrounded(false);
        target.state.launchedFromRamp = target.state.inVertAir = true;
        target.state.launchLeftSide = c.leftSide;
        target.state.launchSideways = c.sideways;
        target.state.leftRayDistance = c.left;
        target.state.rightRayDistance = c.right;
        steps(1);
        EXPECT_EQ(camera->m_airSideRight, c.frameRight);
        EXPECT_FLOAT_EQ(camera->m_airYawShift, c.shift);
        EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.side, c.lookSide);
        EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.up, c.lookUp);
    }

    // Still airborne, but no longer a vert air: the framing ends, slopes untracked.
    target.state.inVertAir = false;
    // Losing the vert air gives the yaw back at once, but slopes stay untracked because he is
    // still in the air.
    steps(1);
    EXPECT_FALSE(camera->m_airFraming);
    EXPECT_FLOAT_EQ(camera->m_yawTime, 500.0f);
    EXPECT_TRUE(camera->m_trackYaw);
    EXPECT_FALSE(camera->m_trackSlope);
    // The first step back on a slope does not read it yet.
    target.setGrounded(true);
    target.orientation.X = 20.0f;
    // The slope goal lags the landing by a step: first it is still 0, then 360 - 20 = 340.
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_slopeXGoal, 0.0f);
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_slopeXGoal, 340.0f);

    // A lip trick ends the framing in the air and keeps its yaw shift.
    target.setGrounded(false);
    target.state.inVertAir = true;
    target.state.launchLeftSide = false;
    // The sideways flag is still set from the last row of the table, and yet the shift below is
    // -70, the same as for a launch that was not sideways. On the right side the flag makes no
    // difference.
    target.state.rightRayDistance = 100.0f;
    steps(1);
    ASSERT_TRUE(camera->m_airFraming);
    target.state.isLipBalancing = true;
    target.front = vector3df(0, 1, 0);
    steps(1);
    EXPECT_FALSE(camera->m_airFraming);
    EXPECT_FLOAT_EQ(camera->m_airYawShift, -70.0f);
    EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.side, 5.0f);
    steps(1);
    // The yaw goal is 90 - 80 = 10, turned by 80 and not by the 70 that m_airYawShift holds.
    EXPECT_FLOAT_EQ(camera->m_yawGoal, 10.0f) << "the lip trick's yaw turns 80 degrees with the shift";
    target.state.isLipBalancing = false;

    // A tilted take-off is never framed.
    target.setGrounded(true);
    steps(1);
    target.setGrounded(false);
    // The same flags that started the framing earlier are set again, with the tilted take-off
    // added, which is enough to prevent it.
    target.state.inVertAir = target.state.tiltedTakeOff = true;
    steps(1);
    EXPECT_FALSE(camera->m_airFraming);
}

TEST_F(ChaseCameraTest, ANearRightWallSendsTheCameraToTheOtherSide)
{
    steps(1);
    target.state.rightWallDistance = 80.0f;
    steps(1);
    EXPECT_TRUE(camera->m_wallSide);
    EXPECT_TRUE(camera->m_wallSideReturn);
    EXPECT_FLOAT_EQ(camera->m_offsetTime, 75.0f);
    // Towards +75 and -75 at 10 x 1000 / 75 units a second.
    const float step = kDt * 10.0f * 1000.0f / 75.0f;
    EXPECT_NEAR(camera->m_cameraOffset.side, -50.0f + step, 1e-3f);
    EXPECT_NEAR(camera->m_lookOffset.side, 5.0f - step, 1e-3f);

    // A small shift is planted here to see it cleared to exactly 0 by the step in which the wall
    // goes away.
    camera->m_goofyShift = 0.1f;
    target.state.rightWallDistance = ChaseTargetState::kNoWall;
    steps(1);
    EXPECT_FALSE(camera->m_wallSide);
    EXPECT_FALSE(camera->m_wallSideReturn);
    EXPECT_FLOAT_EQ(camera->m_offsetTime, 150.0f);
    EXPECT_FLOAT_EQ(camera->m_goofyShift, 0.0f);
}

TEST_F(ChaseCameraTest, AGrindBalanceOnTheSecondSideMirrorsTheOffsets)
{
    steps(1);
    target.state.isGrindBalancing = true;
    // The second balance side has the same effect as a near wall on the right: the offsets start
    // towards the other side with the shorter time of 75.
    target.state.balanceSideSecond = true;
    steps(1);
    EXPECT_TRUE(camera->m_wallSideReturn);
    EXPECT_FLOAT_EQ(camera->m_offsetTime, 75.0f);
    EXPECT_GT(camera->m_cameraOffset.side, -50.0f);
    EXPECT_FLOAT_EQ(camera->m_pitchGoal, 10.0f) << "grinds look down a little";

    // The second side's flag is still set, so this shows that the first side wins when both are
    // on.
    target.state.balanceSideFirst = true;
    steps(1);
    EXPECT_FALSE(camera->m_wallSideReturn);
}

TEST_F(ChaseCameraTest, APitchTiltsTheViewDownAndACutSceneRaisesItAtOnce)
{
    steps(1);
    target.state.cameraPitchHint = 30.0f;
    // Sixty steps are 2 seconds, long enough for the eased pitch to come within a tenth of a
    // degree of the hint.
    steps(60);
    EXPECT_NEAR(camera->m_pitch, 30.0f, 0.1f);
    // Behind the skater the camera rises by 230 sin 30 and looks down.
    EXPECT_NEAR(node()->getAbsolutePosition().Z, kRestZ + 230.0f * 0.5f, 0.5f);
    EXPECT_GT(node()->getAbsolutePosition().Z, node()->getTarget().Z);

    // The height is added in one step without easing: the look-at offset goes from 85 to 115, and
    // the camera's own offset reaches 105.
    camera->m_cutsceneHeight = 30.0f;
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_cameraOffset.up, 105.0f);
    EXPECT_FLOAT_EQ(camera->m_lookOffset.up, 115.0f);
}

TEST_F(ChaseCameraTest, ADropInHoldsTheViewPitchedDownAMoment)
{
    steps(1);
    target.state.droppedIn = true;
    target.state.ground.groundTag = 6;
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_pitchGoal, 80.0f);
    // The hold starts at a quarter of a second, and the step that sets it already takes its own
    // length off, leaving 0.217.
    EXPECT_NEAR(camera->m_pitchHold, 0.25f - kDt, 1e-6f);
    EXPECT_GT(camera->m_pitch, 0.0f);

    target.state.droppedIn = false;
    // Eight steps are 0.267 seconds, longer than what is left of the hold. The pitch goal must
    // then be 0, as the drop-in itself is over.
    steps(8);
    EXPECT_FLOAT_EQ(camera->m_pitchHold, 0.0f);
    EXPECT_FLOAT_EQ(camera->m_pitchGoal, 0.0f);
}

TEST_F(ChaseCameraTest, ResetStatePutsTheCameraStraightBehindAtOnce)
{
    steps(1);
    // The camera is first led off elsewhere with both effects running, so that the reset has a
    // turned yaw, a moved position and live effects to undo.
    target.orientation = vector3df(0, 0, 90);
    target.position = vector3df(500, 0, 0);
    camera->SetChargeEffect();
    camera->SetSkateEffect();
    steps(3);
    target.orientation = vector3df(0, 0, 180);
    target.position = vector3df(0, 1000, 0);
    // No step follows the reset, so all of this must come from the call itself. The position is
    // read from the camera's own field, since no update has handed it to the node yet.
    camera->ResetState();
    EXPECT_FLOAT_EQ(camera->m_yaw, 90.0f);
    EXPECT_FLOAT_EQ(camera->m_pitch, 0.0f);
    EXPECT_EQ(camera->m_chargeState, -1);
    EXPECT_FLOAT_EQ(camera->m_skatePush, 0.0f);
    EXPECT_FLOAT_EQ(camera->m_fov, ChaseCamera::kFov);
    ExpectNear(camera->m_position, target.position + vector3df(kRestX, kRestY, kRestZ));
}

} // namespace
} // namespace cameratest
