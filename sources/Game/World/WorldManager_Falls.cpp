// The end of the world's frame: warps through the skater's zone, the
// pending respawn (once the screen is covered), falls into water and off
// the ride, the leaves sound, and the fade back after a warp.
//
// "Close" means the skater's ground distance is below its contact
// threshold; tags are those of the object under the board.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Game/Challenge/Challenge.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/Scriptable.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/SurfaceTags.h"
#include "IO/Audio/ISoundManager.h"

#include <btBulletDynamicsCommon.h>

#include <string>

namespace {

// The tags sit in two slots of SurfaceTags: 22, 23, 49 and 21 are compared with First(), 34 with
// Second(), so a surface can count as leaves and as one of the others at once.
constexpr int kWaterTag = 22;
constexpr int kRideEdgeTag = 23;
constexpr int kFallOffTag = 49;
constexpr int kRailTag = 21;
constexpr int kLeavesTag = 34;
constexpr float kWaterContactDistance = 0.125f;
constexpr float kWaterMaxSpeed = 25.0f;
constexpr float kFallSlowMotion = 0.4f;
constexpr float kRespawnFadeMs = 1000.0f;
constexpr float kFallBlendMs = 200.0f;

// Spawn points a warp may reach while a challenge runs.
constexpr const char* kChallengeWarps[] = { "FCTY_TunnelWarp",    "FCTY_tunnelentrance", "megaRamp",
                                            "PPLTINS_liftdown01", "PPLTINS_liftdown02",  "PPLTINS_liftup01",
                                            "PPLTINS_liftup02" };

// Compares whole names, case included: "megaRamp" passes, "megaRamp01" does not.
bool WarpsDuringChallenge(const std::string& spawnName)
{
    for (const char* name : kChallengeWarps)
        if (spawnName == name)
            return true;
    return false;
}

bool Close(const ISkater::WorldUpdateState& state)
{
    // The comparison is strict: a distance equal to the threshold is not close.
    return state.groundDistance < state.contactThreshold;
}

bool InWater(const ISkater::WorldUpdateState& state, const SurfaceTags& ground)
{
    // Water is met in two ways: on the ground within 0.125 of it, or close with no air time left,
    // even if onGround is not set. With a threshold of 0.5 and a distance of 0.3, an airTimer of 0
    // gives true and one of 0.2 gives false.
    return ground.First() == kWaterTag &&
        ((state.groundDistance < kWaterContactDistance && state.onGround) || (state.airTimer <= 0.0f && Close(state)));
}

void PlayOnce(const char* name)
{
    if (ISoundManager* sound = SkateScriptWrapper::Sound())
        sound->playEx(SkateScriptWrapper::SoundId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

bool HoldingB()
{
    // Without a control manager the button counts as released, so it does not hold back the rail
    // landing in UpdateFalls.
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    return pad && pad->IsHoldingB();
}

} // namespace

// Turns the name into a file id for the skater's script. The script is tested for null but
// m_skater is not, so callers must have checked it.
void WorldManager::RunSkaterAutomat(const char* name)
{
    if (Scriptable* script = m_skater->GetScriptObject())
        script->LoadAutomat(FileManager::_GetId(name), true);
}

void WorldManager::StopSkaterAutomat()
{
    if (Scriptable* script = m_skater->GetScriptObject())
        script->UnloadAutomat();
}

// Warps ---------------------------------------------------------------------------------------------

void WorldManager::UpdateWarp()
{
    const ZoneInformation* zone = m_skaterZone;
    if (!zone || !m_skater || !zone->Warps() || m_skater->GetWorldUpdateState().warpLocked)
        return;
    // Outside the listed points a warp during a challenge is ignored, every
    // update while the skater stays in the zone.
    if (m_skater->GetCurrentChallenge() && !WarpsDuringChallenge(zone->warpName))
        return;
    if (!zone->doNotStop)
        StopSkaterAutomat();
    m_collisionCulled = false;
    m_skater->Respawn(zone->warpLevel.c_str(), zone->warpName.c_str());
    m_collisionCulled = false;
    // UpdateWarpedLanding takes over from here: the flag stays set until it starts the fade back.
    m_warped = true;
    if (zone->warpLevel == "beach.gmap" && zone->warpName == "megaRamp" && zone->name == "megaRamp01") {
        if (ISoundManager* sound = Sound())
            sound->stop(SoundId("sfx_idle_helicopter_wav"), 0);
        PlayOnce("sfx_rising_helicopter_wav");
        m_helicopterRising = true;
    }
}

void WorldManager::UpdateWarpedLanding(bool playing)
{
    if (!m_warped || playing || m_fadeInTime > 0.0f)
        return;
    if (m_skater) {
        const ISkater::WorldUpdateState state = m_skater->GetWorldUpdateState();
        // m_warped stays set on this return, so the fade back is tried again at the next call and
        // waits until the skater is off the leaves.
        if (SurfaceTags(state.ground).Second() == kLeavesTag && Close(state))
            return;
    }
    FadeBackAfterWarp(true);
    m_warped = false;
}

// Respawns ------------------------------------------------------------------------------------------

void WorldManager::UpdateRespawn()
{
    if (!m_skater)
        return;
    const ISkater::WorldUpdateState state = m_skater->GetWorldUpdateState();
    // Comes before the fade test, so the speed limit and the stopped automat take effect while the
    // screen is still being covered. The lock also keeps the block from running again at the next
    // update.
    if (SurfaceTags(state.ground).First() == kWaterTag && Close(state) && state.onGround &&
        !m_skater->IsWaterLocked()) {
        m_skater->SetMaxSpeed(kWaterMaxSpeed);
        m_skater->SetWaterLocked(true);
        StopSkaterAutomat();
    }
    if (m_fadeInTime > 0.0f)
        return; // the screen is not covered yet
    const Challenge* challenge = m_skater->GetCurrentChallenge();
    // A respawn in place wins over an unfinished challenge, which is then not reset. A challenge
    // that runs without challengeFinish set goes to the saved position, like free riding.
    if (m_respawnInPlace) {
        m_skater->Respawn(nullptr, nullptr, 0.0f);
    } else if (challenge && !challenge->IsCompleted() && state.challengeFinish) {
        m_skater->SetMaxSpeed(0.0f);
        m_skater->ChallengeRespawn(false);
        m_skater->ResetChallenge();
        m_skater->ResetCameraPos();
        RunSkaterAutomat("Player_graphml");
    } else {
        const btVector3 position = m_skater->getRespawnPosition();
        const btQuaternion orientation = m_skater->getRespawnOrientation();
        m_skater->Respawn(&position, &orientation, m_skater->getRespawnTurnAngle());
    }
    FadeOut(kRespawnFadeMs, 0, true);
    // The request ends once the skater is placed and the new fade has begun. The early return
    // above leaves it pending for a later update.
    m_respawnPending = false;
    m_skater->ClearWarpLock();
}

// Falls -----------------------------------------------------------------------------------------------

void WorldManager::UpdateFalls()
{
    if (!m_skater)
        return;
    ISkater::WorldUpdateState state = m_skater->GetWorldUpdateState();
    SurfaceTags ground(state.ground);
    // With a height of zero or more, this block filters out the updates without a fall. With a
    // negative height the tests below run directly, provided there is an object under the board.
    if (state.heightFromFloor >= 0.0f) {
        const bool close = Close(state);
        const bool falls = InWater(state, ground) || (ground.First() == kRideEdgeTag && close) ||
            (ground.Second() == kLeavesTag && close) || (ground.First() == kFallOffTag && close);
        if (!falls) {
            // When no rail landing is handed over, the else branch clears the mark of the leaves
            // sound, so the next contact with leaves is heard again.
            if (ground.First() == kRailTag && close && !HoldingB() && state.railLandingTimer <= 0.0f &&
                !m_skater->IsOnGrind() && !m_skater->HasGrindContact())
                m_skater->manageRailLanding(m_collisionWorld);
            else
                m_leavesSoundPlayed = false;
            return;
        }
    } else if (!state.ground) {
        return;
    }

    // Water ends the update, so a surface that also carries the leaves tag makes no leaves sound
    // here.
    if (InWater(state, ground)) {
        FallIntoWater();
        return;
    }
    if (ground.First() == kFallOffTag && Close(state)) {
        FallOffTheRide();
        // Both locals are copies taken before the fall, so they are read again for the leaves test
        // below.
        state = m_skater->GetWorldUpdateState();
        ground = SurfaceTags(state.ground);
    }
    // The mark limits the sound to one per contact: of two updates in a row close to the leaves,
    // the first plays it and the second does not.
    if (ground.Second() == kLeavesTag && Close(state) && !m_leavesSoundPlayed) {
        PlayOnce("impact_jump_leaves_wav");
        m_leavesSoundPlayed = true;
    }
}

void WorldManager::FallIntoWater()
{
    PlayOnce("falling_into_water_wav");
    RunSkaterAutomat("Player.graphml");
    m_skater->SetWaterLocked(true);
    m_skater->SetAnim(m_currentArea == 0 ? "ollie_jump_landing_in_water" : "fall_in_water", false, kFallBlendMs, 1.0f,
                      1.0f);
    m_skater->PlayCurAnimFromStart();
    Application::GetInstance().SetSlowMotion(kFallSlowMotion);
    startRespawn();
    // The lock is given back before the trick is bailed. If the skater still rests on water,
    // UpdateRespawn takes it again and limits the speed.
    m_skater->SetWaterLocked(false);
    m_skater->BailTrick();
}

// Shares the slow motion, the respawn and the bail with FallIntoWater, but unloads the automat
// where that one loads it, and leaves the water lock alone.
void WorldManager::FallOffTheRide()
{
    Application::GetInstance().SetSlowMotion(kFallSlowMotion);
    startRespawn();
    m_skater->SetAnim("fall_grind_sidewalk_front_01", false, kFallBlendMs, 1.0f, 1.0f);
    m_skater->PlayCurAnimFromStart();
    StopSkaterAutomat();
    m_skater->BailTrick();
}
