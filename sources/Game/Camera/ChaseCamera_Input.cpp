// Input: the developer keys (tuning of the offsets and the field of view,
// the free camera), the stick and buttons that move the free camera, its
// touch look, and the touch the camera takes.
#include "Game/Camera/ChaseCamera.h"

#include "Core/Application.h"
#include "EventManager/EventIds.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/Camera/ChaseTargetState.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "core/engineMath.h"
#include "scene/ICameraSceneNode.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::core::vector3df;

// Engine key codes of the developer keyboard.
constexpr int kKeyC = 0x43;
constexpr int kKeyX = 0x58;
constexpr int kKeyZ = 0x5A;
constexpr int kKeyTuneUp = 0x87;
constexpr int kKeyTuneDown = 0x88;
constexpr int kKeyPreviousParameter = 0x89;
constexpr int kKeyNextParameter = 0x8A;

// Offsets goals 0 to 5, then the field of view.
constexpr int kFovParameter = 6;
constexpr float kTuningStep = 5.0f;
// Half a degree per press.
constexpr float kFovPerTuningUnit = 0.017453292f / 10.0f;
// The tuned view stays inside (0, pi).
constexpr float kMinTunedFov = 0.0087266f;
constexpr float kMaxTunedFov = engine::core::PI - 0.0087266f;

constexpr float kFreeSpeed = 500.0f; // units per second
// The top of the landscape screen, where a drag turns the free camera.
const engine::core::rect<float> kLookRegion(0.0f, 0.0f, 480.0f, 170.0f);
// Degrees per second for each unit of drag: 30 units within a step of 1/30 second turn the view by
// 10 degrees.
constexpr float kLookRate = 10.0f;
// Keeps a drag short of straight up or down, where the sideways direction built in UpdateFreeCam
// shrinks to nothing.
constexpr float kMaxFreePitch = 80.0f;
constexpr float kDegreesPerRadian = 57.295776f;

// Phases other than pressed and released leave the button as it was.
void FollowButton(bool& held, int phase)
{
    if (phase == EvVirtualButton::PHASE_PRESSED)
        held = true;
    else if (phase == EvVirtualButton::PHASE_RELEASED)
        held = false;
}

} // namespace

void ChaseCamera::processTouch(long id)
{
    m_touchId = id;
    m_touchUsed = true;
}

void ChaseCamera::onEvent(const IEvent* event, const EventManager*)
{
    if (State().beingModified || Application::GetInstance().m_dialogHudShown)
        return;
    // The event id decides which type the event is cast to, so each case must name the class that
    // belongs to its id.
    switch (event->getEventID()) {
    case EV_KEYBOARD: {
        const auto* key = static_cast<const EvKeyboard*>(event);
        if (key->m_pressed)
            OnKey(key->m_keyCode);
        break;
    }
    case EV_STICK_MOVE:
        // Stick and button state is stored only for the free camera; the chase gets nothing from
        // these events.
        if (m_freeCam) {
            const auto* stick = static_cast<const EvStickMove*>(event);
            m_stickAngle = stick->m_angle;
            m_stickMagnitude = stick->m_magnitude;
        }
        break;
    case EV_STICK_RELEASED:
        if (m_freeCam)
            m_stickAngle = m_stickMagnitude = 0.0f;
        break;
    case EV_VIRTUAL_BUTTON:
        if (m_freeCam) {
            const auto* button = static_cast<const EvVirtualButton*>(event);
            if (button->m_button == EvVirtualButton::BUTTON_A)
                FollowButton(m_moveForward, button->m_phase);
            else if (button->m_button == EvVirtualButton::BUTTON_B)
                FollowButton(m_moveBackward, button->m_phase);
        }
        break;
    default: // tilt and stick presses
        break;
    }
}

// The free camera's own keys are tested first, so X leaves it even while tuning is on. The
// remaining keys depend on whether tuning is on.
void ChaseCamera::OnKey(int keyCode)
{
    if (m_freeCam && keyCode == kKeyX) {
        m_freeCam = false;
        // The chase takes over the heading and pitch of the free view, while the second slope
        // returns to its value from before the free camera.
        m_yaw = m_freeYaw;
        m_slopeX = m_freePitch;
        m_slopeY = m_savedSlopeY;
        return;
    }
    if (m_freeCam && keyCode == kKeyZ) {
        // Switches between flying and a frozen view; the free camera itself stays on.
        m_freeCamMoves = !m_freeCamMoves;
        return;
    }
    if (!m_tuning) {
        if (keyCode == kKeyC) {
            m_tuning = s_cameraBeingModified = true;
            m_tuningParam = 0;
        } else if (keyCode == kKeyX) {
            // The free camera starts from the chase's present place, heading and pitch, so the
            // view does not jump on entry.
            m_freeCam = m_freeCamMoves = true;
            m_freeYaw = m_yaw;
            m_freePitch = m_slopeX;
            m_savedSlopeY = m_slopeY;
            m_freePosition = m_position;
        }
        return;
    }
    switch (keyCode) {
    case kKeyC:
        m_tuning = s_cameraBeingModified = false;
        break;
    case kKeyTuneUp:
        AdjustTuning(kTuningStep);
        break;
    case kKeyTuneDown:
        AdjustTuning(-kTuningStep);
        break;
    case kKeyPreviousParameter:
        // Both ends stop rather than wrap, which keeps the index within 0 to 6 as AdjustTuning
        // needs.
        m_tuningParam = std::max(m_tuningParam - 1, 0);
        break;
    case kKeyNextParameter:
        m_tuningParam = std::min(m_tuningParam + 1, kFovParameter);
        break;
    default:
        break;
    }
}

void ChaseCamera::AdjustTuning(float delta)
{
    // Has to be handled before the table below, which holds six entries and would be read past its
    // end by index 6.
    if (m_tuningParam == kFovParameter) {
        ApplyFov(std::clamp(m_fov + delta * kFovPerTuningUnit, kMinTunedFov, kMaxTunedFov));
        return;
    }
    // The order of this table gives the index its meaning: 1 is the camera's forward offset, 4 the
    // look-at point's. The goals change, not the offsets in use.
    float* const goals[] = { &m_cameraOffsetGoal.side, &m_cameraOffsetGoal.forward, &m_cameraOffsetGoal.up,
                             &m_lookOffsetGoal.side,   &m_lookOffsetGoal.forward,   &m_lookOffsetGoal.up };
    *goals[m_tuningParam] += delta;
}

void ChaseCamera::UpdateFreeCam()
{
    // The chase goes on underneath, so leaving the free camera finds it ready.
    AntiShakeChase();
    // Frozen: the pose is written again after the chase step above, looking along the direction
    // kept from the last moving step.
    if (!m_freeCamMoves) {
        m_position = m_freePosition;
        m_lookAt = m_freePosition + m_freeDirection;
        return;
    }
    const float dt = StepSeconds();
    const vector3df view = (m_camera->getTarget() - m_freePosition).normalize();
    // The clamp guards against rounding: a Z just above 1 would make asin return NaN. A Z of 0.5
    // gives 30 degrees.
    m_freePitch = std::asin(std::clamp(view.Z, -1.0f, 1.0f)) * kDegreesPerRadian;
    // The stick's cosine part climbs or sinks along world Z and its sine part, further down, moves
    // sideways: angle 0 is straight up, a quarter turn purely sideways.
    m_freePosition.Z += dt * std::cos(m_stickAngle) * m_stickMagnitude * kFreeSpeed;
    // Must come after the pitch is read from the node, which would otherwise undo the drag, and
    // before the direction is built, so that the drag counts in this step.
    UpdateTouchLook(dt);

    const float yaw = m_freeYaw / kDegreesPerRadian;
    const float pitch = m_freePitch / kDegreesPerRadian;
    // Yaw 0 and pitch 0 look along +X, yaw 90 along +Y, and a positive pitch looks up.
    const vector3df dir =
        vector3df(std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch)).normalize();
    // The level part of the view direction turned by a quarter about Z: looking along +X gives +Y.
    const vector3df side(-dir.Y, dir.X, 0.0f);
    m_freePosition += side * (dt * std::sin(m_stickAngle) * m_stickMagnitude * kFreeSpeed);
    if (m_moveForward)
        m_freePosition += dir * (dt * kFreeSpeed);
    if (m_moveBackward)
        m_freePosition -= dir * (dt * kFreeSpeed);
    m_freeDirection = dir;

    m_nodePosition = m_position = m_freePosition;
    m_lookAt = m_freePosition + dir;
    // Places the reference point from the free pose with the chase's offsets, along the free
    // view's own axes and world Z.
    m_reference = m_freePosition + side * m_cameraOffset.side + dir * m_cameraOffset.forward;
    m_reference.Z += m_cameraOffset.up;
}

void ChaseCamera::UpdateTouchLook(float dt)
{
    const TouchScreenBase* touch = Application::GetInstance().m_touchScreen;
    const Point2D<short>* point = nullptr;
    if (touch && touch->isRegionPressed(kLookRegion))
        point = touch->getTouchPoint(touch->getTouchIDInRegion(kLookRegion));
    if (!point) {
        // Marks that no drag is running, so the next touch does not turn the view by its distance
        // from the last one.
        m_lastTouchX = m_lastTouchY = -1;
        return;
    }
    // The first point only sets where the drag starts.
    if (m_lastTouchX >= 1) {
        // The turn follows the movement since the previous step, not since the start of the drag,
        // so a finger held still stops it.
        m_freeYaw -= dt * static_cast<float>(point->x - m_lastTouchX) * kLookRate;
        m_freePitch = std::clamp(m_freePitch - dt * static_cast<float>(point->y - m_lastTouchY) * kLookRate,
                                 -kMaxFreePitch, kMaxFreePitch);
    }
    m_lastTouchX = point->x;
    m_lastTouchY = point->y;
}
