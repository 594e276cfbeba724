#pragma once
// Plane N.p + D = 0. Points with N.p + D > 0 are in front (the side the
// normal points to); the view frustum's normals point out of the volume.

#include "core/vector3d.h"

namespace engine {
namespace core {

enum EIntersectionRelation3D
{
    ISREL3D_FRONT = 0,
    ISREL3D_BACK,
    ISREL3D_PLANAR,
    ISREL3D_SPANNING,
    ISREL3D_CLIPPED
};

template <class T>
class plane3d
{
public:
    constexpr plane3d() : Normal(0, 1, 0), D(0) { }
    constexpr plane3d(const vector3d<T>& normal, T d) : Normal(normal), D(d) { }
    plane3d(const vector3d<T>& memberPoint, const vector3d<T>& normal) { setPlane(memberPoint, normal); }
    plane3d(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3) { setPlane(p1, p2, p3); }

    constexpr bool operator==(const plane3d& o) const { return D == o.D && Normal == o.Normal; }
    constexpr bool operator!=(const plane3d& o) const { return !(*this == o); }

    void setPlane(const vector3d<T>& memberPoint, const vector3d<T>& normal)
    {
        Normal = normal;
        recalculateD(memberPoint);
    }

    void setPlane(const vector3d<T>& normal, T d)
    {
        Normal = normal;
        D = d;
    }

    // Through three points; the normal is (p2 - p1) x (p3 - p1), normalised,
    // so a counter-clockwise triangle seen from the front faces the viewer.
    void setPlane(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3)
    {
        Normal = (p2 - p1).crossProduct(p3 - p1);
        Normal.normalize();
        recalculateD(p1);
    }

    void recalculateD(const vector3d<T>& memberPoint) { D = -memberPoint.dotProduct(Normal); }

    // The point of the plane nearest the origin (for a unit normal).
    vector3d<T> getMemberPoint() const { return Normal * -D; }

    // Signed distance, in units of the normal's length.
    T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(Normal) + D; }

    EIntersectionRelation3D classifyPointRelation(const vector3d<T>& point) const
    {
        const T d = getDistanceTo(point);
        if (d < -T(ROUNDING_ERROR_f32))
            return ISREL3D_BACK;
        if (d > T(ROUNDING_ERROR_f32))
            return ISREL3D_FRONT;
        return ISREL3D_PLANAR;
    }

    // Intersection with the infinite line through linePoint along lineVect;
    // false when they are parallel.
    bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
                                 vector3d<T>& outIntersection) const
    {
        const T t2 = Normal.dotProduct(lineVect);
        if (t2 == 0)
            return false;
        const T t = -(Normal.dotProduct(linePoint) + D) / t2;
        outIntersection = linePoint + lineVect * t;
        return true;
    }

    // Intersection with the segment between the two points; false when the
    // segment is parallel or does not reach the plane.
    bool getIntersectionWithLimitedLine(const vector3d<T>& linePoint1, const vector3d<T>& linePoint2,
                                        vector3d<T>& outIntersection) const
    {
        return getIntersectionWithLine(linePoint1, linePoint2 - linePoint1, outIntersection) &&
            outIntersection.isBetweenPoints(linePoint1, linePoint2);
    }

    bool existsIntersection(const plane3d& other) const
    {
        return Normal.crossProduct(other.Normal).getLengthSQ() > T(ROUNDING_ERROR_f32);
    }

    // The line shared with another plane: a point on it and its direction.
    bool getIntersectionWithPlane(const plane3d& other, vector3d<T>& outLinePoint, vector3d<T>& outLineVect) const
    {
        const f64 fn00 = Normal.getLengthSQ();
        const f64 fn01 = Normal.dotProduct(other.Normal);
        const f64 fn11 = other.Normal.getLengthSQ();
        const f64 det = fn00 * fn11 - fn01 * fn01;
        if (std::fabs(det) < ROUNDING_ERROR_f64)
            return false;
        const f64 invdet = 1.0 / det;
        const f64 fc0 = (fn11 * -D + fn01 * other.D) * invdet;
        const f64 fc1 = (fn00 * -other.D + fn01 * D) * invdet;
        outLineVect = Normal.crossProduct(other.Normal);
        outLinePoint = Normal * static_cast<T>(fc0) + other.Normal * static_cast<T>(fc1);
        return true;
    }

    // The point shared by three planes.
    bool getIntersectionWithPlanes(const plane3d& o1, const plane3d& o2, vector3d<T>& outPoint) const
    {
        vector3d<T> linePoint, lineVect;
        return getIntersectionWithPlane(o1, linePoint, lineVect) &&
            o2.getIntersectionWithLine(linePoint, lineVect, outPoint);
    }

    // True when a viewer looking along lookDirection sees the back side.
    bool isFrontFacing(const vector3d<T>& lookDirection) const { return Normal.dotProduct(lookDirection) <= 0; }

    vector3d<T> Normal;
    T D;
};

using plane3df = plane3d<f32>;

} // namespace core
} // namespace engine
