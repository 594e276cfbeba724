/*
 * Ties the chase camera to its scene node, the event bus and its target, and picks what each step
 * does: show the recorded pose, stay parked without a target, fly free, or chase. After the last
 * two, HandToNode copies m_position and m_lookAt to the node.
 */
#include "Game/Camera/ChaseCamera.h"

#include "Core/Application.h"
#include "EventManager/EventIds.h"
#include "EventManager/EventManager.h"
#include "Game/Camera/ChaseTargetState.h"
#include "Game/Camera/ITargetable.h"
#include "Game/Replay/ReplayManager.h"
#include "scene/ICameraSceneNode.h"

namespace {

constexpr float kNear = 10.0f;
constexpr float kFar = 50000.0f;

// The order in which the camera attaches to the event bus, and detaches.
constexpr int kEventIds[] = { EV_ACCELERATION,   EV_KEYBOARD,      EV_STICK_MOVE,
                              EV_STICK_RELEASED, EV_STICK_PRESSED, EV_VIRTUAL_BUTTON };

const ChaseTargetState s_noTargetState;

bool ReplayIsPlaying()
{
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    return replay && replay->GetState() == ReplayManager::STATE_PLAYING;
}

} // namespace

bool ChaseCamera::s_cameraBeingModified = false;

ChaseCamera::ChaseCamera(engine::scene::ISceneManager* sceneManager) : GenericCamera(sceneManager)
{
    m_near = kNear;
    m_far = kFar;
    m_camera->setNearValue(kNear);
    m_camera->setFarValue(kFar);
    ApplyFov(kFov);
    // ApplyFov sets m_focalLength, so this copy has to come after it.
    m_restFocalLength = m_focalLength;
    m_camera->setUpVector(m_currentUp);
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        for (int id : kEventIds)
            bus->attach(id, this);
}

ChaseCamera::~ChaseCamera()
{
    m_camera->remove();
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        for (int id : kEventIds)
            bus->detach(id, this);
}

float ChaseCamera::StepSeconds()
{
    return Application::getDT(false);
}

const ChaseTargetState& ChaseCamera::State() const
{
    // The shared default state lets callers read fields without testing for a target.
    return m_target ? m_target->GetChaseState() : s_noTargetState;
}

void ChaseCamera::SetTarget(ITargetable* target)
{
    m_target = target;
    if (target)
        m_camera->setTarget(target->GetTargetPosition());
}

void ChaseCamera::Update(int)
{
    // Playback is tested before the target, so a recorded pose shows even when nothing is
    // followed.
    if (ReplayIsPlaying()) {
        ApplyPlaybackPose();
        return;
    }
    if (!m_target) {
        // Nothing to follow yet: the node keeps the camera where it is.
        m_camera->setPosition(m_position);
        m_camera->updateAbsolutePosition(false);
        return;
    }
    if (m_freeCam)
        UpdateFreeCam();
    else
        AntiShakeChase();
    HandToNode();
}

void ChaseCamera::HandToNode()
{
    m_camera->setPosition(m_position);
    m_camera->setTarget(m_lookAt);
    m_camera->updateAbsolutePosition(false);
}

void ChaseCamera::ResetState(bool)
{
    m_firstUpdate = true;
    m_trackYaw = m_trackSlope = m_followTarget = true;
    m_airFraming = false;
    if (m_target)
        m_targetPosition = m_reference = m_target->GetTargetPosition();
    m_goofyShift = 0.0f;
    RestEffects();

    // Goals and current offsets are set together, leaving nothing to ease from the old framing.
    m_cameraOffsetGoal = m_cameraOffset = Offset{ -50.0f, -230.0f, 75.0f };
    m_lookOffsetGoal = m_lookOffset = Offset{ 5.0f, 0.0f, 85.0f };
    m_yaw = m_yawGoal;
    m_slopeY = m_slopeYGoal;
    m_slopeX = m_slopeXGoal;
    m_slopeXGoal = m_slopeYGoal = m_pitchGoal = 0.0f;
    if (!m_target)
        return;

    // This step works out fresh goals from the target, and the lines after it put the angles
    // straight onto them. The node receives the new position only at the next Update.
    AntiShakeChase();
    m_pitch = 0.0f;
    m_yaw = m_yawGoal;
    m_slopeY = m_slopeYGoal;
    m_slopeX = m_slopeXGoal;
}
