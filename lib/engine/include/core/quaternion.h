#pragma once
// Rotation quaternion (X, Y, Z vector part, W scalar part): the rotation of
// every scene node.
//
// Conventions:
// - getMatrix builds the scene node's rotation matrix:
//     M0 = 1 - 2Y² - 2Z²  M1 = 2XY - 2ZW      M2 = 2XZ + 2YW
//     M4 = 2XY + 2ZW      M5 = 1 - 2X² - 2Z²  M6 = 2YZ - 2XW
//     M8 = 2XZ - 2YW      M9 = 2YZ + 2XW      M10 = 1 - 2X² - 2Y²
//   and the matrix constructor is its inverse. q * vector turns a vector the
//   same way as getMatrix().rotateVect, and (a * b).getMatrix() equals
//   a.getMatrix() * b.getMatrix(): like matrices, a * b applies b first.
// - Angle and axis: (axis sin(a/2), cos(a/2)). With the matrix above this
//   turns vectors by -a about the axis (clockwise looking down the axis).
// - Euler angles (radians) give the quaternion of the half-angle formula
//     X = sx cy cz - cx sy sz, Y = cx sy cz + sx cy sz,
//     Z = cx cy sz - sx sy cz, W = cx cy cz + sx sy sz,
//   and toEuler is its inverse. In these conventions getMatrix() of the
//   quaternion of Euler angles e is the transpose, so the inverse rotation,
//   of CMatrix4::setRotationRadians(e): nodes given Euler angles turn the
//   opposite way from a matrix built from the same angles. Node rotations
//   and the data files depend on this, so it is kept.

#include "core/CMatrix4.h"
#include "core/vector3d.h"

namespace engine {
namespace core {

class quaternion
{
public:
    constexpr quaternion() : X(0), Y(0), Z(0), W(1) { }
    constexpr quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) { }
    // From Euler angles in radians.
    explicit quaternion(const vector3df& eulerRadians) { set(eulerRadians); }
    // From the rotation part of a matrix (any scale is divided out).
    explicit quaternion(const matrix4& mat) { set(mat); }

    constexpr bool operator==(const quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
    constexpr bool operator!=(const quaternion& o) const { return !(*this == o); }

    bool equals(const quaternion& o, f32 tolerance = ROUNDING_ERROR_f32) const
    {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) && core::equals(Z, o.Z, tolerance) &&
            core::equals(W, o.W, tolerance);
    }

    constexpr quaternion operator+(const quaternion& o) const { return quaternion(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }
    constexpr quaternion operator*(f32 s) const { return quaternion(X * s, Y * s, Z * s, W * s); }
    quaternion& operator*=(f32 s) { return *this = *this * s; }

    // The rotation that applies o first and then this one.
    quaternion operator*(const quaternion& o) const;
    quaternion& operator*=(const quaternion& o) { return *this = *this * o; }

    // The vector turned by this rotation (as getMatrix().rotateVect would).
    vector3df operator*(const vector3df& v) const;

    constexpr f32 dotProduct(const quaternion& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }

    quaternion& set(f32 x, f32 y, f32 z, f32 w)
    {
        X = x;
        Y = y;
        Z = z;
        W = w;
        return *this;
    }

    // From Euler angles in radians (half angles, sines and cosines in double
    // precision, then normalised).
    quaternion& set(const vector3df& eulerRadians);
    // From the rotation part of a matrix, any scale divided out (the trace
    // method, then normalised).
    quaternion& set(const matrix4& mat);

    // Scales to unit length unless the squared length is exactly 1; the zero
    // quaternion stays zero.
    quaternion& normalize();

    quaternion& makeIdentity() { return set(0, 0, 0, 1); }
    // The inverse rotation of a unit quaternion (the conjugate).
    quaternion& makeInverse()
    {
        X = -X;
        Y = -Y;
        Z = -Z;
        return *this;
    }

    // The rotation matrix (translation zero, identity flag cleared). The
    // quaternion is used as stored, not normalised.
    matrix4 getMatrix() const;
    void getMatrix(matrix4& dest) const;

    // Euler angles in radians with set(vector3df) as inverse: X and Z in
    // [-pi, pi], Y in [-pi/2, pi/2]; at Y = +-pi/2 all of the turn goes to Z.
    void toEuler(vector3df& eulerRadians) const;

    // Spherical interpolation from q1 (time 0) to q2 (time 1) along the
    // shorter arc; nearly parallel inputs are mixed linearly and normalised.
    quaternion& slerp(quaternion q1, const quaternion& q2, f32 time);

    quaternion& fromAngleAxis(f32 angleRadians, const vector3df& axis);
    // Angle in radians and unit axis; a rotation with no usable axis gives
    // angle 0 about (0, 1, 0).
    void toAngleAxis(f32& angleRadians, vector3df& axis) const;

    // The shortest rotation that turns direction from into direction to.
    quaternion& rotationFromTo(vector3df from, vector3df to);

    f32 X;
    f32 Y;
    f32 Z;
    f32 W;
};

inline quaternion quaternion::operator*(const quaternion& o) const
{
    // The Hamilton product o x this: both matrices are transposed rotations,
    // so composing them reverses the factors.
    return quaternion(o.W * X + W * o.X + o.Y * Z - o.Z * Y, o.W * Y + W * o.Y + o.Z * X - o.X * Z,
                      o.W * Z + W * o.Z + o.X * Y - o.Y * X, o.W * W - o.X * X - o.Y * Y - o.Z * Z);
}

inline vector3df quaternion::operator*(const vector3df& v) const
{
    const vector3df u(X, Y, Z);
    const vector3df c = v.crossProduct(u);
    return v + c * (2.0f * W) + c.crossProduct(u) * 2.0f;
}

inline quaternion& quaternion::set(const vector3df& eulerRadians)
{
    const f64 hx = eulerRadians.X * 0.5, hy = eulerRadians.Y * 0.5, hz = eulerRadians.Z * 0.5;
    const f64 sx = std::sin(hx), cx = std::cos(hx);
    const f64 sy = std::sin(hy), cy = std::cos(hy);
    const f64 sz = std::sin(hz), cz = std::cos(hz);
    X = f32(sx * cy * cz - cx * sy * sz);
    Y = f32(cx * sy * cz + sx * cy * sz);
    Z = f32(cx * cy * sz - sx * sy * cz);
    W = f32(cx * cy * cz + sx * sy * sz);
    return normalize();
}

inline quaternion& quaternion::set(const matrix4& mat)
{
    // The trace method needs a pure rotation: divide each axis row by its
    // length first, or a rotated and scaled matrix gives a wrong turn.
    const vector3df scale = mat.getScale();
    const f32 inverse[3] = { scale.X != 0.0f ? 1.0f / scale.X : 1.0f, scale.Y != 0.0f ? 1.0f / scale.Y : 1.0f,
                             scale.Z != 0.0f ? 1.0f / scale.Z : 1.0f };
    f32 m[11];
    for (u32 i = 0; i < 11; ++i)
        m[i] = mat[i] * inverse[i / 4];
    const f32 trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        const f32 s = std::sqrt(trace + 1.0f);
        W = s * 0.5f;
        const f32 k = 0.5f / s;
        X = (m[9] - m[6]) * k;
        Y = (m[2] - m[8]) * k;
        Z = (m[4] - m[1]) * k;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const f32 s = std::sqrt(1.0f + m[0] - m[5] - m[10]);
        X = s * 0.5f;
        const f32 k = 0.5f / s;
        Y = (m[1] + m[4]) * k;
        Z = (m[2] + m[8]) * k;
        W = (m[9] - m[6]) * k;
    } else if (m[5] > m[10]) {
        const f32 s = std::sqrt(1.0f + m[5] - m[0] - m[10]);
        Y = s * 0.5f;
        const f32 k = 0.5f / s;
        X = (m[1] + m[4]) * k;
        Z = (m[6] + m[9]) * k;
        W = (m[2] - m[8]) * k;
    } else {
        const f32 s = std::sqrt(1.0f + m[10] - m[0] - m[5]);
        Z = s * 0.5f;
        const f32 k = 0.5f / s;
        X = (m[2] + m[8]) * k;
        Y = (m[6] + m[9]) * k;
        W = (m[4] - m[1]) * k;
    }
    return normalize();
}

inline quaternion& quaternion::normalize()
{
    const f32 n = X * X + Y * Y + Z * Z + W * W;
    if (n == 1.0f || n == 0.0f)
        return *this;
    const f32 length = std::sqrt(n);
    X /= length;
    Y /= length;
    Z /= length;
    W /= length;
    return *this;
}

inline matrix4 quaternion::getMatrix() const
{
    matrix4 m(matrix4::EM4CONST_NOTHING);
    getMatrix(m);
    return m;
}

inline void quaternion::getMatrix(matrix4& dest) const
{
    f32* m = dest.pointer();
    m[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
    m[1] = 2.0f * X * Y - 2.0f * Z * W;
    m[2] = 2.0f * X * Z + 2.0f * Y * W;
    m[3] = 0.0f;

    m[4] = 2.0f * X * Y + 2.0f * Z * W;
    m[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
    m[6] = 2.0f * Z * Y - 2.0f * X * W;
    m[7] = 0.0f;

    m[8] = 2.0f * X * Z - 2.0f * Y * W;
    m[9] = 2.0f * Z * Y + 2.0f * X * W;
    m[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
    m[11] = 0.0f;

    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

inline void quaternion::toEuler(vector3df& eulerRadians) const
{
    const f64 x = X, y = Y, z = Z, w = W;
    const f64 sinPitch = 2.0 * (w * y - x * z);
    if (sinPitch >= 1.0 - ROUNDING_ERROR_f32) {
        eulerRadians.set(0.0f, f32(PI64 / 2.0), f32(-2.0 * std::atan2(x, w)));
    } else if (sinPitch <= -1.0 + ROUNDING_ERROR_f32) {
        eulerRadians.set(0.0f, f32(-PI64 / 2.0), f32(2.0 * std::atan2(x, w)));
    } else {
        eulerRadians.set(f32(std::atan2(2.0 * (y * z + w * x), 1.0 - 2.0 * (x * x + y * y))), f32(std::asin(sinPitch)),
                         f32(std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (y * y + z * z))));
    }
}

inline quaternion& quaternion::slerp(quaternion q1, const quaternion& q2, f32 time)
{
    f32 d = q1.dotProduct(q2);
    if (d < 0.0f) {
        q1 *= -1.0f;
        d = -d;
    }
    if (1.0f - d >= 0.05f) {
        const f32 theta = std::acos(d);
        const f32 k = 1.0f / std::sin(theta);
        return *this = q1 * (std::sin((1.0f - time) * theta) * k) + q2 * (std::sin(time * theta) * k);
    }
    *this = q1 * (1.0f - time) + q2 * time;
    return normalize();
}

inline quaternion& quaternion::fromAngleAxis(f32 angleRadians, const vector3df& axis)
{
    const f32 half = 0.5f * angleRadians;
    const f32 s = std::sin(half);
    return set(axis.X * s, axis.Y * s, axis.Z * s, std::cos(half));
}

inline void quaternion::toAngleAxis(f32& angleRadians, vector3df& axis) const
{
    const f32 length = std::sqrt(X * X + Y * Y + Z * Z);
    if (iszero(length) || W > 1.0f || W < -1.0f) {
        angleRadians = 0.0f;
        axis.set(0.0f, 1.0f, 0.0f);
        return;
    }
    angleRadians = 2.0f * std::acos(W);
    axis.set(X / length, Y / length, Z / length);
}

inline quaternion& quaternion::rotationFromTo(vector3df from, vector3df to)
{
    from.normalize();
    to.normalize();
    const f32 d = from.dotProduct(to);
    if (d >= 1.0f - ROUNDING_ERROR_f32)
        return makeIdentity();
    if (d <= -1.0f + ROUNDING_ERROR_f32) {
        // Half a turn about any axis perpendicular to from.
        vector3df axis = vector3df(1.0f, 0.0f, 0.0f).crossProduct(from);
        if (axis.getLengthSQ() < ROUNDING_ERROR_f32)
            axis = vector3df(0.0f, 1.0f, 0.0f).crossProduct(from);
        return fromAngleAxis(PI, axis.normalize());
    }
    // The axis is to x from (not from x to) because these quaternions turn
    // vectors by minus their angle.
    const vector3df axis = to.crossProduct(from);
    set(axis.X, axis.Y, axis.Z, 1.0f + d);
    return normalize();
}

} // namespace core
} // namespace engine
