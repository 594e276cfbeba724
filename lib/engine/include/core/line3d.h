#pragma once
// Segment between two points: rays for picking and collision probes.

#include "core/vector3d.h"

namespace engine {
namespace core {

template <class T>
class line3d
{
public:
    constexpr line3d() : start(0, 0, 0), end(1, 1, 1) { }
    constexpr line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) { }
    constexpr line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) { }

    constexpr bool operator==(const line3d& o) const { return start == o.start && end == o.end; }
    constexpr bool operator!=(const line3d& o) const { return !(*this == o); }

    constexpr line3d operator+(const vector3d<T>& offset) const { return line3d(start + offset, end + offset); }
    constexpr line3d operator-(const vector3d<T>& offset) const { return line3d(start - offset, end - offset); }

    void setLine(const vector3d<T>& s, const vector3d<T>& e)
    {
        start = s;
        end = e;
    }

    T getLength() const { return start.getDistanceFrom(end); }
    constexpr T getLengthSQ() const { return start.getDistanceFromSQ(end); }
    constexpr vector3d<T> getMiddle() const { return (start + end) / T(2); }
    constexpr vector3d<T> getVector() const { return end - start; }

    // For a point already known to be on the line.
    bool isPointBetweenStartAndEnd(const vector3d<T>& point) const { return point.isBetweenPoints(start, end); }

    // The point of the segment nearest to point.
    vector3d<T> getClosestPoint(const vector3d<T>& point) const
    {
        const vector3d<T> v = end - start;
        const T lengthSQ = v.getLengthSQ();
        if (lengthSQ == 0)
            return start;
        const T t = (point - start).dotProduct(v) / lengthSQ;
        if (t <= 0)
            return start;
        if (t >= 1)
            return end;
        return start + v * t;
    }

    // Distance from start, along the line's direction, at which the infinite
    // line first meets the sphere; false when it misses.
    bool getIntersectionWithSphere(const vector3d<T>& center, T radius, f64& outDistance) const
    {
        vector3d<T> direction = getVector();
        direction.normalize();
        const vector3d<T> q = center - start;
        const f64 c = q.getLength();
        const f64 v = q.dotProduct(direction);
        const f64 d = static_cast<f64>(radius) * radius - (c * c - v * v);
        if (d < 0.0)
            return false;
        outDistance = v - std::sqrt(d);
        return true;
    }

    vector3d<T> start;
    vector3d<T> end;
};

using line3df = line3d<f32>;

} // namespace core
} // namespace engine
