// Speed on the ground: a scalar pulled towards a target that is one of the
// five speed levels of the character (or 0, stopped). Scripts choose the
// level; the ground branch of the movement step brakes, accelerates, levels
// up on steep downhill runs (to level 3, or 4 on tag-6 and tag-11 ground and
// drop-ins), drops to level 3 when climbing fast, and decays. Level look-ups
// compare the target truncated to an integer with the level values.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/Skate/SkaterAutomats.h"
#include "Game/automat/Token.h"

#include <algorithm>
#include <cmath>

namespace {

// Speeds here are the skater's speed (m_speed: the walk covers twice the
// speed in units a second).
constexpr float kSpeedDegreesPerRadian = 57.29578f;
// Slopes steeper than this keep a skater on a ramp from stopping.
constexpr float kSteepSlope = 0.5235988f; // radians: 30 degrees
constexpr int kBeltTag = '#';
// Powerslides below this speed do not slow a skater on a steep ramp.
constexpr float kSlowBrakeSpeed = 75.0f; // speed
// The speed's climb to its target, normally and after a drop-in.
constexpr float kAcceleration = 10000.0f; // speed/s
constexpr float kSlowAcceleration = 600.0f; // speed/s
// Downhill: steeper than this descent the skater gains speed.
constexpr float kDownhillDegrees = 15.0f; // degrees
// Rolling friction: the step's displacement shortens by dt^2 x kDecay.
constexpr float kDecay = 100.0f; // units/s^2
// A step that climbs more than this while fast drops to level 3.
constexpr float kClimbZ = 0.1f; // units/step

// Camera settings of levels 0 to 3: the dolly's field of view (radians)
// and the distance offset at speed (units).
struct LevelCamera
{
    float fov;
    float offset;
};
constexpr LevelCamera kLevelCameras[] = {
    { 0.8377581f, 0.0f }, { 0.9424778f, -12.5f }, { 1.0471976f, -25.0f }, { 1.1519173f, -37.5f }
};

bool IsTag6Or11(int tag)
{
    return tag == 6 || tag == 11;
}

const CControlManager* Pad()
{
    return Application::GetInstance().m_controlManager;
}

} // namespace

void Skater::SetMaxSpeed(float speed)
{
    m_targetSpeed = speed;
    m_speed = std::min(m_speed, speed);
}

int Skater::SpeedLevelNumber(float target) const
{
    const int truncated = static_cast<int>(target);
    if (truncated == 0)
        return 0;
    for (int i = 0; i < kSpeedLevelCount; ++i) {
        if (m_maxSpeedLevels[i] == truncated)
            return i + 1;
    }
    return 0;
}

void Skater::SetMaxSpeedIndice(int level)
{
    if (m_chaseCamera && level >= 0 && level < static_cast<int>(std::size(kLevelCameras))) {
        m_chaseCamera->SetDollyZoom(kLevelCameras[level].fov, level == 0);
        m_chaseCamera->SetSpeedDistanceOffset(kLevelCameras[level].offset);
        if (level == 0)
            m_chaseCamera->ResetSkateEffect();
    }
    if (level <= 0) {
        m_targetSpeed = 0.0f;
        m_launchLevel = -1;
        return;
    }
    level = std::min(level, kSpeedLevelCount);
    // A launch level raised above the old speed level stays one above.
    m_launchLevel = m_launchLevel == SpeedLevelIndex(m_targetSpeed) ? level - 1 : level;
    m_targetSpeed = static_cast<float>(m_maxSpeedLevels[level - 1]);
}

btVector3 Skater::SlowedWalk(float dt)
{
    const GroundContact ground = Ground();
    const bool onWall = ground.groundTag == GroundContact::kWallTagA || ground.groundTag == GroundContact::kWallTagB;
    if (m_collisionSlowTimer == 0.0f || !ground.IsGrounded() || onWall)
        return m_velocity;
    // 0.2 right after the hit, back to 1 as the timer runs out.
    const float t = m_collisionSlowTimer;
    const float scale = 0.2f + 0.8f * (2000.0f - 1000.0f * t) / 2000.0f;
    m_collisionSlowTimer = std::max(m_collisionSlowTimer - dt, 0.0f);
    return m_velocity * scale;
}

// Per-step speed update of the ground branch ---------------------------------

void Skater::UpdateGroundSpeed(const GroundStep& step, float dt)
{
    const CControlManager* pad = Pad();
    const bool displaced = !m_velocity.isZero();
    if (m_isBraking && (!displaced || !pad || !pad->IsPressingDown()))
        m_isBraking = false;

    const SurfaceTags tags(step.surface);
    const bool belt = tags.At(2) == kBeltTag;
    const bool gentle = step.slope < kSteepSlope;
    m_canStop = tags.HasRecord() ? !tags.AnyIn(1, 6) || gentle || belt : gentle;

    const bool holdsButton = pad && (pad->IsHoldingA() || pad->IsHoldingB());
    if (m_isBraking || m_forcePowerSlide || (m_controlUpdate[CONTROL_BACK] && !holdsButton)) {
        Brake(step, dt);
        return;
    }
    if (m_targetSpeed <= 0.0f) {
        m_speed = m_targetSpeed;
    } else if (m_speed < m_targetSpeed) {
        m_speed += dt * (m_slowAccel ? kSlowAcceleration : kAcceleration);
        if (m_speed > m_targetSpeed) {
            m_speed = m_targetSpeed;
            m_slowAccel = false;
        }
    } else {
        // Descent angle of the last displacement, 0 on the flat.
        const float length = m_velocity.length();
        float descent = 0.0f;
        if (length > 0.0f && m_velocity.z() < 0.0f) {
            const btVector3 n = m_velocity / length;
            const float horizontal = std::min(std::sqrt(n.x() * n.x() + n.y() * n.y()), 1.0f);
            descent = std::acos(horizontal) * kSpeedDegreesPerRadian;
        }
        if (descent > kDownhillDegrees)
            LevelUpDownhill(step, descent, dt);
        else
            Decay(step, dt);
    }
}

void Skater::Brake(const GroundStep& step, float dt)
{
    if (m_powerSlideDecel <= 0.0f)
        return;
    const SurfaceTags tags(step.surface);
    const bool ramp = tags.AnyIn(1, 6);
    const bool belt = tags.At(2) == kBeltTag;
    const bool slows = m_speed >= kSlowBrakeSpeed || m_forcePowerSlide || (tags.Count() > 0 && !ramp) ||
        ((ramp || !tags.HasRecord()) && (step.slope < kSteepSlope || belt));
    if (!slows) {
        // Too slow to slide on a steep ramp: the brake holds, the speed too.
        m_isBraking = true;
        return;
    }
    if (m_rayNormal[0].z() > 0.5f || belt)
        m_speed -= dt * m_powerSlideDecel;
    if (m_speed < 0.0f) {
        // Stopped: the powerslide is forgotten.
        m_targetSpeed = m_speed = 0.0f;
        m_powerSlideAngle = m_powerSlideDecel = 0.0f;
    }
    if (!m_forcePowerSlide)
        m_isBraking = true;
}

void Skater::LevelUpDownhill(const GroundStep& step, float descentDegrees, float dt)
{
    const float a = descentDegrees <= 90.0f ? 300.0f + (descentDegrees - kDownhillDegrees) / 75.0f * 500.0f : 800.0f;
    const float length = m_velocity.length();
    m_speed *= (length + dt * dt * a) / length;

    // Level 5 has no next level; a target that is no level goes to level 1.
    const int level = SpeedLevelNumber(m_targetSpeed);
    if (level == kSpeedLevelCount)
        return;
    const float next = static_cast<float>(m_maxSpeedLevels[level]);
    if (m_speed < next - 1.0f)
        return;
    const int cap = IsTag6Or11(step.tag) || m_droppedIn ? 4 : 3;
    if (level < cap) {
        m_targetSpeed = next;
        if (m_droppedIn && cap == 4)
            m_launchLevel = level;
        if (level + 1 == 3 && !m_npcMet) {
            RunAutomat(SkaterAutomats::kFast);
            m_doNotPush = true;
        }
    } else if (level == cap) {
        m_launchLevel = level - 1;
        m_speed = next - 1.0f;
    }
}

void Skater::Decay(const GroundStep& step, float dt)
{
    float e = dt * dt * kDecay;
    const float level3 = static_cast<float>(m_maxSpeedLevels[2]);
    if (m_speed > level3 && !IsTag6Or11(step.tag)) {
        e *= m_speed > static_cast<float>(m_maxSpeedLevels[3]) ? 10.0f : 3.0f;
        if (m_velocity.z() > kClimbZ) {
            // Climbing fast drops to level 3.
            e = 0.0f;
            m_targetSpeed = m_speed = level3;
        }
    }
    const float length = m_velocity.length();
    if (length > 0.0f)
        m_speed = std::max(m_speed * (length - e) / length, m_targetSpeed);
    else
        m_speed = m_targetSpeed;
}

// Script functions -----------------------------------------------------------

void Skater::script_SetMaxSpeed(const CallFunc& call)
{
    const int level = static_cast<int>(call.GetNumber(0, 1.0f));
    if (m_forcePowerSlide && level > 0)
        return;
    if (level == 0)
        m_needAccelerateAfterCollision = false;
    SetMaxSpeedIndice(level);
}

void Skater::script_GetMaxSpeed(const CallFunc&)
{
    PushNumber(static_cast<float>(SpeedLevelNumber(m_targetSpeed)));
}

void Skater::script_setJumpMaxHeight(const CallFunc& call)
{
    if (m_onSteepGround && m_velocity.z() > 0.0f)
        m_launchLevel = SpeedLevelNumber(m_targetSpeed);
    Token height;
    if (call.GetToken(0, height) && height.m_type == Token::kNumber)
        setMaxJumpHeight(static_cast<float>(static_cast<int>(height.AsFloat())));
}

void Skater::script_PowerSlideControl(const CallFunc& call)
{
    m_powerSlideAngle = call.GetNumber("angle", 2.0f);
    m_powerSlideDecel = call.GetNumber("distance", 5.0f);
}

void Skater::script_IsBreaking(const CallFunc&)
{
    const bool displaced = !m_velocity.isZero();
    if (m_isBraking) {
        PushBool(displaced);
        return;
    }
    const CControlManager* pad = Pad();
    const bool holdsButton = pad && (pad->IsHoldingA() || pad->IsHoldingB());
    PushBool(m_controlUpdate[CONTROL_BACK] && !holdsButton && displaced);
}

void Skater::script_Skate(const CallFunc&)
{
    if (m_chaseCamera)
        m_chaseCamera->SetSkateEffect();
}

void Skater::script_SetCharge(const CallFunc&)
{
    if (m_chaseCamera)
        m_chaseCamera->SetChargeEffect();
    m_chargeReleased = false;
    m_charging = true;
}

void Skater::script_UnsetCharge(const CallFunc&)
{
    m_chargeReleased = true;
}
