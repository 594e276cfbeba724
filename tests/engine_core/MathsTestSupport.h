/*
 * Gives the maths tests short ways to build matrices and to compare matrices, vectors and
 * quaternions within a tolerance. The comparisons return an AssertionResult, so EXPECT_TRUE prints
 * the differing values and not just "false". The functions are inline because several test sources
 * include this header.
 */
#pragma once
// Builders and approximate comparisons shared by the maths tests.

#include "core/CMatrix4.h"
#include "core/quaternion.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace engine {
namespace core {
namespace maths_test {

// The list must hold 16 elements in storage order, since setM() gets only a pointer and cannot see
// the length. The matrix starts uninitialized because all of it is overwritten.
inline matrix4 fromElements(std::initializer_list<f32> elements)
{
    matrix4 m(matrix4::EM4CONST_NOTHING);
    return m.setM(elements.begin());
}

inline matrix4 translation(f32 x, f32 y, f32 z)
{
    // Starts as the identity, so setting the translation gives a pure translation; the two
    // builders below rely on the same.
    matrix4 m;
    return m.setTranslation(vector3df(x, y, z));
}

inline matrix4 scaling(f32 x, f32 y, f32 z)
{
    matrix4 m;
    return m.setScale(vector3df(x, y, z));
}

inline matrix4 rotationDegrees(f32 x, f32 y, f32 z)
{
    matrix4 m;
    return m.setRotationDegrees(vector3df(x, y, z));
}

inline ::testing::AssertionResult matricesNear(const matrix4& actual, const matrix4& expected, f32 tolerance = 1e-5f)
{
    // Stops at the first element out of tolerance and names its index, which tells whether the
    // rotation or the translation part is wrong.
    for (u32 i = 0; i < 16; ++i)
        if (!equals(actual[i], expected[i], tolerance))
            return ::testing::AssertionFailure()
                << "element " << i << " is " << actual[i] << ", expected " << expected[i];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult vectorsNear(const vector3df& actual, const vector3df& expected, f32 tolerance = 1e-5f)
{
    if (actual.equals(expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << "), expected ("
                                         << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
}

// Equal as rotations: q and -q describe the same one.
inline ::testing::AssertionResult sameRotation(const quaternion& actual, const quaternion& expected,
                                               f32 tolerance = 1e-5f)
{
    // Negating all four components keeps the rotation, so a match with either sign is enough.
    if (actual.equals(expected, tolerance) || actual.equals(expected * -1.0f, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ", " << actual.W
                                         << "), expected (" << expected.X << ", " << expected.Y << ", " << expected.Z
                                         << ", " << expected.W << ")";
}

} // namespace maths_test
} // namespace core
} // namespace engine
