#pragma once
// Two-component vector: screen positions, texture coordinates, 2D offsets.

#include "core/engineMath.h"

namespace engine {
namespace core {

template <class T>
class vector2d
{
public:
    constexpr vector2d() : X(0), Y(0) { }
    constexpr vector2d(T x, T y) : X(x), Y(y) { }
    constexpr explicit vector2d(T all) : X(all), Y(all) { }

    constexpr vector2d operator-() const { return vector2d(-X, -Y); }

    constexpr vector2d operator+(const vector2d& o) const { return vector2d(X + o.X, Y + o.Y); }
    constexpr vector2d operator-(const vector2d& o) const { return vector2d(X - o.X, Y - o.Y); }
    constexpr vector2d operator*(const vector2d& o) const { return vector2d(X * o.X, Y * o.Y); }
    constexpr vector2d operator/(const vector2d& o) const { return vector2d(X / o.X, Y / o.Y); }
    constexpr vector2d operator*(T s) const { return vector2d(X * s, Y * s); }
    constexpr vector2d operator/(T s) const { return vector2d(X / s, Y / s); }

    vector2d& operator+=(const vector2d& o)
    {
        X += o.X;
        Y += o.Y;
        return *this;
    }
    vector2d& operator-=(const vector2d& o)
    {
        X -= o.X;
        Y -= o.Y;
        return *this;
    }
    vector2d& operator*=(const vector2d& o)
    {
        X *= o.X;
        Y *= o.Y;
        return *this;
    }
    vector2d& operator/=(const vector2d& o)
    {
        X /= o.X;
        Y /= o.Y;
        return *this;
    }
    vector2d& operator*=(T s)
    {
        X *= s;
        Y *= s;
        return *this;
    }
    vector2d& operator/=(T s)
    {
        X /= s;
        Y /= s;
        return *this;
    }

    constexpr bool operator==(const vector2d& o) const { return X == o.X && Y == o.Y; }
    constexpr bool operator!=(const vector2d& o) const { return !(*this == o); }

    // Lexicographic order (X, then Y), for sorting and maps.
    constexpr bool operator<(const vector2d& o) const { return X < o.X || (X == o.X && Y < o.Y); }

    bool equals(const vector2d& o, T tolerance = T(ROUNDING_ERROR_f32)) const
    {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance);
    }

    vector2d& set(T x, T y)
    {
        X = x;
        Y = y;
        return *this;
    }

    T getLength() const { return squareroot(getLengthSQ()); }
    constexpr T getLengthSQ() const { return X * X + Y * Y; }
    constexpr T dotProduct(const vector2d& o) const { return X * o.X + Y * o.Y; }
    T getDistanceFrom(const vector2d& o) const { return (*this - o).getLength(); }
    constexpr T getDistanceFromSQ(const vector2d& o) const { return (*this - o).getLengthSQ(); }

    // True when this point lies inside the circle spanned by the segment
    // begin-end (callers pass a point already known to be on the line).
    bool isBetweenPoints(const vector2d& begin, const vector2d& end) const
    {
        const T f = (end - begin).getLengthSQ();
        return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
    }

    // Scales to unit length; the zero vector stays zero.
    vector2d& normalize()
    {
        const f64 lengthSQ = static_cast<f64>(getLengthSQ());
        if (lengthSQ == 0.0)
            return *this;
        const f64 inverse = 1.0 / std::sqrt(lengthSQ);
        X = static_cast<T>(X * inverse);
        Y = static_cast<T>(Y * inverse);
        return *this;
    }

    // Turns X towards Y by an angle in degrees about a centre.
    vector2d& rotateBy(f64 degrees, const vector2d& center = vector2d())
    {
        const f64 radians = degrees * DEGTORAD64;
        const f64 cs = std::cos(radians);
        const f64 sn = std::sin(radians);
        const f64 dx = static_cast<f64>(X - center.X);
        const f64 dy = static_cast<f64>(Y - center.Y);
        X = static_cast<T>(dx * cs - dy * sn + center.X);
        Y = static_cast<T>(dx * sn + dy * cs + center.Y);
        return *this;
    }

    // Angle of the vector in degrees, counter-clockwise from +X, in [0, 360).
    f64 getAngle() const
    {
        if (X == 0 && Y == 0)
            return 0.0;
        const f64 degrees = std::atan2(static_cast<f64>(Y), static_cast<f64>(X)) * RADTODEG64;
        return degrees < 0.0 ? degrees + 360.0 : degrees;
    }

    // Interpolation: d = 1 gives this vector, d = 0 gives other.
    vector2d getInterpolated(const vector2d& other, f64 d) const
    {
        const f64 inv = 1.0 - d;
        return vector2d(static_cast<T>(other.X * inv + X * d), static_cast<T>(other.Y * inv + Y * d));
    }

    T X;
    T Y;
};

template <class S, class T>
constexpr vector2d<T> operator*(S scalar, const vector2d<T>& v)
{
    return v * static_cast<T>(scalar);
}

using vector2df = vector2d<f32>;
using vector2di = vector2d<s32>;

} // namespace core
} // namespace engine
