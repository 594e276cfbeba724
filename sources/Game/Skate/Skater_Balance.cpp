// Manuals and the balance mini-game that manuals, grinds and lips share: an
// angle drifts from zero ever faster, the player pushes it back with the
// stick or the tilt, the HUD shows a meter and the "unbalanced" clip is
// scrubbed to the angle. Past kBalanceLimit the skater falls to that side,
// unless the side is blocked, when the trick ends safely. The difficulty
// climbs every 250 ms and stays for the combo, so each further balance of
// a combo is harder. Every balance ends in stopBalance.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Scripts/CallFunc.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skateboard.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/Trophy/Trophy.h"
#include "IO/Audio/ISoundManager.h"
#include "core/engineMath.h"
#include "os/Timer.h"
#include "scene/ITimelineController.h"
#include "video/IVideoDriver.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstring>

namespace {

// No manual starts with the skater tilted this far from upright.
constexpr float kUprightLimit = 0.87266463f; // radians: 50 degrees
// A balance starts with the tilt's neutral angle shifted by the first and,
// in a manual, the tilt pushed by the second (both radians of tilt).
constexpr float kTiltCentreShift = 0.04f; // radians
constexpr float kManualStartPush = 0.1f; // radians
// The difficulty rises by kDifficultyStep points every kDifficultyTickMs of
// real time.
constexpr uint32_t kDifficultyTickMs = 250; // ms
constexpr float kDifficultyStep = 2.0f;
// The tilt moves the balance beyond a dead zone, by kPushScale a radian of
// tilt plus kPushBias toward its side.
constexpr float kDeadZone = 0.1f; // radians of tilt
constexpr float kPushScale = 0.2f / engine::core::PI; // radians per radian of tilt
constexpr float kPushBias = 0.02f; // radians
// The walk's turn off a fallen grind, and the heading's turn as it drops
// onto the blocked side's ramp.
constexpr float kFallTurn = 0.5235988f; // radians: 30 degrees
constexpr float kDropTurn = 1.0471976f; // radians: 60 degrees
// The fall sides are looked for this far to each side, this deep.
constexpr float kFallSideProbe = 10.0f; // units
constexpr float kFallSideDepth = 10000.0f; // units
// A ramp within the first 4 % of the fall-side ray closes that side.
constexpr float kFallSideRampFraction = 0.04f; // fraction 0..1 of the ray
constexpr int kRampLastTag = 6;
// The clock's speed during the fall, a fraction 0..1 of real time.
constexpr float kBailSlowMotion = 0.4f;
constexpr int kOverTheRainbowTrophy = 0;
constexpr int kRailRiderTrophy = 3;

// A side is closed by a ramp right under it, or by a first tag of 6.
bool FallSideOpen(const btCollisionObject* hit, float fraction)
{
    const SurfaceTags tags(hit);
    if (tags.AnyIn(1, kRampLastTag) && fraction < kFallSideRampFraction)
        return false;
    return tags.Count() == 0 || tags.First() != kRampLastTag;
}

} // namespace

Skater::BalanceKind Skater::RunningBalance()
{
    if (m_isManual)
        return { m_manualBalanceAngle, m_manualBalanceRate, m_manualBalanceDifficulty, m_statRecover7 };
    if (m_isGrindBalancing)
        return { m_grindBalanceAngle, m_grindBalanceRate, m_grindBalanceDifficulty, m_statRecover5 };
    return { m_lipBalanceAngle, m_lipBalanceRate, m_lipBalanceDifficulty, m_statRecover6 };
}

void Skater::BeginBalance(const EvBalanceInit& meter)
{
    Application::GetInstance().EnableAccelerator(true);
    Raise(meter);
}

void Skater::updateBalance(btCollisionWorld* world)
{
    if (!m_isManual && !m_isGrindBalancing && !m_isLipBalancing) {
        m_balanceAxis = 0;
        return;
    }
    if (m_sidewalkAnim.state >= 0)
        return;
    if (m_balanceAxis == 0)
        StartBalance();
    TickDifficulty();
    const bool preparingJump = std::strstr(GetCurrentAnimName(), "jump_prepare") != nullptr;
    if (std::fabs(m_balanceAngle) > kBalanceLimit) {
        // The balance is over: nothing of it moves any more.
        if (m_isManual)
            EndManualAtLimit();
        else if (m_isGrindBalancing)
            EndGrindAtLimit(world);
        else
            EndLipAtLimit();
        return;
    }
    if (!preparingJump)
        DriftBalance();
}

void Skater::StartBalance()
{
    if (m_isManual) {
        m_balanceAxis = 1;
        m_tiltCentre = m_tiltRoll;
        const bool nose = m_manualKind == 2;
        SetAnim(nose ? "nose_manual_unbalanced" : "tail_manual_unbalanced", false, 200.0f, 1.0f, 1.0f);
        m_tiltCentre += nose ? -kTiltCentreShift : kTiltCentreShift;
        m_tiltRoll = m_tiltPitch = nose ? -kManualStartPush : kManualStartPush;
        m_isManualBail = false;
    } else if (m_isGrindBalancing) {
        m_balanceAxis = 2;
        m_tiltCentre = m_tiltPitch + kTiltCentreShift;
        SetAnim(GrindBalanceClip(), false, 0.0f, 1.0f, 1.0f);
        StopStaticAnim();
    } else {
        m_balanceAxis = 1;
        m_tiltCentre = m_tiltRoll + kTiltCentreShift;
        m_currentAnimName = LipClipsOf(m_lipType).balance;
        SetAnim(m_currentAnimName, false, 200.0f, 1.0f, 1.0f);
        StopRollingSounds();
    }
    ScrubBalanceClips(0.0f);
    m_balanceSwingStart = 0.0f;
    m_stickBalanceSign = 0.0f;
}

void Skater::StopRollingSounds()
{
    ISoundManager* sound = Sound();
    if (!sound)
        return;
    for (const char* rolling : { "_frt_", "_turning_", "_slide_" })
        sound->stopSoundsExtentions(rolling, 0);
    sound->stop(SoundId("mem_wheels_spinning_sfx_wav"), 0);
}

void Skater::TickDifficulty()
{
    const uint32_t now = engine::os::Timer::getRealTime();
    if (m_balanceTickTime == 0) {
        m_balanceTickTime = now;
        if (s_world)
            s_world->StopSFXSpeedEffect();
    }
    if (now - m_balanceTickTime <= kDifficultyTickMs)
        return;
    float& difficulty = m_balanceAxis == 2 ? m_grindBalanceDifficulty
                                           : (m_isManual ? m_manualBalanceDifficulty : m_lipBalanceDifficulty);
    difficulty += kDifficultyStep;
    m_balanceDifficulty = difficulty;
    m_balanceTickTime = now;
}

void Skater::DriftBalance()
{
    if (m_accelSensitivity < 1.0f)
        m_accelSensitivity = std::fmin(m_accelSensitivity + 2.0f * Application::getDT(false), 1.0f);
    const float u = m_balanceAxis == 1 ? m_tiltRoll : m_tiltPitch;
    const float s = (u < 0.0f || (u == 0.0f && m_stickBalanceSign < 0.0f)) ? -1.0f : 1.0f;
    const float k = std::fabs(u) < kDeadZone ? 0.0f : u * kPushScale + s * kPushBias;
    if ((m_stickBalanceSign < 0.0f && k > 0.0f) || (m_stickBalanceSign > 0.0f && k < 0.0f))
        m_balanceSwingStart = m_balanceAngle;
    if (k != 0.0f)
        m_stickBalanceSign = k;

    BalanceKind kind = RunningBalance();
    const float swing = std::fabs(m_balanceSwingStart - m_balanceAngle);
    const float d = m_balanceDifficulty;
    const float q = static_cast<float>(kind.statistic) / 100.0f;
    const float response = (d + 200.0f) * q / 1000.0f;
    const float drift = static_cast<float>((150.0 + 500.0 * d + 2500.0 * double(swing) * d) / 1000000.0) * s * q;
    const engine::video::IVideoDriver* driver = Application::s_videoDriver;
    const float screen = driver && driver->getOrthoOrientation() == 1 ? -1.0f : 1.0f;
    const float axis = m_balanceAxis == 1 ? static_cast<float>(Application::GetInstance().m_invertY) : 1.0f;
    const float rate = (drift + k * response) * axis * screen;
    kind.angle += rate * m_accelSensitivity;
    kind.rate = m_balanceRate = rate;
    m_balanceAngle = kind.angle;
    if (m_balanceAngle != 0.0f)
        ScrubBalanceClips(std::fmin(m_balanceAngle / kBalanceLimit, 1.0f) * (m_isManual ? -1.0f : 1.0f));
}

void Skater::ScrubBalanceClips(float lean)
{
    engine::scene::ITimelineController* timelines[] = { Timeline(CURRENT),
                                                        GetTimeline(m_skateboard->GetAnimatorSet(CURRENT)) };
    const float total = GetAnimTotalTime();
    for (engine::scene::ITimelineController* timeline : timelines) {
        if (!timeline)
            continue;
        const int start = timeline->getCurrentClipStart();
        const int end = timeline->getCurrentClipEnd();
        timeline->jumpTo(static_cast<int>(start + lean * total * 0.5f + (end - start) * 0.5f));
    }
}

// Limits ------------------------------------------------------------------------

void Skater::EndManualAtLimit()
{
    const bool noseFall = m_balanceAngle < 0.0f && m_fallSideNegative;
    const bool tailFall = m_balanceAngle > 0.0f && m_fallSidePositive;
    if (noseFall || tailFall) {
        SetAnim(noseFall ? "nose_manual_fall" : "tail_manual_fall", false, 200.0f, 1.0f, 1.0f);
        PlayCurAnimFromStart();
        Application::GetInstance().SetSlowMotion(kBailSlowMotion);
        if (s_world)
            s_world->startRespawn();
        m_checkLanding = true;
        std::fill(std::begin(m_controlUpdate), std::end(m_controlUpdate), 0);
        if (tailFall) {
            m_velocity.setZero();
            m_speed = m_targetSpeed = 0.0f;
        }
        UnloadAutomat();
        m_isManualBail = true;
        BailTrick();
    } else {
        SetAnim("idle_ground__loop", true, 400.0f, 1.0f, 1.0f);
        PlayCurAnimFromStart();
        ClearCompletedTrick();
    }
    stopBalance(false);
}

void Skater::EndGrindAtLimit(btCollisionWorld* world)
{
    MeasureFallSides(world);
    const bool negative = m_balanceAngle < 0.0f && m_fallSideNegative;
    const bool positive = m_balanceAngle > 0.0f && m_fallSidePositive;
    if (negative || positive) {
        // Falling off with the other side blocked: the fall leans away from it.
        if (negative && !m_fallSidePositive && !m_isGoofy)
            m_velocity = m_velocity.rotate(m_ghostObject->getWorldTransform().getBasis()[2], kFallTurn);
        if (positive && !m_fallSideNegative && m_isGoofy)
            m_velocity = m_velocity.rotate(m_ghostObject->getWorldTransform().getBasis()[2], -kFallTurn);
        SetGrindBailAnim(world);
        BailTrick();
    } else {
        SetAnim("idle_ground__loop", true, 400.0f, 1.0f, 1.0f);
        m_grindCooldown = 2.0f * m_balanceFactor;
        if (!m_fallSideNegative || !m_fallSidePositive) {
            // Dropped off onto the blocked side's ramp.
            m_turnAngle = WrapHeading(m_turnAngle + (!m_fallSideNegative ? -kDropTurn : kDropTurn));
            m_dropInFromLip = true;
            m_targetSpeed = m_speed = static_cast<float>(m_maxSpeedLevels[2]);
            m_launchLevel = 2;
        } else {
            PlayCurAnimFromStart();
        }
    }
    m_resetTilt = true;
    stopBalance(false);
}

void Skater::EndLipAtLimit()
{
    if (m_balanceAngle > 0.0f) {
        StartLipExit();
        return;
    }
    m_currentAnimName = LipClipsOf(m_lipType).fall;
    SetAnim(m_currentAnimName, false, 200.0f, 1.0f, 1.0f);
    m_pendingAutomat = -1;
    m_isBailing = true;
    BailTrick();
    m_isOnGrind = true;
    Application::GetInstance().SetSlowMotion(kBailSlowMotion);
    if (s_world)
        s_world->startRespawn();
    m_checkLanding = true;
    m_grindCooldown = m_balanceFactor;
}

void Skater::MeasureFallSides(btCollisionWorld* world)
{
    m_fallSideNegative = m_fallSidePositive = true;
    if (!m_rail.lip)
        return;
    const btVector3 O = m_ghostObject->getWorldTransform().getOrigin();
    const btVector3 s = HorizontalLeft(kFallSideProbe);
    float fraction = 1.0f;
    const btCollisionObject* hit = CastDownAt(world, O - s, kFallSideDepth, fraction);
    m_fallSidePositive = FallSideOpen(hit, fraction);
    hit = CastDownAt(world, O + s, kFallSideDepth, fraction);
    m_fallSideNegative = FallSideOpen(hit, fraction);
}

btVector3 Skater::HorizontalLeft(float length) const
{
    const btVector3 flat(m_velocity.x(), m_velocity.y(), 0.0f);
    const float l = flat.length();
    if (l == 0.0f)
        return btVector3(0.0f, 0.0f, 0.0f);
    return btVector3(-flat.y(), flat.x(), 0.0f) * (length / l);
}

// Stopping ----------------------------------------------------------------------

void Skater::stopBalance(bool reset)
{
    Application& app = Application::GetInstance();
    if (app.m_trophy && !app.m_trophyUnlocked[kOverTheRainbowTrophy])
        app.m_trophy->OverTheRainbowGrindDone();
    if (app.m_trophy && !app.m_trophyUnlocked[kRailRiderTrophy])
        app.m_trophy->StopGrinding();
    if (m_isOnGrind) {
        m_isOnGrind = false;
        m_grindCooldown = m_balanceFactor;
    }
    m_grindType = -1;
    m_isManual = m_isGrindBalancing = false;
    m_railExitSide = 0;
    m_isLipBalancing = false;
    m_currentAnimName = "";
    if (reset) {
        m_balanceAngle = m_balanceRate = m_balanceDifficulty = 0.0f;
        m_balanceAxis = 0;
        m_balanceTickTime = 0;
        m_grindBalanceDifficulty = m_manualBalanceDifficulty = m_lipBalanceDifficulty = 0.0f;
        m_grindBalanceAngle = m_manualBalanceAngle = m_lipBalanceAngle = 0.0f;
        m_grindBalanceRate = m_manualBalanceRate = m_lipBalanceRate = 0.0f;
    }
    app.EnableAccelerator(false);
    Raise(EvBalanceDeinit());
}

// Script functions ----------------------------------------------------------------

void Skater::script_SetManual(const CallFunc& call)
{
    const float up = m_ghostObject->getWorldTransform().getBasis()[2].z();
    if (std::acos(std::fmax(-1.0f, std::fmin(up, 1.0f))) >= kUprightLimit)
        return;
    Token argument;
    if (!call.GetToken(0, argument))
        return;
    if (const char* kind = argument.AsString()) {
        if (std::strcmp(kind, "tail") == 0 || std::strcmp(kind, "nose") == 0) {
            const bool nose = kind[0] == 'n';
            m_isManual = true;
            m_manualKind = nose ? 2 : 1;
            BeginBalance(EvBalanceInit(2, nose ? 2 : 1, nose ? 1 : 2));
            m_fallSideNegative = nose;
            m_fallSidePositive = !nose;
        }
        m_manualStartTime = engine::os::Timer::getRealTime();
        CopyName(m_sidewalkAnim.name, GetCurrentAnimName());
    }
    m_pendingAnimSet = false;
}

void Skater::script_UnsetManual(const CallFunc& call)
{
    // The automats pass "reset"; a manual always keeps the combo's balance.
    call.GetNumber("reset", 1.0f);
    if (m_isManual && m_balanceAxis > 0)
        stopBalance(false);
    SetAnim("idle_ground__loop", true, 400.0f, 1.0f, 1.0f);
    PlayCurAnimFromStart();
}

void Skater::script_IsManual(const CallFunc&)
{
    PushBool(m_isManual);
}

void Skater::script_IsManualBail(const CallFunc&)
{
    PushBool(m_isManualBail);
}
