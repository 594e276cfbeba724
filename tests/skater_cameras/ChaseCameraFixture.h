/*
 * Gives the camera tests a common base: a started application, a scene, a target and a camera
 * already attached to it. The probe adds no behaviour; its using-declarations make inherited
 * fields public so that tests can read and set them, which works only while those fields are not
 * private in the base. A test moves the target or changes the camera, calls steps() and then reads
 * either the probe's fields or the node. Construction and teardown follow a strict order, because
 * the camera leans on the application, the scene and the target.
 */
#pragma once
// A chase camera over a recording scene, following a settable target, in a
// started application (its event bus, replay manager, touch screen and
// dialog flag are the camera's). Each Update is one fixed step of 1/30 s.

#include "Game/Camera/ChaseCamera.h"
#include "scene/ICameraSceneNode.h"
#include "support/ApplicationTestSupport.h"
#include "support/TestSceneManager.h"
#include "support/TestTarget.h"

#include <memory>

namespace cameratest {

// The chase camera with its working state in view.
class ChaseCameraProbe : public ChaseCamera
{
public:
    using ChaseCamera::ChaseCamera;

    using ChaseCamera::m_airDescent;
    using ChaseCamera::m_airFraming;
    using ChaseCamera::m_airSideRight;
    using ChaseCamera::m_airYawShift;
    using ChaseCamera::m_cameraOffset;
    using ChaseCamera::m_cameraOffsetGoal;
    using ChaseCamera::m_chargeDelay;
    using ChaseCamera::m_chargeSide;
    using ChaseCamera::m_chargeState;
    using ChaseCamera::m_dollyOffset;
    using ChaseCamera::m_fastOffsets;
    using ChaseCamera::m_focalLength;
    using ChaseCamera::m_fov;
    using ChaseCamera::m_freeCam;
    using ChaseCamera::m_freeCamMoves;
    using ChaseCamera::m_freeDirection;
    using ChaseCamera::m_freePitch;
    using ChaseCamera::m_freePosition;
    using ChaseCamera::m_freeYaw;
    using ChaseCamera::m_lastTouchX;
    using ChaseCamera::m_lastTouchY;
    using ChaseCamera::m_lookAt;
    using ChaseCamera::m_lookOffset;
    using ChaseCamera::m_lookOffsetGoal;
    using ChaseCamera::m_moveBackward;
    using ChaseCamera::m_moveForward;
    using ChaseCamera::m_offsetTime;
    using ChaseCamera::m_pitch;
    using ChaseCamera::m_pitchGoal;
    using ChaseCamera::m_pitchHold;
    using ChaseCamera::m_pitchTime;
    using ChaseCamera::m_position;
    using ChaseCamera::m_push;
    using ChaseCamera::m_reference;
    using ChaseCamera::m_savedSlopeY;
    using ChaseCamera::m_skatePush;
    using ChaseCamera::m_slopeX;
    using ChaseCamera::m_slopeXGoal;
    using ChaseCamera::m_slopeY;
    using ChaseCamera::m_slopeYGoal;
    using ChaseCamera::m_speedOffset;
    using ChaseCamera::m_stickAngle;
    using ChaseCamera::m_stickMagnitude;
    using ChaseCamera::m_trackSlope;
    using ChaseCamera::m_trackYaw;
    using ChaseCamera::m_tuning;
    using ChaseCamera::m_tuningParam;
    using ChaseCamera::m_wallSide;
    using ChaseCamera::m_wallSideReturn;
    using ChaseCamera::m_yaw;
    using ChaseCamera::m_yawGoal;
    using ChaseCamera::m_yawTime;
};

class ChaseCameraTest : public apptest::ApplicationTest
{
protected:
    // For tests that advance the replay manager by hand; steps() does not use it.
    static constexpr float kDt = 1.0f / 30.0f;
    // Where the camera rests behind an unturned target at the origin, and
    // where it looks.
    static constexpr float kRestX = 50.0f, kRestY = -230.0f, kRestZ = 75.0f;
    // The look-at point is 5 units to the side of the camera and 10 above it.
    static constexpr float kLookX = 45.0f, kLookZ = 85.0f;

    void SetUp() override
    {
        ApplicationTest::SetUp();
        // The application has to be running before the camera is built, since the camera uses its
        // services.
        start();
        camera = std::make_unique<ChaseCameraProbe>(&scene);
        camera->SetTarget(&target);
    }

    void TearDown() override
    {
        // The camera goes first, while the application it depends on is still up.
        camera.reset();
        // This flag is static and outlives the camera, so a test that ends in tuning mode would
        // otherwise pass it on to the next one.
        ChaseCamera::s_cameraBeingModified = false;
        ApplicationTest::TearDown();
    }

    void steps(int count)
    {
        // The argument is 0 because the step length does not come from it; n calls move the camera
        // on by n / 30 seconds.
        for (int i = 0; i < count; ++i)
            camera->Update(0);
    }

    engine::scene::ICameraSceneNode* node() const { return camera->GetCamera(); }

    testsupport::TestSceneManager scene;
    testsupport::TestTarget target;
    // Declared last so that it is destroyed first if TearDown has not already done so; it was
    // built with pointers to the scene and the target above.
    std::unique_ptr<ChaseCameraProbe> camera;
};

} // namespace cameratest
