#pragma once
// 4x4 transformation matrix.
//
// Conventions (the whole engine relies on them):
// - Sixteen elements M0..M15 in the engine's row-vector order: row r holds
//   elements 4r..4r+3, so (*this)(r, c) is element 4r + c. A point is a row
//   vector multiplied from the left: (x, y, z) maps to
//     x' = x M0 + y M4 + z M8 + M12, y' = x M1 + y M5 + z M9 + M13,
//     z' = x M2 + y M6 + z M10 + M14.
//   Rows 0..2 are the transformed X, Y and Z axes and row 3 (elements 12..14)
//   the translation. The memory is exactly what glLoadMatrixf expects.
// - A * B is the matrix that applies B first and then A:
//   (A * B)[4j + i] = sum over k of A[4k + i] B[4j + k]. A child's world
//   matrix is parent * relative.
// - The flag DefinitelyIdentityMatrix is true only while the matrix is known
//   to be the identity. Products short-cut on it: multiplying by a flagged
//   matrix leaves the target unchanged, a flagged target takes a copy of the
//   other operand, and inverting a flagged matrix copies it. Every write
//   clears it, including element access through a non-const reference: read
//   through a const reference to keep it.
// - Euler angles (setRotationRadians and friends) rotate about X first, then
//   Y, then Z, each counter-clockwise when looking down the axis towards the
//   origin: setRotationRadians((0, 0, a)) has row 0 = (cos a, sin a, 0) and
//   row 1 = (-sin a, cos a, 0).
// - Projections map depth to [0, 1] between the near and far planes, as the
//   camera does; LH looks along +Z, RH along -Z.
// - Texture matrices transform 2D coordinates as
//   u' = M0 u + M4 v + M8, v' = M1 u + M5 v + M9 (translation in 8 and 9).

#include "core/aabbox3d.h"
#include "core/plane3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"

namespace engine {
namespace core {

template <class T>
class CMatrix4
{
public:
    enum eConstructor
    {
        EM4CONST_NOTHING = 0,
        EM4CONST_COPY,
        EM4CONST_IDENTITY,
        EM4CONST_TRANSPOSED,
        EM4CONST_INVERSE,
        EM4CONST_INVERSE_TRANSPOSED
    };

    // The identity, flagged as such.
    constexpr CMatrix4() : M{ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, DefinitelyIdentityMatrix(true) { }

    // EM4CONST_NOTHING leaves the elements undefined for a caller that fills
    // all sixteen; every other mode gives the identity.
    explicit CMatrix4(eConstructor constructor);

    // Built from another matrix: nothing, copy, identity, transposed, inverse
    // or inverse-transposed. The inverse modes give the zero matrix when the
    // other matrix is singular.
    CMatrix4(const CMatrix4& other, eConstructor constructor);

    CMatrix4(const CMatrix4&) = default;
    CMatrix4& operator=(const CMatrix4&) = default;

    T& operator()(u32 row, u32 col)
    {
        DefinitelyIdentityMatrix = false;
        return M[row * 4 + col];
    }
    const T& operator()(u32 row, u32 col) const { return M[row * 4 + col]; }

    T& operator[](u32 index)
    {
        DefinitelyIdentityMatrix = false;
        return M[index];
    }
    const T& operator[](u32 index) const { return M[index]; }

    const T* pointer() const { return M; }
    T* pointer()
    {
        DefinitelyIdentityMatrix = false;
        return M;
    }

    // Copies sixteen elements in storage order.
    CMatrix4& setM(const T* data);

    constexpr bool getDefinitelyIdentityMatrix() const { return DefinitelyIdentityMatrix; }
    void setDefinitelyIdentityMatrix(bool isDefinitelyIdentity) { DefinitelyIdentityMatrix = isDefinitelyIdentity; }

    // Exact comparison of the elements.
    bool operator==(const CMatrix4& other) const;
    bool operator!=(const CMatrix4& other) const { return !(*this == other); }

    CMatrix4 operator+(const CMatrix4& other) const;
    CMatrix4 operator-(const CMatrix4& other) const;
    CMatrix4 operator*(T scalar) const;
    CMatrix4& operator*=(T scalar);

    CMatrix4 operator*(const CMatrix4& other) const;
    CMatrix4& operator*=(const CMatrix4& other);

    // this = a * b, with the identity short-cuts; neither may be this.
    CMatrix4& setbyproduct(const CMatrix4& a, const CMatrix4& b);
    // this = a * b, the full product whatever the flags; neither may be this.
    CMatrix4& setbyproduct_nocheck(const CMatrix4& a, const CMatrix4& b);

    CMatrix4& makeIdentity();
    // True when flagged, or when every element is within 0.000001 of the
    // identity.
    bool isIdentity() const;

    CMatrix4& setTranslation(const vector3d<T>& translation);
    vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }
    CMatrix4& setInverseTranslation(const vector3d<T>& translation) { return setTranslation(-translation); }

    // Write the upper 3x3 only (translation and the fourth column stay).
    CMatrix4& setRotationRadians(const vector3d<T>& rotation);
    CMatrix4& setRotationDegrees(const vector3d<T>& rotation) { return setRotationRadians(rotation * T(DEGTORAD)); }
    // Euler angles in degrees (X and Z in (-180, 180], Y in [-90, 90]) of the
    // rotation part, with any scale divided out; the inverse of
    // setRotationDegrees.
    vector3d<T> getRotationDegrees() const;

    // Writes the diagonal (M0, M5, M10): the scale of a matrix without
    // rotation.
    CMatrix4& setScale(const vector3d<T>& scale);
    CMatrix4& setScale(T scale) { return setScale(vector3d<T>(scale, scale, scale)); }
    // Lengths of the three axis rows.
    vector3d<T> getScale() const;

    // Points (rotation, scale and translation).
    void transformVect(vector3d<T>& vect) const;
    void transformVect(vector3d<T>& out, const vector3d<T>& in) const;
    // Homogeneous result (x, y, z, w) of the point (in, 1).
    void transformVect(T* out4, const vector3d<T>& in) const;

    // Directions (rotation and scale only).
    void rotateVect(vector3d<T>& vect) const;
    void rotateVect(vector3d<T>& out, const vector3d<T>& in) const;
    // By the transposed 3x3: the inverse rotation for a pure rotation.
    void inverseRotateVect(vector3d<T>& vect) const;

    void translateVect(vector3d<T>& vect) const;
    void inverseTranslateVect(vector3d<T>& vect) const;

    // Maps a plane through the matrix: a member point as a point, the normal
    // by the inverse transpose, renormalised.
    void transformPlane(plane3d<T>& plane) const;
    void transformPlane(const plane3d<T>& in, plane3d<T>& out) const;

    // Transforms the two edges and re-orders each axis: exact for rotations
    // by multiples of 90 degrees, scales and translations.
    void transformBox(aabbox3d<T>& box) const;
    // The tight box around the transformed box, for any affine matrix.
    void transformBoxEx(aabbox3d<T>& box) const;

    // Full inverse (adjugate over determinant). Returns false and leaves out
    // untouched when |determinant| <= 0.000001. A flagged matrix is copied.
    bool getInverse(CMatrix4& out) const;
    // Inverts in place; false (and unchanged) when singular.
    bool makeInverse();
    // Inverse of a rotation-and-translation matrix (transposed 3x3, turned
    // back translation): cheaper, and wrong for any scale or projection.
    bool getInversePrimitive(CMatrix4& out) const;

    CMatrix4 getTransposed() const;
    void getTransposed(CMatrix4& out) const;

    CMatrix4& buildProjectionMatrixPerspectiveFovLH(f32 fieldOfViewRadians, f32 aspectRatio, f32 zNear, f32 zFar);
    CMatrix4& buildProjectionMatrixPerspectiveFovRH(f32 fieldOfViewRadians, f32 aspectRatio, f32 zNear, f32 zFar);
    CMatrix4& buildProjectionMatrixOrthoLH(f32 widthOfViewVolume, f32 heightOfViewVolume, f32 zNear, f32 zFar);
    CMatrix4& buildProjectionMatrixOrthoRH(f32 widthOfViewVolume, f32 heightOfViewVolume, f32 zNear, f32 zFar);

    // View matrices: LH looks along +Z of the view, RH along -Z. Columns 0, 1
    // and 2 of the 3x3 (elements i, 4 + i, 8 + i) hold the view's X, Y and Z
    // axes in world space; the view's X axis is up x Z.
    CMatrix4& buildCameraLookAtMatrixLH(const vector3d<T>& position, const vector3d<T>& target,
                                        const vector3d<T>& upVector);
    CMatrix4& buildCameraLookAtMatrixRH(const vector3d<T>& position, const vector3d<T>& target,
                                        const vector3d<T>& upVector);

    // Texture matrix that rotates coordinates by rotateRad about
    // rotationCenter, then scales them, then translates them:
    // u' = su (c (u - cu) - s (v - cv) + cu) + tu,
    // v' = sv (s (u - cu) + c (v - cv) + cv) + tv.
    CMatrix4& buildTextureTransform(f32 rotateRad, const vector2d<T>& rotationCenter, const vector2d<T>& translate,
                                    const vector2d<T>& scale);

private:
    CMatrix4& setZero();
    CMatrix4& buildCameraLookAt(const vector3d<T>& position, const vector3d<T>& zAxis, const vector3d<T>& upVector);
    CMatrix4& buildPerspective(f32 fieldOfViewRadians, f32 aspectRatio, f32 depthScale, f32 depthOffset, f32 wFromZ);

    T M[16];
    bool DefinitelyIdentityMatrix;
};

template <class T>
CMatrix4<T>::CMatrix4(eConstructor constructor) : DefinitelyIdentityMatrix(false)
{
    if (constructor != EM4CONST_NOTHING)
        makeIdentity();
}

template <class T>
CMatrix4<T>::CMatrix4(const CMatrix4& other, eConstructor constructor) : DefinitelyIdentityMatrix(false)
{
    switch (constructor) {
    case EM4CONST_NOTHING:
        break;
    case EM4CONST_COPY:
        *this = other;
        break;
    case EM4CONST_IDENTITY:
        makeIdentity();
        break;
    case EM4CONST_TRANSPOSED:
        other.getTransposed(*this);
        break;
    case EM4CONST_INVERSE:
        if (!other.getInverse(*this))
            setZero();
        break;
    case EM4CONST_INVERSE_TRANSPOSED: {
        CMatrix4 inverse(EM4CONST_NOTHING);
        if (other.getInverse(inverse))
            inverse.getTransposed(*this);
        else
            setZero();
        break;
    }
    }
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setM(const T* data)
{
    for (u32 i = 0; i < 16; ++i)
        M[i] = data[i];
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
bool CMatrix4<T>::operator==(const CMatrix4& other) const
{
    if (DefinitelyIdentityMatrix && other.DefinitelyIdentityMatrix)
        return true;
    for (u32 i = 0; i < 16; ++i)
        if (M[i] != other.M[i])
            return false;
    return true;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator+(const CMatrix4& other) const
{
    CMatrix4 result(EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        result.M[i] = M[i] + other.M[i];
    return result;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator-(const CMatrix4& other) const
{
    CMatrix4 result(EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        result.M[i] = M[i] - other.M[i];
    return result;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator*(T scalar) const
{
    CMatrix4 result(EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        result.M[i] = M[i] * scalar;
    return result;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::operator*=(T scalar)
{
    for (u32 i = 0; i < 16; ++i)
        M[i] *= scalar;
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator*(const CMatrix4& other) const
{
    if (other.DefinitelyIdentityMatrix)
        return *this;
    if (DefinitelyIdentityMatrix)
        return other;
    CMatrix4 result(EM4CONST_NOTHING);
    return result.setbyproduct_nocheck(*this, other);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::operator*=(const CMatrix4& other)
{
    if (other.DefinitelyIdentityMatrix)
        return *this;
    if (DefinitelyIdentityMatrix)
        return *this = other;
    CMatrix4 product(EM4CONST_NOTHING);
    product.setbyproduct_nocheck(*this, other);
    return *this = product;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setbyproduct(const CMatrix4& a, const CMatrix4& b)
{
    if (a.DefinitelyIdentityMatrix)
        return *this = b;
    if (b.DefinitelyIdentityMatrix)
        return *this = a;
    return setbyproduct_nocheck(a, b);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setbyproduct_nocheck(const CMatrix4& a, const CMatrix4& b)
{
    for (u32 j = 0; j < 4; ++j)
        for (u32 i = 0; i < 4; ++i)
            M[4 * j + i] = a.M[i] * b.M[4 * j] + a.M[4 + i] * b.M[4 * j + 1] + a.M[8 + i] * b.M[4 * j + 2] +
                a.M[12 + i] * b.M[4 * j + 3];
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::makeIdentity()
{
    setZero();
    M[0] = M[5] = M[10] = M[15] = T(1);
    DefinitelyIdentityMatrix = true;
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setZero()
{
    for (T& element : M)
        element = T(0);
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
bool CMatrix4<T>::isIdentity() const
{
    if (DefinitelyIdentityMatrix)
        return true;
    for (u32 i = 0; i < 16; ++i) {
        const T expected = (i % 5 == 0) ? T(1) : T(0);
        if (!equals(M[i], expected))
            return false;
    }
    return true;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setTranslation(const vector3d<T>& translation)
{
    M[12] = translation.X;
    M[13] = translation.Y;
    M[14] = translation.Z;
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setRotationRadians(const vector3d<T>& rotation)
{
    const f64 cx = std::cos(rotation.X), sx = std::sin(rotation.X);
    const f64 cy = std::cos(rotation.Y), sy = std::sin(rotation.Y);
    const f64 cz = std::cos(rotation.Z), sz = std::sin(rotation.Z);

    M[0] = T(cy * cz);
    M[1] = T(cy * sz);
    M[2] = T(-sy);

    M[4] = T(sx * sy * cz - cx * sz);
    M[5] = T(sx * sy * sz + cx * cz);
    M[6] = T(sx * cy);

    M[8] = T(cx * sy * cz + sx * sz);
    M[9] = T(cx * sy * sz - sx * cz);
    M[10] = T(cx * cy);

    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
vector3d<T> CMatrix4<T>::getRotationDegrees() const
{
    const vector3d<T> scale = getScale();
    // A zero axis carries no rotation to recover; leave it unscaled.
    const f64 invX = scale.X != 0 ? 1.0 / scale.X : 1.0;
    const f64 invY = scale.Y != 0 ? 1.0 / scale.Y : 1.0;
    const f64 invZ = scale.Z != 0 ? 1.0 / scale.Z : 1.0;

    const f64 y = -std::asin(clamp(M[2] * invX, -1.0, 1.0));
    f64 x, z;
    if (std::fabs(std::cos(y)) > ROUNDING_ERROR_f64) {
        x = std::atan2(M[6] * invY, M[10] * invZ);
        z = std::atan2(M[1] * invX, M[0] * invX);
    } else {
        // Gimbal lock: X and Z turn about the same axis; put it all in Z.
        x = 0.0;
        z = std::atan2(-M[4] * invY, M[5] * invY);
    }
    return vector3d<T>(T(x * RADTODEG64), T(y * RADTODEG64), T(z * RADTODEG64));
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setScale(const vector3d<T>& scale)
{
    M[0] = scale.X;
    M[5] = scale.Y;
    M[10] = scale.Z;
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
vector3d<T> CMatrix4<T>::getScale() const
{
    return vector3d<T>(vector3d<T>(M[0], M[1], M[2]).getLength(), vector3d<T>(M[4], M[5], M[6]).getLength(),
                       vector3d<T>(M[8], M[9], M[10]).getLength());
}

template <class T>
void CMatrix4<T>::transformVect(vector3d<T>& vect) const
{
    const vector3d<T> in(vect);
    transformVect(vect, in);
}

template <class T>
void CMatrix4<T>::transformVect(vector3d<T>& out, const vector3d<T>& in) const
{
    out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
    out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
    out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
}

template <class T>
void CMatrix4<T>::transformVect(T* out4, const vector3d<T>& in) const
{
    for (u32 i = 0; i < 4; ++i)
        out4[i] = in.X * M[i] + in.Y * M[4 + i] + in.Z * M[8 + i] + M[12 + i];
}

template <class T>
void CMatrix4<T>::rotateVect(vector3d<T>& vect) const
{
    const vector3d<T> in(vect);
    rotateVect(vect, in);
}

template <class T>
void CMatrix4<T>::rotateVect(vector3d<T>& out, const vector3d<T>& in) const
{
    out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8];
    out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9];
    out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10];
}

template <class T>
void CMatrix4<T>::inverseRotateVect(vector3d<T>& vect) const
{
    const vector3d<T> in(vect);
    vect.X = in.X * M[0] + in.Y * M[1] + in.Z * M[2];
    vect.Y = in.X * M[4] + in.Y * M[5] + in.Z * M[6];
    vect.Z = in.X * M[8] + in.Y * M[9] + in.Z * M[10];
}

template <class T>
void CMatrix4<T>::translateVect(vector3d<T>& vect) const
{
    vect += getTranslation();
}

template <class T>
void CMatrix4<T>::inverseTranslateVect(vector3d<T>& vect) const
{
    vect -= getTranslation();
}

template <class T>
void CMatrix4<T>::transformPlane(plane3d<T>& plane) const
{
    const plane3d<T> in(plane);
    transformPlane(in, plane);
}

template <class T>
void CMatrix4<T>::transformPlane(const plane3d<T>& in, plane3d<T>& out) const
{
    const T lengthSQ = in.Normal.getLengthSQ();
    if (lengthSQ == 0) {
        out = in;
        return;
    }
    vector3d<T> member = in.Normal * (-in.D / lengthSQ);
    transformVect(member);

    vector3d<T> normal(in.Normal);
    CMatrix4 inverse(EM4CONST_NOTHING);
    if (getInverse(inverse))
        inverse.inverseRotateVect(normal); // the inverse transpose's rotateVect
    else
        rotateVect(normal);
    normal.normalize();
    out.setPlane(member, normal);
}

template <class T>
void CMatrix4<T>::transformBox(aabbox3d<T>& box) const
{
    if (DefinitelyIdentityMatrix)
        return;
    transformVect(box.MinEdge);
    transformVect(box.MaxEdge);
    box.repair();
}

template <class T>
void CMatrix4<T>::transformBoxEx(aabbox3d<T>& box) const
{
    if (DefinitelyIdentityMatrix)
        return;
    const T inMin[3] = { box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z };
    const T inMax[3] = { box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z };
    T outMin[3] = { M[12], M[13], M[14] };
    T outMax[3] = { M[12], M[13], M[14] };
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 3; ++j) {
            const T a = M[4 * j + i] * inMin[j];
            const T b = M[4 * j + i] * inMax[j];
            outMin[i] += min_(a, b);
            outMax[i] += max_(a, b);
        }
    }
    box.MinEdge.set(outMin[0], outMin[1], outMin[2]);
    box.MaxEdge.set(outMax[0], outMax[1], outMax[2]);
}

template <class T>
bool CMatrix4<T>::getInverse(CMatrix4& out) const
{
    if (DefinitelyIdentityMatrix) {
        out = *this;
        return true;
    }
    const T* m = M;
    const T s0 = m[0] * m[5] - m[4] * m[1];
    const T s1 = m[0] * m[6] - m[4] * m[2];
    const T s2 = m[0] * m[7] - m[4] * m[3];
    const T s3 = m[1] * m[6] - m[5] * m[2];
    const T s4 = m[1] * m[7] - m[5] * m[3];
    const T s5 = m[2] * m[7] - m[6] * m[3];
    const T c5 = m[10] * m[15] - m[14] * m[11];
    const T c4 = m[9] * m[15] - m[13] * m[11];
    const T c3 = m[9] * m[14] - m[13] * m[10];
    const T c2 = m[8] * m[15] - m[12] * m[11];
    const T c1 = m[8] * m[14] - m[12] * m[10];
    const T c0 = m[8] * m[13] - m[12] * m[9];

    const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (iszero(det))
        return false;
    const T inv = T(1) / det;

    out.M[0] = (m[5] * c5 - m[6] * c4 + m[7] * c3) * inv;
    out.M[1] = (-m[1] * c5 + m[2] * c4 - m[3] * c3) * inv;
    out.M[2] = (m[13] * s5 - m[14] * s4 + m[15] * s3) * inv;
    out.M[3] = (-m[9] * s5 + m[10] * s4 - m[11] * s3) * inv;

    out.M[4] = (-m[4] * c5 + m[6] * c2 - m[7] * c1) * inv;
    out.M[5] = (m[0] * c5 - m[2] * c2 + m[3] * c1) * inv;
    out.M[6] = (-m[12] * s5 + m[14] * s2 - m[15] * s1) * inv;
    out.M[7] = (m[8] * s5 - m[10] * s2 + m[11] * s1) * inv;

    out.M[8] = (m[4] * c4 - m[5] * c2 + m[7] * c0) * inv;
    out.M[9] = (-m[0] * c4 + m[1] * c2 - m[3] * c0) * inv;
    out.M[10] = (m[12] * s4 - m[13] * s2 + m[15] * s0) * inv;
    out.M[11] = (-m[8] * s4 + m[9] * s2 - m[11] * s0) * inv;

    out.M[12] = (-m[4] * c3 + m[5] * c1 - m[6] * c0) * inv;
    out.M[13] = (m[0] * c3 - m[1] * c1 + m[2] * c0) * inv;
    out.M[14] = (-m[12] * s3 + m[13] * s1 - m[14] * s0) * inv;
    out.M[15] = (m[8] * s3 - m[9] * s1 + m[10] * s0) * inv;

    out.DefinitelyIdentityMatrix = false;
    return true;
}

template <class T>
bool CMatrix4<T>::makeInverse()
{
    CMatrix4 inverse(EM4CONST_NOTHING);
    if (!getInverse(inverse))
        return false;
    *this = inverse;
    return true;
}

template <class T>
bool CMatrix4<T>::getInversePrimitive(CMatrix4& out) const
{
    if (DefinitelyIdentityMatrix) {
        out = *this;
        return true;
    }
    for (u32 row = 0; row < 3; ++row) {
        for (u32 col = 0; col < 3; ++col)
            out.M[4 * row + col] = M[4 * col + row];
        out.M[4 * row + 3] = T(0);
    }
    for (u32 i = 0; i < 3; ++i)
        out.M[12 + i] = -(M[12] * M[4 * i] + M[13] * M[4 * i + 1] + M[14] * M[4 * i + 2]);
    out.M[15] = T(1);
    out.DefinitelyIdentityMatrix = false;
    return true;
}

template <class T>
CMatrix4<T> CMatrix4<T>::getTransposed() const
{
    CMatrix4 result(EM4CONST_NOTHING);
    getTransposed(result);
    return result;
}

template <class T>
void CMatrix4<T>::getTransposed(CMatrix4& out) const
{
    for (u32 row = 0; row < 4; ++row)
        for (u32 col = 0; col < 4; ++col)
            out.M[4 * row + col] = M[4 * col + row];
    out.DefinitelyIdentityMatrix = DefinitelyIdentityMatrix;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildPerspective(f32 fieldOfViewRadians, f32 aspectRatio, f32 depthScale, f32 depthOffset,
                                           f32 wFromZ)
{
    const f64 h = 1.0 / std::tan(fieldOfViewRadians * 0.5);
    setZero();
    M[0] = T(h / aspectRatio);
    M[5] = T(h);
    M[10] = T(depthScale);
    M[11] = T(wFromZ);
    M[14] = T(depthOffset);
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildProjectionMatrixPerspectiveFovLH(f32 fieldOfViewRadians, f32 aspectRatio, f32 zNear,
                                                                f32 zFar)
{
    return buildPerspective(fieldOfViewRadians, aspectRatio, zFar / (zFar - zNear), -zNear * zFar / (zFar - zNear),
                            1.0f);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildProjectionMatrixPerspectiveFovRH(f32 fieldOfViewRadians, f32 aspectRatio, f32 zNear,
                                                                f32 zFar)
{
    return buildPerspective(fieldOfViewRadians, aspectRatio, zFar / (zNear - zFar), zNear * zFar / (zNear - zFar),
                            -1.0f);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildProjectionMatrixOrthoLH(f32 widthOfViewVolume, f32 heightOfViewVolume, f32 zNear,
                                                       f32 zFar)
{
    setZero();
    M[0] = T(2 / widthOfViewVolume);
    M[5] = T(2 / heightOfViewVolume);
    M[10] = T(1 / (zFar - zNear));
    M[14] = T(zNear / (zNear - zFar));
    M[15] = T(1);
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildProjectionMatrixOrthoRH(f32 widthOfViewVolume, f32 heightOfViewVolume, f32 zNear,
                                                       f32 zFar)
{
    buildProjectionMatrixOrthoLH(widthOfViewVolume, heightOfViewVolume, zNear, zFar);
    M[10] = -M[10];
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildCameraLookAt(const vector3d<T>& position, const vector3d<T>& zAxis,
                                            const vector3d<T>& upVector)
{
    vector3d<T> z(zAxis);
    z.normalize();
    vector3d<T> x = upVector.crossProduct(z);
    x.normalize();
    const vector3d<T> y = z.crossProduct(x);

    const vector3d<T> axes[3] = { x, y, z };
    for (u32 i = 0; i < 3; ++i) {
        M[i] = axes[i].X;
        M[4 + i] = axes[i].Y;
        M[8 + i] = axes[i].Z;
        M[12 + i] = -axes[i].dotProduct(position);
    }
    M[3] = M[7] = M[11] = T(0);
    M[15] = T(1);
    DefinitelyIdentityMatrix = false;
    return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildCameraLookAtMatrixLH(const vector3d<T>& position, const vector3d<T>& target,
                                                    const vector3d<T>& upVector)
{
    return buildCameraLookAt(position, target - position, upVector);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildCameraLookAtMatrixRH(const vector3d<T>& position, const vector3d<T>& target,
                                                    const vector3d<T>& upVector)
{
    return buildCameraLookAt(position, position - target, upVector);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::buildTextureTransform(f32 rotateRad, const vector2d<T>& rotationCenter,
                                                const vector2d<T>& translate, const vector2d<T>& scale)
{
    const T c = T(std::cos(rotateRad));
    const T s = T(std::sin(rotateRad));
    const T cu = rotationCenter.X;
    const T cv = rotationCenter.Y;

    setZero();
    M[0] = c * scale.X;
    M[1] = s * scale.Y;
    M[4] = -s * scale.X;
    M[5] = c * scale.Y;
    M[8] = scale.X * (cu - c * cu + s * cv) + translate.X;
    M[9] = scale.Y * (cv - s * cu - c * cv) + translate.Y;
    M[10] = T(1);
    M[15] = T(1);
    return *this;
}

using matrix4 = CMatrix4<f32>;

// The identity, flagged; constant-initialised, so usable from any static
// initialiser.
inline constexpr matrix4 IdentityMatrix{};

} // namespace core
} // namespace engine
