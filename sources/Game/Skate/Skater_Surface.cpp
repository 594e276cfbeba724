// What the world needs to draw around the skater: the orientation that
// stands an object on the ground (the shadow) or on a surface facing a
// direction (the challenge arrow), and the box around the board for the
// world's area and rail tests. Angles are Euler degrees, X then Y then Z,
// as scene nodes take them.

#include "Game/Skate/Skater.h"

#include "Game/Skate/ISkaterWorld.h"
#include "Game/World/ChallengeTargets.h"
#include "core/engineMath.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// The board from its tail to its nose, across, and the height the box
// adds above and below; the box is never narrower than kMinBoxSpan (all
// units).
constexpr float kBoardNose = 30.0f, kBoardTail = 25.0f, kBoardHalfWidth = 50.0f;
constexpr float kBoxHeightMargin = 55.0f;
constexpr float kMinBoxSpan = 100.0f;

struct Quat
{
    double x, y, z, w;
};

double Distance(double ax, double ay, double az, double bx, double by, double bz)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz));
}

// The tilt that stands an upright object on a surface of normal n (taken
// upward); none for a normal near straight up or the zero vector.
Quat Tilt(float nx, float ny, float nz)
{
    if (nz < 0.0f) {
        nx = -nx;
        ny = -ny;
        nz = -nz;
    }
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0f) {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    if (Distance(nx, ny, nz, 0.0, 0.0, 1.0) < 0.01 || (nx == 0.0f && ny == 0.0f))
        return { 0.0, 0.0, 0.0, 1.0 };
    const double theta = std::acos(std::clamp(static_cast<double>(nz), -1.0, 1.0));
    const double s = std::sin(theta / 2.0), c = std::cos(theta / 2.0);
    const double l = std::sqrt(static_cast<double>(nx) * nx + static_cast<double>(ny) * ny);
    return { -s * nx / l, s * ny / l, 0.0, c };
}

double PositiveDegrees(double radians)
{
    const double degrees = radians * kDegreesPerRadian;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// The tilt of n, then a turn of psi about Z, as Euler degrees with the
// heading turned half a revolution.
engine::core::vector3df SurfaceOrientation(float nx, float ny, float nz, double psi)
{
    const Quat T = Tilt(nx, ny, nz);
    const double yz = std::sin(psi / 2.0), yw = std::cos(psi / 2.0);
    const Quat R = { T.x * yw + T.y * yz, T.y * yw - T.x * yz, T.w * yz, T.w * yw };

    const double m0 = 1.0 - 2.0 * (R.x * R.x + R.z * R.z);
    const double m1 = 2.0 * (R.x * R.y + R.w * R.z);
    const double m2 = 2.0 * (R.y * R.z - R.w * R.x);
    const double m4 = 2.0 * (R.x * R.y - R.w * R.z);
    const double m5 = 1.0 - 2.0 * (R.y * R.y + R.z * R.z);
    const double m6 = 2.0 * (R.x * R.z + R.w * R.y);
    const double m10 = 1.0 - 2.0 * (R.x * R.x + R.y * R.y);

    const double Y = -std::asin(std::clamp(m2, -1.0, 1.0));
    const double C = std::cos(Y);
    double X = 0.0, Z;
    if (std::fabs(C) > 1e-8) {
        const double inverse = static_cast<float>(1.0 / C);
        X = std::atan2(m6 * inverse, m10 * inverse);
        Z = std::atan2(m1 * inverse, m0 * inverse);
    } else {
        Z = std::atan2(-m4, m5);
    }
    const double heading = PositiveDegrees(Z);
    const double turned = heading - 180.0 >= 0.0 ? heading - 180.0 : heading + 180.0;
    return engine::core::vector3df(static_cast<float>(PositiveDegrees(X)), static_cast<float>(PositiveDegrees(Y)),
                                   static_cast<float>(turned));
}

} // namespace

engine::core::vector3df Skater::GetPlayerToSurfaceOrientation(float nx, float ny, float nz) const
{
    return SurfaceOrientation(nx, ny, nz, m_turnAngle - engine::core::HALF_PI);
}

engine::core::vector3df Skater::GetCameraToSurfaceOrientation(float nx, float ny, float nz, float dx, float dy,
                                                              float dz)
{
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
        dz /= length;
    }
    // The yaw that turns +X onto d, by the sign of the turn about Z.
    double psi = std::acos(std::clamp(static_cast<double>(dx), -1.0, 1.0));
    const double cx = dz, cz = -dy;
    const bool noAxis = Distance(cx, 0.0, cz, 0.0, 0.0, 0.0) == 0.0 || Distance(dx, dy, dz, 1.0, 0.0, 0.0) < 0.01;
    if (noAxis)
        psi = 0.0;
    else if (Distance(cx, 0.0, cz, 0.0, 0.0, 1.0) > 0.01 && cz < 0.0)
        psi = -psi;
    return SurfaceOrientation(nx, ny, nz, psi);
}

engine::core::vector3df Skater::getArrowOrientation()
{
    engine::core::vector3df target;
    if (!s_world || !s_world->GetChallengeTargets().Aim(m_challengeArea, target))
        return m_arrowOrientation;
    const btVector3& origin = m_ghostObject->getWorldTransform().getOrigin();
    btVector3 d = btVector3(target.X, target.Y, target.Z) - origin;
    if (d.length() != 0.0f)
        d.normalize();
    d.setZ(0.0f);
    // A target straight above or below has no direction to face.
    if (d.length() == 0.0f)
        return m_arrowOrientation;
    d.normalize();
    m_arrowOrientation = GetCameraToSurfaceOrientation(0.0f, 0.0f, 1.0f, d.x(), d.y(), d.z());
    return m_arrowOrientation;
}

engine::core::aabbox3df Skater::getSkateboardAABB() const
{
    const btTransform& transform = m_ghostObject->getWorldTransform();
    const btMatrix3x3& basis = transform.getBasis();
    const btVector3 feet = transform.getOrigin() - m_halfHeight * basis[2];
    const btVector3 nose = feet + kBoardNose * basis[1];
    const btVector3 tail = feet - kBoardTail * basis[1];
    const btVector3 across = kBoardHalfWidth * basis[0];
    const btVector3 corners[] = { nose + across, nose - across, tail + across, tail - across };

    engine::core::aabbox3df box(engine::core::vector3df(corners[0].x(), corners[0].y(), corners[0].z()));
    for (const btVector3& corner : corners)
        box.addInternalPoint(corner.x(), corner.y(), corner.z());
    box.MinEdge.Z -= kBoxHeightMargin;
    box.MaxEdge.Z += kBoxHeightMargin;
    // A board on its side still gets a box it can meet rails with.
    float* low[] = { &box.MinEdge.X, &box.MinEdge.Y };
    float* high[] = { &box.MaxEdge.X, &box.MaxEdge.Y };
    for (int axis = 0; axis < 2; ++axis) {
        if (*high[axis] - *low[axis] < kMinBoxSpan) {
            const float centre = (*low[axis] + *high[axis]) * 0.5f;
            *low[axis] = centre - kMinBoxSpan / 2.0f;
            *high[axis] = centre + kMinBoxSpan / 2.0f;
        }
    }
    return box;
}
