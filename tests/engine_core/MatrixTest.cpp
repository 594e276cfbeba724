/*
 * Checks matrix4 in three respects: its arithmetic, the flag that marks a matrix as definitely the
 * identity, and the transforms and projections built on it. Elements are listed in storage order
 * with the translation at 12 to 14, and in a product the right operand acts first. The flag is a
 * promise about the elements that lets products, inverses and box transforms skip their work, so
 * it has to fall with each write. To see those short cuts from outside, several tests use a matrix
 * whose flag contradicts its elements. Exact equality shows that elements were copied,
 * matricesNear() allows for rounding.
 */
#include "MathsTestSupport.h"

#include <cmath>

using namespace engine;
using namespace engine::core;
using namespace engine::core::maths_test;

namespace {

// One product with its known result; the name goes into the failure trace.
struct ProductCase
{
    const char* name;
    matrix4 a;
    matrix4 b;
    matrix4 expected;
};

TEST(MatrixTest, ProductsMatchKnownValues)
{
    // The order shows in the translation: scaled first it stays (1, 2, 3), translated first it
    // becomes (2, 4, 6). In the general case element 0 is 1*17 + 5*18 + 9*19 + 13*20 = 538, so a
    // steps by four while b runs in sequence.
    const ProductCase cases[] = {
        { "scale first, then translate", translation(1, 2, 3), scaling(2, 2, 2),
          fromElements({ 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1 }) },
        { "translate first, then scale", scaling(2, 2, 2), translation(1, 2, 3),
          fromElements({ 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1 }) },
        { "translate first, then turn about Z", rotationDegrees(0, 0, 90), translation(1, 0, 0),
          fromElements({ 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1 }) },
        { "general elements", fromElements({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }),
          fromElements({ 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 }),
          fromElements({ 538, 612, 686, 760, 650, 740, 830, 920, 762, 868, 974, 1080, 874, 996, 1118, 1240 }) },
    };
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(matricesNear(c.a * c.b, c.expected));
        // The in-place product changes its left operand, so it works on a copy of the const case.
        matrix4 inPlace(c.a);
        inPlace *= c.b;
        EXPECT_TRUE(matricesNear(inPlace, c.expected));
        matrix4 byProduct;
        byProduct.setbyproduct(c.a, c.b);
        EXPECT_TRUE(matricesNear(byProduct, c.expected));
    }
}

// Ties the product to its meaning: transforming by a * b equals transforming by b and then by a.
// Swapping the operands anywhere in the engine would therefore change the result.
TEST(MatrixTest, ProductAppliesRightOperandFirst)
{
    const matrix4 a = rotationDegrees(10, 20, 30) * translation(1, -2, 3);
    const matrix4 b = scaling(2, 3, 4) * rotationDegrees(-40, 50, 60);
    const vector3df p(0.5f, -1.5f, 2.0f);

    vector3df viaProduct = p;
    (a * b).transformVect(viaProduct);
    vector3df stepwise = p;
    b.transformVect(stepwise);
    a.transformVect(stepwise);
    EXPECT_TRUE(vectorsNear(viaProduct, stepwise, 1e-4f));
}

TEST(MatrixTest, SelfProductInPlace)
{
    matrix4 m = rotationDegrees(0, 0, 45) * translation(1, 0, 0);
    const matrix4 expected = m * m;
    // Source and target are the same object here, so the product must not read elements that it
    // has already overwritten.
    m *= m;
    EXPECT_TRUE(matricesNear(m, expected));
}

// A flagged matrix whose elements say otherwise proves that the short cuts
// trust the flag without reading the elements.
matrix4 flaggedButNotIdentity()
{
    matrix4 m = translation(7, 8, 9);
    // The flag has to be set last, since setTranslation() clears it.
    m.setDefinitelyIdentityMatrix(true);
    return m;
}

TEST(MatrixTest, FlaggedOperandLeavesTargetUnchanged)
{
    const matrix4 target = rotationDegrees(10, 20, 30) * translation(1, 2, 3);
    matrix4 product(target);
    product *= flaggedButNotIdentity();
    // Exact equality: the target was left alone. A real product would have added the translation
    // of (7, 8, 9).
    EXPECT_EQ(product, target);
    // The target is not the identity and must not take over the flag of its operand.
    EXPECT_FALSE(product.getDefinitelyIdentityMatrix());
    EXPECT_EQ(target * flaggedButNotIdentity(), target);
}

TEST(MatrixTest, FlaggedTargetCopiesTheOtherOperand)
{
    const matrix4 other = rotationDegrees(10, 20, 30);
    matrix4 target = flaggedButNotIdentity();
    target *= other;
    // With the flag on the left, the result is the other operand, flag included, and (7, 8, 9)
    // disappears.
    EXPECT_EQ(target, other);
    EXPECT_FALSE(target.getDefinitelyIdentityMatrix());

    matrix4 flaggedOther = flaggedButNotIdentity();
    matrix4 identityTarget;
    identityTarget *= flaggedOther;
    // Identity times identity keeps the flag, so a chain of such products stays cheap.
    EXPECT_TRUE(identityTarget.getDefinitelyIdentityMatrix());
    EXPECT_EQ(flaggedButNotIdentity() * other, other);
}

// setbyproduct_nocheck() always multiplies: (7, 8, 9) + (1, 1, 1) = (8, 9, 10). The short cut
// would have returned (1, 1, 1).
TEST(MatrixTest, FullProductIgnoresTheFlag)
{
    matrix4 result;
    result.setbyproduct_nocheck(flaggedButNotIdentity(), translation(1, 1, 1));
    EXPECT_TRUE(vectorsNear(result.getTranslation(), vector3df(8, 9, 10)));
    EXPECT_FALSE(result.getDefinitelyIdentityMatrix());
}

TEST(MatrixTest, InvertingAFlaggedMatrixCopiesIt)
{
    const matrix4 flagged = flaggedButNotIdentity();
    matrix4 out = scaling(3, 3, 3);
    EXPECT_TRUE(flagged.getInverse(out));
    EXPECT_TRUE(out.getDefinitelyIdentityMatrix());
    // A computed inverse would hold (-7, -8, -9). The elements and the flag are copied as they
    // are, because the inverse of the identity is the identity.
    EXPECT_TRUE(vectorsNear(out.getTranslation(), vector3df(7, 8, 9)));
}

TEST(MatrixTest, EveryWriteClearsTheFlag)
{
    using Write = void (*)(matrix4&);
    // Lambdas without captures convert to plain function pointers, so one table can hold them.
    // Many of the writes store what an identity already contains, as m[3] = 0 does: the flag must
    // fall even then, because the class does not compare values on a write.
    const Write writes[] = {
        [](matrix4& m) { m[3] = 0; },
        [](matrix4& m) { m(0, 0) = 1; },
        [](matrix4& m) { m.pointer()[0] = 1; },
        [](matrix4& m) { m.setTranslation(vector3df(0, 0, 0)); },
        [](matrix4& m) { m.setRotationRadians(vector3df(0, 0, 0)); },
        [](matrix4& m) { m.setScale(1.0f); },
        [](matrix4& m) { m *= 1.0f; },
        [](matrix4& m) { m *= translation(0, 0, 0); },
        [](matrix4& m) { m.setM(IdentityMatrix.pointer()); },
        [](matrix4& m) { m.buildProjectionMatrixOrthoLH(2, 2, 0, 1); },
    };
    for (const Write write : writes) {
        matrix4 m;
        // Each write gets a fresh matrix, and this makes sure the flag is up before it is expected
        // to fall.
        ASSERT_TRUE(m.getDefinitelyIdentityMatrix());
        write(m);
        EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    }

    matrix4 m;
    // Element access on a matrix that is not const hands out a writable reference and so clears
    // the flag. Reading through a const reference picks the other overload and keeps it.
    const matrix4& readOnly = m;
    EXPECT_EQ(readOnly[0], 1.0f);
    EXPECT_EQ(readOnly(3, 3), 1.0f);
    EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
    m.setRotationDegrees(vector3df(0, 0, 30));
    m.makeIdentity();
    EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
}

TEST(MatrixTest, IdentityMatrixIsFlaggedAndConstant)
{
    // The static_assert compiles only if the matrix is a constant expression, so static objects
    // elsewhere can use it whatever their order of initialization.
    static_assert(IdentityMatrix.getDefinitelyIdentityMatrix(), "built before any code runs");
    EXPECT_TRUE(IdentityMatrix.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matricesNear(IdentityMatrix, fromElements({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 })));
}

TEST(MatrixTest, IdentityTestToleratesRounding)
{
    matrix4 nearly = fromElements({ 1.0000005f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.0000005f, 0, 1 });
    EXPECT_TRUE(nearly.isIdentity());
    // isIdentity() looks at the elements and accepts an error of 5e-7 but not of 1e-5. Finding an
    // identity does not set the flag.
    EXPECT_FALSE(nearly.getDefinitelyIdentityMatrix());
    matrix4 off = fromElements({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.00001f, 0, 1 });
    EXPECT_FALSE(off.isIdentity());
}

TEST(MatrixTest, InverseUndoesTheMatrix)
{
    // The last matrix has a 1 in element 3, outside the affine form, so an inverse that assumed a
    // last column of 0, 0, 0, 1 would fail on it.
    const matrix4 cases[] = {
        translation(1, -2, 3),
        rotationDegrees(30, -45, 60) * translation(4, 5, 6),
        translation(1, 2, 3) * rotationDegrees(10, 20, 30) * scaling(2, 0.5f, 4),
        fromElements({ 2, 0, 0, 1, 0, 3, 1, 0, 1, 0, 4, 0, 5, 6, 7, 1 }),
    };
    for (const matrix4& m : cases) {
        matrix4 inverse;
        ASSERT_TRUE(m.getInverse(inverse));
        EXPECT_FALSE(inverse.getDefinitelyIdentityMatrix());
        // Both orders are checked, and the flagged IdentityMatrix serves only for its elements
        // here.
        EXPECT_TRUE(matricesNear(m * inverse, IdentityMatrix, 1e-5f));
        EXPECT_TRUE(matricesNear(inverse * m, IdentityMatrix, 1e-5f));
    }
}

TEST(MatrixTest, SingularMatrixIsNotInvertedAndOutIsUntouched)
{
    // The determinant decides: 0.000001 still counts as singular, while 0.000002, tried after the
    // loop, is inverted.
    const matrix4 singular[] = {
        fromElements({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }),
        fromElements({ 1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1 }), // two parallel rows
        scaling(1, 1, 0.000001f), // |det| exactly at the limit
    };
    for (const matrix4& m : singular) {
        // A recognizable value, to show that a failed inversion writes nothing to its output.
        matrix4 out = translation(9, 9, 9);
        EXPECT_FALSE(m.getInverse(out));
        EXPECT_EQ(out, translation(9, 9, 9));

        matrix4 inPlace(m);
        EXPECT_FALSE(inPlace.makeInverse());
        EXPECT_EQ(inPlace, m);
    }
    matrix4 out;
    EXPECT_TRUE(scaling(1, 1, 0.000002f).getInverse(out));
    // 1 / 0.000002 = 500000; the wide tolerance allows for the coarse steps of a float of that
    // size.
    EXPECT_NEAR(out[10], 500000.0f, 1.0f);
}

TEST(MatrixTest, ConstructorModes)
{
    const matrix4 m = translation(1, 2, 3) * rotationDegrees(0, 0, 90);
    const matrix4 zero = fromElements({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    const matrix4 singular = scaling(1, 0, 1);

    EXPECT_FALSE(matrix4(matrix4::EM4CONST_NOTHING).getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matrix4(matrix4::EM4CONST_IDENTITY).getDefinitelyIdentityMatrix());
    // In this mode the source matrix is ignored.
    EXPECT_TRUE(matrix4(m, matrix4::EM4CONST_IDENTITY).getDefinitelyIdentityMatrix());
    EXPECT_EQ(matrix4(m, matrix4::EM4CONST_COPY), m);
    // A copy takes the flag along with the elements.
    EXPECT_TRUE(matrix4(IdentityMatrix, matrix4::EM4CONST_COPY).getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matricesNear(matrix4(m, matrix4::EM4CONST_TRANSPOSED), m.getTransposed()));
    // Transposing swaps elements 3 and 12, so the x translation moves to the last column.
    EXPECT_EQ(matrix4(m, matrix4::EM4CONST_TRANSPOSED)[3], m[12]);

    matrix4 inverse;
    ASSERT_TRUE(m.getInverse(inverse));
    EXPECT_TRUE(matricesNear(matrix4(m, matrix4::EM4CONST_INVERSE), inverse));
    EXPECT_TRUE(matricesNear(matrix4(m, matrix4::EM4CONST_INVERSE_TRANSPOSED), inverse.getTransposed()));
    // A constructor cannot report failure, so the inverse of a singular matrix comes out as all
    // zeros, with the flag down. Code that needs to know must call getInverse().
    EXPECT_EQ(matrix4(singular, matrix4::EM4CONST_INVERSE), zero);
    EXPECT_EQ(matrix4(singular, matrix4::EM4CONST_INVERSE_TRANSPOSED), zero);
    EXPECT_FALSE(matrix4(singular, matrix4::EM4CONST_INVERSE).getDefinitelyIdentityMatrix());
}

// A rotation followed by a shift, without scale, can be inverted by transposing the rotation and
// turning the negated shift back. The test holds getInversePrimitive() to the full inverse for
// this kind of matrix only; it says nothing about scaled ones.
TEST(MatrixTest, PrimitiveInverseOfARigidMotion)
{
    const matrix4 rigid = translation(3, -4, 5) * rotationDegrees(20, 40, 60);
    matrix4 primitive, full;
    ASSERT_TRUE(rigid.getInversePrimitive(primitive));
    ASSERT_TRUE(rigid.getInverse(full));
    EXPECT_TRUE(matricesNear(primitive, full, 1e-5f));
}

TEST(MatrixTest, EulerRotationElements)
{
    const f32 a = 0.3f;
    matrix4 m;
    m.setTranslation(vector3df(5, 6, 7));
    // Setting the rotation after the translation must leave elements 12 to 14 alone, hence the 5,
    // 6, 7 in the expected values.
    m.setRotationRadians(vector3df(0, 0, a));
    EXPECT_TRUE(matricesNear(
        m, fromElements({ std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 5, 6, 7, 1 })));

    // X first, then Y, then Z: (1, 0, 0) turned 90 degrees about Y points to
    // -Z, then 90 degrees about Z leaves it there.
    vector3df v(1, 0, 0);
    rotationDegrees(0, 90, 90).rotateVect(v);
    EXPECT_TRUE(vectorsNear(v, vector3df(0, 0, -1)));
    v.set(0, 1, 0);
    // X comes first and takes +Y to +Z, where the turn about Z has no effect. In the opposite
    // order the vector would end at -X.
    rotationDegrees(90, 0, 90).rotateVect(v);
    EXPECT_TRUE(vectorsNear(v, vector3df(0, 0, 1)));
}

TEST(MatrixTest, RotationDegreesRoundTrip)
{
    // The Y angles stay within -90 and 90, where one set of angles belongs to one rotation. { 179,
    // -89, 1 } goes close to the limit, and the tolerance of 2e-3 degrees leaves room for that.
    const vector3df angles[] = {
        { 0, 0, 0 }, { 30, 0, 0 }, { 0, -45, 0 }, { 0, 0, 170 }, { 10, 20, 30 }, { -120, 60, -75 }, { 179, -89, 1 },
    };
    for (const vector3df& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.X << ", " << a.Y << ", " << a.Z);
        EXPECT_TRUE(vectorsNear(rotationDegrees(a.X, a.Y, a.Z).getRotationDegrees(), a, 2e-3f));
        // The scale acts first and stretches each row of the rotation by its own factor, so the
        // angles come out right only if it is divided out.
        const matrix4 scaled = rotationDegrees(a.X, a.Y, a.Z) * scaling(2, 3, 0.5f);
        EXPECT_TRUE(vectorsNear(scaled.getRotationDegrees(), a, 2e-3f));
    }
}

// At a Y angle of 90 or -90 the X and Z rotations turn about the same axis, so 30 and 40 cannot be
// told apart again. X is reported as 0 and Z takes the whole turn; the test therefore compares the
// rebuilt matrices and not the angles.
TEST(MatrixTest, RotationDegreesAtGimbalLockRebuildsTheSameRotation)
{
    for (const f32 pitch : { 90.0f, -90.0f }) {
        const matrix4 m = rotationDegrees(30, pitch, 40);
        const vector3df angles = m.getRotationDegrees();
        EXPECT_EQ(angles.X, 0.0f);
        EXPECT_NEAR(angles.Y, pitch, 1e-3f);
        EXPECT_TRUE(matricesNear(rotationDegrees(angles.X, angles.Y, angles.Z), m, 1e-4f));
    }
}

TEST(MatrixTest, ScaleOfScaledRotation)
{
    const matrix4 m = translation(1, 2, 3) * rotationDegrees(10, 70, -30) * scaling(2, 3, 4);
    // The scale is the same whatever rotation and translation are applied after it.
    EXPECT_TRUE(vectorsNear(m.getScale(), vector3df(2, 3, 4), 1e-5f));
    EXPECT_TRUE(matricesNear(scaling(2, 3, 4), fromElements({ 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1 })));
}

TEST(MatrixTest, VectorTransforms)
{
    const matrix4 m = translation(10, 20, 30) * rotationDegrees(0, 0, 90) * scaling(2, 2, 2);
    vector3df p(1, 0, 0);
    m.transformVect(p);
    // (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and shifted to (10, 22, 30).
    EXPECT_TRUE(vectorsNear(p, vector3df(10, 22, 30)));

    vector3df d(1, 0, 0);
    m.rotateVect(d);
    // rotateVect() leaves out the translation but not the scale, so the length is 2 and not 1.
    EXPECT_TRUE(vectorsNear(d, vector3df(0, 2, 0)));

    const matrix4 r = rotationDegrees(25, 35, 45);
    vector3df v(1, 2, 3);
    r.rotateVect(v);
    // The matrix has no scale, so the inverse turn brings back the exact vector; with the scaled m
    // above it would not have to.
    r.inverseRotateVect(v);
    EXPECT_TRUE(vectorsNear(v, vector3df(1, 2, 3)));

    f32 h[4];
    matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(PI / 2, 1, 1, 100);
    projection.transformVect(h, vector3df(2, 0, 4));
    // The four-component form gives the result before the perspective division: a 90 degree field
    // of view leaves x at 2, and the fourth component is the depth, 4.
    EXPECT_NEAR(h[0], 2.0f, 1e-5f);
    EXPECT_NEAR(h[3], 4.0f, 1e-5f);

    vector3df t(1, 1, 1);
    // Only the shift is applied; the rotation and scale of m play no part.
    m.translateVect(t);
    EXPECT_TRUE(vectorsNear(t, vector3df(11, 21, 31)));
    m.inverseTranslateVect(t);
    EXPECT_TRUE(vectorsNear(t, vector3df(1, 1, 1)));
}

TEST(MatrixTest, BoxTransforms)
{
    // A quarter turn about Y maps the box exactly, in both forms.
    const matrix4 quarter = translation(10, 0, 0) * rotationDegrees(0, 90, 0);
    // The turn swaps the X and Z extents: x becomes -2..2 and is shifted to 8..12, z becomes
    // -1..1.
    const aabbox3df expected(8, -1, -1, 12, 1, 1);
    aabbox3df box(-1, -1, -2, 1, 1, 2);
    quarter.transformBoxEx(box);
    EXPECT_TRUE(vectorsNear(box.MinEdge, expected.MinEdge));
    EXPECT_TRUE(vectorsNear(box.MaxEdge, expected.MaxEdge));
    // The first transform changed the box in place, so the second needs the original again.
    box = aabbox3df(-1, -1, -2, 1, 1, 2);
    quarter.transformBox(box);
    EXPECT_TRUE(vectorsNear(box.MinEdge, expected.MinEdge));
    EXPECT_TRUE(vectorsNear(box.MaxEdge, expected.MaxEdge));

    // An eighth of a turn: the exact form encloses the turned cube, the
    // corner form only re-orders the two turned corners.
    const matrix4 eighth = rotationDegrees(0, 0, 45);
    const f32 r2 = std::sqrt(2.0f);
    aabbox3df exact(-1, -1, -1, 1, 1, 1);
    eighth.transformBoxEx(exact);
    // A corner at distance sqrt(2) from the axis can point straight along X or Y after 45 degrees,
    // so the enclosing box reaches that far both ways.
    EXPECT_TRUE(vectorsNear(exact.MinEdge, vector3df(-r2, -r2, -1)));
    EXPECT_TRUE(vectorsNear(exact.MaxEdge, vector3df(r2, r2, 1)));
    aabbox3df corners(-1, -1, -1, 1, 1, 1);
    eighth.transformBox(corners);
    // (-1, -1) turns to (0, -sqrt(2)) and (1, 1) to (0, sqrt(2)): the box has no width left.
    // transformBox() therefore suits only turns that map axes onto axes.
    EXPECT_TRUE(vectorsNear(corners.MinEdge, vector3df(0, -r2, -1)));
    EXPECT_TRUE(vectorsNear(corners.MaxEdge, vector3df(0, r2, 1)));

    aabbox3df untouched(-1, -2, -3, 4, 5, 6);
    // The flag makes the box transform return early, so the (7, 8, 9) in the elements is not
    // added.
    flaggedButNotIdentity().transformBoxEx(untouched);
    EXPECT_EQ(untouched, aabbox3df(-1, -2, -3, 4, 5, 6));
}

TEST(MatrixTest, PlaneTransforms)
{
    plane3df ground(vector3df(0, 0, 0), vector3df(0, 1, 0));
    translation(0, 5, 0).transformPlane(ground);
    EXPECT_TRUE(vectorsNear(ground.Normal, vector3df(0, 1, 0)));
    // The plane moves up to y = 5; with its normal along +Y that makes D = -5.
    EXPECT_NEAR(ground.D, -5.0f, 1e-5f);

    plane3df turned(vector3df(0, 1, 0), 0.0f);
    rotationDegrees(0, 0, 90).transformPlane(turned);
    EXPECT_TRUE(vectorsNear(turned.Normal, vector3df(-1, 0, 0)));

    // Under a non-uniform scale, points of the plane stay on it.
    const matrix4 m = translation(1, 2, 3) * scaling(2, 1, 1);
    // The plane is x + y = 1. Doubling x turns its normal towards (0.5, 1), not (2, 1), so
    // transforming the normal like a point would tilt it the wrong way.
    plane3df slanted(vector3df(1, 0, 0), vector3df(1, 1, 0).normalize());
    plane3df moved;
    m.transformPlane(slanted, moved);
    // The scale changes the length of the normal too; it must be brought back to 1, or
    // getDistanceTo() would not give distances.
    EXPECT_NEAR(moved.Normal.getLength(), 1.0f, 1e-5f);
    // Taken by value, since transformVect() overwrites the point.
    for (vector3df p : { vector3df(1, 0, 0), vector3df(0, 1, 0), vector3df(3, -2, 7) }) {
        // First confirms that the chosen points really lie on the untransformed plane, such as 3 -
        // 2 = 1 for the last.
        ASSERT_NEAR(slanted.getDistanceTo(p), 0.0f, 1e-5f);
        m.transformVect(p);
        EXPECT_NEAR(moved.getDistanceTo(p), 0.0f, 1e-5f);
    }
}

// One projection with the volume it was built for. forward carries the only difference in input
// between the left- and right-handed forms.
struct ProjectionCase
{
    const char* name;
    matrix4 m;
    f32 forward; // +1 when the view looks along +Z, -1 along -Z
    f32 nearZ;
    f32 farZ;
    // The x that must land on the right border at the far plane. With 90 degrees, aspect 2 and far
    // 100, the half height is 100 and the half width 200; an orthographic view of width 8 has 4 at
    // any depth.
    f32 rightEdgeAtFar;
};

TEST(MatrixTest, ProjectionsMapNearAndFarToDepthZeroAndOne)
{
    matrix4 perspectiveLH, perspectiveRH, orthoLH, orthoRH;
    perspectiveLH.buildProjectionMatrixPerspectiveFovLH(PI / 2, 2, 1, 100);
    perspectiveRH.buildProjectionMatrixPerspectiveFovRH(PI / 2, 2, 1, 100);
    orthoLH.buildProjectionMatrixOrthoLH(8, 4, 1, 11);
    orthoRH.buildProjectionMatrixOrthoRH(8, 4, 1, 11);
    const ProjectionCase cases[] = {
        { "perspective LH", perspectiveLH, 1, 1, 100, 200 },
        { "perspective RH", perspectiveRH, -1, 1, 100, 200 },
        { "ortho LH", orthoLH, 1, 1, 11, 4 },
        { "ortho RH", orthoRH, -1, 1, 11, 4 },
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        f32 h[4];
        c.m.transformVect(h, vector3df(0, 0, c.forward * c.nearZ));
        // Depth is the third component divided by the fourth. For the orthographic forms the
        // fourth is 1, so the same check serves all the cases.
        EXPECT_NEAR(h[2] / h[3], 0.0f, 1e-5f);
        c.m.transformVect(h, vector3df(c.rightEdgeAtFar, 0, c.forward * c.farZ));
        EXPECT_NEAR(h[2] / h[3], 1.0f, 1e-5f);
        // The far point lies on the border of the view, so x must come out as 1 after the
        // division.
        EXPECT_NEAR(h[0] / h[3], 1.0f, 1e-5f);
        EXPECT_FALSE(c.m.getDefinitelyIdentityMatrix());
    }
}

TEST(MatrixTest, ProjectionElements)
{
    // The camera's defaults: 72 degrees, 4:3, near 1, far 3000.
    matrix4 m;
    // The y factor is 1 / tan(36 degrees) = 1.3763819, and divided by the aspect it gives
    // 1.0322864 for x. The depth factor is far / (far - near) = 3000 / 2999.
    m.buildProjectionMatrixPerspectiveFovLH(1.2566371f, 1.3333334f, 1.0f, 3000.0f);
    EXPECT_TRUE(matricesNear(m,
                             fromElements({ 1.0322864f, 0, 0, 0, 0, 1.3763819f, 0, 0, 0, 0, 3000.0f / 2999.0f, 1, 0, 0,
                                            -3000.0f / 2999.0f, 0 })));
    // The right-handed form differs in the signs of elements 10 and 11 only: depth grows along -Z,
    // while the offset in element 14 stays.
    m.buildProjectionMatrixPerspectiveFovRH(1.2566371f, 1.3333334f, 1.0f, 3000.0f);
    EXPECT_TRUE(matricesNear(m,
                             fromElements({ 1.0322864f, 0, 0, 0, 0, 1.3763819f, 0, 0, 0, 0, -3000.0f / 2999.0f, -1, 0,
                                            0, -3000.0f / 2999.0f, 0 })));
    // 2/8 and 2/4 bring the width and height to -1..1; 1 / (11 - 1) = 0.1 scales the depth and
    // -0.1 moves the near plane to 0.
    m.buildProjectionMatrixOrthoLH(8, 4, 1, 11);
    EXPECT_TRUE(matricesNear(m, fromElements({ 0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 1 })));
    m.buildProjectionMatrixOrthoRH(8, 4, 1, 11);
    EXPECT_TRUE(matricesNear(m, fromElements({ 0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.1f, 0, 0, 0, -0.1f, 1 })));
}

TEST(MatrixTest, CameraLookAt)
{
    matrix4 m;
    m.buildCameraLookAtMatrixLH(vector3df(0, 0, 0), vector3df(0, 0, 10), vector3df(0, 1, 0));
    // A camera at the origin that looks along +Z changes nothing, yet the built matrix must not
    // carry the flag: it was written like any other.
    EXPECT_TRUE(matricesNear(m, IdentityMatrix));
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    m.buildCameraLookAtMatrixRH(vector3df(0, 0, 0), vector3df(0, 0, -10), vector3df(0, 1, 0));
    EXPECT_TRUE(matricesNear(m, IdentityMatrix));

    // The target is 4 away along +X, so in view space it lies straight ahead at z = 4. A point one
    // unit along the up vector must come out at y = 1, which checks the roll of the view.
    const vector3df eye(1, 2, 3), target(5, 2, 3), up(0, 0, 1);
    vector3df p = target;
    m.buildCameraLookAtMatrixLH(eye, target, up);
    m.transformVect(p);
    EXPECT_TRUE(vectorsNear(p, vector3df(0, 0, 4)));
    vector3df above = eye + vector3df(0, 0, 1);
    m.transformVect(above);
    EXPECT_TRUE(vectorsNear(above, vector3df(0, 1, 0)));

    // p was transformed above and is set back. The right-handed view looks along -Z, hence -4.
    p = target;
    m.buildCameraLookAtMatrixRH(eye, target, up);
    m.transformVect(p);
    EXPECT_TRUE(vectorsNear(p, vector3df(0, 0, -4)));
}

TEST(MatrixTest, TextureTransform)
{
    const f32 a = 0.4f;
    const f32 c = std::cos(a), s = std::sin(a);
    matrix4 m;
    // Texture coordinates are two-dimensional, so the offset sits in elements 8 and 9, not at 12
    // and 13 where a translation in space would be. The scale multiplies the finished rotation: 2
    // for the u results and 3 for the v results.
    m.buildTextureTransform(a, vector2df(0, 0), vector2df(0.25f, 0.5f), vector2df(2, 3));
    EXPECT_TRUE(
        matricesNear(m, fromElements({ c * 2, s * 3, 0, 0, -s * 2, c * 3, 0, 0, 0.25f, 0.5f, 1, 0, 0, 0, 0, 1 })));

    // The rotation centre stays put apart from scale and translation.
    m.buildTextureTransform(a, vector2df(0.5f, 0.5f), vector2df(0, 0), vector2df(1, 1));
    const f32 u = 0.5f, v = 0.5f;
    // Applies the matrix by hand as (u, v, 1): columns 0 and 4 for the rotation, 8 for the offset.
    // The centre (0.5, 0.5) must map onto itself.
    EXPECT_NEAR(m[0] * u + m[4] * v + m[8], 0.5f, 1e-6f);
    EXPECT_NEAR(m[1] * u + m[5] * v + m[9], 0.5f, 1e-6f);
}

} // namespace
