// What the surface tags of the level mean to the skater: the surface
// script functions, the fall, collision and landing sounds, and the hints
// that each step leaves for the chase camera and the jump. Every reader
// goes through SurfaceTags, so an object without a record has no tags.

#include "Game/Skate/Skater.h"

#include "Game/Camera/ChaseCamera.h"
#include "Game/Scripts/Random.h"
#include "Game/Skate/SurfaceTags.h"
#include "IO/Audio/ISoundManager.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdlib>
#include <iterator>

namespace {

// Turns surface tags into answers for scripts, into sounds and into per-step hints.
// GetGroundSurface is the classification that script_GetSurface and playLipLandSound share, while
// the grass and ramp functions read the tags under ray 0 directly. The collision sounds take a tag
// from the caller and stay silent while a sound of their family still plays. UpdateHints compares
// the current step with flags kept from its last call, so the order of its reads and writes
// matters, and it calls UpdatePitchHint on the way.
constexpr int kGrassTag = 23;
constexpr int kFirstMaterialTag = 25;
// GetSurface's numbers for grass and for a material below the first.
constexpr int kGrassSurface = 6;
constexpr int kPlainSurface = 3;

// Tag 25 gives 0, 26 gives 1 and so on. The results overlap with the fixed numbers: 28 gives 3,
// the same as a tag below 25, and 31 gives 6, the same as grass.
int SurfaceNumber(int tag)
{
    return tag < kFirstMaterialTag ? kPlainSurface : tag - kFirstMaterialTag;
}

struct ObstacleSound
{
    int tag;
    const char* name;
};
// playObstacleCollisionSound takes the first row that matches, and a tag without a row makes no
// sound.
constexpr ObstacleSound kObstacleSounds[] = {
    { 33, "fence_hit_wav" },
    { 31, "impact_trash_can_wav" },
    { 32, "impact_trash_container_wav" },
    { 25, "wall_collision_wav" },
    { 26, "wall_collision_wav" },
    { 28, "wall_collision_wav" },
    { 44, "wall_collision_wav" },
    { 45, "wall_collision_wav" },
    { 48, "wall_collision_wav" },
    { 46, "metal_door_collision_wav" },
    { 47, "outdoor_toilet_collision_wav" },
    { 38, "car_collision_wav" },
    { 39, "car_collision_wav" },
    { 40, "car_collision_wav" },
    { 41, "car_collision_wav" },
    { 42, "car_collision_wav" },
};

const char* const kSirens[] = { "sfx_police_siren_short_1.wav", "sfx_police_siren_short_2.wav" };
const char* const kAlarms[] = { "sfx_car_alarm_1.wav", "sfx_car_alarm_2.wav" };
const char* const kAlarmsOrShouts[] = { "sfx_car_alarm_1.wav", "sfx_car_alarm_2.wav", "vfx_female_npc_argh.wav",
                                        "vfx_male_npc_hey.wav", "vfx_female_npc_hey.wav" };
// One name stands here twice, which gives it two of the six places in the draw.
const char* const kVoices[] = { "vfx_female_npc_argh.wav", "vfx_male_npc_hey.wav", "vfx_female_npc_woah.wav",
                                "vfx_female_npc_hey.wav",  "vfx_male_npc_hey.wav", "vfx_male_npc_woah.wav" };
const char* const kAnyVehicle[] = { "sfx_car_alarm_1.wav",  "sfx_car_alarm_2.wav",     "vfx_female_npc_argh.wav",
                                    "vfx_male_npc_hey.wav", "vfx_female_npc_woah.wav", "vfx_female_npc_hey.wav",
                                    "vfx_male_npc_hey.wav", "vfx_male_npc_woah.wav" };

struct VehicleSounds
{
    // The chance in percent (100: always) and the candidates.
    int chance;
    const char* const* names;
    int count;
};

// The array is taken by reference so that its length is deduced and the count cannot drift from
// the table. Only the pointer is kept, so the table must outlive the result, as the constants
// above do.
template <int N>
constexpr VehicleSounds Sounds(int chance, const char* const (&names)[N])
{
    return { chance, names, N };
}

VehicleSounds VehicleSoundsOf(int tag)
{
    switch (tag) {
    case 38:
        return Sounds(100, kSirens);
    case 39:
        return Sounds(75, kAlarmsOrShouts);
    case 40:
        return Sounds(100, kVoices);
    case 41:
        return Sounds(100, kAlarms);
    // Tag 42 lands here, and so does a tag that names no vehicle in this switch.
    default:
        return Sounds(25, kAnyVehicle);
    }
}

} // namespace

// A grind answers with the stored rail tag and leaves record and grass at their defaults.
// Otherwise the object hit by ray 0 decides: its first tag tells grass, its second the material.
Skater::GroundSurface Skater::GetGroundSurface() const
{
    GroundSurface surface;
    if (m_isOnGrind) {
        surface.known = true;
        surface.tag = m_grindSurfaceTag;
        return surface;
    }
    const SurfaceTags tags(m_rayObject[0]);
    surface.record = tags.HasRecord();
    surface.grass = tags.First() == kGrassTag;
    const int second = tags.Second();
    // Grass is never also known, and both kNone and -1 count as no material. The tag is filled in
    // even then, so a caller must test known before using it.
    surface.known = !surface.grass && second != SurfaceTags::kNone && second != -1;
    surface.tag = second;
    return surface;
}

void Skater::script_GetSurface(const CallFunc&)
{
    const GroundSurface surface = GetGroundSurface();
    // Stays -1 for an object that has a record but neither grass nor a material. The grind is
    // tested first because GetGroundSurface does not fill in record on a grind. A second tag of 27
    // gives 2.
    int number = -1;
    if (m_isOnGrind)
        number = SurfaceNumber(surface.tag);
    else if (!surface.record)
        number = 0;
    else if (surface.grass)
        number = kGrassSurface;
    else if (surface.known)
        number = SurfaceNumber(surface.tag);
    PushNumber(static_cast<float>(number));
}

void Skater::script_IsOnGrass(const CallFunc&)
{
    // The fraction test is needed because ray 0 can hit grass that is still too far below the
    // skater to count as contact.
    PushBool(SurfaceTags(m_rayObject[0]).First() == kGrassTag && m_rayFraction[0] < m_groundContactFraction);
}

void Skater::script_IsOnRamp(const CallFunc&)
{
    // Unlike the grass test this ignores the ray fraction, so a ramp counts at whatever distance
    // ray 0 hits it.
    PushBool(SurfaceTags(m_rayObject[0]).FirstIn(1, 15));
}

void Skater::script_IsOnQPRamp(const CallFunc&)
{
    PushBool(SurfaceTags(m_rayObject[0]).FirstIn(1, 6));
}

void Skater::script_IsOnBelt(const CallFunc&)
{
    // No tag is read here: a push vector that is not zero is the whole test.
    PushBool(m_pushVector.length() > 0.0f);
}

void Skater::PlaySound(const char* name)
{
    if (ISoundManager* sound = SkateScriptWrapper::Sound())
        sound->playEx(SoundId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

bool Skater::IsSoundPlaying(const char* part)
{
    ISoundManager* sound = SkateScriptWrapper::Sound();
    // Without a sound manager the answer is false, so the guards of the callers let the call
    // through and PlaySound then drops it.
    return sound && sound->IsSoundExtPlaying(part, 0);
}

void Skater::playFallSound()
{
    ISoundManager* sound = SkateScriptWrapper::Sound();
    if (!sound || IsSoundPlaying("skater_fall_"))
        return;
    // The rolling sounds and the spinning wheels are stopped before the fall is heard, or they
    // would run on under it.
    for (const char* rolling : { "_frt_", "_turning_", "_slide_" })
        sound->stopSoundsExtentions(rolling, 0);
    sound->stop(SoundId("mem_wheels_spinning_sfx_wav"), 0);
    char name[32];
    // The remainder is taken before abs, so abs gets at most 3 in size and cannot overflow. The
    // number in the name is 1 to 4.
    std::snprintf(name, sizeof name, "skater_fall_%d_wav", std::abs(Random::Next() % 4) + 1);
    PlaySound(name);
}

void Skater::playObstacleCollisionSound(int tag)
{
    // The first fragment covers the wall, door, toilet and car names. The trash and fence names do
    // not contain it and need their own tests.
    if (tag < 0 || IsSoundPlaying("_collision") || IsSoundPlaying("impact_trash_") || IsSoundPlaying("fence_hit"))
        return;
    for (const ObstacleSound& sound : kObstacleSounds) {
        if (sound.tag == tag) {
            PlaySound(sound.name);
            return;
        }
    }
}

void Skater::playVehicleCollisionSound(int tag)
{
    if (tag < 0 || IsSoundPlaying("_npc_") || IsSoundPlaying("_alarm_") || IsSoundPlaying("_siren_"))
        return;
    // The draw is 0 to 99, so a chance of 75 passes for 0 to 74 and a chance of 100 for every
    // draw. A second draw below picks the name.
    const int chanceDraw = std::abs(Random::Next() % 100);
    const VehicleSounds sounds = VehicleSoundsOf(tag);
    if (chanceDraw >= sounds.chance)
        return;
    PlaySound(sounds.names[std::abs(Random::Next() % sounds.count)]);
}

void Skater::playLipLandSound()
{
    const GroundSurface surface = GetGroundSurface();
    const int s = surface.tag;
    const char* name = nullptr;
    // Tag 31 sounds like grass. The test for an unknown surface must come before the number tests,
    // or a tag of -1 would pass as below 25 and play asphalt. Tag 27 and tags above 31 stay
    // silent.
    if (surface.grass || (surface.known && s == 31))
        name = "mem_impact_jump1_grass_wav";
    else if (!surface.known)
        name = nullptr;
    else if (s == 25 || s == 29)
        name = "mem_impact_jump1_wood_wav";
    else if (s == 26)
        name = "mem_impact_jump1_metal_floor_wav";
    else if (s < 25 || s == 28 || s == 30)
        name = "mem_impact_jump1_asphalt_wav";
    if (name)
        PlaySound(name);
}

void Skater::UpdateHints()
{
    const bool nearGround = IsNearGround();
    // True only on the step from near the ground to away from it, so it must be worked out before
    // m_wasNearGround is overwritten.
    m_leftGround = m_wasNearGround && !nearGround;
    m_wasNearGround = nearGround;
    // While the skater is supported, the last ground position and front follow it. In the air they
    // keep the values of the take-off.
    if (IsGrounded() || m_isGrindBalancing || m_isLipBalancing) {
        m_lastGroundPosition = m_position;
        m_tiltedTakeOff = false;
        m_lastGroundFront = GetFront();
        m_overRamp = false;
    }
    if (nearGround && m_chargeReleased) {
        if (m_chaseCamera)
            m_chaseCamera->ResetChargeEffect();
        m_charging = false;
        m_chargeReleased = false;
        m_overRamp = false;
    }
    const btMatrix3x3& basis = m_ghostObject->getWorldTransform().getBasis();
    const double forwardZ = basis[1].z();
    // Comes after the reset above, so a jump that begins while the skater still counts as grounded
    // keeps its flag.
    if (m_jumpTimer > 0.0f && forwardZ < 0.999)
        m_tiltedTakeOff = true;
    m_forwardZ = basis[1].z();
    // 0.99 is the cosine of about 8 degrees, so a smaller lean counts as level.
    m_tilted = static_cast<double>(basis[2].z()) < 0.99;

    const bool falling = m_velocity.z() < 0.0f;
    // Reads m_descending from the previous call. Swapped with the next line it would never be
    // true.
    m_startedDescending = !m_descending && !nearGround && falling;
    m_descending = !nearGround && falling;
    m_cameraPitchHint = 0.0f;
    UpdatePitchHint();
    if (m_isGrindBalancing) {
        m_inVertAir = false;
        m_launchedFromRamp = false;
    }
    // Once set, this holds until one of the resets above clears it.
    if (m_tiltedTakeOff && SurfaceTags(m_rayObject[1]).FirstIn(1, 15))
        m_overRamp = true;
}

// Relies on UpdateHints having zeroed the hint, since several paths here leave it untouched.
void Skater::UpdatePitchHint()
{
    const SurfaceTags ahead(m_rayObject[7]);
    if (!ahead.HasRecord())
        return;
    // The hit point lies at the fraction between the ends of the ray: from 100 down to -100 with a
    // fraction of 0.25 gives 50.
    const btVector3 hit = m_rayFrom[7] + m_rayFraction[7] * (m_rayTo[7] - m_rayFrom[7]);
    m_aheadGroundPoint.setValue(hit.x(), hit.y(), hit.z());
    const float z0 = m_position.Z;
    const bool stepSurface = ahead.First() == 16 || ahead.First() == 24;
    // A level skater at height 100 gets -15 for a hit at 125, 30 for one at 75, and no hint for
    // one at 110.
    if (!m_tilted && stepSurface) {
        if (hit.z() > z0 + 20.0f)
            m_cameraPitchHint = -15.0f;
        else if (hit.z() < z0 - 20.0f)
            m_cameraPitchHint = 30.0f;
    } else if (m_tilted && !stepSurface) {
        // A tilted skater whose ray 7 has left the step surface looks at ray 6 instead, and gets
        // the hint only if that one still hits tag 16 or 24.
        const int below = SurfaceTags(m_rayObject[6]).First();
        if ((below == 24 || below == 16) && hit.z() > z0 - 10.0f)
            m_cameraPitchHint = 30.0f;
        else if (hit.z() < z0)
            m_cameraPitchHint = 0.0f;
    }
}
