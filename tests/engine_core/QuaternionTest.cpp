/*
 * Pins down the conventions of the engine's quaternion by comparing it with matrix4, with Euler
 * angles, with angle and axis, and with hand-worked components. Angles are written in degrees and
 * converted before they reach the quaternion, which works in radians. Many results are compared
 * with sameRotation instead of component by component, because q and -q describe the same rotation
 * and a conversion may return either.
 */
#include "MathsTestSupport.h"

#include <cmath>

using namespace engine;
using namespace engine::core;
using namespace engine::core::maths_test;

namespace {

const f32 kSqrtHalf = std::sqrt(0.5f);

vector3df radians(f32 x, f32 y, f32 z)
{
    return vector3df(x, y, z) * DEGTORAD;
}

// Y stays within 90 degrees either way and X and Z within 180, so toEuler can give back the same
// triple. { 0, 90, 0 } lies on the gimbal lock but still survives, since the X that is forced to 0
// there was 0 already.
const vector3df kEulerDegrees[] = {
    { 0, 0, 0 },    { 90, 0, 0 },     { 0, 90, 0 },       { 0, 0, 90 },
    { 10, 20, 30 }, { -45, 30, 160 }, { 170, -60, -100 }, { 5, -85, 5 },
};

TEST(QuaternionTest, MatrixElements)
{
    // The scene node's rotation matrix.
    const quaternion q(0.1f, 0.2f, 0.3f, 0.9f);
    // The squared length of q is 0.95, not 1, and the expected elements use it as it stands: the
    // first is 1 - 2 * 0.13 = 0.74. Normalising inside getMatrix would change them.
    const matrix4 m = q.getMatrix();
    EXPECT_TRUE(matricesNear(
        m,
        fromElements({ 1 - 2 * (0.04f + 0.09f), 2 * (0.02f - 0.27f), 2 * (0.03f + 0.18f), 0, 2 * (0.02f + 0.27f),
                       1 - 2 * (0.01f + 0.09f), 2 * (0.06f - 0.09f), 0, 2 * (0.03f - 0.18f), 2 * (0.06f + 0.09f),
                       1 - 2 * (0.01f + 0.04f), 0, 0, 0, 0, 1 })));
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());

    // Starting from a translation shows that each element is written, the translation included.
    // The identity flag must stay false even though the values now equal the identity.
    matrix4 overwritten = translation(1, 2, 3);
    quaternion().getMatrix(overwritten);
    EXPECT_TRUE(matricesNear(overwritten, IdentityMatrix));
    EXPECT_FALSE(overwritten.getDefinitelyIdentityMatrix());
}

TEST(QuaternionTest, FromEulerAngles)
{
    // The case with two angles fixes the order of multiplication: the same two quarter turns
    // combined the other way round would give +0.5 for Z. The half turn has W = cos(90 degrees) =
    // 0.
    const struct
    {
        vector3df degrees;
        quaternion expected;
    } cases[] = {
        { { 0, 0, 0 }, { 0, 0, 0, 1 } },
        { { 90, 0, 0 }, { kSqrtHalf, 0, 0, kSqrtHalf } },
        { { 0, 90, 0 }, { 0, 0.7071068f, 0, 0.7071068f } },
        { { 0, 0, 90 }, { 0, 0, kSqrtHalf, kSqrtHalf } },
        { { 90, 90, 0 }, { 0.5f, 0.5f, -0.5f, 0.5f } },
        { { 0, 0, 180 }, { 0, 0, 1, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees.X << ", " << c.degrees.Y << ", " << c.degrees.Z);
        const quaternion q(c.degrees * DEGTORAD);
        EXPECT_TRUE(q.equals(c.expected, 1e-6f));
    }
}

// The quaternion of Euler angles e turns vectors by the inverse of the
// matrix of the same angles, and is the product of its three single-axis
// quaternions in X, Y, Z order.
TEST(QuaternionTest, EulerQuaternionAgreesWithEulerMatrix)
{
    for (const vector3df& d : kEulerDegrees) {
        SCOPED_TRACE(::testing::Message() << d.X << ", " << d.Y << ", " << d.Z);
        const quaternion q(d * DEGTORAD);
        const matrix4 euler = rotationDegrees(d.X, d.Y, d.Z);
        // For a pure rotation the transpose is the inverse, so the two matrices must be transposes
        // of each other.
        EXPECT_TRUE(matricesNear(q.getMatrix(), euler.getTransposed()));

        quaternion inverse(q);
        inverse.makeInverse();
        // rotateVect with one argument overwrites it, so the matrix gets its own copy of v.
        vector3df v(0.3f, -1.2f, 2.5f), viaMatrix(v);
        euler.rotateVect(viaMatrix);
        EXPECT_TRUE(vectorsNear(inverse * v, viaMatrix, 1e-5f));

        const quaternion composed =
            quaternion(radians(d.X, 0, 0)) * quaternion(radians(0, d.Y, 0)) * quaternion(radians(0, 0, d.Z));
        EXPECT_TRUE(sameRotation(composed, q));
    }
}

TEST(QuaternionTest, EulerRoundTrip)
{
    for (const vector3df& d : kEulerDegrees) {
        SCOPED_TRACE(::testing::Message() << d.X << ", " << d.Y << ", " << d.Z);
        vector3df back;
        quaternion(d * DEGTORAD).toEuler(back);
        EXPECT_TRUE(vectorsNear(back * RADTODEG, d, 2e-3f));
    }
}

TEST(QuaternionTest, EulerAtGimbalLockKeepsTheRotation)
{
    // With Y at 90 degrees either way, X and Z turn about the same line and cannot be told apart.
    // toEuler then sets X to exactly 0 and leaves the whole turn to Z, so the angles differ from
    // 30 and 40 and only the rotation can be compared.
    for (const f32 pitch : { 90.0f, -90.0f }) {
        const quaternion q(radians(30, pitch, 40));
        vector3df e;
        q.toEuler(e);
        EXPECT_EQ(e.X, 0.0f);
        EXPECT_NEAR(e.Y * RADTODEG, pitch, 1e-3f);
        EXPECT_TRUE(sameRotation(quaternion(e), q, 1e-5f));
    }
}

TEST(QuaternionTest, MatrixRoundTripThroughEveryBranch)
{
    // Near a half turn W almost vanishes: at 179 degrees it is cos(89.5 degrees), about 0.009, and
    // the trace of the 3x3 part is about -1. Dividing by W would lose precision there, so the
    // conversion has to start from the largest of X, Y and Z.
    const quaternion cases[] = {
        quaternion(radians(10, 20, 30)), // positive trace
        quaternion(radians(179, 0, 0)), // X dominant
        quaternion(radians(0, 179, 0)), // Y dominant
        quaternion(radians(0, 0, 179)), // Z dominant
        quaternion(radians(-160, 50, -120)),
    };
    for (const quaternion& q : cases)
        EXPECT_TRUE(sameRotation(quaternion(q.getMatrix()), q));
}

TEST(QuaternionTest, ScaleIsDividedOutOfTheMatrix)
{
    const quaternion q(radians(0, 0, 90));
    // The uneven scale shows that each axis is divided by its own length; one common factor would
    // pass only the first case.
    for (const matrix4& scale : { scaling(2, 2, 2), scaling(0.5f, 3, 7) }) {
        const quaternion fromScaled(q.getMatrix() * scale);
        EXPECT_NEAR(fromScaled.dotProduct(fromScaled), 1.0f, 1e-6f);
        EXPECT_TRUE(sameRotation(fromScaled, q));
    }
}

TEST(QuaternionTest, ProductComposesLikeMatrices)
{
    // Turns about several axes do not commute, so swapping the operands on one side would fail
    // this comparison.
    const quaternion a(radians(10, 70, -30));
    const quaternion b(radians(-50, 20, 110));
    EXPECT_TRUE(matricesNear((a * b).getMatrix(), a.getMatrix() * b.getMatrix()));
    EXPECT_TRUE(sameRotation(a * quaternion(), a));
    EXPECT_TRUE(sameRotation(quaternion() * a, a));

    quaternion inverse(a);
    inverse.makeInverse();
    EXPECT_TRUE(sameRotation(a * inverse, quaternion()));
}

TEST(QuaternionTest, VectorRotationMatchesMatrix)
{
    const quaternion q(radians(25, -35, 145));
    const vector3df v(1, -2, 3);
    vector3df expected;
    q.getMatrix().rotateVect(expected, v);
    EXPECT_TRUE(vectorsNear(q * v, expected));

    // A positive angle about an axis turns vectors clockwise about it.
    quaternion quarter;
    quarter.fromAngleAxis(PI / 2, vector3df(0, 0, 1));
    EXPECT_TRUE(vectorsNear(quarter * vector3df(1, 0, 0), vector3df(0, -1, 0)));
}

TEST(QuaternionTest, Slerp)
{
    const quaternion identity;
    const quaternion halfTurnZ(0, 0, 1, 0);
    quaternion q;
    EXPECT_TRUE(q.slerp(identity, halfTurnZ, 0.5f).equals(quaternion(0, 0, kSqrtHalf, kSqrtHalf), 1e-6f));

    // Both ends are the same rotation with opposite signs. slerp flips the start to the side of
    // the end, so the result is minusA for each t, even at 0 where a itself might be expected.
    const quaternion a(radians(10, 20, 30));
    const quaternion minusA = a * -1.0f;
    for (const f32 t : { 0.0f, 0.3f, 1.0f })
        EXPECT_TRUE(q.slerp(a, minusA, t).equals(minusA, 1e-6f));

    const quaternion b(radians(-40, 80, 5));
    EXPECT_TRUE(sameRotation(q.slerp(a, b, 0.0f), a));
    EXPECT_TRUE(sameRotation(q.slerp(a, b, 1.0f), b));

    // Nearly parallel: the linear mix, normalised.
    const quaternion c(radians(10, 20, 31));
    q.slerp(a, c, 0.5f);
    // The two are half a degree apart as 4D vectors, so an unnormalised midpoint would have a
    // squared length about 0.00002 short of 1, well outside this tolerance.
    EXPECT_NEAR(q.dotProduct(q), 1.0f, 1e-6f);
    EXPECT_TRUE(sameRotation(q, quaternion(radians(10, 20, 30.5f)), 1e-4f));
}

TEST(QuaternionTest, AngleAxisRoundTrip)
{
    quaternion q;
    q.fromAngleAxis(PI / 2, vector3df(0, 1, 0));
    EXPECT_TRUE(q.equals(quaternion(0, kSqrtHalf, 0, kSqrtHalf), 1e-6f));
    EXPECT_TRUE(q.equals(quaternion(radians(0, 90, 0)), 1e-6f));

    // The vector (1, 2, -2) has length 3, so the division makes the axis a unit vector, the form
    // toAngleAxis hands back.
    const vector3df axis = vector3df(1, 2, -2) / 3.0f;
    q.fromAngleAxis(1.2f, axis);
    f32 angle;
    vector3df backAxis;
    q.toAngleAxis(angle, backAxis);
    EXPECT_NEAR(angle, 1.2f, 1e-5f);
    EXPECT_TRUE(vectorsNear(backAxis, axis));

    // A zero turn has no axis of its own; callers get the Y axis instead of a zero vector.
    quaternion().toAngleAxis(angle, backAxis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(backAxis, vector3df(0, 1, 0));
}

TEST(QuaternionTest, RotationFromTo)
{
    // The lengths differ on purpose, as only directions should count. The last two pairs are
    // opposite: their cross product is zero and gives no axis, so some perpendicular one must be
    // chosen, and the check accepts whichever it is.
    const struct
    {
        vector3df from;
        vector3df to;
    } cases[] = {
        { { 1, 0, 0 }, { 0, 1, 0 } }, { { 0, 0, 2 }, { 3, 0, 0 } },  { { 1, 2, 3 }, { -2, 0.5f, 1 } },
        { { 1, 1, 0 }, { 1, 1, 0 } }, { { 1, 0, 0 }, { -1, 0, 0 } }, { { 0, 3, 0 }, { 0, -1, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.X << ", " << c.from.Y << ", " << c.from.Z);
        quaternion q;
        q.rotationFromTo(c.from, c.to);
        EXPECT_NEAR(q.dotProduct(q), 1.0f, 1e-5f);
        // normalize changes the vector in place, and the cases are const, hence the copies.
        vector3df from(c.from), to(c.to);
        EXPECT_TRUE(vectorsNear(q * from.normalize(), to.normalize(), 1e-5f));
    }
}

TEST(QuaternionTest, Normalize)
{
    // Dividing by a zero length would give NaN, so a zero quaternion must come back unchanged.
    quaternion zero(0, 0, 0, 0);
    EXPECT_EQ(zero.normalize(), quaternion(0, 0, 0, 0));
    quaternion unit(0.6f, 0, 0.8f, 0);
    const quaternion before = unit;
    EXPECT_EQ(unit.normalize(), before);
    quaternion longer(0, 0, 0, 2);
    EXPECT_EQ(longer.normalize(), quaternion(0, 0, 0, 1));
    quaternion q(1, 2, 3, 4);
    q.normalize();
    EXPECT_NEAR(q.dotProduct(q), 1.0f, 1e-6f);
}

} // namespace
