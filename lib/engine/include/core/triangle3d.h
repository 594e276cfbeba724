/*
 * Keeps three corners by value and compares them position by position, so the same corners listed
 * from a different starting point count as an unequal triangle.
 */
#pragma once
// A 3D triangle: three corner points.

#include "core/vector3d.h"

namespace engine {
namespace core {

template <class T>
class triangle3d
{
public:
    // Puts all three corners at the origin, because vector3d's default constructor zeroes its
    // components.
    constexpr triangle3d() = default;
    constexpr triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
        : pointA(a), pointB(b), pointC(c)
    {
    }

    constexpr bool operator==(const triangle3d& other) const
    {
        return pointA == other.pointA && pointB == other.pointB && pointC == other.pointC;
    }
    constexpr bool operator!=(const triangle3d& other) const { return !(*this == other); }

    vector3d<T> pointA;
    vector3d<T> pointB;
    vector3d<T> pointC;
};

using triangle3df = triangle3d<f32>;

} // namespace core
} // namespace engine
