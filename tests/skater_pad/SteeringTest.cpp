// Stick interpretation and the ground turn: sectors, lean and sharp turns,
// the delayed brake request, the take-off snapshot, the balance tilt, and
// the heading's turn and wrap.

#include "PadFixture.h"

#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>

namespace padtest {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStep = 1.0f / 30.0f;

class SteeringTest : public PadTest
{
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        Steer();
    }
    // Angles are in radians with 0 straight ahead, positive to the left and negative to the right;
    // kPi is a pull straight back.
    void Stick(float angle, float magnitude) { Raise(EvStickMove(angle, magnitude)); }
    int Flags() const
    {
        int flags = 0;
        // Relies on the four control indices being consecutive from forward to right, and puts
        // each flag at the bit of its own index, to match the masks below.
        for (int i = Skater::CONTROL_FORWARD; i <= Skater::CONTROL_RIGHT; ++i)
            flags |= m_skater->m_controlUpdate[i] << i;
        return flags;
    }
};

enum
{
    F = 1 << Skater::CONTROL_FORWARD,
    BK = 1 << Skater::CONTROL_BACK,
    L = 1 << Skater::CONTROL_LEFT,
    R = 1 << Skater::CONTROL_RIGHT,
};

TEST_F(SteeringTest, StickEventsSetFlagsLeanAndSharpTurns)
{
    struct Case
    {
        float angle;
        float magnitude;
        int flags;
        float lean;
        bool sharpLeft, sharpRight;
    };
    const float d160 = 160.0f / 57.29578f;
    // Lean is 0.75 degrees for each degree beyond 45, negative to the left: 90 gives -0.75 x 45 =
    // -33.75, and 160 gives -0.75 x 115 = -86.25. A quarter turn is not yet sharp, while 2 rad,
    // about 115 degrees, is.
    const Case cases[] = {
        { 0.0f, 0.5f, F, 0.0f, false, false },
        { 0.5f, 0.5f, F, 0.0f, false, false },
        { 0.0f, 0.3f, 0, 0.0f, false, false }, // straight ahead, too weak: nothing
        { kPi / 2, 1.0f, L, -33.75f, false, false },
        { -kPi / 2, 1.0f, R, 33.75f, false, false },
        { d160, 0.2f, L, -86.25f, true, false }, // a weak pull backwards steers hard
        { -d160, 0.2f, R, 86.25f, false, true },
        { 2.0f, 1.0f, L, -0.75f * (2.0f * 57.29578f - 45.0f), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " at " << c.magnitude);
        // Clears the flags of the case before, which would otherwise mix with this one's.
        m_skater->ResetControlUpdate();
        Stick(c.angle, c.magnitude);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_NEAR(m_skater->m_turnLean, c.lean, 1e-3f);
        // Asked through a condition in an automat, so the test sees the answer that the skater's
        // automats would get.
        EXPECT_EQ(Eval(*m_skater, Code::Fn("IsInSharpTurnLeft")), c.sharpLeft ? 1.0f : 0.0f);
        EXPECT_EQ(Eval(*m_skater, Code::Fn("IsInSharpTurnRight")), c.sharpRight ? 1.0f : 0.0f);
    }
}

// Braking waits for a pull held more than 225 ms of real time; a balance
// takes it at the second event; leaving the back sector restarts the count.
TEST_F(SteeringTest, ABackPullBrakesOnlyAfterItsHold)
{
    // The first event only starts the count. At 225 ms the pull is still too short, and one
    // millisecond later it brakes.
    Stick(kPi, 0.3f);
    EXPECT_EQ(Flags(), 0);
    m_clock.Advance(225);
    Stick(kPi, 0.3f);
    EXPECT_EQ(Flags(), 0);
    m_clock.Advance(1);
    Stick(kPi, 0.3f);
    EXPECT_EQ(Flags(), BK);

    m_skater->ResetControlUpdate();
    // A pull to the side leaves the back sector, so the next pull back starts a count of its own.
    Stick(kPi / 2, 1.0f);
    m_skater->ResetControlUpdate();
    Stick(kPi, 0.3f);
    m_clock.Advance(226);
    // Without this move the last pull would have been held for 226 ms and would brake.
    Stick(0.0f, 1.0f); // forward in between
    Stick(kPi, 0.3f);
    // Only the brake bit is looked at, because the forward move has set its own flag since the
    // last reset.
    EXPECT_EQ(Flags() & BK, 0) << "the count restarted";

    m_skater->ResetControlUpdate();
    Stick(0.0f, 1.0f);
    m_skater->m_isGrindBalancing = true;
    m_skater->ResetControlUpdate();
    Stick(kPi, 0.3f);
    EXPECT_EQ(Flags(), 0);
    // No time has passed since the first pull, so here it is the balance, not the clock, that lets
    // the second event through.
    Stick(kPi, 0.3f);
    EXPECT_EQ(Flags(), BK);
}

TEST_F(SteeringTest, TheTakeOffSnapshotFollowsTheRideUntilAnAirTurn)
{
    Skater& s = *m_skater;
    const btTransform riding(btQuaternion(btVector3(0, 0, 1), 0.5f), btVector3(1, 2, 3));
    m_world.ghost()->setWorldTransform(riding);
    // Set to something other than 0, so that the stick event can be seen clearing them along with
    // taking the snapshot.
    s.m_airTurnAngle = 1.0f;
    s.m_airSpinRate = 2.0f;
    Stick(0.0f, 1.0f);
    EXPECT_EQ(s.m_takeOffTransform.getOrigin(), riding.getOrigin());
    EXPECT_EQ(s.m_airTurnAngle, 0.0f);
    EXPECT_EQ(s.m_airSpinRate, 0.0f);

    s.m_isAirTurning = true;
    s.m_airTurnAngle = 1.0f;
    // The collision object moves away during the air turn. The snapshot must stay at the earlier
    // place and the angle already turned must survive, or the turn would lose its starting point.
    m_world.ghost()->setWorldTransform(btTransform::getIdentity());
    Stick(0.0f, 1.0f);
    EXPECT_EQ(s.m_takeOffTransform.getOrigin(), riding.getOrigin());
    EXPECT_EQ(s.m_airTurnAngle, 1.0f);
}

// While balancing, the stick on the balance's axis tilts the skater.
TEST_F(SteeringTest, TheBalanceTiltFollowsTheBalanceAxis)
{
    struct Case
    {
        int axis;
        float angle;
        float roll, pitch; // the stick-made tilt; NAN: no tilt
    };
    // Axis 1 takes forward and back into roll, and axis 2 takes right and left into pitch. A stick
    // across the balance's axis, or no axis at all, makes no tilt.
    const Case cases[] = {
        { 1, 0.0f, -0.1f, 0.0f }, { 1, kPi, 0.1f, 0.0f },   { 2, -kPi / 2, 0.0f, 0.1f }, { 2, kPi / 2, 0.0f, -0.1f },
        { 2, 0.0f, NAN, NAN },    { 1, kPi / 2, NAN, NAN }, { 0, 0.0f, NAN, NAN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " angle " << c.angle);
        Skater& s = *m_skater;
        s.ResetControlUpdate();
        s.m_balanceAxis = c.axis;
        s.m_isManual = true;
        s.m_stickBalanceActive = false;
        // 7 is a value no tilt here produces, so an angle left alone can be told from one set to
        // 0. A tilt writes both angles, the unused one as 0.
        s.m_tiltRoll = s.m_tiltPitch = 7.0f;
        Stick(c.angle, 1.0f);
        // Sent twice because a balance accepts a pull back only at its second event, which the row
        // with axis 1 and kPi needs.
        Stick(c.angle, 1.0f);
        EXPECT_EQ(s.m_stickBalanceActive, !std::isnan(c.roll));
        EXPECT_EQ(s.m_tiltRoll, std::isnan(c.roll) ? 7.0f : c.roll);
        EXPECT_EQ(s.m_tiltPitch, std::isnan(c.pitch) ? 7.0f : c.pitch);
    }
}

// dt x lean x base / 100 x intensity, base 220 (110 with A held) scaled by
// the balance statistic.
TEST_F(SteeringTest, TheGroundTurnScalesWithLeanIntensityAndA)
{
    Skater& s = *m_skater;
    // With the statistic at 0 its factor is 1, which leaves the bare formula to check.
    s.m_statBalanceFraction = 0.0f;
    EXPECT_EQ(s.GroundTurn(kStep), 0.0f) << "no side flag";
    Stick(kPi / 2, 0.5f);
    // The turn for one step at full stick: 1/30 x -33.75 degrees in radians x 220 / 100, about
    // -0.0432 rad. Half the stick gives half of it, and holding A halves that again, to about
    // -0.0108.
    const float full = kStep * -33.75f * 0.017453292f * 2.2f;
    EXPECT_NEAR(s.GroundTurn(kStep), full * 0.5f, 1e-6f);

    Raise(EvKeyboard(0, 0x4C, true, false, false, false, false)); // hold A
    Stick(kPi / 2, 0.5f);
    EXPECT_NEAR(s.GroundTurn(kStep), full * 0.25f, 1e-6f);
    s.m_statBalanceFraction = 1.0f;
    // A full balance statistic adds 5 percent to the turn.
    EXPECT_NEAR(s.GroundTurn(kStep), full * 0.25f * 1.05f, 1e-6f);
}

TEST_F(SteeringTest, TheHeadingTurnsWithinATurnAndFreezesInDialogsAndBrakes)
{
    struct Case
    {
        float heading, turn;
        bool dialog, braking;
        float expected;
    };
    // The heading stays from 0 up to, but not including, a full turn: 6.2 + 0.2 = 6.4 wraps to
    // 0.1168, 0.1 - 0.2 wraps to 6.1832, and a full turn itself becomes 0. In the last two rows a
    // dialog or the brake keeps the heading at 1.
    const Case cases[] = {
        { 6.2f, 0.2f, false, false, 0.1168147f }, { 0.1f, -0.2f, false, false, 6.1831855f },
        { 1.0f, 0.5f, false, false, 1.5f },       { 6.2831855f, 0.0f, false, false, 0.0f },
        { 1.0f, 0.5f, true, false, 1.0f },        { 1.0f, 0.5f, false, true, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " + " << c.turn);
        Skater& s = *m_skater;
        s.SetHeading(c.heading);
        // Both flags are written in each round, so that a dialog or brake from one row does not
        // freeze the next.
        s.m_dialogHudOpen = c.dialog;
        s.m_isBraking = c.braking;
        s.TurnHeading(c.turn);
        EXPECT_NEAR(s.GetHeading(), c.expected, 1e-5f);
    }
}

} // namespace
} // namespace padtest
