#pragma once
// Axis-aligned box: node bounds, frustum bounds, collision areas.

#include "core/line3d.h"
#include "core/plane3d.h"

namespace engine {
namespace core {

template <class T>
class aabbox3d
{
public:
    constexpr aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) { }
    constexpr aabbox3d(const vector3d<T>& min, const vector3d<T>& max) : MinEdge(min), MaxEdge(max) { }
    constexpr explicit aabbox3d(const vector3d<T>& point) : MinEdge(point), MaxEdge(point) { }
    constexpr aabbox3d(T minx, T miny, T minz, T maxx, T maxy, T maxz)
        : MinEdge(minx, miny, minz), MaxEdge(maxx, maxy, maxz)
    {
    }

    constexpr bool operator==(const aabbox3d& o) const { return MinEdge == o.MinEdge && MaxEdge == o.MaxEdge; }
    constexpr bool operator!=(const aabbox3d& o) const { return !(*this == o); }

    // Collapses the box to one point.
    void reset(T x, T y, T z) { reset(vector3d<T>(x, y, z)); }
    void reset(const vector3d<T>& point) { MinEdge = MaxEdge = point; }
    void reset(const aabbox3d& box) { *this = box; }

    // Grows the box to contain the point.
    void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }

    void addInternalPoint(T x, T y, T z)
    {
        MinEdge.X = min_(MinEdge.X, x);
        MinEdge.Y = min_(MinEdge.Y, y);
        MinEdge.Z = min_(MinEdge.Z, z);
        MaxEdge.X = max_(MaxEdge.X, x);
        MaxEdge.Y = max_(MaxEdge.Y, y);
        MaxEdge.Z = max_(MaxEdge.Z, z);
    }

    // Grows the box to contain the other box.
    void addInternalBox(const aabbox3d& b)
    {
        addInternalPoint(b.MaxEdge);
        addInternalPoint(b.MinEdge);
    }

    constexpr vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / T(2); }
    constexpr vector3d<T> getExtent() const { return MaxEdge - MinEdge; }

    // A box that is a single point.
    constexpr bool isEmpty() const { return MinEdge == MaxEdge; }

    constexpr T getVolume() const
    {
        return (MaxEdge.X - MinEdge.X) * (MaxEdge.Y - MinEdge.Y) * (MaxEdge.Z - MinEdge.Z);
    }

    constexpr T getArea() const
    {
        const vector3d<T> e = getExtent();
        return T(2) * (e.X * e.Y + e.X * e.Z + e.Y * e.Z);
    }

    // Faces count as inside.
    constexpr bool isPointInside(const vector3d<T>& p) const
    {
        return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y && p.Z >= MinEdge.Z &&
            p.Z <= MaxEdge.Z;
    }

    // Strictly inside: points on a face are not.
    constexpr bool isPointTotalInside(const vector3d<T>& p) const
    {
        return p.X > MinEdge.X && p.X < MaxEdge.X && p.Y > MinEdge.Y && p.Y < MaxEdge.Y && p.Z > MinEdge.Z &&
            p.Z < MaxEdge.Z;
    }

    // Overlap on all three axes; boxes that only touch count as overlapping.
    constexpr bool intersectsWithBox(const aabbox3d& o) const
    {
        return MinEdge.X <= o.MaxEdge.X && MinEdge.Y <= o.MaxEdge.Y && MinEdge.Z <= o.MaxEdge.Z &&
            MaxEdge.X >= o.MinEdge.X && MaxEdge.Y >= o.MinEdge.Y && MaxEdge.Z >= o.MinEdge.Z;
    }

    // True when this box lies wholly inside other (faces may coincide).
    constexpr bool isFullInside(const aabbox3d& other) const
    {
        return other.isPointInside(MinEdge) && other.isPointInside(MaxEdge);
    }

    // The overlap of both boxes; false (and out untouched) when they do not
    // overlap.
    bool getIntersection(const aabbox3d& other, aabbox3d& out) const
    {
        if (!intersectsWithBox(other))
            return false;
        out.MinEdge.set(max_(MinEdge.X, other.MinEdge.X), max_(MinEdge.Y, other.MinEdge.Y),
                        max_(MinEdge.Z, other.MinEdge.Z));
        out.MaxEdge.set(min_(MaxEdge.X, other.MaxEdge.X), min_(MaxEdge.Y, other.MaxEdge.Y),
                        min_(MaxEdge.Z, other.MaxEdge.Z));
        return true;
    }

    // Segment test by separating axes (box axes and their crosses with the
    // segment), for a segment given by its middle, direction and half length.
    bool intersectsWithLine(const vector3d<T>& lineMiddle, const vector3d<T>& lineVect, T halfLength) const
    {
        const vector3d<T> e = getExtent() / T(2);
        const vector3d<T> t = getCenter() - lineMiddle;
        const T ax = abs_(lineVect.X), ay = abs_(lineVect.Y), az = abs_(lineVect.Z);
        if (abs_(t.X) > e.X + halfLength * ax || abs_(t.Y) > e.Y + halfLength * ay || abs_(t.Z) > e.Z + halfLength * az)
            return false;
        T r = e.Y * az + e.Z * ay;
        if (abs_(t.Y * lineVect.Z - t.Z * lineVect.Y) > r)
            return false;
        r = e.X * az + e.Z * ax;
        if (abs_(t.Z * lineVect.X - t.X * lineVect.Z) > r)
            return false;
        r = e.X * ay + e.Y * ax;
        return abs_(t.X * lineVect.Y - t.Y * lineVect.X) <= r;
    }

    bool intersectsWithLine(const line3d<T>& line) const
    {
        vector3d<T> direction = line.getVector();
        direction.normalize();
        return intersectsWithLine(line.getMiddle(), direction, line.getLength() / T(2));
    }

    // The eight corners; corner i takes MaxEdge on X when bit 2 of i is set,
    // on Y when bit 0 is set and on Z when bit 1 is set:
    //
    //      /3--------/7
    //     /  |      / |
    //    1---------5  |
    //    |   2- - -|- 6       Y
    //    |  /      | /        |  Z
    //    | /       |/         | /
    //    0---------4          |/___X
    void getEdges(vector3d<T>* edges) const
    {
        for (u32 i = 0; i < 8; ++i)
            edges[i].set((i & 4) ? MaxEdge.X : MinEdge.X, (i & 1) ? MaxEdge.Y : MinEdge.Y,
                         (i & 2) ? MaxEdge.Z : MinEdge.Z);
    }

    // Swaps edge coordinates that are out of order.
    void repair()
    {
        repairAxis(MinEdge.X, MaxEdge.X);
        repairAxis(MinEdge.Y, MaxEdge.Y);
        repairAxis(MinEdge.Z, MaxEdge.Z);
    }

    // Interpolation of both edges: d = 1 gives this box, d = 0 gives other.
    aabbox3d getInterpolated(const aabbox3d& other, f32 d) const
    {
        return aabbox3d(MinEdge.getInterpolated(other.MinEdge, d), MaxEdge.getInterpolated(other.MaxEdge, d));
    }

    // FRONT when the whole box is in front of the plane, BACK when wholly
    // behind, CLIPPED when the plane cuts it.
    EIntersectionRelation3D classifyPlaneRelation(const plane3d<T>& plane) const
    {
        vector3d<T> nearPoint(MaxEdge);
        vector3d<T> farPoint(MinEdge);
        orderByNormal(plane.Normal.X, nearPoint.X, farPoint.X);
        orderByNormal(plane.Normal.Y, nearPoint.Y, farPoint.Y);
        orderByNormal(plane.Normal.Z, nearPoint.Z, farPoint.Z);
        if (plane.Normal.dotProduct(nearPoint) + plane.D > 0)
            return ISREL3D_FRONT;
        if (plane.Normal.dotProduct(farPoint) + plane.D > 0)
            return ISREL3D_CLIPPED;
        return ISREL3D_BACK;
    }

    vector3d<T> MinEdge;
    vector3d<T> MaxEdge;

private:
    static void repairAxis(T& low, T& high)
    {
        if (low > high) {
            const T t = low;
            low = high;
            high = t;
        }
    }

    // nearPoint gets the corner coordinate least along the normal.
    static void orderByNormal(T normal, T& nearValue, T& farValue)
    {
        if (normal > 0) {
            const T t = nearValue;
            nearValue = farValue;
            farValue = t;
        }
    }
};

using aabbox3df = aabbox3d<f32>;
using aabbox3di = aabbox3d<s32>;

} // namespace core
} // namespace engine
