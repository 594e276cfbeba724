// The skater's ground probes: nine rays a pass from the skater's frame (rows
// 0, 1 and 2 of the ghost's basis are side, forward and up), three vertical
// rays for the ground under the board, the contact threshold and the snaps
// onto the ground, and the script queries about ground contact. Records of
// a ray not cast in a pass stay as they were.

#include "Game/Skate/Skater.h"

#include "Game/Camera/ChaseCamera.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/World/ClosestNotMe.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

namespace {

// ThrottleRays compares ray normals with this exactly, so only perfectly level ground counts as
// flat there.
const btVector3 kWorldUp(0.0f, 0.0f, 1.0f);
// Throttles: a flat hit under a grounded skater is re-cast after 0.1 s, a
// missing ray 7 after 0.25 s.
constexpr float kFlatSkipTime = 0.1f; // s
constexpr float kAheadSkipTime = 0.25f; // s
// The step time the probes are cast with when the skater is set on the
// ground.
constexpr float kSetOnGroundDt = 0.1f; // s
// The world's collision objects are brought in within this radius.
constexpr float kCollisionRadius = 400.0f; // units
// The vertical ground rays start 30 above the probe base and reach far
// below anything in a level: their depth and the floor ray's are these
// multiples of the half height.
constexpr float kGroundRayLift = 30.0f; // units
constexpr float kGroundRayDepthPerHalfHeight = 22000.0f;
// The ground distance is never below this, and the shadow floats this far
// off the ground along its normal.
constexpr float kMinGroundDistance = 5.0f; // units
constexpr float kShadowLift = 5.0f; // units
constexpr float kFloorDepthPerHalfHeight = 9999.999f * 1.1f;

// Contact thresholds of ray 0 by the ground's first tag, fractions 0..1 of
// the ray.
constexpr float kContactQuarterPipe = 0.095f;
constexpr float kContactDeep = 0.145f;
constexpr float kContactOther = 0.105f;

// A zero vector comes back unchanged, which avoids a division by zero.
btVector3 UnitOrSelf(const btVector3& v)
{
    const btScalar length = v.length();
    return length > 0.0f ? v / length : v;
}

btVector3 HitPoint(const btVector3& from, const btVector3& to, float fraction)
{
    return from + fraction * (to - from);
}

} // namespace

// The result is a copy, so it goes stale once a cast, a new contact threshold or the jump timer
// changes one of its inputs.
GroundContact Skater::Ground() const
{
    GroundContact ground;
    ground.jumpTimer = m_jumpTimer;
    ground.rayFraction0 = m_rayFraction[0];
    ground.rayFraction4 = m_rayFraction[4];
    ground.rayFraction5 = m_rayFraction[5];
    ground.contactFraction = m_groundContactFraction;
    ground.groundTag = GroundTag();
    return ground;
}

// Swaps the ghost's basis in place between axes in the rows, which the probes read, and axes in
// the columns, Bullet's own convention. A second call restores the first state, so calls must stay
// paired.
void Skater::transposeWorldTransform()
{
    btTransform& transform = m_ghostObject->getWorldTransform();
    transform.setBasis(transform.getBasis().transpose());
}

// The throttles read the previous pass's records, so they run before the casts overwrite them.
// Without a world the ray ends still move, but fractions, normals and objects keep their old
// values. A miss is stored as fraction 1, a zero normal and a null object.
void Skater::CastAllRays(btCollisionWorld* world, float dt)
{
    ThrottleRays(dt);
    PlaceRays();
    if (!world)
        return;
    for (int i = 0; i < kRayCount; ++i) {
        if (!m_rayEnabled[i])
            continue;
        ClosestNotMe callback(m_ghostObject, m_rayFrom[i], m_rayTo[i]);
        world->rayTest(m_rayFrom[i], m_rayTo[i], callback);
        const bool hit = callback.hasHit();
        const btVector3& n = callback.m_hitNormalWorld;
        m_rayFraction[i] = hit ? callback.m_closestHitFraction : 1.0f;
        // Rebuilt from x, y and z so that w is 0: btVector3's equality also compares w, and
        // ThrottleRays tests this normal against kWorldUp.
        m_rayNormal[i] = hit ? btVector3(n.x(), n.y(), n.z()) : btVector3(0.0f, 0.0f, 0.0f);
        m_rayObject[i] = hit ? callback.m_collisionObject : nullptr;
    }
}

void Skater::ThrottleRays(float dt)
{
    std::fill(std::begin(m_rayEnabled), std::end(m_rayEnabled), true);
    // With dt 0.1 the timer passes 0, 0.1 and 0.2, so three passes are skipped and the fourth
    // casts and resets it. A hit ends the throttling.
    if (m_rayFraction[7] == 1.0f && m_aheadRaySkipTime < kAheadSkipTime) {
        m_rayEnabled[7] = false;
        m_aheadRaySkipTime += dt;
    } else {
        m_aheadRaySkipTime = 0.0f;
    }
    // The request lasts one pass. Ray 6 keeps its last fraction meanwhile, and readers of the
    // floor height go on using it.
    if (m_skipDropRayOnce) {
        m_rayEnabled[6] = false;
        m_skipDropRayOnce = false;
    }
    const bool grounded = IsGrounded();
    struct Flat
    {
        int ray;
        // A reference, so that the loop below advances the member timer itself.
        float& timer;
    };
    const Flat flats[] = { { 4, m_frontRaySkipTime }, { 5, m_backRaySkipTime }, { 8, m_nearAheadRaySkipTime } };
    for (const Flat& flat : flats) {
        const bool flatHit = m_rayFraction[flat.ray] < 1.0f && m_rayNormal[flat.ray] == kWorldUp;
        // With dt 0.04 the timer passes 0, 0.04 and 0.08, so three passes are skipped before the
        // next cast. Leaving the ground or meeting a slope resets it, and the ray is cast at once.
        if (grounded && flatHit && flat.timer < kFlatSkipTime) {
            m_rayEnabled[flat.ray] = false;
            flat.timer += dt;
        } else {
            flat.timer = 0.0f;
        }
    }
}

void Skater::PlaceRays()
{
    const btTransform& transform = m_ghostObject->getWorldTransform();
    const btMatrix3x3& basis = transform.getBasis();
    // The axes are made unit length so that the offsets and ray lengths below are true units, and
    // a fraction converts directly to a distance.
    const btVector3 S = UnitOrSelf(basis[0]);
    const btVector3 F = UnitOrSelf(basis[1]);
    const btVector3 D = -UnitOrSelf(basis[2]);
    const btVector3& O = transform.getOrigin();
    const btVector3 P50 = O + 50.0f * D;
    const btVector3 high(0.0f, 0.0f, 1000.0f);
    const btVector3 drop(0.0f, 0.0f, 10000.0f);

    const btVector3 from[kRayCount] = {
        O,
        P50,
        P50 + 10.0f * S,
        P50 - 10.0f * S,
        O + 38.5f * F,
        O - 27.5f * F,
        O,
        O + high + 500.0f * F,
        O + high + 180.0f * F,
    };
    // Rays 0, 4 and 5 follow the skater's own down axis, while 6, 7 and 8 drop along world z
    // whatever the tilt. Rays 2 and 3 start 10 units to one side and run across to the other. Ray
    // 0 is 1000 long, so a fraction of 0.105 is 105 units below the origin.
    const btVector3 along[kRayCount] = {
        1000.0f * D, 10000.0f * F, -500.0f * S, 500.0f * S, 1000.0f * D, 1000.0f * D, -drop, -drop, -drop,
    };
    // Skipped rays get new ends too, so a hit point worked out from an old fraction moves along
    // with the skater.
    for (int i = 0; i < kRayCount; ++i) {
        m_rayFrom[i] = from[i];
        m_rayTo[i] = from[i] + along[i];
    }
}

bool Skater::CastDown(btCollisionWorld* world, const btVector3& from, float depth, float& fraction, btVector3& normal,
                      const btCollisionObject** object) const
{
    // Set before any exit, so a failed cast reports 1. The normal and object are written only on a
    // hit.
    fraction = 1.0f;
    if (!world)
        return false;
    const btVector3 to = from - btVector3(0.0f, 0.0f, depth);
    ClosestNotMe callback(m_ghostObject, from, to);
    world->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    fraction = callback.m_closestHitFraction;
    normal = callback.m_hitNormalWorld;
    if (object)
        *object = callback.m_collisionObject;
    return true;
}

void Skater::CalcGroundDistAndRot(btCollisionWorld* world)
{
    const btTransform& transform = m_ghostObject->getWorldTransform();
    const btVector3& U = transform.getBasis()[2];
    const btVector3& F = transform.getBasis()[1];
    const float H = m_halfHeight;
    // Leads from the origin to about 5 units above the feet, cut to whole units: a half height of
    // 40 gives -35, and 40.5 also gives -35.
    const float k = static_cast<float>(static_cast<int>(5.0f - H));
    const btVector3 base = transform.getOrigin() + k * U + btVector3(0.0f, 0.0f, kGroundRayLift);
    const btVector3 starts[3] = { base + 20.0f * F, base - 20.0f * F, base };
    const float depth = kGroundRayDepthPerHalfHeight * H;

    // A slope seen by two rays counts once; flat ground never counts.
    btVector3 sum(0.0f, 0.0f, 0.0f);
    btVector3 seen[3];
    int seenCount = 0;
    float centreFraction = 1.0f;
    bool centreHit = false;
    for (int i = 0; i < 3; ++i) {
        float fraction;
        btVector3 n;
        if (!CastDown(world, starts[i], depth, fraction, n))
            continue;
        const bool repeated = std::any_of(seen, seen + seenCount, [&n](const btVector3& earlier) {
            const double dx = n.x() - earlier.x(), dy = n.y() - earlier.y(), dz = n.z() - earlier.z();
            return std::sqrt(dx * dx + dy * dy + dz * dz) < 0.01;
        });
        // Leaving level normals out lets a board half on a ramp take the ramp's full slope instead
        // of an average with the floor.
        if (!repeated && n.z() != 1.0f)
            sum += n;
        seen[seenCount++] = n;
        if (i == 2) {
            centreHit = true;
            centreFraction = fraction;
        }
    }

    // The centre ray alone decides whether there is ground; hits by the front and back rays are
    // dropped without it. The distance 0 set here cannot come from a hit, which gives at least
    // kMinGroundDistance.
    if (!centreHit) {
        m_groundDistance = 0.0f;
        m_surfaceRotation.set(0.0f, 0.0f, 90.0f);
        m_shadowOffset.set(0.0f, 0.0f, 5.0f - H);
        return;
    }
    // Upright on level ground with a half height of 40, the ray starts 35 above the floor, and
    // taking off the 30 of lift leaves 5.
    m_groundDistance = std::max(centreFraction * depth - kGroundRayLift, kMinGroundDistance);
    // The sum stays zero when all hits are level, and zero cannot be normalized.
    const btVector3 N = sum.length() > 0.0f ? sum.normalized() : kWorldUp;
    m_surfaceRotation = GetPlayerToSurfaceOrientation(N.x(), N.y(), N.z());
    const btVector3 offset = kShadowLift * N + k * U;
    m_shadowOffset.set(offset.x(), offset.y(), offset.z());
}

void Skater::UpdateGroundCollision(btCollisionWorld*)
{
    // Holds when ray 0 has no object, when the object has no tag record, and during a vert air.
    m_groundContactFraction = kContactQuarterPipe;
    const SurfaceTags tags(m_rayObject[0]);
    if (m_rayObject[0] && !m_inVertAir && tags.HasRecord()) {
        if (tags.AnyIn(1, 6))
            m_groundContactFraction = kContactQuarterPipe;
        else if ((tags.First() == 6 || tags.First() == 11) && m_jumpTimer <= 0.0f)
            m_groundContactFraction = kContactDeep;
        else
            m_groundContactFraction = kContactOther;
    }
    // Pulls the skater onto the surface only when no jump is rising and no grind holds it, since
    // either would be cancelled by the snap. Ray 0 must be cast beforehand, and its ends are not
    // moved afterwards.
    if (m_rayFraction[0] < m_groundContactFraction && m_jumpTimer <= 0.0f && !m_isOnGrind)
        PlaceOrigin(HitPoint(m_rayFrom[0], m_rayTo[0], m_rayFraction[0]),
                    m_ghostObject->getWorldTransform().getBasis()[2]);
}

// The up vector must be unit length, or the half height is scaled with it. Only the ghost moves;
// m_position is left to the caller.
void Skater::PlaceOrigin(const btVector3& point, const btVector3& up)
{
    const btVector3 origin = point + m_halfHeight * up;
    m_ghostObject->getWorldTransform().setOrigin(btVector3(origin.x(), origin.y(), origin.z()));
}

// Relies on ray 6 from an earlier pass and does nothing if that missed. The rays are cast again at
// the end because the old ones started from the former origin.
void Skater::SetOnGround(btCollisionWorld* world)
{
    if (m_rayFraction[6] >= 1.0f)
        return;
    PlaceOrigin(HitPoint(m_rayFrom[6], m_rayTo[6], m_rayFraction[6]), kWorldUp);
    const btTransform& transform = m_ghostObject->getWorldTransform();
    // Measured along the skater's own up axis, so on a tilted skater this point differs from the
    // floor hit.
    const btVector3 feet = transform.getOrigin() - m_halfHeight * transform.getBasis()[2];
    m_position.set(feet.x(), feet.y(), feet.z());
    UpdateSceneNode();
    CastAllRays(world, kSetOnGroundDt);
    if (s_world)
        s_world->UpdateCollision(m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr, kCollisionRadius, true);
}

void Skater::SetSkaterToPositionToGround()
{
    if (s_world) {
        s_world->ClearCollisionGuard();
        s_world->UpdateCollision(m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr, kCollisionRadius, true);
    }
    // Cast after the collision objects are brought in, so that ray 6 can find the floor under a
    // new position.
    CastAllRays(s_world ? s_world->GetCollisionWorld() : nullptr, kSetOnGroundDt);
    if (m_rayFraction[6] >= 1.0f) {
        // Nothing below: the skater stays where it is.
        m_heightFromFloor = -1.0f;
        return;
    }
    // 10000 is the length of ray 6. A fraction of 0.02 with a half height of 40 gives 200 - 40 =
    // 160, and both positions drop by that. The clamp at 0 means the skater is never raised.
    m_heightFromFloor = std::max(m_rayFraction[6] * 10000.0f - m_halfHeight, 0.0f);
    m_position.Z -= m_heightFromFloor;
    btVector3& origin = m_ghostObject->getWorldTransform().getOrigin();
    origin.setZ(origin.z() - m_heightFromFloor);
}

// A negative result means no floor, which ends the flight in predictLandingPass; a point closer to
// the floor than the half height gives 0.
float Skater::getHeightFromFloor(btCollisionWorld* world, const btVector3& point) const
{
    const float depth = kFloorDepthPerHalfHeight * m_halfHeight;
    float fraction;
    btVector3 normal;
    if (!CastDown(world, point, depth, fraction, normal))
        return -1.0f;
    return std::max(fraction * depth - m_halfHeight, 0.0f);
}

void Skater::script_OnGround(const CallFunc&)
{
    // An up axis with z above 0.8 is tilted by less than about 37 degrees, so contact on a steep
    // face does not count.
    PushBool(IsGrounded() && m_ghostObject->getWorldTransform().getBasis()[2].z() > 0.8f);
}

void Skater::script_IsLanded(const CallFunc&)
{
    PushBool(IsGrounded() || m_isOnGrind);
}

void Skater::script_IsFalling(const CallFunc&)
{
    PushBool(m_jumpTimer < 0.0f && !IsGrounded());
}

void Skater::script_IsClimbing(const CallFunc&)
{
    PushBool(m_jumpTimer > 0.0f && m_velocity.z() > 0.0f);
}

void Skater::script_IsOnVert(const CallFunc&)
{
    // The upward speed is required too, so this turns false on the way back down.
    PushBool(m_onVert && m_velocity.z() > 0.0f);
}

void Skater::script_getHeightFromFloor(const CallFunc&)
{
    // The value stored by the last movement step or placement, -1 when there was no floor; no ray
    // is cast here.
    PushNumber(m_heightFromFloor);
}
