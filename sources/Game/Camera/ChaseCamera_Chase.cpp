// The per-step chase: angle chasers, orientation goals, normal and air
// framing, yaw and pitch, offset easing, the reference point and the
// placement of camera and look-at point.
#include "Game/Camera/ChaseCamera.h"

#include "Game/Camera/ChaseTargetState.h"
#include "Game/Camera/ITargetable.h"
#include "core/engineMath.h"
#include "scene/ICameraSceneNode.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::core::vector3df;

// Into [0, 360), in double precision.
double Wrap(double angle)
{
    // fmod keeps the sign of its first argument, so angles below -360 still come out negative:
    // -400 gives -40, and the added turn makes it 320.
    const double wrapped = std::fmod(angle + 360.0, 360.0);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

// The angle between two headings the short way, in [0, 180].
double ShortWay(double a, double b)
{
    // Headings 350 and 10 lie 340 apart directly, which becomes 20 the short way.
    const double d = std::fabs(Wrap(a) - Wrap(b));
    return d > 180.0 ? 360.0 - d : d;
}

// Time constants of the chasers: 1000 / time, or 1 for no time.
double Rate(float time)
{
    // Guards the division. A zero or negative time therefore acts like 1000 ms, not like an
    // instant arrival.
    return time > 0.0f ? 1000.0 / time : 1.0;
}

// Angles the target reports inside one turn are readable.
bool WithinATurn(float angle)
{
    // Both ends are excluded and a NaN fails the test too; ChaseOrientation then keeps its last
    // goal.
    return angle > -360.0f && angle < 360.0f;
}

// Ground tags under a drop-in that hold the view pitched down a moment.
bool HoldsPitch(int tag)
{
    return tag == 2 || tag == 3 || tag == 4 || tag == 6;
}

// v turned by `radians` about the unit axis (right-handed).
vector3df Rotated(const vector3df& v, const vector3df& axis, double radians)
{
    // Rodrigues' rotation formula. It needs an axis of unit length, otherwise the result is
    // distorted as well as turned.
    const double c = std::cos(radians), s = std::sin(radians);
    const vector3df cross = axis.crossProduct(v);
    const double along = axis.dotProduct(v) * (1.0 - c);
    return vector3df(static_cast<float>(v.X * c + cross.X * s + axis.X * along),
                     static_cast<float>(v.Y * c + cross.Y * s + axis.Y * along),
                     static_cast<float>(v.Z * c + cross.Z * s + axis.Z * along));
}

// Rotation about Y by slopeY after rotation about X by slopeX (degrees).
vector3df Sloped(const vector3df& v, float slopeX, float slopeY)
{
    return Rotated(Rotated(v, vector3df(1.0f, 0.0f, 0.0f), slopeX * engine::core::DEGTORAD64),
                   vector3df(0.0f, 1.0f, 0.0f), slopeY * engine::core::DEGTORAD64);
}

} // namespace

// The step shrinks with the gap, so the angle eases out: at time 500 and a step of 0.02 s, k is 2
// and a gap of 50 degrees closes by 2.
float ChaseCamera::UpdateAngle(float current, float goal, float threshold, float time)
{
    const double dt = StepSeconds();
    const double a = Wrap(current);
    const double k = Rate(time);
    const double d = std::fabs(a - goal);
    if (d < 180.0) {
        // Inside the threshold the angle holds still, so the yaw, chased with 5, may rest almost 5
        // degrees off its goal.
        if (d < threshold)
            return static_cast<float>(a);
        const double step = dt * d * k;
        // When dt * k exceeds 1 the step is longer than the gap; the clamp stops it at the goal.
        const double moved =
            a <= goal ? std::min(a + step, static_cast<double>(goal)) : std::max(a - step, static_cast<double>(goal));
        return static_cast<float>(Wrap(moved));
    }
    // The goal is not wrapped, so e can be negative. From 300 towards -90, d is 390 and e is -30;
    // the negative step then lowers the angle towards 270, the same heading as -90.
    const double e = 360.0 - d;
    if (std::fabs(e) < threshold)
        return static_cast<float>(a);
    const double step = dt * e * k;
    return static_cast<float>(Wrap(a > goal ? a + step : a - step));
}

// Turns at a constant rate and lands exactly on the goal. Speed 90 with time 560 makes about 161
// degrees per second.
float ChaseCamera::UpdateAngleDiff(float current, float goal, float speed, float, float time)
{
    const double a = Wrap(current);
    const double g = Wrap(goal);
    const double step = StepSeconds() * speed * Rate(time);
    if (step > ShortWay(a, g))
        return static_cast<float>(g);
    // Picks the short direction: from 350 to 10 the plain gap is 340, so the angle increases
    // through 360 instead of falling.
    const bool direct = std::fabs(a - g) < 180.0;
    const bool increase = direct ? a <= g : a > g;
    return static_cast<float>(Wrap(increase ? a + step : a - step));
}

// Needs a target, which Update and ResetState check first. The order matters: goals are set before
// the angles and offsets ease towards them, effects and reference are brought up to date before
// PlaceCamera adds them up, and the collision step works on the finished position.
void ChaseCamera::AntiShakeChase()
{
    const ChaseTargetState& s = State();
    // The view holds level on steep ramps and in vert airs launched from one.
    if (!s.isGrindBalancing && !s.isLipBalancing && (s.onSteepRamp || (s.launchedFromRamp && s.inVertAir)))
        m_slopeXGoal = m_slopeYGoal = m_pitchGoal = 0.0f;
    else
        ChaseOrientation();

    // Starting on the goal and the target spares the first step a long glide from stale values.
    if (m_firstUpdate) {
        m_yaw = m_yawGoal;
        m_reference = m_target->GetTargetPosition();
        m_goofyShift = 0.0f;
        m_firstUpdate = false;
    }
    UpdatePlayerOnSlopeOffset();
    m_cameraOffsetGoal.up = s.isOnGrind ? 100.0f : 75.0f;

    UpdateYaw();
    m_slopeY = m_airFraming ? 0.0f : UpdateAngle(m_slopeY, m_slopeYGoal, 0.1f, m_pitchTime);
    UpdatePitch();
    UpdateGoofiness();

    UpdateSkatePush();
    UpdateDollyZoomEffect();

    UpdateTargetReferencePosition();
    PlaceCamera();
    UpdateCameraCollision();
}

// Later rules override earlier ones: the target's own angles come first, then the air, the pitch
// hint and the grind, and a running pitch hold has the last word.
void ChaseCamera::ChaseOrientation()
{
    const ChaseTargetState& s = State();
    const vector3df o = m_target->GetTargetOrientation();
    if (WithinATurn(o.Z) && m_trackYaw) {
        // Turns the reported Z into a view heading: 0 gives 270, and 300 gives -30, which the
        // chasers treat as 330.
        m_yawGoal = static_cast<float>(std::fmod(360.0 - o.Z - 90.0, 360.0));
        if (s.isLipBalancing)
            m_yawGoal = static_cast<float>(Wrap(m_yawGoal + (m_airYawShift > 1.0f ? 80.0 : -80.0)));
    }
    if (WithinATurn(o.X) && m_trackSlope)
        m_slopeXGoal = static_cast<float>(std::fmod(360.0 - o.X, 360.0));
    if (WithinATurn(o.Y) && m_trackSlope)
        m_slopeYGoal = static_cast<float>(std::fmod(360.0 - o.Y, 360.0));

    if (s.droppedIn && HoldsPitch(s.ground.groundTag)) {
        m_pitchHold = 0.25f;
        // The kinds stored here run from 2 to 5, all above 1, so a hold started here pitches to
        // 80.
        m_pitchHoldKind = s.ground.groundTag == 6 ? 5.0f : static_cast<float>(s.ground.groundTag);
    }
    const bool airborne = s.ground.IsAirborne();
    // Falling from high up: look down at the skater.
    if (airborne && m_target->GetTargetVelocity().Z < 0.0f && s.heightFromFloor > 200.0f && !m_airFraming)
        m_pitchGoal = 60.0f;
    // The pitch goal is not cleared in the air, so the look down of 60 outlasts the condition that
    // set it.
    if (airborne)
        m_slopeXGoal = m_slopeYGoal = 0.0f;
    else
        m_pitchGoal = 0.0f;
    if (std::fabs(s.cameraPitchHint) > 1.0f)
        m_pitchGoal = s.cameraPitchHint;
    const bool grinding = s.isOnGrind || s.isGrindBalancing;
    if (m_airFraming || grinding)
        m_slopeXGoal = m_slopeYGoal = 0.0f;
    if (grinding)
        m_pitchGoal = 10.0f;

    // At rest the timer drops from 0 to below 0, is put back to 0, and the hold rules are skipped.
    m_pitchHold -= StepSeconds();
    if (m_pitchHold < 0.0f) {
        m_pitchHold = 0.0f;
        return;
    }
    if (m_pitchHoldKind > 1.0f)
        m_pitchGoal = 80.0f;
    else if (m_pitchHoldKind > 0.0f)
        m_pitchGoal = 20.0f;
    m_slopeXGoal = m_slopeYGoal = 0.0f;
}

// Chooses the framing: ground or a balance restores the normal one, plain air drops the side view,
// and a vert launch enters it once and retunes it when the descent starts. It sets goals, times
// and flags; the easing comes later in the step.
void ChaseCamera::UpdatePlayerOnSlopeOffset()
{
    const ChaseTargetState& s = State();
    const float frontZ = std::fabs(m_target->GetFront().Z);
    const bool vertLaunch = s.launchedFromRamp && s.inVertAir;

    if (s.ground.IsGrounded() || s.isGrindBalancing || s.isLipBalancing) {
        // A lip balance still needs the shift, because ChaseOrientation picks the side of its 80
        // degree turn from it.
        if (!s.isLipBalancing)
            m_airYawShift = 0.0f;
        if (m_airFraming) {
            m_lookOffsetGoal.up = 135.0f;
            m_fastOffsets = false;
            // Still on the vert wall: the side view stays a little longer.
            if (frontZ >= 0.8f)
                return;
            // Hurries the offsets back after the air view. The flag stays on over later steps
            // until the front is nearly level.
            m_fastOffsets = true;
        }
        m_yawTime = m_pitchTime = 500.0f;
        m_trackYaw = m_trackSlope = m_followTarget = true;
        m_airFraming = m_airDescent = false;
        m_lookOffsetGoal = Offset{ 5.0f, 0.0f, 85.0f };
        if (frontZ < 0.15f)
            m_fastOffsets = false;
        return;
    }
    if (s.ground.IsAirborne() && !vertLaunch) {
        if (m_airFraming) {
            m_airFraming = false;
            m_yawTime = m_pitchTime = 500.0f;
            m_trackYaw = m_followTarget = true;
            // Slope tracking stays off after the side view is dropped; the grounded branch turns
            // it on again.
            m_trackSlope = false;
            m_slopeXGoal = m_slopeYGoal = 0.0f;
        }
        return;
    }
    if (!m_airFraming) {
        if (vertLaunch && !s.tiltedTakeOff)
            EnterAirFraming();
        return;
    }
    if (s.startedDescending) {
        // Slows the turn of the air view from about 161 to about 14 degrees per second.
        m_yawTime = 6400.0f;
        m_pitchTime = 5000.0f;
        m_airDescent = true;
        m_followTarget = m_trackSlope = true;
        m_trackYaw = false;
        m_slopeXGoal = m_slopeYGoal = 0.0f;
        // The right-hand view already started at -80, the left-hand one at -120.
        if (!m_airSideRight)
            m_lookOffsetGoal.up = -80.0f;
    }
}

void ChaseCamera::EnterAirFraming()
{
    const ChaseTargetState& s = State();
    m_yawTime = 560.0f;
    m_pitchTime = 750.0f;
    m_airDescent = false;
    // The side away from the nearer wall.
    m_airSideRight = s.launchLeftSide ? s.leftRayDistance >= 150.0f : s.rightRayDistance < 150.0f;
    if (m_airSideRight)
        m_airYawShift = -70.0f;
    else
        m_airYawShift = s.launchSideways ? 10.0f : 50.0f;
    m_slopeXGoal = m_slopeYGoal = 0.0f;
    m_airFraming = true;
    m_followTarget = true;
    m_trackYaw = m_trackSlope = false;
    m_lookOffsetGoal.side = m_airSideRight ? -68.75f : 151.25f;
    m_lookOffsetGoal.up = m_airSideRight ? -80.0f : -120.0f;
    // Added once per launch. With m_trackYaw off, ChaseOrientation leaves this goal alone, so the
    // shifted heading lasts through the air view.
    m_yawGoal += m_airYawShift;
    m_lookOffsetGoal.forward = -30.0f;
}

void ChaseCamera::UpdateYaw()
{
    if (m_airFraming) {
        m_yaw = UpdateAngleDiff(m_yaw, m_yawGoal, 90.0f, 5.0f, m_yawTime);
        return;
    }
    // Small corrections quicker, large turns slower (at most 2.5 times).
    const double d = ShortWay(m_yaw, m_yawGoal) / 45.0;
    // Stretches the time by 0.75 with no gap, 1.75 at 45 degrees and 2.5 from about 60 on; a time
    // of 500 becomes 375, 875 and 1250.
    const double slower = std::min(d * d + 0.75, 2.5);
    m_yaw = UpdateAngle(m_yaw, m_yawGoal, 5.0f, static_cast<float>(m_yawTime * slower));
}

void ChaseCamera::UpdatePitch()
{
    if (m_airFraming) {
        m_slopeX = m_pitch = 0.0f;
        return;
    }
    // During a hold the pitch moves at four times the normal rate and m_slopeX stays where it is.
    if (m_pitchHold > 0.0f) {
        m_pitch = UpdateAngle(m_pitch, m_pitchGoal, 0.1f, m_pitchTime * 0.25f);
        return;
    }
    if (std::fabs(State().cameraPitchHint) > 1.0f) {
        m_slopeX = UpdateAngle(m_slopeX, m_slopeXGoal, 0.1f, m_pitchTime * 0.5f);
        m_pitch = UpdateAngle(m_pitch, m_pitchGoal, 0.1f, m_pitchTime * 0.5f);
        return;
    }
    m_slopeX = UpdateAngle(m_slopeX, m_slopeXGoal, 0.1f, m_pitchTime * 0.25f);
    m_pitch = UpdateAngle(m_pitch, m_pitchGoal, 0.01f, m_pitchTime / 1.75f);
}

namespace {

// Moves `offset` towards `goal` by `step` units; true when it arrives.
bool MoveOffset(ChaseCamera::Offset& offset, const ChaseCamera::Offset& goal, float step)
{
    const vector3df gap(goal.side - offset.side, goal.forward - offset.forward, goal.up - offset.up);
    const float length = gap.getLength();
    // With a positive step, an offset already at its goal also ends here, so the division below
    // never meets a zero length.
    if (step > length) {
        offset = goal;
        return true;
    }
    const float scale = step / length;
    offset.side += gap.X * scale;
    offset.forward += gap.Y * scale;
    offset.up += gap.Z * scale;
    return false;
}

} // namespace

void ChaseCamera::UpdateGoofiness()
{
    const ChaseTargetState& s = State();
    // Works on copies, so the stance shift, mirroring and cut-scene height do not pile up in the
    // goals from step to step.
    Offset camera{ m_cameraOffsetGoal.side - m_goofyShift, m_cameraOffsetGoal.forward,
                   m_cameraOffsetGoal.up + m_cutsceneHeight };
    Offset look{ m_lookOffsetGoal.side + m_goofyShift * 0.5f, m_lookOffsetGoal.forward,
                 m_lookOffsetGoal.up + m_cutsceneHeight };

    // Last step's flag is saved before the reset because the final branch needs it to notice that
    // the wall has ended.
    const bool wasWallSide = m_wallSide;
    m_wallSide = false;
    m_wallSideReturn = false;
    if (m_airFraming) {
        m_offsetTime = m_airDescent ? 120.0f : 37.5f;
    } else if (m_fastOffsets) {
        m_offsetTime = 37.5f;
    } else if (s.isLipBalancing) {
        // The lip trick keeps the framing it started with.
    } else if (s.isGrindBalancing) {
        m_offsetTime = 75.0f;
        if (!s.balanceSideFirst && s.balanceSideSecond) {
            m_wallSideReturn = true;
            camera.side = -camera.side;
            look.side = -look.side;
        }
    } else if (s.rightWallDistance < 85.0f) {
        // A wall close on the right: the camera crosses to the left.
        m_offsetTime = 75.0f;
        // Without a stance shift, -50 becomes 75 and the look side 5 becomes -75. PlaceCamera adds
        // the two for the look-at point, so it ends up level with the reference while the camera
        // stands to the left.
        camera.side *= -1.5f;
        look.side *= -15.0f;
        m_wallSide = m_wallSideReturn = true;
    } else if (wasWallSide) {
        m_offsetTime = 150.0f;
        m_goofyShift = 0.0f;
    }

    if (m_cutsceneHeight > 0.1f) {
        // A cut-scene height takes effect at once, without easing.
        m_cameraOffset = camera;
        m_lookOffset = look;
        return;
    }
    // Offsets move at a constant 10000 / m_offsetTime units per second: about 267 at 37.5 and 33
    // at 300.
    const float step = StepSeconds() * 10.0f * 1000.0f / m_offsetTime;
    // Arrival uses up the stance shift, so the next step heads back to the plain framing unless
    // the shift is set again.
    if (MoveOffset(m_cameraOffset, camera, step))
        m_goofyShift = 0.0f;
    MoveOffset(m_lookOffset, look, step);
}

void ChaseCamera::UpdateTargetReferencePosition()
{
    const ChaseTargetState& s = State();
    if (m_followTarget)
        m_targetPosition = m_target->GetTargetPosition();
    const vector3df gap = m_targetPosition - m_reference;
    const float length = gap.getLength();
    const float dt = StepSeconds();
    const float k = 1000.0f / m_followTime;
    const bool grounded = s.ground.IsGrounded();
    const float previousHeight = m_reference.Z;

    vector3df step;
    // Far gaps close by a fraction, near ones at a fixed speed, and the two rules meet at 10
    // units. With time 25 and a step of 0.02 s, a gap of 20 moves 16, and one just under 10 moves
    // 8, so the end of the approach does not crawl.
    if (length >= 10.0f) {
        step = gap * (dt * k);
        // On near-level ground the height follows eight times slower.
        const float frontZ = m_target->GetFront().Z;
        if (frontZ > -0.1f && frontZ < 0.45f && grounded)
            step.Z = gap.Z * dt * 1000.0f / (m_followTime * 8.0f);
    } else if (length > 0.0f) {
        step = gap * (dt * 10.0f * k / length);
    }
    // Near the target the fixed step can be longer than the gap; landing on the target avoids
    // swinging around it.
    if (step.getLength() > length)
        m_reference = m_targetPosition;
    else
        m_reference += step;

    // Above the last ground after a tilted take-off, the reference keeps
    // its height, so the camera does not bob with the jump.
    if (grounded || m_target->GetTargetPosition().Z < s.lastGroundPosition.Z - 1.0f || m_pitchHold >= 0.001f)
        return;
    if (s.overRamp && s.frontWallDistance < 500.0f)
        return;
    // Only the height is undone; X and Y keep following.
    if (s.tiltedTakeOff && !s.isGrindBalancing && s.lastGroundFront.Z < 0.2f)
        m_reference.Z = previousHeight;
}

void ChaseCamera::PlaceCamera()
{
    const double yaw = m_yaw * engine::core::DEGTORAD64;
    const vector3df flatForward(static_cast<float>(std::cos(yaw)), static_cast<float>(std::sin(yaw)), 0.0f);
    // Side points to the left of the heading, and a positive pitch tips the view down: at yaw 0
    // side is +Y, and a pitch of 90 would turn +X into -Z.
    const vector3df side = vector3df(0.0f, 0.0f, 1.0f).crossProduct(flatForward).normalize();
    const vector3df forward = Rotated(flatForward, side, m_pitch * engine::core::DEGTORAD64).normalize();

    m_axisForward = Sloped(forward, m_slopeX, m_slopeY);
    // Up takes the slope but not the pitch, so height offsets do not swing as the view tips.
    m_axisUp = Sloped(vector3df(0.0f, 0.0f, 1.0f), m_slopeX, m_slopeY);
    m_axisSide = m_axisUp.crossProduct(m_axisForward);
    m_currentUp = m_axisUp;
    m_camera->setUpVector(m_currentUp);

    const float chargeSide = m_chargeState > 0 ? m_chargeSide : 0.0f;
    const float cameraSide = m_cameraOffset.side + chargeSide;
    // The base distance is negative, behind the reference, so a positive effect brings the camera
    // closer.
    const float cameraForward = m_cameraOffset.forward + m_skatePush + m_dollyOffset + m_speedOffset;
    m_position = m_reference + m_axisSide * cameraSide + m_axisUp * m_cameraOffset.up + m_axisForward * cameraForward;
    // Sharing cameraSide with the position makes a sideways shift slide the view instead of
    // turning it.
    m_lookAt = m_reference + m_axisForward * m_lookOffset.forward + m_axisSide * (cameraSide + m_lookOffset.side) +
        m_axisUp * m_lookOffset.up;
}
