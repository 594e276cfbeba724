// The jump: the script "Jump" starts an ollie from the ground or off a
// rail. It sets the rise the movement plays out step by step, predicts the
// landing, and times the three jump clips so that the rise clip lasts the
// rise, the idle clip the time between rise and fall, and the landing clip
// as long as the rise. With the small script queries around it.

#include "Game/Skate/Skater.h"

#include "EventManager/Events/EvSignal.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"
#include "IO/Audio/ISoundManager.h"
#include "scene/ITimelineController.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstdio>

namespace {

// The board points downhill below this forward z (of the unit forward
// axis): the jump is lower, this share of its height (a factor 0..1).
constexpr float kDownhillForwardZ = -0.02f;
constexpr float kDownhillHeight = 0.6f;

// Jumping off a rail, by grind type: the first clip frontside and
// backside, and the base name of the clips after it, frontside and
// backside.
struct GrindJump
{
    const char* first[2];
    const char* base[2];
};
constexpr GrindJump kGrindJumps[Skater::kGrindTypeCount] = {
    { { "fs_50-50_idle_jump_up_to_ollie", "bs_50-50_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "five_o_idle_jump_up_to_ollie", "five_o_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_nose_grind_idle_jump_up_to_nollie", "fs_nose_grind_idle_jump_up_to_nollie" }, { "nollie", "nollie" } },
    { { "fs_boardslide_idle_jump_up_to_ollie", "bs_boardslide_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_tailslide_idle_jump_up_to_ollie", "bs_tailslide_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_noseslide_idle_jump_up_to_ollie", "bs_noseslide_idle_jump_up_to_nollie" }, { "ollie", "nollie" } },
    { { "fs_bluntslide_idle_jump_up_to_ollie", "bs_bluntslide_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_noseblunt_idle_jump_up_to_ollie", "bs_noseblunt_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_crooked_grind_idle_jump_up_to_ollie", "bs_crooked_grind_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_feeble_grind_idle_jump_up_to_ollie", "bs_feeble_grind_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
    { { "fs_smith_grind_idle_jump_up_to_ollie", "bs_smith_grind_idle_jump_up_to_ollie" }, { "ollie", "ollie" } },
};

// The clip that prepares a jump off a rail, frontside and backside.
constexpr const char* kPrepareJumps[Skater::kGrindTypeCount][2] = {
    { "fs_50-50_idle_jump_prepare", "bs_50-50_idle_jump_prepare" },
    { "five_o_idle_jump_prepare", "five_o_idle_jump_prepare" },
    { "fs_nose_grind_idle_jump_prepare", "fs_nose_grind_idle_jump_prepare" },
    { "fs_boardslide_idle_jump_prepare", "bs_boardslide_idle_jump_prepare" },
    { "fs_tailslide_idle_jump_prepare", "bs_tailslide_idle_jump_prepare" },
    { "fs_noseslide_idle_jump_prepare", "bs_noseslide_idle_jump_prepare" },
    { "fs_bluntslide_idle_jump_prepare", "bs_bluntslide_idle_jump_prepare" },
    { "fs_noseblunt_idle_jump_prepare", "bs_noseblunt_idle_jump_prepare" },
    { "fs_crooked_grind_idle_jump_prepare", "bs_crooked_grind_idle_jump_prepare" },
    { "fs_feeble_grind_idle_jump_prepare", "bs_feeble_grind_idle_jump_prepare" },
    { "fs_smith_grind_idle_jump_prepare", "bs_smith_grind_idle_jump_prepare" },
};

bool IsGrindType(int type)
{
    return type >= 0 && type < Skater::kGrindTypeCount;
}

} // namespace

void Skater::script_Jump(const CallFunc& call)
{
    Jump(call.GetString(0, "ollie"), call.GetNumber(1, 100.0f), call.GetNumber("miniollie", 0.0f) == 1.0f);
}

void Skater::Jump(const char* base, float power, bool miniOllie)
{
    m_jumpStarted = true;
    m_inAirTurnAngle = 0.0f;
    float height = power * static_cast<float>(m_statJumpHeight) / 100.0f;
    if (m_forwardZ < kDownhillForwardZ)
        height *= kDownhillHeight;
    // A rise under way, or no height to rise to (a script power of 0 or
    // less would time the clips by a rise of no length).
    if (m_jumpTimer >= 0.0f || height <= 0.0f) {
        ResetChargeDelay();
        return;
    }
    if (!m_onVert || m_velocity.z() <= 0.0f) {
        const float rise = std::sqrt(2.0f * height / SkaterMath::kGravity);
        m_jumpTimer = m_jumpDuration = rise;
        m_apexReached = m_launchedFromRamp = m_launchFlag2 = true;
        m_jumpVerticalSpeed = SkaterMath::kGravity * rise;
        m_jumpVerticalOffset = 0.5f * m_velocity.z();
        btTransform takeOff = m_ghostObject->getWorldTransform();
        predictLanding(s_world ? s_world->GetCollisionWorld() : nullptr, takeOff);

        const bool onRail = IsGrindType(m_grindType);
        const int side = IsFrontside() ? 0 : 1;
        const char* name = m_grindType != -1 || !base ? "ollie" : base;
        const char* baseName = onRail ? kGrindJumps[m_grindType].base[side] : (miniOllie ? "ollie_soft" : name);
        char first[kNameSize];
        if (onRail)
            CopyName(first, kGrindJumps[m_grindType].first[side]);
        else
            std::snprintf(first, sizeof first, "%s_jump_up", baseName);
        SetAnim(first, false, 200.0f, ClipSpeed(first, rise), 1.0f);
        QueueJumpClips(baseName, rise);

        m_airTurnAngle = m_airSpinRate = 0.0f;
        m_airTurnHoldStart = 0;
        m_airTurnRateTime = 0;
        ResetSidewalkAnim();
    }
    m_onVert = false;
    if (m_isOnGrind)
        LeaveRailOnJump();
    ResetChargeDelay();
}

void Skater::QueueJumpClips(const char* base, float rise)
{
    AnimQ idle;
    std::snprintf(idle.name, sizeof idle.name, "%s_jump_up_idle", base);
    idle.speed = ClipSpeed(idle.name, m_airTimer - 2.0f * rise);
    AnimQ down;
    std::snprintf(down.name, sizeof down.name, "%s_jump_down", base);
    down.speed = ClipSpeed(down.name, rise);
    m_animQueue.push_back(idle);
    m_animQueue.push_back(down);
}

float Skater::ClipSpeed(const char* clip, float seconds) const
{
    const engine::scene::ITimelineController* timeline = Timeline(CURRENT);
    if (seconds <= 0.0f || !timeline)
        return 1.0f;
    const float length = static_cast<float>(timeline->getClipLength(timeline->getClipIndex(clip)));
    return length / (seconds * 1000.0f);
}

void Skater::LeaveRailOnJump()
{
    if (m_controlUpdate[CONTROL_RIGHT])
        m_railExitSide = 1;
    else if (m_controlUpdate[CONTROL_LEFT])
        m_railExitSide = -1;
    stopBalance(false);
    // A jump off a coping cuts its exit short: a flag left set would have
    // the next lip ignore A and leave the coping when its entry clip ends.
    m_lipExiting = false;
    m_resetTilt = true;
    if (ISoundManager* sound = Sound())
        sound->stopSoundsExtentions("_slide_", 0);
    Raise(EvTimedTrickFinish());
    m_grindCooldown = m_balanceFactor;
}

void Skater::script_GetPrepareJumpAnim(const CallFunc& call)
{
    const char* fallback = call.GetString("default", call.GetString(0, nullptr));
    const char* name = IsGrindType(m_grindType) ? kPrepareJumps[m_grindType][IsFrontside() ? 0 : 1] : fallback;
    if (name)
        PushString(name);
}

void Skater::script_CanJump(const CallFunc&)
{
    const bool steepRamp = m_groundTag >= 12 && m_groundTag <= 15 && m_onSteepGround;
    PushBool(m_groundTag != 5 && !steepRamp);
}

void Skater::script_getJumpPeakHeight(const CallFunc&)
{
    PushNumber(m_jumpPeakHeight);
}
