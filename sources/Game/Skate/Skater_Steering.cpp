// Stick interpretation and the ground turn: a stick event becomes the
// step's direction flags, a lean in degrees, a delayed brake request when
// pulled back, and a balance tilt while balancing; the movement step turns
// the heading by the lean.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/ControlHandlers/COnFootControlHandler.h"
#include "Game/Skate/SkaterMath.h"
#include "os/Timer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>

namespace {

constexpr float kForwardSector = COnFootControlHandler::kForwardSector;
constexpr float kBackSector = COnFootControlHandler::kBackSector;
constexpr float kSteeringDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
// The lean, in degrees, per degree of the stick's angle beyond 45 degrees
// off forward.
constexpr float kLeanPerDegree = 0.75f;
// The stick-made tilt while balancing.
constexpr float kStickTilt = 0.1f; // radians

} // namespace

void Skater::movePhysicsMode(float angle, float magnitude)
{
    const float a = std::fabs(angle);
    m_turnLean = 0.0f;
    bool keepBackHold = false;

    if (a < kForwardSector && magnitude >= m_physicsBlendA) {
        m_controlUpdate[CONTROL_FORWARD] = 1;
    } else if (a > kBackSector && magnitude >= m_physicsBlendB) {
        // Braking waits for a pull held kBackHoldMs; a balance takes it at
        // the second event.
        keepBackHold = true;
        const uint32_t now = engine::os::Timer::getRealTime();
        if (!m_controlUpdate[CONTROL_BACK] && m_backHoldStart == 0)
            m_backHoldStart = now;
        else if (now - m_backHoldStart > kBackHoldMs || m_isGrindBalancing || m_isLipBalancing || m_isManual)
            m_controlUpdate[CONTROL_BACK] = 1;
    } else {
        // Every other push steers, a weak pull backwards hardest.
        const float degrees = angle * kSteeringDegreesPerRadian;
        if (angle > 0.0f) {
            m_controlUpdate[CONTROL_LEFT] = 1;
            m_turnLean = -kLeanPerDegree * std::fabs(degrees - 45.0f);
        } else if (angle < 0.0f) {
            m_controlUpdate[CONTROL_RIGHT] = 1;
            m_turnLean = kLeanPerDegree * std::fabs(degrees + 45.0f);
        }
    }
    if (!m_isAirTurning && !m_checkLanding && m_airTurnHoldStart == 0)
        TakeOffSnapshot();
    BalanceTilt();
    if (!keepBackHold)
        m_backHoldStart = 0;
}

void Skater::TakeOffSnapshot()
{
    m_takeOffTransform = m_ghostObject->getWorldTransform();
    m_airTurnAngle = 0.0f;
    m_airTurnRateTime = 0;
    m_airSpinRate = 0.0f;
}

// The first flag of forward, back, right, left decides; a flag on the other
// axis than the balance's gives no tilt.
void Skater::BalanceTilt()
{
    if (m_controlUpdate[CONTROL_FORWARD] || m_controlUpdate[CONTROL_BACK]) {
        if (m_balanceAxis == 1)
            moveAccelerometer(0.0f, 0.0f, m_controlUpdate[CONTROL_FORWARD] ? -kStickTilt : kStickTilt, true);
    } else if (m_controlUpdate[CONTROL_RIGHT] || m_controlUpdate[CONTROL_LEFT]) {
        if (m_balanceAxis == 2)
            moveAccelerometer(0.0f, m_controlUpdate[CONTROL_RIGHT] ? kStickTilt : -kStickTilt, 0.0f, true);
    }
}

float Skater::GroundTurn(float dt) const
{
    if (!m_controlUpdate[CONTROL_LEFT] && !m_controlUpdate[CONTROL_RIGHT])
        return 0.0f;
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    if (!pad)
        return 0.0f;
    // Holding A halves the rate; the balance statistic adds 5% a point.
    const int constant = pad->IsHoldingA() ? m_speedConstB : m_speedConstA;
    const float base = static_cast<float>(constant) * (100.0f + 5.0f * m_statBalanceFraction) / 100.0f;
    return dt * m_turnLean * kRadiansPerDegree * base / 100.0f * pad->GetIntensity();
}

void Skater::TurnHeading(float turn)
{
    if (!m_dialogHudOpen && !m_isBraking)
        m_turnAngle += turn;
    m_turnAngle = WrapHeading(m_turnAngle);
}

float Skater::WrapHeading(float radians)
{
    // Spins add whole turns: any finite angle comes back into the range.
    radians = std::fmod(radians, SkaterMath::kTwoPi);
    if (radians < 0.0f)
        radians += SkaterMath::kTwoPi;
    if (radians >= SkaterMath::kTwoPi)
        radians -= SkaterMath::kTwoPi;
    return radians;
}
