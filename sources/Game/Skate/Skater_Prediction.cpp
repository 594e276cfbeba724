// The landing prediction: the flight simulated through the collision world
// in the movement's fixed steps (a rise while the rise lasts, gravity 920,
// and after the apex a hang that cancels 30 % of gravity), one ray per
// segment of up to three steps. It gives the time to the landing, the
// landing surface's normal and kind, the apex above the landing point and,
// for an air off a quarter pipe, the horizontal velocity that brings the
// skater back down onto the steep face. It works on copies of the state and
// allocates nothing.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SkaterMath.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/World/ClosestNotMe.h"
#include "Game/World/colObjectProperty.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

using namespace SkaterMath;

namespace {

// The world's collision objects are brought in within this radius.
constexpr float kCollisionRadius = 2000.0f; // units
// The start point lies this share of the half height below the origin.
constexpr float kFeet = 0.9f;
// A segment's ray covers at most this many steps of the flight, and ends
// where the flight turns by more than kSegmentAngle.
constexpr int kStepsPerSegment = 3; // steps
constexpr float kSegmentAngle = 0.017453292f; // radians: 1 degree
// A unit hit normal whose z is below this faces down: a ceiling the flight
// passes.
constexpr float kCeiling = -0.01f;
// A ramp landing: the unit normal within kRampNormalReach of the up axis
// (2 opposite); the take-off lifted kLiftOffRamp half heights off the face;
// the landing's time longer by kRampLandingExtra. A normal further than
// kFlatLandingReach from the up axis lands as on level ground.
constexpr float kRampNormalReach = 1.25f;
constexpr float kLiftOffRamp = 1.1f; // half heights
constexpr float kRampLandingExtra = 1.0f; // s
constexpr float kFlatLandingReach = 1.5f;
// Every segment flies at least one step: a flight that has not come down
// after a minute of game time has nothing below it that a ray can find.
constexpr int kMaxSegments = 30 * 60;
// The vertical-ramp search: the march's reach, its ray budget, and the
// target's distances from the steep face (half heights); a face more than
// kDirectAimDegrees across the take-off is aimed off it; the aim stretches
// the walk by at most kMaxAimRatio.
constexpr float kMarch = 300.0f; // units
constexpr int kMaxMarches = 16;
constexpr float kTargetOff = 1.2f; // half heights
constexpr float kLandingOff = 0.1f; // half heights
constexpr float kDirectAimDegrees = 60.0f; // degrees
constexpr float kMaxAimRatio = 2.0f;

// The state of the simulated flight: displacement per step, rise time and
// speed left, hang left, apex passed, time flown.
struct Flight
{
    btVector3 d;
    float rise;
    float riseSpeed;
    float hang;
    bool apex;
    float time;
};

// Closes a segment: the directions from the world origin to its start and
// to the point differ by more than a degree.
bool Turned(const btVector3& from, const btVector3& to)
{
    return AngleBetween(from, to) > kSegmentAngle;
}

bool Finite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

void Skater::predictLanding(btCollisionWorld* world, btTransform& takeOff)
{
    if (s_world)
        s_world->UpdateCollision(m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr, kCollisionRadius, false);
    const float dt = Application::getAverageDT();
    if (m_onVert && !m_lipLaunch && predictLandingPass(world, takeOff, dt, true))
        return;
    predictLandingPass(world, takeOff, dt, false);
}

bool Skater::predictLandingPass(btCollisionWorld* world, btTransform& T, float dt, bool alongUp)
{
    const btVector3 down = alongUp ? T.getBasis()[2] : kUp;
    const btVector3 S = T.getOrigin() - kFeet * m_halfHeight * down;
    m_airTimer = -1.0f;
    m_jumpPeakHeight = 0.0f;
    if (!world)
        return NoLanding();
    if (!Finite(S) || !Finite(m_velocity)) {
        Logs::errorf("Skater: a flight from a position or velocity that is not finite has no landing");
        return NoLanding();
    }
    Flight f{ m_velocity * (dt / Application::getDT(false)),
              m_jumpTimer,
              m_jumpVerticalSpeed,
              m_hangTimer,
              m_apexReached,
              0.0f };
    const float gravity = kGravity * dt * dt;
    btVector3 P0 = S, P = S;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        if (getHeightFromFloor(world, P) < 0.0f)
            return NoLanding();
        for (int inSegment = 1;; ++inSegment) {
            const Flight before = f;
            const btVector3 previous = P;
            // Each step rises while the rise lasts, as the movement's do.
            if (f.rise > 0.0f) {
                f.rise -= dt;
                f.d.setZ(f.riseSpeed * dt);
                f.riseSpeed -= kGravity * dt;
            } else {
                if (f.hang > 0.0f)
                    f.d.setZ(f.d.z() + HangLift(f.hang, dt, gravity));
                f.d.setZ(f.d.z() - gravity);
            }
            P += f.d;
            f.time += dt;
            const bool closes = inSegment == kStepsPerSegment || Turned(P0, P);
            if (closes && P0 != previous) {
                f = before;
                P = previous;
                break;
            }
            if (!f.apex && m_velocity.z() >= 0.0f && f.d.z() < 0.0f) {
                f.hang = m_landingScale;
                f.apex = true;
            }
            if (closes)
                break;
        }
        m_jumpPeakHeight = std::max(m_jumpPeakHeight, P.z());
        ClosestNotMe ray(m_ghostObject, P0, P);
        world->rayTest(P0, P, ray);
        if (ray.hasHit() && ray.m_hitNormalWorld.z() >= kCeiling) {
            btVector3 normal = ray.m_hitNormalWorld;
            normal.setW(0.0f);
            return LandInSegment(world, T, { ray.m_collisionObject, normal, ray.m_closestHitFraction }, S, P0, P,
                                 f.time, alongUp);
        }
        P0 = P;
    }
    Logs::warningf("Skater: a flight did not come down within %d segments; no landing", kMaxSegments);
    return NoLanding();
}

// Nothing below: the flight ends without a landing.
bool Skater::NoLanding()
{
    m_predictedLandingVector = kUp;
    m_airTimer = -1.0f;
    return true;
}

bool Skater::LandInSegment(btCollisionWorld* world, btTransform& T, const SegmentHit& hit, const btVector3& S,
                           const btVector3& P0, const btVector3& P, float flight, bool alongUp)
{
    btVector3 N = hit.normal;
    const btVector3 U = T.getBasis()[2];
    float landing = flight;
    m_predictedLandingTime = flight;
    m_predictedLandingVector = N;
    const SurfaceTags tags(hit.object);
    m_vertAirFlag2 =
        tags.HasRecord() && (U - N).length() < kRampNormalReach && (tags.AnyIn(1, 6) || tags.AnyIn(12, 15));
    if (tags.HasRecord()) {
        if (!m_predictedTag6Or11Landing)
            m_predictedTag6Or11Landing = tags.First() == 6 || tags.First() == 11;
        if (m_predictedLandingArea == -1)
            m_predictedLandingArea = tags.Record()->m_roofTop;
    }
    if (m_vertAirFlag2 && !m_isOnGrind && !m_lipLaunch) {
        if (!m_inVertAir && !m_droppedIn) {
            // Off the ramp's face, so that the skater comes down on it.
            btVector3 lift = kLiftOffRamp * m_halfHeight * N;
            lift.setW(0.0f);
            T.getOrigin() += lift;
            landing += kRampLandingExtra;
            m_resetTilt = true;
        }
    } else {
        m_predictedLandingVector = kUp;
    }
    if (alongUp && !m_vertAirFlag2) {
        m_airTimer = -1.0f;
        return false;
    }
    btVector3 Q = P0 + hit.fraction * (P - P0);
    Q.setW(0.0f);
    m_fallReferenceHeight = Q.z();
    if (m_inVertAir && m_vertAirFlag2 && (Horizontal(N).length() < m_landingFactorA || !alongUp))
        SearchVerticalRamp(world, S, P, Q, N, alongUp);
    m_jumpPeakHeight -= Q.z();
    if ((UnitOrZero(N) - U).length() > kFlatLandingReach)
        m_predictedLandingVector = kUp;
    m_landingTime = landing;
    m_airTimer = landing;
    return true;
}

// An air off a quarter pipe must come back down on its steep face: from the
// landing point the search marches horizontally toward the wall, a ray at
// a time, until the surface is steep, and re-aims the horizontal velocity
// at a point in front of it.
void Skater::SearchVerticalRamp(btCollisionWorld* world, const btVector3& S, const btVector3& P, btVector3& Q,
                                btVector3& N, bool alongUp)
{
    const btVector3 lift(0.0f, 0.0f, m_halfHeight);
    float l = Horizontal(N).length();
    btVector3 A = Q + lift;
    btVector3 B = l > 0.0f ? A - kMarch * Horizontal(N) / l : A;
    for (int march = 0; march < kMaxMarches && l < m_landingFactorA && A != B; ++march) {
        ClosestNotMe ray(m_ghostObject, A, B);
        world->rayTest(A, B, ray);
        if (!ray.hasHit())
            break;
        Q = ray.m_hitPointWorld;
        N = ray.m_hitNormalWorld;
        A = Q + lift;
        l = Horizontal(N).length();
        if (l == 0.0f)
            break;
        B = A - kMarch * Horizontal(N) / l;
    }
    const btVector3 across = UnitOrZero(Horizontal(m_rayNormal[6]));
    const btVector3 facing = l > 0.0f ? Horizontal(N) / l : btVector3(0.0f, 0.0f, 0.0f);
    const float degrees = AngleBetween(across, facing) * kRadToDeg;
    btVector3 G = Horizontal(Q);
    if ((!alongUp || degrees > kDirectAimDegrees) && l > 0.0f)
        G += kTargetOff * m_halfHeight * facing;
    const btVector3 D = G - Horizontal(S);
    const float flown = Horizontal(P - S).length();
    float ratio = flown > 0.0f ? D.length() / flown : 1.0f;
    if (ratio > kMaxAimRatio)
        ratio = 1.0f;
    m_predictedLandingVector = N;
    Q += kLandingOff * m_halfHeight * N;
    if (D.length() > 0.0f) {
        const btVector3 aimed = D / D.length() * Horizontal(m_velocity).length() * ratio;
        m_velocity = btVector3(aimed.x(), aimed.y(), m_velocity.z());
        m_velocity.setW(0.0f);
    }
}
