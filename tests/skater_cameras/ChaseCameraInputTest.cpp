/*
 * Feeds the chase camera keys, virtual buttons, stick moves and touches, and checks the tuning
 * mode and the free camera they control. Key, button and stick input goes through the
 * application's event manager, so the camera's own filtering is tested along with its response.
 * Screen drags take another path: they change the touch screen's state, and the camera picks them
 * up in its next Update. For that reason touch checks need a step after the touch, while many
 * event checks can follow at once.
 */
#include "ChaseCameraFixture.h"

#include "EventManager/EventManager.h"
#include "EventManager/Events/EvAcceleration.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cameratest {
namespace {

using engine::core::vector3df;

constexpr int kKeyC = 0x43, kKeyX = 0x58, kKeyZ = 0x5A;
constexpr int kTuneUp = 0x87, kTuneDown = 0x88, kPreviousParameter = 0x89, kNextParameter = 0x8A;
// The HUD's button phases: 0 pressed, 1 held, 2 released.
constexpr int kPressed = 0, kHeld = 1, kReleased = 2;

class ChaseInputTest : public ChaseCameraTest
{
protected:
    void SetUp() override
    {
        ChaseCameraTest::SetUp();
        // One step lets the camera take its place before any input arrives; the free camera later
        // starts from that position.
        steps(1);
    }

    void raise(const IEvent& event) { m_app.m_eventManager->raise(event); }
    // A call sends a single event, key down by default; the two flags are kept opposite. Repeated
    // calls without a release count as separate presses.
    void press(int key, bool down = true) { raise(EvKeyboard(0, key, down, !down, false, false, false)); }
};

TEST_F(ChaseInputTest, TheDeveloperKeysTuneTheOffsetGoalsAndTheView)
{
    press(kKeyC);
    EXPECT_TRUE(camera->m_tuning);
    EXPECT_TRUE(ChaseCamera::s_cameraBeingModified);

    press(kTuneUp); // parameter 0: the camera side
    // Already on the first parameter, this must stay there. If it wrapped to the last, the next
    // key would come back to 0 and the two presses down would change the side, not the forward
    // offset.
    press(kPreviousParameter);
    press(kNextParameter);
    press(kTuneDown);
    press(kTuneDown);
    press(kTuneDown, false); // key releases do nothing
    // One press is 5 units: the side goes from -50 to -45, and two presses down take forward from
    // -230 to -240.
    EXPECT_FLOAT_EQ(camera->m_cameraOffsetGoal.side, -45.0f);
    EXPECT_FLOAT_EQ(camera->m_cameraOffsetGoal.forward, -240.0f);
    // Four presses move the selection from parameter 1 to 5.
    for (int i = 0; i < 4; ++i)
        press(kNextParameter);
    press(kTuneUp); // parameter 5: the look-at height
    EXPECT_FLOAT_EQ(camera->m_lookOffsetGoal.up, 90.0f);

    press(kNextParameter);
    press(kNextParameter); // stays on the last, the field of view
    EXPECT_EQ(camera->m_tuningParam, 6);
    press(kTuneUp);
    // A press changes the view by half a degree, 0.0087266 radians, and the node, the focal length
    // and the dirty flag have to follow at once.
    EXPECT_NEAR(camera->GetFOV(), ChaseCamera::kFov + 0.0087266f, 1e-6f);
    EXPECT_NEAR(node()->getFOV(), camera->GetFOV(), 1e-6f);
    EXPECT_NEAR(camera->GetFocalLength(), GenericCamera::FocalLengthFromFov(camera->GetFOV()), 1e-4f);
    EXPECT_TRUE(camera->IsProjectionDirty());
    // 400 presses ask for 200 degrees, more than half a turn by themselves, so the upper limit
    // must stop them. The 800 presses down ask for 400 degrees and test the lower one.
    for (int i = 0; i < 400; ++i)
        press(kTuneUp);
    EXPECT_LT(camera->GetFOV(), 3.1415927f) << "the view never turns inside out";
    EXPECT_TRUE(GenericCamera::IsUsableFov(node()->getFOV()));
    for (int i = 0; i < 800; ++i)
        press(kTuneDown);
    EXPECT_GT(camera->GetFOV(), 0.0f);

    // The same key leaves tuning and clears the static flag it set.
    press(kKeyC);
    EXPECT_FALSE(camera->m_tuning);
    EXPECT_FALSE(ChaseCamera::s_cameraBeingModified);
}

TEST_F(ChaseInputTest, NothingIsHeardUnderADialogOrTheSkatersOwnTuning)
{
    m_app.m_dialogHudShown = true;
    press(kKeyX);
    EXPECT_FALSE(camera->m_freeCam);
    m_app.m_dialogHudShown = false;

    target.state.beingModified = true;
    press(kKeyC);
    EXPECT_FALSE(camera->m_tuning);
    // Pressing the same key again after clearing the flag shows that the flag was what blocked it.
    target.state.beingModified = false;
    press(kKeyC);
    EXPECT_TRUE(camera->m_tuning);
}

TEST_F(ChaseInputTest, TheFreeCameraTakesOverFromTheChaseAndHandsBackItsAngles)
{
    press(kKeyZ); // nothing to freeze yet
    EXPECT_TRUE(camera->m_freeCamMoves);
    // Easily recognised values: slopeX must turn up as the free pitch, and slopeY must come back
    // when the free camera is left.
    camera->m_slopeX = 7.0f;
    camera->m_slopeY = 3.0f;
    press(kKeyX);
    ASSERT_TRUE(camera->m_freeCam);
    EXPECT_TRUE(camera->m_freeCamMoves);
    EXPECT_FLOAT_EQ(camera->m_freeYaw, 90.0f);
    EXPECT_FLOAT_EQ(camera->m_freePitch, 7.0f);
    EXPECT_EQ(camera->m_freePosition, camera->m_position);

    // Button A moves it along its view at 500 units a second.
    raise(EvVirtualButton(kPressed, 0));
    EXPECT_TRUE(camera->m_moveForward);
    const vector3df start = camera->m_freePosition;
    steps(1);
    vector3df moved = camera->m_freePosition - start;
    // 500 units a second over a 1/30 s step is 16.67 units.
    EXPECT_NEAR(moved.getLength(), 500.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(moved.normalize().dotProduct(camera->m_freeDirection), 1.0f, 1e-5f);
    EXPECT_EQ(node()->getAbsolutePosition(), camera->m_freePosition);
    // The node looks at a point one direction vector ahead, so the target has to move along with
    // the position.
    EXPECT_EQ(node()->getTarget(), camera->m_freePosition + camera->m_freeDirection);
    raise(EvVirtualButton(kHeld, 0));
    EXPECT_TRUE(camera->m_moveForward);
    raise(EvVirtualButton(kReleased, 0));
    EXPECT_FALSE(camera->m_moveForward);
    raise(EvVirtualButton(kPressed, 1));
    EXPECT_TRUE(camera->m_moveBackward);
    raise(EvVirtualButton(kReleased, 1));
    EXPECT_FALSE(camera->m_moveBackward);

    // The stick climbs straight ahead and strafes sideways; presses and tilt do nothing.
    raise(EvStickPressed(1.0f, 1.0f));
    raise(EvAcceleration(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera->m_stickMagnitude, 0.0f);
    raise(EvStickMove(0.0f, 1.0f));
    const float height = camera->m_freePosition.Z;
    steps(1);
    // The full 16.67 units go into height although the view is pitched, so the stick climbs along
    // world Z and not along the view. Both buttons were released above and add nothing.
    EXPECT_NEAR(camera->m_freePosition.Z - height, 500.0f / 30.0f, 1e-3f);
    raise(EvStickReleased(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(camera->m_stickMagnitude, 0.0f);

    // Z freezes it where it is while the chase goes on underneath.
    press(kKeyZ);
    EXPECT_FALSE(camera->m_freeCamMoves);
    const vector3df frozen = camera->m_freePosition;
    // The target moves while the picture is frozen: the node must stay put, yet m_reference must
    // follow, so that the chase is up to date when it takes over again.
    target.position = vector3df(300, 0, 0);
    steps(3);
    EXPECT_EQ(node()->getAbsolutePosition(), frozen);
    EXPECT_EQ(camera->m_reference, target.position);
    // Changed by hand so that the yaw handed back can be told from the 90 the free camera started
    // with.
    camera->m_freeYaw = 45.0f;
    press(kKeyX);
    EXPECT_FALSE(camera->m_freeCam);
    EXPECT_FLOAT_EQ(camera->m_yaw, 45.0f);
    EXPECT_FLOAT_EQ(camera->m_slopeY, 3.0f);
}

TEST_F(ChaseInputTest, ADragAtTheTopOfTheScreenTurnsTheFreeCameraFromItsSecondPoint)
{
    press(kKeyX);
    TouchScreenIPhone& touch = *m_app.m_touchScreen;
    touch.touchBegan(Point2D<short>(100, 50), 0);
    steps(1);
    EXPECT_FLOAT_EQ(camera->m_freeYaw, 90.0f) << "the first point only starts the drag";
    EXPECT_EQ(camera->m_lastTouchX, 100);
    const float pitch = camera->m_freePitch;

    touch.touchMoved(Point2D<short>(130, 60), 0);
    steps(1);
    // Turning is 10 degrees a second for each point dragged: 30 points over 1/30 s give 10
    // degrees, from 90 to 80. The 10 points downward lower the pitch by 3.33.
    EXPECT_NEAR(camera->m_freeYaw, 90.0f - 30.0f * 10.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(camera->m_freePitch, pitch - 10.0f * 10.0f / 30.0f, 1e-3f);

    touch.touchMoved(Point2D<short>(130, 160), 0);
    for (int y = 160; y > 0; y -= 40) {
        touch.touchMoved(Point2D<short>(130, static_cast<short>(y)), 0);
        steps(1);
    }
    touch.touchMoved(Point2D<short>(130, 0), 0);
    touch.touchMoved(Point2D<short>(130, 168), 0);
    // A jump of 168 points is worth 56 degrees of pitch in one step; the check below holds the
    // result to 80 degrees either way.
    for (int i = 0; i < 20; ++i) {
        touch.touchMoved(Point2D<short>(130, static_cast<short>(i % 2 ? 0 : 168)), 0);
        steps(1);
    }
    EXPECT_LE(std::fabs(camera->m_freePitch), 80.0f);

    touch.touchEnded(Point2D<short>(130, 0), 0);
    steps(1);
    // -1 marks that no drag is under way, so the next touch starts a new one and does not turn the
    // view by the gap between the two.
    EXPECT_EQ(camera->m_lastTouchX, -1);
    // The same X as the first drag, but at Y 250 where that one began at 50, so the height alone
    // decides that it is ignored.
    touch.touchBegan(Point2D<short>(100, 250), 1); // below the look region
    steps(1);
    EXPECT_EQ(camera->m_lastTouchX, -1);
}

TEST_F(ChaseInputTest, ATouchIsHeldUntilReleased)
{
    EXPECT_FALSE(camera->isUsed());
    camera->processTouch(3);
    EXPECT_TRUE(camera->isUsed());
    camera->processTouchRelease();
    EXPECT_FALSE(camera->isUsed());
}

} // namespace
} // namespace cameratest
