// Grinds and lips: the lock-on onto the rail the world's search found, the
// ride along it at the skater's speed, and its two forms. A contact that
// slides is a grind (its type from the board against the rail, its clips,
// automat and balance); a contact the rail refuses to move (a coping) is a
// lip, chosen by the stick and left by its exit clip. The ride ends at an
// open rail end, on a jump, on a lip exit or with a bail.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"
#include "Game/Skate/SkaterAutomats.h"
#include "Game/Trophy/Trophy.h"
#include "IO/Audio/ISoundManager.h"
#include "core/engineMath.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <cstring>

namespace {

// No lock-on before the launch clip has played this share, a fraction 0..1.
constexpr float kLaunchClipShare = 0.85f;
// A rail point that moves further than this in a step is a grind, else a
// lip.
constexpr float kLipContactMove = 0.001f; // units
// The rail's exit side holds this long after the stick leaves it.
constexpr float kExitSideHold = 0.3f; // s
constexpr float kExitTurnHalf = 0.70710678f; // sin and cos of pi/4
// Trick ids that EndRide hands to the tutorial: kAnyGrind when the rail gives no next point,
// kAnyLip once a lip's exit clip has finished.
constexpr int kAnyGrind = 0x50026;
constexpr int kAnyLip = 0x50027;
// A rail carrying this challenge id never sets m_pendingObjective, even when the id matches the
// running challenge.
constexpr int kNoObjectiveChallenge = 5;
constexpr int kRailRiderTrophy = 3;
constexpr int kRailRiderArea = 4;
constexpr const char* kWheelsSound = "mem_wheels_spinning_sfx_wav";
constexpr const char* kNpcReappears = "npc_fx_reapare";

// Landing clips per grind type, frontside then backside; types 4, 7 and 10
// flip the side before they pick.
constexpr const char* kGrindLandings[Skater::kGrindTypeCount][2] = {
    { "fs_jump_landing_to_50-50_idle", "bs_jump_landing_to_50-50_idle" },
    { "ollie_jump_landing_to_five_o", "ollie_jump_landing_to_five_o" },
    { "fs_jump_landing_to_nose_grind", "fs_jump_landing_to_nose_grind" },
    { "fs_jump_landing_to_boardslide", "bs_jump_landing_to_boardslide" },
    { "fs_jump_landing_to_tailslide", "bs_jump_landing_to_bs_tailslide_idle" },
    { "fs_jump_landing_to_noseslide", "bs_jump_landing_to_noseslide" },
    { "fs_jump_landing_to_bluntslide", "bs_jump_landing_to_bluntslide" },
    { "fs_jump_landing_to_noseblunt", "bs_jump_landing_to_noseblunt" },
    { "fs_jump_landing_to_crooked_grind", "bs_jump_landing_to_crooked_grind" },
    { "fs_jump_landing_to_feeble_grind", "bs_jump_landing_to_feeble_grind" },
    { "fs_jump_landing_to_smith_grind", "bs_jump_landing_to_smith_grind" },
};
// Rows and columns follow kGrindLandings, so one type and side pick matching clips from both
// tables; keep the two in step.
constexpr const char* kGrindBalances[Skater::kGrindTypeCount][2] = {
    { "fs_50-50_unbalanced", "bs_50-50_unbalanced" },
    { "five_o_unbalanced", "five_o_unbalanced" },
    { "fs_nose_grind_unbalanced", "fs_nose_grind_unbalanced" },
    { "fs_boardslide_unbalanced", "bs_boardslide_unbalanced" },
    { "fs_tailslide_unbalanced", "bs_tailslide_idle_unbalanced" },
    { "fs_noseslide_unbalanced", "bs_noseslide_unbalanced" },
    { "fs_bluntslide_unbalanced", "bs_bluntslide_unbalanced" },
    { "fs_noseblunt_unbalanced", "bs_noseblunt_unbalanced" },
    { "fs_crooked_grind_unbalanced", "bs_crooked_grind_unbalanced" },
    { "fs_feeble_grind_unbalanced", "bs_feeble_grind_unbalanced" },
    { "fs_smith_grind_unbalanced", "bs_smith_grind_unbalanced" },
};

// Folds a type outside the tables onto row 0, so -1 reads the 50-50 clips instead of memory before
// the array.
int GrindTypeIndex(int grindType)
{
    return grindType >= 0 && grindType < Skater::kGrindTypeCount ? grindType : 0;
}

btVector3 ToBullet(const engine::core::vector3df& v)
{
    return btVector3(v.X, v.Y, v.Z);
}

engine::core::vector3df ToEngine(const btVector3& v)
{
    return engine::core::vector3df(v.x(), v.y(), v.z());
}

// The rotation whose rows are these three axes.
btMatrix3x3 Rows(const btVector3& r0, const btVector3& r1, const btVector3& r2)
{
    return btMatrix3x3(r0.x(), r0.y(), r0.z(), r1.x(), r1.y(), r1.z(), r2.x(), r2.y(), r2.z());
}

} // namespace

// Rows 0 and 1 hold the same clips, so those two lips differ only in the stored type. An
// out-of-range type gets row 0. The table is static, so the returned reference stays valid after
// the call.
const Skater::LipClips& Skater::LipClipsOf(int lipType)
{
    static const LipClips kLipClips[kLipTypeCount] = {
        { "lips_idle_ground_to_invert_idle", "lips_invert_idle_to_idle_ground_skate_speed_02", "lips_invert_unbalanced",
          "lips_invert_fall", true },
        { "lips_idle_ground_to_invert_idle", "lips_invert_idle_to_idle_ground_skate_speed_02", "lips_invert_unbalanced",
          "lips_invert_fall", true },
        { "idle_ground_extended_to_bs_boneless", "idle_ground_extended_to_bs_boneless_balance_return",
          "lips_bs_boneless_unbalanced", "lips_bs_boneless_fall", false },
        { "lips_idle_ground_to_noseblunt_idle", "lips_noseblunt_to_idle_ground_skate_speed_02",
          "lips_noseblunt_unbalanced", "lips_noseblunt_fall", false },
        { "lips_idle_ground_to_blunt_to_fakie_idle", "lips_blunt_to_fakie_to_idle_ground_skate_speed_02",
          "lips_blunt_to_fakie_unbalanced", "lips_blunt_to_fakie_fall", true },
    };
    return kLipClips[lipType >= 0 && lipType < kLipTypeCount ? lipType : 0];
}

const char* Skater::GrindBalanceClip() const
{
    return kGrindBalances[GrindTypeIndex(m_grindType)][IsFrontside() ? 0 : 1];
}

// Runs the lock-on gates, then one step of the ride. The result is false in just two cases, a bail
// off the rail and the end of a lip's exit clip; in both, T has already been written to the ghost
// object. Running off the rail's end returns true.
bool Skater::updateGrindAndLips(btCollisionWorld*, btTransform& T, float dt)
{
    // Standing still prevents a new lock-on but does not stop a ride already under way.
    if (!m_isOnGrind && (m_speed <= 0.0f || m_targetSpeed <= 0.0f))
        return true;
    if (m_grindCooldown > 0.0f)
        m_grindCooldown -= dt;
    const float total = GetAnimTotalTime();
    // The test on total keeps the division defined when no clip length is known. With a clip of
    // length 2.0, lock-on waits until 1.7 has played; in vert air there is no wait.
    if (total > 0.0f && GetAnimCurrentTime() / total < kLaunchClipShare && m_launchFlag2 && !m_inVertAir)
        return true;
    // Cleared once the wait is over; otherwise the landing clip set at lock-on would start below
    // the share and hold up the ride.
    m_launchFlag2 = false;
    if (!m_isOnGrind && !MayLockOn())
        return true;
    return RideRail(T, dt);
}

bool Skater::MayLockOn() const
{
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    if (!m_rail.buffer || !pad || !pad->IsHoldingB() || m_grindCooldown > 0.0f || m_pendingAnimSet)
        return false;
    // A segment outside the rail (the record is the world's) is refused.
    return m_rail.segment >= 0 && m_rail.segment < RailPointCount() - 1;
}

// Puts the skater on the current rail point, advances that point by the step's displacement, and
// lets the distance it really moved choose between Grind and Lip. A bail is handled before the
// advance, so the fall starts from the point last ridden.
bool Skater::RideRail(btTransform& T, float dt)
{
    const btQuaternion Q = T.getRotation();
    T.setOrigin(ToBullet(m_rail.point) + m_halfHeight * T.getBasis()[2]);
    // m_velocity is a displacement per step, not per second: its direction is kept and its length
    // rebuilt from the speed. At dt 0.02 and speed 100 it is 4 units long. A zero vector has no
    // direction to normalise and is left alone.
    if (!m_velocity.isZero())
        m_velocity = m_velocity.normalized() * (2.0f * dt * GetSpeed());
    m_velocity.setW(0.0f);
    if (m_isBailing) {
        DropOffRail(T, dt);
        return false;
    }
    // Copied first because the spline call moves m_rail.point in place.
    const engine::core::vector3df before = m_rail.point;
    if (!getNextSplinePosition(ToEngine(m_grindBalanceFactor * m_velocity), m_rail.point, m_rail.segment)) {
        EndRide(kAnyGrind);
        T.setRotation(Q);
        return true;
    }
    // Saved before StopAirTurn clears it, since LockOnLip needs it to decide on the half turn.
    const bool wasAirTurning = m_isAirTurning;
    StopAirTurn();
    const btVector3 d = ToBullet(m_rail.point - before);
    if (d.length() > kLipContactMove)
        return Grind(T, d, dt);
    return Lip(T, wasAirTurning);
}

// The heading is applied first, because the push and the offset read the new basis: the push goes
// down its up row, and the origin is set half a height behind the rail point along its forward
// row. The cooldown keeps MayLockOn from catching the same rail again at once.
void Skater::DropOffRail(btTransform& T, float dt)
{
    const btVector3 up = T.getBasis()[2];
    T.setRotation(btQuaternion(up.normalized(), m_turnAngle));
    m_velocity = -T.getBasis()[2] * (dt * m_bailPushSpeed);
    T.setOrigin(ToBullet(m_rail.point) - m_halfHeight * T.getBasis()[1]);
    m_ghostObject->setWorldTransform(T);
    m_lipExiting = false;
    m_grindCooldown = m_balanceFactor;
    stopBalance(true);
    m_resetTilt = true;
}

// Closing steps shared by the rail's end and the lip exit. Returns the id of the automat it
// loaded, or -1 if none was pending; the local copy is needed because the member is reset so that
// it loads only once.
int Skater::EndRide(int tutorialTrick)
{
    m_grindCooldown = m_balanceFactor;
    stopBalance(false);
    const int loaded = m_pendingAutomat;
    if (m_pendingAutomat != -1) {
        LoadAutomat(m_pendingAutomat, true);
        m_pendingAutomat = -1;
    }
    if (ISoundManager* sound = Sound())
        sound->stopSoundsExtentions("_slide_", 0);
    Raise(EvTimedTrickFinish());
    m_resetTilt = true;
    if (TutorialChallenge* tutorial = Tutorial())
        tutorial->SendTrickCompleted(tutorialTrick);
    return loaded;
}

void Skater::StopAirTurn()
{
    m_isAirTurning = false;
    m_airTurnDirection = 0;
    m_airTurnRemaining = 0.0f;
}

// The comparison is exact, so a target speed lying between levels counts as slow.
int Skater::PendingSpeedAutomat() const
{
    const float target = m_targetSpeed;
    const bool fast =
        target == static_cast<float>(m_maxSpeedLevels[2]) || target == static_cast<float>(m_maxSpeedLevels[3]);
    return AutomatIdFromName(fast ? SkaterAutomats::kFast : SkaterAutomats::kSlow);
}

// Run once per ride by both forms. The automat for after the ride is picked here, from the target
// speed at lock-on, and waits in m_pendingAutomat until EndRide loads it.
void Skater::TakeRailFirstStep()
{
    m_pendingAnimSet = false;
    if (ISoundManager* sound = Sound())
        sound->stop(SoundId(kWheelsSound), 0);
    m_pendingAutomat = PendingSpeedAutomat();
}

// Grinds -------------------------------------------------------------------------

bool Skater::Grind(btTransform& T, const btVector3& d, float dt)
{
    if (m_currentChallenge && m_rail.glowSpline >= 0 && m_rail.challengeId == m_challengeId &&
        m_rail.challengeId != kNoObjectiveChallenge)
        m_pendingObjective = m_rail.glowSpline;
    // Read before m_isOnGrind is set further down; the later first-step branches depend on this
    // copy.
    const bool first = !m_isOnGrind;
    if (first)
        LockOnGrind(T);
    // Balancing begins only when the landing clip has finished and is still the current one. The
    // names are compared as text, and m_isGrindBalancing keeps the event from being sent again.
    if (!m_isGrindBalancing && m_animPlaying == 0 && std::strcmp(GetCurrentAnimName(), m_currentAnimName) == 0) {
        BeginBalance(EvBalanceInit(1, m_fallSideNegative ? 2 : 1, m_fallSidePositive ? 2 : 1));
        m_isGrindBalancing = true;
        m_isManual = false;
    }
    // The distance really travelled along the rail becomes the velocity, so the next step sets off
    // in the rail's direction and bends with it.
    m_velocity = d;
    m_velocity.setW(0.0f);
    if (first) {
        RunAutomat(SkaterAutomats::kOnAGrind);
        Application& app = Application::GetInstance();
        if (app.m_trophy && !app.m_trophyUnlocked[kRailRiderTrophy] && s_world &&
            s_world->GetCurrentArea() == kRailRiderArea)
            app.m_trophy->StartGrinding();
    }
    AlignAlongRail(T, d);
    if (first) {
        m_isOnGrind = true;
        TakeRailFirstStep();
        LeaveNPCOnGrind();
    }
    UpdateExitSide(dt);
    return true;
}

// A grind after meeting an NPC gives the screen back to the score, and the
// NPC's effect comes back in its place.
void Skater::LeaveNPCOnGrind()
{
    NPCFX* npc = s_world ? s_world->GetCurrentNPC() : nullptr;
    if (!m_npcMet || !npc)
        return;
    Raise(EvShowScore());
    m_npcMet = false;
    npc->SetAnim(kNpcReappears, false, 200, 1.0f);
}

// The order matters: the type must be known before the stance check and the side flip, and the
// flip must come before the clip is picked. The clip's name is kept so that Grind can tell when
// the landing has finished.
void Skater::LockOnGrind(btTransform& T)
{
    m_onVert = false;
    determineGrindType();
    if (m_grindType <= 2 && SpinChangesStance())
        ChangeGoofiness();
    T.setOrigin(ToBullet(m_rail.point) + btVector3(0.0f, 0.0f, m_halfHeight));
    if (m_grindType == 4 || m_grindType == 7 || m_grindType == 10)
        m_rail.reversed = !m_rail.reversed;
    m_currentAnimName = kGrindLandings[GrindTypeIndex(m_grindType)][IsFrontside() ? 0 : 1];
    ClearTrickSequence();
    SetAnim(m_currentAnimName, false, 200.0f, 1.0f, 1.0f);
}

bool Skater::SpinChangesStance() const
{
    // Whole degrees of the last air turn, within one revolution: a half
    // turn lands in the other stance, a full turn in the same.
    const int degrees = static_cast<int>(m_airTurnAngle * 57.295776f) % 360;
    // A turn of 540 degrees leaves 180 and changes stance; 360 leaves 0 and does not. The absolute
    // value treats both spin directions alike.
    return std::abs(degrees) > 90;
}

// Derives two things from the step d: the heading stored in m_turnAngle, and a full frame that
// also follows the rail's slope. For a step with no horizontal part both keep their defaults,
// which agree: heading pi/2 and forward along +x.
void Skater::AlignAlongRail(btTransform& T, const btVector3& d)
{
    const btVector3 flat(d.x(), d.y(), 0.0f);
    float heading = engine::core::PI / 2.0f;
    btQuaternion turn = btQuaternion::getIdentity();
    if (!flat.isZero()) {
        const btVector3 h = flat.normalized();
        // Rounding can push h.x slightly past 1, where acos would return NaN; the clamp prevents
        // that.
        const float across = std::acos(std::fmax(-1.0f, std::fmin(h.x(), 1.0f)));
        // Headings start at +y and grow toward +x. A rail along +y gives pi/2 + 2 pi - pi/2 = 2
        // pi, the same as 0; one along -y gives pi/2 + pi/2 = pi. The quaternion below turns the
        // opposite way, counterclockwise from +x, so the two angles are not interchangeable.
        heading += h.y() >= 0.0f ? SkaterMath::kTwoPi - across : across;
        turn = btQuaternion(btVector3(0.0f, 0.0f, 1.0f), std::atan2(h.y(), h.x()));
        // Then tilted up or down the rail.
        const btVector3 along = d.normalized();
        const btVector3 axis = h.cross(along);
        // On a level rail the cross product is zero and gives no axis, so the tilt is skipped.
        if (axis.length() > 0.0f)
            turn = btQuaternion(axis.normalized(), std::acos(std::fmax(-1.0f, std::fmin(h.dot(along), 1.0f)))) * turn;
    }
    m_turnAngle = WrapHeading(heading);
    // The grind frame: forward along the rail, side to its right.
    const btVector3 side = quatRotate(turn, btVector3(0.0f, -1.0f, 0.0f));
    const btVector3 forward = quatRotate(turn, btVector3(1.0f, 0.0f, 0.0f));
    const btVector3 up = quatRotate(turn, btVector3(0.0f, 0.0f, 1.0f));
    // The axes go in as rows because the other methods read side, forward and up as getBasis()[0],
    // [1] and [2].
    T.setBasis(Rows(side, forward, up));
    T.setOrigin(ToBullet(m_rail.point) + m_halfHeight * up);
}

// Counts down before reading the stick, so a held direction renews the side in the very step its
// time runs out. Right wins if both are pressed.
void Skater::UpdateExitSide(float dt)
{
    if (m_railExitSideTimer > 0.0f) {
        m_railExitSideTimer -= dt;
        if (m_railExitSideTimer <= 0.0f)
            m_railExitSide = 0;
    }
    if (m_controlUpdate[CONTROL_RIGHT]) {
        m_railExitSide = 1;
        m_railExitSideTimer = kExitSideHold;
    } else if (m_controlUpdate[CONTROL_LEFT]) {
        m_railExitSide = -1;
        m_railExitSideTimer = kExitSideHold;
    }
}

// Lips ---------------------------------------------------------------------------

bool Skater::Lip(btTransform& T, bool wasAirTurning)
{
    // Lips drop any tilt: the rotation is cleared here and rebuilt below from the heading alone,
    // about the vertical.
    T.setRotation(btQuaternion::getIdentity());
    if (!m_isOnGrind)
        LockOnLip(T, wasAirTurning);
    if (m_controlUpdate[CONTROL_A] == 1 && !m_lipExiting) {
        StartLipExit();
        return true;
    }
    if (!m_lipExiting) {
        if (!m_isLipBalancing && m_animPlaying == 0 && std::strcmp(GetCurrentAnimName(), m_currentAnimName) == 0) {
            // These arguments match the fall-side flags set just below: under the rule Grind uses,
            // negative set and positive clear also give 2 and 1.
            BeginBalance(EvBalanceInit(2, 2, 1));
            m_isLipBalancing = true;
            m_fallSideNegative = true;
            m_fallSidePositive = false;
        }
        T.setRotation(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), m_turnAngle));
        return true;
    }
    // The skater is held on the coping while the exit clip plays; LeaveLip runs in the first step
    // that finds it finished.
    if (m_animPlaying != 0) {
        T.setRotation(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), m_turnAngle));
        return true;
    }
    LeaveLip(T);
    return false;
}

void Skater::LockOnLip(btTransform& T, bool wasAirTurning)
{
    T.setOrigin(ToBullet(m_rail.point) + btVector3(0.0f, 0.0f, m_halfHeight));
    TakeRailFirstStep();
    RunAutomat(SkaterAutomats::kLipTricks);
    m_isOnGrind = true;
    m_lipType = LipTypeFromStick();
    m_currentAnimName = LipClipsOf(m_lipType).entry;
    SetAnim(m_currentAnimName, false, 200.0f, 1.0f, 1.0f);
    // A skater coming down onto the coping without an air turn is faced about by half a turn;
    // after an air turn the heading is kept.
    if (m_velocity.z() < 0.0f && !wasAirTurning)
        m_turnAngle = WrapHeading(m_turnAngle + engine::core::PI);
}

// Read once, at lock-on. Up is tested first, then down, right and left, so a diagonal resolves to
// up or down. Right gives 0 for a regular stance and 1 for goofy, left the reverse; a centred
// stick or no controller gives 4.
int Skater::LipTypeFromStick() const
{
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    if (!pad)
        return 4;
    if (pad->IsPressingUp())
        return 3;
    if (pad->IsPressingDown())
        return 2;
    if (pad->IsPressingRight())
        return m_isGoofy ? 1 : 0;
    if (pad->IsPressingLeft())
        return m_isGoofy ? 0 : 1;
    return 4;
}

// Only starts the exit. The ride goes on until Lip sees the clip finished, so the pending automat
// stays unloaded until then.
void Skater::StartLipExit()
{
    m_currentAnimName = LipClipsOf(m_lipType).exit;
    SetAnim(m_currentAnimName, false, 200.0f, 1.0f, 1.0f);
    m_lipExiting = true;
    // Must come before m_isOnGrind is set again; in the other order the ride could be dropped and
    // Lip would lock on anew.
    stopBalance(true);
    m_isOnGrind = true; // still on the coping until the exit has played
}

// Ends the ride first, as the automat it loaded decides the rolling clip, then turns the skater
// about and tips him onto the ramp. Origin and velocity are taken from the basis only after that
// last turn.
void Skater::LeaveLip(btTransform& T)
{
    m_lipExiting = false;
    const int loaded = EndRide(kAnyLip);
    m_turnAngle = WrapHeading(m_turnAngle + engine::core::PI);
    T.setRotation(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), m_turnAngle));
    // With nothing pending, loaded is -1 and the slower clip is chosen.
    const bool fast = loaded != -1 && loaded == AutomatIdFromName(SkaterAutomats::kFast);
    SetAnim(fast ? "idle_ground_skate_speed_02" : "idle_ground_skate_speed_01", false, 200.0f, 1.0f, 1.0f);
    playLipLandSound();
    // Out of the coping onto the ramp face: a quarter turn about the side row.
    const btVector3 r0 = T.getBasis()[0];
    // A quaternion holds half its angle, so sine and cosine of pi/4 make a turn of pi/2.
    T.setRotation(T.getRotation() *
                  btQuaternion(r0.x() * kExitTurnHalf, r0.y() * kExitTurnHalf, r0.z() * kExitTurnHalf, kExitTurnHalf));
    T.setOrigin(ToBullet(m_rail.point) + m_halfHeight * T.getBasis()[2]);
    // The length of the last step is kept and only its direction changes, so no speed is lost in
    // leaving the coping.
    m_velocity = T.getBasis()[1] * m_velocity.length();
    m_velocity.setW(0.0f);
    setWalkDirection(btVector3(0.0f, 0.0f, 0.0f));
    m_ghostObject->setWorldTransform(T);
    // Applies to types 0, 1 and 4, the rows whose last entry is true.
    if (LipClipsOf(m_lipType).changesStance) {
        ChangeGoofiness();
        PrepareChangeGoofiness();
    }
    m_onVert = false;
}

// Script functions ----------------------------------------------------------------

void Skater::script_IsOnGrind(const CallFunc&)
{
    PushBool(m_isOnGrind);
}

// Passes the stored type as it is, without the fold to row 0 that the clip tables use.
void Skater::script_GetGrindType(const CallFunc&)
{
    PushNumber(static_cast<float>(m_grindType));
}

// LockOnLip sets this type and LeaveLip does not reset it, so it still names the last lip after
// the ride.
void Skater::script_GetLipType(const CallFunc&)
{
    PushNumber(static_cast<float>(m_lipType));
}

void Skater::script_IsFS(const CallFunc&)
{
    PushBool(IsFrontside());
}
