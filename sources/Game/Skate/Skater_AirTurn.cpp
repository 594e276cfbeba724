// Spins: holding left or right in the air starts half turns of pi (the
// start is the movement's, Skater_Air.cpp). Here the spin advances, at most
// once a step however many callers pass a transform through it, and the
// spin angle the trick scripts score is kept.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Skate/SkaterMath.h"
#include "os/Timer.h"

#include <cmath>

namespace {

// The air spin turns this many degrees a second for each ten points of its
// spin rate (FixSpinRate).
constexpr float kSpinDegreesPerSecond = 35.0f; // degrees/s
constexpr float kRadiansPerDegree = 0.017453292f;

} // namespace

btTransform Skater::turnInAir(const btTransform& T)
{
    if (m_airTurnedThisStep)
        return T;
    m_airTurnedThisStep = true;
    btQuaternion q;
    T.getBasis().getRotation(q);
    FixSpinRate(m_inVertAir ? m_speedConstD : m_speedConstC);
    const float step = SpinStep();
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    const bool cancels = pad && pad->IsPressingB() && !pad->IsHoldingUp() && !pad->IsHoldingDown() &&
        !pad->IsHoldingLeft() && !pad->IsHoldingRight();
    if (cancels)
        m_airTurnRemaining = 0.0f;
    else
        ApplySpin(step);

    const btVector3 up = SkaterMath::UnitOrZero(T.getBasis()[2]);
    const btQuaternion turned = up.isZero() ? q : q * btQuaternion(up, m_airTurnAngle);
    m_takeOffTransform.setRotation(turned);
    return btTransform(turned, T.getOrigin());
}

void Skater::FixSpinRate(int constant)
{
    const int now = static_cast<int>(engine::os::Timer::getRealTime());
    if (m_airTurnHoldStart == 0) {
        m_airTurnHoldStart = static_cast<uint32_t>(now);
        m_airTurnRateTime = now;
    } else if (static_cast<int>(m_airTurnHoldStart) == m_airTurnRateTime) {
        m_airTurnRateTime = now;
        m_airSpinRate = static_cast<float>(constant) * static_cast<float>(m_statBalance) / 100.0f;
    }
}

float Skater::SpinStep() const
{
    const float degrees = m_airTurnDirection > 0 ? kSpinDegreesPerSecond : -kSpinDegreesPerSecond;
    return degrees * Application::getDT(false) * kRadiansPerDegree * m_airSpinRate / 10.0f;
}

void Skater::ApplySpin(float step)
{
    if (m_airTurnRemaining > 0.0f && m_airTurnRemaining < std::fabs(step))
        step = std::copysign(m_airTurnRemaining, step);
    if (m_airTurnDirection == 0 || m_airTurnRemaining <= 0.0f)
        return;
    // A wall ride turns the skater along the wall itself: the spin counts
    // for the scripts only.
    if (!m_isWallRiding)
        m_airTurnAngle += step;
    m_inAirTurnAngle += step;
    m_airTurnRemaining -= std::fabs(step);
}

void Skater::script_IsAirTurning(const CallFunc&)
{
    PushBool(m_isAirTurning);
}

void Skater::script_GetInAirTurnAngle(const CallFunc&)
{
    PushNumber(std::fabs(m_inAirTurnAngle) * SkaterMath::kRadToDeg);
}
