// Three smaller duties of the movement step: the bail poses held (sliding,
// falling or pushed into the ground) until the world has put the skater back,
// the short history of safe places on respawn ground (tag 17) that a respawn
// picks from, and the trophy trackers and the unlocked-trophy banner fed
// every step.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvShowUnlockedTrophy.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/Trophy/Trophy.h"
#include "Game/World/ZoneInformation.h"
#include "os/Timer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cstring>

using SkaterMath::kGravity;
using SkaterMath::kUp;

namespace {

// A falling bail falls at this multiple of gravity.
constexpr float kBailFallGravity = 1.5f;
constexpr const char* kBaseAutomat = "Player_graphml";
// Virtual ms between two entries of the respawn history.
constexpr int32_t kHistoryGapMs = 500;
constexpr int kRespawnGroundTag = 17;
// Trophy hooks.
constexpr int kRainbowTag = '%';
// The trophies' heights above the floor: a dive from above kSkyHeight, a
// drop-in into the pool below kPoolHeight (units).
constexpr float kSkyHeight = 930.0f;
constexpr float kPoolHeight = 50.0f;
constexpr int kPoolZone = 20;
// The banner: shown for 5 s, at most one request per 100 ms, and dropped
// with its trophy after 1 s when a dialog covers it (all real ms).
constexpr int kBannerMs = 5000;
constexpr int kBannerRetryMs = 100;
constexpr int kCoveredBannerMs = 999;

} // namespace

// Bail poses -----------------------------------------------------------------

void Skater::UpdateBail(btTransform& T, float dt)
{
    const bool respawning = s_world && s_world->IsRespawnPending();
    const bool grounded = IsGrounded();
    if (m_bailFall) {
        if (grounded)
            T.setBasis(m_ghostObject->getWorldTransform().getBasis().transpose());
        if (grounded || m_bailGrounded)
            ReduceDisplacement(m_bailFallFriction, dt);
        else
            m_velocity.setZ(m_velocity.z() - kBailFallGravity * kGravity * dt * dt);
        if (!respawning) {
            m_bailFall = m_bailGrounded = false;
            RecoverFromBail();
        }
        return;
    }
    if (m_bailTurn) {
        T.setBasis(FrameRows(kUp, 0.0f, m_turnAngle));
        ReduceDisplacement(m_bailTurnFriction, dt);
        if (!respawning) {
            m_bailTurn = m_bailGrounded = false;
            RecoverFromBail();
        }
        return;
    }

    // Pressed into the ground, or sliding on side-on after a ramp landing.
    T.setBasis(FrameRows(kUp, 0.0f, m_turnAngle + (m_bailSlide ? SIMD_HALF_PI : 0.0f)));
    if (grounded) {
        if (m_bailSlide) {
            ReduceDisplacement(m_bailSlideFriction, dt);
            float sign = m_isGoofy ? 1.0f : -1.0f;
            if (std::strcmp(GetCurrentAnimName(), "fall_left_side_01") == 0)
                sign = -sign;
            m_velocity = T.getBasis()[0] * (sign * m_velocity.length());
        } else {
            m_velocity = btVector3(0.0f, 0.0f, -dt * m_bailPushSpeed);
        }
        // Along the ground under the board.
        const btVector3 from = m_bailSlide ? T.getBasis()[2] : -T.getBasis()[1];
        if (!m_rayNormal[0].isZero())
            m_velocity = quatRotate(shortestArcQuat(from, m_rayNormal[0].normalized()), m_velocity);
    }
    if (m_animPlaying == 0 && !m_bailSlide && s_world)
        s_world->StopFadeIn();
    if (!respawning) {
        m_bailSlide = false;
        RecoverFromBail();
    }
}

// The length of the displacement falls by dt x dt x friction, unless that
// would leave it at zero or below: a slow slide keeps its pace.
void Skater::ReduceDisplacement(float friction, float dt)
{
    const float length = m_velocity.length();
    const float reduced = length - dt * dt * friction;
    if (reduced > 0.0f)
        m_velocity *= reduced / length;
}

void Skater::RecoverFromBail()
{
    m_speed = m_targetSpeed = 0.0f;
    m_isBailing = false;
    m_velocity.setZero();
    RunAutomat(kBaseAutomat);
    m_checkLanding = false;
}

// Respawn history ------------------------------------------------------------

void Skater::RecordSafePosition()
{
    const int32_t now = static_cast<int32_t>(engine::os::Timer::getTime());
    if (now - m_historyTime <= kHistoryGapMs || m_groundTag != kRespawnGroundTag)
        return;
    std::copy_backward(m_safePositions, m_safePositions + kHistorySize - 1, m_safePositions + kHistorySize);
    std::copy_backward(m_safeRotations, m_safeRotations + kHistorySize - 1, m_safeRotations + kHistorySize);
    std::copy_backward(m_safeHeadings, m_safeHeadings + kHistorySize - 1, m_safeHeadings + kHistorySize);
    m_safePositions[0] = btVector3(m_position.X, m_position.Y, m_position.Z);
    m_ghostObject->getWorldTransform().getBasis().getRotation(m_safeRotations[0]);
    m_safeHeadings[0] = m_turnAngle;
    m_historyTime = now;
}

btQuaternion Skater::getRespawnOrientation() const
{
    return m_safeRotations[kHistorySize - 1];
}

// Trophy hooks -----------------------------------------------------------------

void Skater::UpdateTrophyHooks(const ZoneInformation* zone)
{
    const Application& app = Application::GetInstance();
    Trophy* trophy = app.m_trophy;
    if (!trophy)
        return;
    const uint8_t* unlocked = app.m_trophyUnlocked;
    const SurfaceTags ground(m_rayObject[0]);
    const bool touching = m_rayFraction[0] < m_groundContactFraction;
    const bool grounded = IsGrounded();

    if (!unlocked[0] && ground.At(2) == kRainbowTag && touching && m_isGrindBalancing)
        trophy->GrindedOnRainbow();
    if (!unlocked[2]) {
        if (m_heightFromFloor > kSkyHeight)
            trophy->DoveFromSky();
        if (m_droppedIn && m_heightFromFloor < kPoolHeight) {
            if (zone && zone->transfer == kPoolZone)
                trophy->LandedInPool();
            else
                trophy->ResetSkydiving();
        } else if (m_heightFromFloor < 1.0f) {
            trophy->ResetSkydiving();
        }
    }
    if (!unlocked[3] && grounded && !m_isOnGrind)
        trophy->ResetRailRider();
    if (!unlocked[7]) {
        const bool onVehicle = ground.AnyIn(38, 42);
        if (grounded)
            trophy->IsOnCar(onVehicle);
        else if (m_leftGround && !(onVehicle && touching))
            trophy->Jumped();
    }
}

void Skater::ResetMelonSquasherOnGround(const ZoneInformation* zone)
{
    const Application& app = Application::GetInstance();
    Trophy* trophy = app.m_trophy;
    if (!trophy || app.m_trophyUnlocked[1] || trophy->IsMelonSquasherReset())
        return;
    const bool reset =
        zone ? m_zoneId >= 10 && m_zoneId <= 12 && m_targetSpeed == 0.0f && m_velocity.isZero() : IsGrounded();
    if (reset)
        trophy->ResetMelonSquasher();
}

// Unlocked-trophy banner -------------------------------------------------------

bool Skater::TrophyBannerAllowed() const
{
    const HudMenu* hud = HudMenu::m_hudMenu;
    return !m_currentChallenge && !m_unlockBannerShown && !m_isInChallengeDialog && !m_npcMet && !m_dialogHudOpen &&
        !hud->m_trophyBannerBlocked;
}

void Skater::UpdateTrophyBanner()
{
    HudMenu* hud = HudMenu::m_hudMenu;
    if (!hud)
        return;
    Application& app = Application::GetInstance();
    const int now = static_cast<int>(engine::os::Timer::getRealTime());
    const bool allowed = TrophyBannerAllowed();
    int& requested = hud->m_trophyBannerTime;
    if (hud->IsUnlockedTrophyShown()) {
        const int shownFor = now - requested;
        if (shownFor < kBannerMs && allowed)
            return;
        if (shownFor >= kBannerMs || shownFor > kCoveredBannerMs)
            app.RemoveUnlockedTrophy();
        Raise(EvHideUnlockedTrophy());
    } else if (app.HasUnlockedTrophy()) {
        if (!allowed) {
            requested = 0;
        } else if (requested == 0) {
            requested = now;
        } else if (app.GetUnlockedTrophy() != -1 && now - requested > kBannerRetryMs) {
            requested = now;
            Raise(EvShowUnlockedTrophy(app.GetUnlockedTrophy()));
        }
    }
}
