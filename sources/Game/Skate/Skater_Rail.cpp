// The rail itself: the walk of a point along the rail's polyline, the grind
// type read from the board against the rail, the side-step off a wall top
// the skater landed on, and the fall off a rail. The rail's points are its
// mesh buffer's vertices, relative to the rail node's position.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Scripts/Random.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SurfaceTags.h"
#include "Game/World/MeshBufferPositions.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

using engine::core::vector3df;

namespace {

constexpr float kDegToRad = 0.017453292f; // radians per degree
// A coping lip needs the rail's direction to climb (its unit z above this)
// and to stand within kCopingUpright of straight up.
constexpr float kCopingClimb = 0.75f;
constexpr float kCopingUpright = 0.34906584f; // radians: 20 degrees
// Two points closer than this on each axis close a rail.
constexpr float kClosedRailTolerance = 1e-6f; // units
// The board's segment behind and ahead of the feet, and the take-off
// segment ahead and behind; the zones along it (all units).
constexpr float kBoardBack = 25.0f, kBoardFront = 30.0f, kNearTail = 35.0f;
constexpr float kTakeOffFront = 25.0f, kTakeOffBack = 50.0f;
constexpr float kZoneOne = 30.0f, kZoneTwo = 60.0f;
// The take-off's angle to the rail: along it within the first, across it
// beyond the second.
constexpr float kAlongRail = 0.5235988f; // radians: 30 degrees
constexpr float kAcrossRail = 1.0471976f; // radians: 60 degrees
// A wall-top landing looks down this far to each side, this deep.
constexpr float kLandingStep = 100.0f; // units
constexpr float kDownRay = 10000.0f; // units
constexpr int kRespawnGroundTag = 17;
constexpr int kRailGrassTag = 23;
constexpr int kLandingPreferenceTag = 49;
// The fall off a rail measures the floor this far to each side; a rail
// higher than kHighRail above both is high, one kTallRail high is tall.
constexpr float kBailProbe = 20.0f; // units
constexpr float kHighRail = 50.0f; // units
constexpr float kTallRail = 80.0f; // units
// The clock's speed during the fall, a fraction 0..1 of real time.
constexpr float kBailSlowMotion = 0.4f;

btVector3 ClosestOnSegment(const btVector3& q, const btVector3& a, const btVector3& b)
{
    const btVector3 ab = b - a;
    const float lengthSq = ab.length2();
    const float t = lengthSq > 0.0f ? (q - a).dot(ab) / lengthSq : 0.0f;
    return a + ab * std::fmax(0.0f, std::fmin(t, 1.0f));
}

// The horizontal direction from `from` to `to`; zero when straight above.
vector3df FlatDirection(const vector3df& from, const vector3df& to)
{
    vector3df d(to.X - from.X, to.Y - from.Y, 0.0f);
    const float length = d.getLength();
    return length > 0.0f ? d / length : d;
}

float AngleBetween(const vector3df& a, const vector3df& b)
{
    return std::acos(std::fmax(-1.0f, std::fmin(a.dotProduct(b), 1.0f)));
}

bool SamePoint(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= kClosedRailTolerance && std::fabs(a.Y - b.Y) <= kClosedRailTolerance &&
        std::fabs(a.Z - b.Z) <= kClosedRailTolerance;
}

} // namespace

int Skater::RailPointCount() const
{
    return m_rail.buffer ? static_cast<int>(MeshBufferPositions(*m_rail.buffer).Count()) : 0;
}

bool Skater::getNextSplinePosition(vector3df d, vector3df& p, int& i) const
{
    if (!m_rail.buffer)
        return false;
    const MeshBufferPositions points(*m_rail.buffer);
    const int count = static_cast<int>(points.Count());
    if (i < 0 || i >= count - 1)
        return false;
    const auto point = [&](int k) { return points[static_cast<unsigned>(k)] + m_rail.parentPosition; };
    float L = d.getLength();
    const bool vertLip = m_rail.onlyLip && m_inVertAir;
    if (m_rail.lip || vertLip) {
        if (L > 0.0f)
            d /= L;
        // Climbing a coping: the skater stands on it.
        if (d.Z > kCopingClimb && (std::acos(std::fmin(d.Z, 1.0f)) < kCopingUpright || vertLip))
            return true;
    }
    const vector3df along = FlatDirection(vector3df(0.0f, 0.0f, 0.0f), d);
    const bool backward =
        AngleBetween(along, FlatDirection(p, point(i))) < AngleBetween(along, FlatDirection(p, point(i + 1)));
    const int step = backward ? -1 : 1;
    vector3df v = point(backward ? i : i + 1) - p;
    const bool closed = SamePoint(point(0), point(count - 1));
    // One lap at most: a closed rail whose points all coincide never ends.
    float moved = 0.0f;
    for (int walked = 0; L >= 0.0f && !vertLip; ++walked) {
        const float segment = v.getLength();
        if (L <= segment)
            break;
        if (walked > count) {
            if (moved == 0.0f)
                return false;
            L = 0.0f;
            break;
        }
        L -= segment;
        moved += segment;
        p += v;
        i += step;
        if (i == -1 || i == count - 1) {
            if (!closed)
                break;
            i = backward ? count - 2 : 0;
        }
        v = point(backward ? i : i + 1) - p;
    }
    const float length = v.getLength();
    if (L > 0.0f && length > 0.0f)
        p += v * (L / length);
    return i >= 0 && i < count - 1;
}

void Skater::determineGrindType()
{
    m_grindType = 0;
    if (m_rail.segment < 0 || m_rail.segment >= RailPointCount() - 1)
        return;
    const MeshBufferPositions points(*m_rail.buffer);
    const btTransform& ghost = m_ghostObject->getWorldTransform();
    const btVector3 O = ghost.getOrigin();
    const btVector3 R1 = ghost.getBasis()[1];
    const btVector3 R2 = ghost.getBasis()[2];
    const btVector3 C(m_rail.point.X, m_rail.point.Y, m_rail.point.Z);

    // Which end of the board touches: near the tail or not.
    const btVector3 P1 = O - m_halfHeight * R2;
    const btVector3 A1 = P1 - kBoardBack * R1;
    const bool nearTail = (ClosestOnSegment(C, A1, P1 + kBoardFront * R1) - A1).length() < kNearTail;

    // The take-off frame, through its Euler angles as the camera reads them.
    const vector3df euler = GetTargetOrientation(m_takeOffTransform.getRotation()) * (kDegToRad * 0.5f);
    const float sx = std::sin(euler.X), cx = std::cos(euler.X);
    const float sy = std::sin(euler.Y), cy = std::cos(euler.Y);
    const float sz = std::sin(euler.Z), cz = std::cos(euler.Z);
    const float qx = sx * cy * cz - cx * sy * sz, qy = sx * cy * sz + cx * sy * cz;
    const float qz = cx * cy * sz - sx * sy * cz, qw = sx * sy * sz + cx * cy * cz;
    const float n = 2.0f / (qx * qx + qy * qy + qz * qz + qw * qw);
    const btVector3 F =
        btVector3(n * (qx * qy + qw * qz), 1.0f - n * (qy * qy + qz * qz), n * (qx * qz - qw * qy)).normalized();
    const btVector3 U2(n * (qy * qz - qw * qx), n * (qx * qz + qw * qy), 1.0f - n * (qx * qx + qy * qy));

    // The angle between the board and the rail, either way along it.
    const vector3df back(-F.x(), -F.y(), -F.z());
    const vector3df start = points[static_cast<unsigned>(m_rail.segment)] + m_rail.parentPosition;
    const vector3df end = points[static_cast<unsigned>(m_rail.segment + 1)] + m_rail.parentPosition;
    const float a = std::fmin(AngleBetween(back, FlatDirection(m_rail.point, start)),
                              AngleBetween(back, FlatDirection(m_rail.point, end)));

    // Where along the take-off board the rail lies.
    const btVector3 P2 = O - m_halfHeight * U2;
    const btVector3 A2 = P2 + kTakeOffFront * F;
    const float z = (A2 - ClosestOnSegment(C, A2, P2 - kTakeOffBack * F)).length();
    const int zone = z < kZoneOne ? 0 : (z >= kZoneTwo ? 2 : 1);

    if (a <= kAlongRail) {
        const CControlManager* pad = Application::GetInstance().m_controlManager;
        m_grindType = pad && pad->IsPressingUp() ? 2 : (pad && pad->IsPressingDown() ? 1 : 0);
    } else if (a > kAcrossRail) {
        static const int kAcross[3][2] = { { 4, 6 }, { 3, 3 }, { 5, 7 } }; // [zone][near]
        m_grindType = kAcross[zone][nearTail ? 1 : 0];
    } else {
        m_grindType = zone == 2 ? 8 : (zone == 1 || nearTail ? 9 : 10);
    }
}

const btCollisionObject* Skater::CastDownAt(btCollisionWorld* world, const btVector3& from, float depth,
                                            float& fraction) const
{
    btVector3 normal;
    const btCollisionObject* hit = nullptr;
    CastDown(world, from, depth, fraction, normal, &hit);
    return hit;
}

void Skater::manageRailLanding(btCollisionWorld* world)
{
    const btVector3 s = HorizontalLeft(kLandingStep);
    btTransform& transform = m_ghostObject->getWorldTransform();
    const btVector3 O = transform.getOrigin();
    float fraction = 1.0f;
    const SurfaceTags left(CastDownAt(world, O - s, kDownRay, fraction));
    if (left.Count() > 0 && left.First() == kRespawnGroundTag) {
        transform.setOrigin(O - s);
        return;
    }
    const int k =
        left.Count() == 0 ? 0 : (left.First() == kRailGrassTag ? 1 : (left.First() == kLandingPreferenceTag ? 2 : 0));
    const SurfaceTags right(CastDownAt(world, O + s, kDownRay, fraction));
    const int first = right.Count() > 0 ? right.First() : SurfaceTags::kNone;
    if (first == kRespawnGroundTag || (first == kRailGrassTag && k == 2)) {
        transform.setOrigin(O + s);
        return;
    }
    transform.setOrigin(O - s);
}

void Skater::SetGrindBailAnim(btCollisionWorld* world)
{
    m_bailGrounded = false;
    if (!m_fallSideNegative) {
        SetAnim(m_isGoofy ? "fall_right_side_01" : "fall_left_side_01", false, 200.0f, 1.0f, 1.0f);
    } else {
        const btTransform& transform = m_ghostObject->getWorldTransform();
        const btVector3 O = transform.getOrigin();
        const btVector3 R0 = transform.getBasis()[0];
        const float first = getHeightFromFloor(world, O + kBailProbe * R0);
        const float second = first > kHighRail ? getHeightFromFloor(world, O - kBailProbe * R0) : first;
        const bool high = first > kHighRail && second > kHighRail;
        m_bailGrounded = high;
        const bool even = Random::Next() % 2 == 0;
        // Regular backside and goofy frontside fall the same way.
        const bool fallsFront = IsFrontside() == m_isGoofy;
        const char* clip;
        if (!high)
            clip = fallsFront ? (even ? "fall_grind_sidewalk_front_02" : "fall_grind_sidewalk_front_01")
                              : (even ? "fall_grind_sidewalk_back_02" : "fall_grind_sidewalk_back_01");
        else if (!fallsFront)
            clip = "fall_grind_handtrail_back_01";
        else
            clip = even && second >= kTallRail ? "fall_grind_handtrail_front_02" : "fall_grind_handtrail_front_01";
        SetAnim(clip, false, 200.0f, 1.0f, 1.0f);
    }
    PlayCurAnimFromStart();
    Application::GetInstance().SetSlowMotion(kBailSlowMotion);
    if (s_world)
        s_world->startRespawn();
    m_grindCooldown = m_balanceFactor;
    m_isBailing = m_bailFall = true;
    StopAirTurn();
    BailTrick();
    UnloadAutomat();
}
