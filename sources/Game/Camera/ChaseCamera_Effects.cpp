// The skater's camera effects: the push back when it kicks, the dolly zoom
// when its top speed level changes, the charge framing of a jump, and the
// extra distance of its speed level.
#include "Game/Camera/ChaseCamera.h"

#include "Core/Logs.h"
#include "Game/Camera/ChaseTargetState.h"
#include "scene/ICameraSceneNode.h"

#include <algorithm>

namespace {

// Negative, because UpdateSkatePush runs from zero down to this goal and then back up to zero. At
// about 60 units per second each way takes half a second.
constexpr float kSkatePushBack = -30.0f;
constexpr float kSkatePushSpeed = 2.0f * 0.999001f * 30.0f; // units per second
// About 80 units per second against 10 on the way down, so the extra distance builds up eight
// times as fast as it fades.
constexpr float kSpeedOffsetRise = 5.3473077f * 15.0f; // units per second
constexpr float kSpeedOffsetFall = 0.6666622f * 15.0f; // units per second
// The charge widens the view by 10 degrees.
constexpr float kChargeWidening = 0.17453292f;
constexpr float kChargeDelayMs = 1000.0f;
constexpr float kChargeSideLimit = -20.0f;
// 20 units at about 53.3 per second take 0.375 seconds, as long as the widening dolly; the way
// back at half that speed takes 0.75, as long as the release dolly.
constexpr float kChargeSideOut = 2.0f * 1.3333155f * 20.0f; // units per second
constexpr float kChargeSideBack = 2.0f * 0.6666622f * 20.0f; // units per second
// Dolly durations in milliseconds: the charge release, and the others.
constexpr float kReleaseDollyMs = 1500.0f;
constexpr float kDollyMs = 750.0f;

} // namespace

// Sets only the goal, so a kick while the push is coming back turns it round from where it stands.
void ChaseCamera::SetSkateEffect()
{
    m_skatePushGoal = kSkatePushBack;
}

void ChaseCamera::ResetSkateEffect()
{
    m_skatePush = m_skatePushGoal = 0.0f;
}

void ChaseCamera::SetDollyZoom(float fov, bool)
{
    if (!IsUsableFov(fov)) {
        Logs::errorf("dolly zoom to a field of view of %g refused", static_cast<double>(fov));
        return;
    }
    // The start is the previous end, so this has to run before m_dollyFov is overwritten.
    StartDolly(m_dollyFov, fov);
    m_dollyFov = fov;
}

void ChaseCamera::SetChargeEffect()
{
    if (State().isGrindBalancing)
        return;
    // A charge begun while another is still active keeps the side offset already reached, so the
    // picture does not jump.
    if (m_chargeState < 1)
        m_chargeSide = 0.0f;
    m_chargeState = CHARGE_WIDENING;
    // m_dollyFov keeps the view without the charge, which is what the release returns to.
    StartDolly(m_dollyFov, m_dollyFov + kChargeWidening);
    m_chargeDelay = kChargeDelayMs;
}

// Only starts the wait; UpdateDollyZoomEffect counts it down and then begins the release.
void ChaseCamera::ResetChargeEffect()
{
    if (m_chargeState <= 1)
        return;
    m_chargeState = CHARGE_WAITING;
    m_chargeDelay = kChargeDelayMs;
}

void ChaseCamera::ResetChargeEffectDelayTime()
{
    if (m_chargeState > 1)
        m_chargeDelay = kChargeDelayMs;
}

// Leaves m_focalLength alone, so the picture moves on from its present view at the next update.
// Equal ends give a span of zero and hold the view.
void ChaseCamera::StartDolly(float fovStart, float fovEnd)
{
    m_dollyFovStart = fovStart;
    m_dollyFovEnd = fovEnd;
    m_dollyFocalStart = FocalLengthFromFov(fovStart);
    m_dollyFocalEnd = FocalLengthFromFov(fovEnd);
}

// Keeps m_fov, m_focalLength and the node's own field of view in step; setting one alone would let
// the next dolly step work from a stale view.
void ChaseCamera::ApplyFov(float fov)
{
    m_fov = fov;
    MarkProjectionDirty();
    m_focalLength = FocalLengthFromFov(fov);
    m_camera->setFOV(fov);
}

void ChaseCamera::RestEffects()
{
    ApplyFov(kFov);
    StartDolly(kFov, kFov);
    m_dollyFov = kFov;
    m_chargeState = CHARGE_IDLE;
    m_chargeDelay = -1.0f;
    m_push = 0.0f;
    m_speedOffset = m_speedOffsetGoal = 0.0f;
    m_skatePush = m_skatePushGoal = 0.0f;
    m_dollyOffset = 0.0f;
    m_chargeSide = 0.0f;
}

void ChaseCamera::UpdateSkatePush()
{
    if (m_skatePush >= 0.0f && m_skatePushGoal >= 0.0f) {
        m_skatePush = m_skatePushGoal = 0.0f;
        return;
    }
    const float step = StepSeconds() * kSkatePushSpeed;
    if (m_skatePushGoal <= m_skatePush) {
        // Falling back; at the goal the push turns to come back.
        m_skatePush -= step;
        if (m_skatePush <= m_skatePushGoal) {
            m_skatePush = m_skatePushGoal;
            m_skatePushGoal = 0.0f;
        }
        return;
    }
    m_skatePush += step;
    if (m_skatePush >= m_skatePushGoal)
        m_skatePush = m_skatePushGoal = 0.0f;
}

void ChaseCamera::UpdateDollyZoomEffect()
{
    // A focal length below 1 holds back the whole update, the speed offset and the charge side
    // included.
    if (m_dollyFocalStart < 1.0f || m_dollyFocalEnd < 1.0f)
        return;
    const float dt = StepSeconds();
    const float duration = m_chargeState == CHARGE_RELEASING ? kReleaseDollyMs : kDollyMs;

    if (m_speedOffset < m_speedOffsetGoal)
        m_speedOffset = std::min(m_speedOffset + dt * kSpeedOffsetRise, m_speedOffsetGoal);
    else if (m_speedOffset > m_speedOffsetGoal)
        m_speedOffset = std::max(m_speedOffset - dt * kSpeedOffsetFall, m_speedOffsetGoal);

    if (m_chargeState == CHARGE_WAITING) {
        if (m_chargeDelay >= 0.0f)
            m_chargeDelay -= dt * 1000.0f;
        if (m_chargeDelay < 0.0f) {
            m_chargeState = CHARGE_RELEASING;
            StartDolly(m_dollyFov + kChargeWidening, m_dollyFov);
        }
    }

    const float span = m_dollyFocalEnd - m_dollyFocalStart;
    if (span != 0.0f) {
        // Moves evenly in focal length, not in angle. The factor 2 covers the span in half the
        // duration: 750 ms gives about 2.67 spans per second, done in 0.375 seconds.
        m_focalLength += dt * (1000.0f / (duration + 0.01f)) * span * 2.0f;
        m_focalLength =
            span > 0.0f ? std::min(m_focalLength, m_dollyFocalEnd) : std::max(m_focalLength, m_dollyFocalEnd);
        // As the view widens the camera comes closer: the skater keeps its size.
        const float forward = m_cameraOffset.forward;
        // Zero at the rest focal length; at half of it the offset is minus half the forward
        // distance.
        m_dollyOffset = forward * (m_focalLength / m_restFocalLength) - forward;
    }
    ApplyFov(FovFromFocalLength(m_focalLength));
    // Runs after the wait above, so a release begun in this step also starts the slide back in
    // this step.
    UpdateChargeSide();
}

void ChaseCamera::UpdateChargeSide()
{
    const float dt = StepSeconds();
    if (m_chargeState == CHARGE_WIDENING) {
        m_chargeSide -= kChargeSideOut * dt;
        if (m_chargeSide <= kChargeSideLimit) {
            m_chargeSide = kChargeSideLimit;
            m_chargeState = CHARGE_HELD;
        }
    } else if (m_chargeState == CHARGE_RELEASING && m_chargeDelay < 0.0f) {
        m_chargeDelay = -1.0f;
        // Starts from wherever the slide out stopped, so a charge let go early gets back to zero
        // sooner.
        m_chargeSide += kChargeSideBack * dt;
        if (m_chargeSide > 0.0f) {
            m_chargeSide = 0.0f;
            m_chargeState = CHARGE_IDLE;
        }
    }
}
