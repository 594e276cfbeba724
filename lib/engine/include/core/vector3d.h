#pragma once
// Three-component vector: positions, directions, scales and Euler angles.

#include "core/engineMath.h"

namespace engine {
namespace core {

template <class T>
class vector3d
{
public:
    constexpr vector3d() : X(0), Y(0), Z(0) { }
    constexpr vector3d(T x, T y, T z) : X(x), Y(y), Z(z) { }
    constexpr explicit vector3d(T all) : X(all), Y(all), Z(all) { }

    constexpr vector3d operator-() const { return vector3d(-X, -Y, -Z); }

    constexpr vector3d operator+(const vector3d& o) const { return vector3d(X + o.X, Y + o.Y, Z + o.Z); }
    constexpr vector3d operator-(const vector3d& o) const { return vector3d(X - o.X, Y - o.Y, Z - o.Z); }
    constexpr vector3d operator*(const vector3d& o) const { return vector3d(X * o.X, Y * o.Y, Z * o.Z); }
    constexpr vector3d operator/(const vector3d& o) const { return vector3d(X / o.X, Y / o.Y, Z / o.Z); }
    constexpr vector3d operator*(T s) const { return vector3d(X * s, Y * s, Z * s); }
    constexpr vector3d operator/(T s) const { return vector3d(X / s, Y / s, Z / s); }

    vector3d& operator+=(const vector3d& o)
    {
        X += o.X;
        Y += o.Y;
        Z += o.Z;
        return *this;
    }
    vector3d& operator-=(const vector3d& o)
    {
        X -= o.X;
        Y -= o.Y;
        Z -= o.Z;
        return *this;
    }
    vector3d& operator*=(const vector3d& o)
    {
        X *= o.X;
        Y *= o.Y;
        Z *= o.Z;
        return *this;
    }
    vector3d& operator/=(const vector3d& o)
    {
        X /= o.X;
        Y /= o.Y;
        Z /= o.Z;
        return *this;
    }
    vector3d& operator*=(T s)
    {
        X *= s;
        Y *= s;
        Z *= s;
        return *this;
    }
    vector3d& operator/=(T s)
    {
        X /= s;
        Y /= s;
        Z /= s;
        return *this;
    }

    constexpr bool operator==(const vector3d& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    constexpr bool operator!=(const vector3d& o) const { return !(*this == o); }

    // Lexicographic order (X, then Y, then Z), for sorting and maps.
    constexpr bool operator<(const vector3d& o) const
    {
        return X < o.X || (X == o.X && (Y < o.Y || (Y == o.Y && Z < o.Z)));
    }

    bool equals(const vector3d& o, T tolerance = T(ROUNDING_ERROR_f32)) const
    {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) && core::equals(Z, o.Z, tolerance);
    }

    vector3d& set(T x, T y, T z)
    {
        X = x;
        Y = y;
        Z = z;
        return *this;
    }
    vector3d& set(const vector3d& o) { return *this = o; }

    T getLength() const { return squareroot(getLengthSQ()); }
    constexpr T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
    constexpr T dotProduct(const vector3d& o) const { return X * o.X + Y * o.Y + Z * o.Z; }

    constexpr vector3d crossProduct(const vector3d& o) const
    {
        return vector3d(Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X);
    }

    T getDistanceFrom(const vector3d& o) const { return (*this - o).getLength(); }
    constexpr T getDistanceFromSQ(const vector3d& o) const { return (*this - o).getLengthSQ(); }

    // True when this point lies inside the sphere spanned by the segment
    // begin-end (callers pass a point already known to be on the line).
    bool isBetweenPoints(const vector3d& begin, const vector3d& end) const
    {
        const T f = (end - begin).getLengthSQ();
        return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
    }

    // Scales to unit length; the zero vector stays zero.
    vector3d& normalize()
    {
        const f64 lengthSQ = static_cast<f64>(getLengthSQ());
        if (lengthSQ == 0.0)
            return *this;
        const f64 inverse = 1.0 / std::sqrt(lengthSQ);
        X = static_cast<T>(X * inverse);
        Y = static_cast<T>(Y * inverse);
        Z = static_cast<T>(Z * inverse);
        return *this;
    }

    vector3d& setLength(T length)
    {
        normalize();
        return *this *= length;
    }

    vector3d& invert()
    {
        X = -X;
        Y = -Y;
        Z = -Z;
        return *this;
    }

    // Plane rotations by an angle in degrees about a centre. rotateXYBy turns
    // X towards Y (about +Z), rotateYZBy turns Y towards Z (about +X) and
    // rotateXZBy turns X towards Z (about -Y).
    void rotateXYBy(f64 degrees, const vector3d& center = vector3d())
    {
        rotateInPlane(X, Y, center.X, center.Y, degrees);
    }

    void rotateYZBy(f64 degrees, const vector3d& center = vector3d())
    {
        rotateInPlane(Y, Z, center.Y, center.Z, degrees);
    }

    void rotateXZBy(f64 degrees, const vector3d& center = vector3d())
    {
        rotateInPlane(X, Z, center.X, center.Z, degrees);
    }

    // Interpolation: d = 1 gives this vector, d = 0 gives other.
    vector3d getInterpolated(const vector3d& other, f64 d) const
    {
        const f64 inv = 1.0 - d;
        return vector3d(static_cast<T>(other.X * inv + X * d), static_cast<T>(other.Y * inv + Y * d),
                        static_cast<T>(other.Z * inv + Z * d));
    }

    // Quadratic Bezier from this vector (d = 0) through v2 to v3 (d = 1).
    vector3d getInterpolated_quadratic(const vector3d& v2, const vector3d& v3, f64 d) const
    {
        const f64 inv = 1.0 - d;
        const f64 m0 = inv * inv;
        const f64 m1 = 2.0 * d * inv;
        const f64 m2 = d * d;
        return vector3d(static_cast<T>(X * m0 + v2.X * m1 + v3.X * m2), static_cast<T>(Y * m0 + v2.Y * m1 + v3.Y * m2),
                        static_cast<T>(Z * m0 + v2.Z * m1 + v3.Z * m2));
    }

    // Sets this vector to a + (b - a) * (1 - d): d = 1 gives a, d = 0 gives b.
    vector3d& interpolate(const vector3d& a, const vector3d& b, f64 d) { return *this = a.getInterpolated(b, d); }

    // Euler angles in degrees (X pitch, Y yaw, Z 0) of the rotation that
    // turns (0, 0, 1) into this direction, in the convention of
    // CMatrix4::setRotationDegrees.
    vector3d getHorizontalAngle() const
    {
        const f64 x = X, y = Y, z = Z;
        const f64 yaw = std::atan2(x, z) * RADTODEG64;
        const f64 pitch = std::atan2(-y, std::sqrt(x * x + z * z)) * RADTODEG64;
        return vector3d(static_cast<T>(pitch), static_cast<T>(yaw), T(0));
    }

    void getAs4Values(T* out) const
    {
        out[0] = X;
        out[1] = Y;
        out[2] = Z;
        out[3] = T(0);
    }

    T X;
    T Y;
    T Z;

private:
    static void rotateInPlane(T& a, T& b, T centerA, T centerB, f64 degrees)
    {
        const f64 radians = degrees * DEGTORAD64;
        const f64 cs = std::cos(radians);
        const f64 sn = std::sin(radians);
        const f64 da = static_cast<f64>(a - centerA);
        const f64 db = static_cast<f64>(b - centerB);
        a = static_cast<T>(da * cs - db * sn + centerA);
        b = static_cast<T>(da * sn + db * cs + centerB);
    }
};

template <class S, class T>
constexpr vector3d<T> operator*(S scalar, const vector3d<T>& v)
{
    return v * static_cast<T>(scalar);
}

using vector3df = vector3d<f32>;
using vector3di = vector3d<s32>;

} // namespace core
} // namespace engine
