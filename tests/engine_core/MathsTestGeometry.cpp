/*
 * Checks the scalar helpers and the vector, rectangle, box, plane, line and dimension types on
 * values small enough to work out by hand. Exact results are compared with EXPECT_EQ; those that
 * pass through roots or trigonometry use vectorsNear() or a tolerance. Rotations of plain vectors
 * are compared with the matrices built by rotationDegrees(), so both must agree on direction. Much
 * of the rest pins down borders: whether touching counts, and what an output holds after a
 * failure.
 */
#include "MathsTestSupport.h"

#include "core/dimension2d.h"
#include "core/rect.h"

#include <cmath>

using namespace engine;
using namespace engine::core;
using namespace engine::core::maths_test;

namespace {

TEST(MathsTest, ScalarHelpers)
{
    // These two lines bracket the default tolerance: a difference of about 1e-6 is equal, one of
    // about 1e-5 is not.
    EXPECT_TRUE(equals(1.0f, 1.000001f));
    EXPECT_FALSE(equals(1.0f, 1.00001f));
    // The tolerance itself still counts as zero: |-3| is within 3, |-4| is not.
    EXPECT_TRUE(iszero(-3, 3));
    EXPECT_FALSE(iszero(-4, 3));
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-5, 0, 3), 0);
    EXPECT_EQ(min_(2, 1), 1);
    EXPECT_EQ(max_(2, 1), 2);
    EXPECT_FLOAT_EQ(reciprocal(4.0f), 0.25f);
    EXPECT_FLOAT_EQ(90.0f * DEGTORAD, PI / 2);
}

TEST(MathsTest, VectorAlgebra)
{
    EXPECT_EQ(vector3df(1, 0, 0).crossProduct(vector3df(0, 1, 0)), vector3df(0, 0, 1));
    // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
    EXPECT_FLOAT_EQ(vector3df(1, 2, 3).dotProduct(vector3df(4, -5, 6)), 12.0f);
    EXPECT_FLOAT_EQ(vector3df(2, 3, 6).getLength(), 7.0f);
    EXPECT_EQ(vector3di(3, 4, 0).getLength(), 5);

    vector3df zero;
    // A vector of length zero has no direction; it stays zero and does not turn into NaN by a
    // division.
    EXPECT_EQ(zero.normalize(), vector3df(0, 0, 0));
    vector3df v(0, 3, 4);
    EXPECT_TRUE(vectorsNear(v.normalize(), vector3df(0, 0.6f, 0.8f)));
    // The length is 5, so each component is doubled to reach 10.
    EXPECT_TRUE(vectorsNear(vector3df(0, 3, 4).setLength(10), vector3df(0, 6, 8)));

    const vector3df a(10, 20, 30), b(0, 0, 0);
    // The factor is the share of the vector the method is called on, not of the argument: 1.0
    // gives a, 0.0 gives b, and 0.25 gives a quarter of a.
    EXPECT_EQ(a.getInterpolated(b, 1.0), a);
    EXPECT_EQ(a.getInterpolated(b, 0.0), b);
    EXPECT_TRUE(vectorsNear(a.getInterpolated(b, 0.25), vector3df(2.5f, 5, 7.5f)));
    // Half way, the middle point a weighs 2 * 0.5 * 0.5 = 0.5 and both ends are zero, so the
    // result is half of a.
    EXPECT_TRUE(vectorsNear(b.getInterpolated_quadratic(a, b, 0.5), vector3df(5, 10, 15)));
    EXPECT_TRUE(vector3df(1, 1, 1).isBetweenPoints(b, vector3df(2, 2, 2)));
    EXPECT_FALSE(vector3df(3, 3, 3).isBetweenPoints(b, vector3df(2, 2, 2)));
}

TEST(MathsTest, PlaneRotationsOfVectorsAgreeWithMatrices)
{
    const vector3df center(1, 1, 1);
    const vector3df v(2, 3, -1);
    // Pairs each in-plane rotation with the Euler angles that do the same. rotateXZBy needs the
    // negative Y angle, because it turns the other way from the matrix.
    const struct
    {
        void (vector3df::*rotate)(f64, const vector3df&);
        vector3df eulerDegrees;
    } cases[] = {
        { &vector3df::rotateXYBy, { 0, 0, 30 } },
        { &vector3df::rotateYZBy, { 30, 0, 0 } },
        { &vector3df::rotateXZBy, { 0, -30, 0 } },
    };
    for (const auto& c : cases) {
        vector3df turned = v;
        (turned.*c.rotate)(30.0, center);
        // The matrix turns about the origin, so the centre is subtracted first and added back
        // afterwards.
        vector3df expected = v - center;
        rotationDegrees(c.eulerDegrees.X, c.eulerDegrees.Y, c.eulerDegrees.Z).rotateVect(expected);
        EXPECT_TRUE(vectorsNear(turned, expected + center, 1e-5f));
    }

    vector2df p(2, 1);
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), which gives (1, 2).
    p.rotateBy(90, vector2df(1, 1));
    EXPECT_TRUE(p.equals(vector2df(1, 2), 1e-6f));
}

// The angles are used as the X and Y rotation that carries +Z onto the direction. The expected
// side is normalized because length must not matter: (0, 0, -3) has to be met as (0, 0, -1). No
// roll is needed, so Z stays exactly 0.
TEST(MathsTest, HorizontalAngleTurnsZIntoTheDirection)
{
    const vector3df directions[] = { { 0, 0, 1 }, { 1, 0, 0 },      { 0, 0, -3 },
                                     { 1, 1, 1 }, { -2, -1, 0.5f }, { 0.3f, 4, -1 } };
    for (const vector3df& d : directions) {
        const vector3df angles = d.getHorizontalAngle();
        EXPECT_EQ(angles.Z, 0.0f);
        vector3df forward(0, 0, 1);
        rotationDegrees(angles.X, angles.Y, angles.Z).rotateVect(forward);
        vector3df unit(d);
        EXPECT_TRUE(vectorsNear(forward, unit.normalize(), 1e-5f));
    }
}

TEST(MathsTest, Vector2dAngle)
{
    EXPECT_DOUBLE_EQ(vector2df(1, 0).getAngle(), 0.0);
    EXPECT_NEAR(vector2df(1, 1).getAngle(), 45.0, 1e-5);
    // Straight down is 270 and not -90: a negative angle is brought into the full circle.
    EXPECT_NEAR(vector2df(0, -2).getAngle(), 270.0, 1e-5);
    EXPECT_DOUBLE_EQ(vector2df(0, 0).getAngle(), 0.0);
    EXPECT_EQ(vector2di(3, 4).getLength(), 5);
}

TEST(MathsTest, RectContainmentAndCollision)
{
    // The second argument is a size, not a corner: 10 + 30 = 40 and 20 + 40 = 60.
    const recti r(position2di(10, 20), dimension2di(30, 40));
    EXPECT_EQ(r, recti(10, 20, 40, 60));
    EXPECT_EQ(r.getSize(), dimension2di(30, 40));
    EXPECT_EQ(r.getCenter(), position2di(25, 40));
    EXPECT_EQ(r.getArea(), 1200);
    EXPECT_TRUE(r.isPointInside(position2di(10, 20)));
    // The lower right corner belongs to the rectangle as well, so the point test includes both
    // borders.
    EXPECT_TRUE(r.isPointInside(position2di(40, 60)));
    EXPECT_FALSE(r.isPointInside(position2di(41, 60)));

    // Collision needs shared area: here one unit each way, from 39 to 40 and from 59 to 60. The
    // next rectangle starts at x = 40, where r ends, and does not collide, although the point test
    // would accept that edge.
    EXPECT_TRUE(r.isRectCollided(recti(39, 59, 50, 70)));
    EXPECT_FALSE(r.isRectCollided(recti(40, 20, 50, 60))); // touching only
    EXPECT_TRUE(r.contains(recti(15, 25, 40, 60)));
    EXPECT_FALSE(r.contains(recti(15, 25, 41, 60)));
    EXPECT_EQ(r + position2di(1, 2), recti(11, 22, 41, 62));
}

// A rectangle wholly outside the screen is not left inverted. Both of its edges move to the
// nearest border, so { 500, 10, 600, 20 } becomes { 480, 10, 480, 20 }: no area, but still valid
// and still contained in the screen.
TEST(MathsTest, RectClipping)
{
    const recti screen(0, 0, 480, 320);
    const struct
    {
        recti in;
        recti expected;
    } cases[] = {
        { { 10, 10, 20, 20 }, { 10, 10, 20, 20 } }, // inside
        { { -10, 300, 30, 400 }, { 0, 300, 30, 320 } }, // over two edges
        { { -100, -100, 600, 600 }, screen }, // around
        { { 500, 10, 600, 20 }, { 480, 10, 480, 20 } }, // right of it: empty on the border
        { { -50, 10, -20, 20 }, { 0, 10, 0, 20 } }, // left of it
        { { 10, -50, 20, -40 }, { 10, 0, 20, 0 } }, // above it
    };
    for (const auto& c : cases) {
        recti clipped = c.in;
        clipped.clipAgainst(screen);
        EXPECT_EQ(clipped, c.expected);
        EXPECT_TRUE(clipped.isValid());
        EXPECT_TRUE(screen.contains(clipped));
        // getIntersection() gives the same result as a new rectangle and leaves the input as it
        // was.
        EXPECT_EQ(c.in.getIntersection(screen), c.expected);
    }
    EXPECT_TRUE(recti(480, 10, 480, 20).isEmpty());
}

TEST(MathsTest, RectConstrainRepairAndGrow)
{
    recti r(450, -10, 500, 20);
    // Constraining moves a rectangle and keeps its size of 50 by 30: the right edge is 20 too far,
    // so x becomes 430 to 480, and the top rises from -10 to 0, which takes the bottom to 30.
    EXPECT_TRUE(r.constrainTo(recti(0, 0, 480, 320)));
    EXPECT_EQ(r, recti(430, 0, 480, 30));
    recti tooWide(0, 0, 600, 10);
    // 600 is wider than 480, so no move can help; the call fails and changes nothing.
    EXPECT_FALSE(tooWide.constrainTo(recti(0, 0, 480, 320)));
    EXPECT_EQ(tooWide, recti(0, 0, 600, 10));

    recti flipped(10, 20, 0, 5);
    EXPECT_FALSE(flipped.isValid());
    // Each axis is swapped on its own: 10 and 0 for x, 20 and 5 for y.
    flipped.repair();
    EXPECT_EQ(flipped, recti(0, 5, 10, 20));
    flipped.addInternalPoint(position2di(-5, 30));
    EXPECT_EQ(flipped, recti(-5, 5, 10, 30));
}

TEST(MathsTest, BoxGrowthAndContainment)
{
    // A box starts at a real point, which then counts towards its growth. With both edges on that
    // point it is empty.
    aabbox3df box(vector3df(1, 2, 3));
    EXPECT_TRUE(box.isEmpty());
    box.addInternalPoint(vector3df(-1, 5, 3));
    box.addInternalBox(aabbox3df(0, 0, 0, 1, 1, 4));
    // The point widens x to -1..1 and y to 2..5; the added box then pulls y and z down to 0 and z
    // up to 4.
    EXPECT_EQ(box, aabbox3df(-1, 0, 0, 1, 5, 4));
    EXPECT_EQ(box.getCenter(), vector3df(0, 2.5f, 2));
    EXPECT_EQ(box.getExtent(), vector3df(2, 5, 4));
    EXPECT_FLOAT_EQ(box.getVolume(), 40.0f);
    // The extent is 2 by 5 by 4, so the surface is 2 * (2*5 + 5*4 + 2*4) = 76.
    EXPECT_FLOAT_EQ(box.getArea(), 76.0f);

    const vector3df onFace(1, 1, 1);
    EXPECT_TRUE(box.isPointInside(onFace));
    // The strict test leaves out the faces: x = 1 is the maximum edge of the box.
    EXPECT_FALSE(box.isPointTotalInside(onFace));
    EXPECT_TRUE(box.isPointTotalInside(vector3df(0, 1, 1)));
    EXPECT_FALSE(box.isPointInside(vector3df(0, 1, 4.01f)));

    // A reset forgets the old extent and leaves a single point, ready to grow again.
    box.reset(7, 8, 9);
    EXPECT_EQ(box, aabbox3df(7, 8, 9, 7, 8, 9));

    aabbox3df flipped(1, 0, 5, 0, 1, 4);
    flipped.repair();
    EXPECT_EQ(flipped, aabbox3df(0, 0, 4, 1, 1, 5));
}

TEST(MathsTest, BoxOverlap)
{
    const aabbox3df unit(0, 0, 0, 1, 1, 1);
    // Boxes that merely touch do intersect, unlike rectangles in isRectCollided().
    EXPECT_TRUE(unit.intersectsWithBox(aabbox3df(1, 1, 1, 2, 2, 2))); // touching corners
    EXPECT_FALSE(unit.intersectsWithBox(aabbox3df(1.01f, 0, 0, 2, 1, 1)));
    EXPECT_TRUE(aabbox3df(0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f).isFullInside(unit));
    EXPECT_TRUE(unit.isFullInside(unit));
    EXPECT_FALSE(aabbox3df(0.2f, 0.2f, 0.2f, 1.8f, 0.8f, 0.8f).isFullInside(unit));

    // Filled with values that no result here produces, so an output that was not written would be
    // noticed.
    aabbox3df overlap(9, 9, 9, 9, 9, 9);
    EXPECT_TRUE(unit.getIntersection(aabbox3df(0.5f, -1, 0.5f, 3, 0.5f, 3), overlap));
    // Per axis, the larger minimum and the smaller maximum: x 0.5..1, y 0..0.5, z 0.5..1.
    EXPECT_EQ(overlap, aabbox3df(0.5f, 0, 0.5f, 1, 0.5f, 1));
    EXPECT_FALSE(unit.getIntersection(aabbox3df(2, 2, 2, 3, 3, 3), overlap));
    // Without an overlap the output keeps its previous value, so callers must look at the return
    // value first.
    EXPECT_EQ(overlap, aabbox3df(0.5f, 0, 0.5f, 1, 0.5f, 1));

    EXPECT_TRUE(unit.intersectsWithLine(line3df(-1, 0.5f, 0.5f, 2, 0.5f, 0.5f)));
    EXPECT_TRUE(unit.intersectsWithLine(line3df(-1, -1, -1, 2, 2, 2)));
    EXPECT_FALSE(unit.intersectsWithLine(line3df(-1, 2, 0.5f, 2, 2, 0.5f)));
    // The line is limited to its two end points: prolonged it would hit the box, but it ends at x
    // = -2.
    EXPECT_FALSE(unit.intersectsWithLine(line3df(-3, 0.5f, 0.5f, -2, 0.5f, 0.5f))); // stops short
}

// The corner index is a bit pattern: bit 0 picks the upper Y, bit 1 the upper Z and bit 2 the
// upper X. Corner 5 = 4 + 1 is therefore upper X, upper Y, lower Z. Code that joins corners by
// index depends on this order.
TEST(MathsTest, BoxCornersInBitOrder)
{
    const aabbox3df box(-1, -2, -3, 1, 2, 3);
    vector3df edges[8];
    box.getEdges(edges);
    const vector3df expected[8] = { { -1, -2, -3 }, { -1, 2, -3 }, { -1, -2, 3 }, { -1, 2, 3 },
                                    { 1, -2, -3 },  { 1, 2, -3 },  { 1, -2, 3 },  { 1, 2, 3 } };
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(edges[i], expected[i]) << "corner " << i;
}

TEST(MathsTest, BoxAgainstPlane)
{
    const aabbox3df unit(0, 0, 0, 1, 1, 1);
    // Front is the side the normal points to. This plane lies at z = -1 and looks up at the box.
    EXPECT_EQ(unit.classifyPlaneRelation(plane3df(vector3df(0, 0, -1), vector3df(0, 0, 1))), ISREL3D_FRONT);
    EXPECT_EQ(unit.classifyPlaneRelation(plane3df(vector3df(0, 0, 2), vector3df(0, 0, 1))), ISREL3D_BACK);
    EXPECT_EQ(unit.classifyPlaneRelation(plane3df(vector3df(0, 0, 0.5f), vector3df(0, 0, -1))), ISREL3D_CLIPPED);
    // The box is at smaller x than the plane, but the normal points to -X, so it is in front.
    EXPECT_EQ(unit.classifyPlaneRelation(plane3df(vector3df(2, 0, 0), vector3df(-1, 0, 0))), ISREL3D_FRONT);
}

TEST(MathsTest, Planes)
{
    // Counter-clockwise seen from +Z: the normal faces +Z.
    const plane3df p(vector3df(0, 0, 2), vector3df(1, 0, 2), vector3df(0, 1, 2));
    EXPECT_TRUE(vectorsNear(p.Normal, vector3df(0, 0, 1)));
    // D is minus the dot product of the normal and a point of the plane: -(1 * 2) = -2. A point
    // lies on the plane when Normal * point + D is 0.
    EXPECT_FLOAT_EQ(p.D, -2.0f);
    EXPECT_TRUE(vectorsNear(p.getMemberPoint(), vector3df(0, 0, 2)));
    EXPECT_EQ(p.classifyPointRelation(vector3df(5, 5, 3)), ISREL3D_FRONT);
    EXPECT_EQ(p.classifyPointRelation(vector3df(5, 5, 1)), ISREL3D_BACK);
    EXPECT_EQ(p.classifyPointRelation(vector3df(5, 5, 2)), ISREL3D_PLANAR);
    // The argument is a viewing direction: looking along -Z meets a normal that faces +Z.
    EXPECT_TRUE(p.isFrontFacing(vector3df(0, 0, -1)));

    vector3df hit;
    // The second argument is a direction here and need not have length 1. From z = 0 along +Z the
    // line meets the plane at z = 2.
    EXPECT_TRUE(p.getIntersectionWithLine(vector3df(1, 1, 0), vector3df(0, 0, 4), hit));
    EXPECT_TRUE(vectorsNear(hit, vector3df(1, 1, 2)));
    // The line runs parallel to the plane and never meets it.
    EXPECT_FALSE(p.getIntersectionWithLine(vector3df(1, 1, 0), vector3df(1, 0, 0), hit));
    // This form takes two end points. The segment from z = 0 to 3 crosses z = 2, the one that ends
    // at z = 1 does not.
    EXPECT_TRUE(p.getIntersectionWithLimitedLine(vector3df(1, 1, 0), vector3df(1, 1, 3), hit));
    EXPECT_FALSE(p.getIntersectionWithLimitedLine(vector3df(1, 1, 0), vector3df(1, 1, 1), hit));

    const plane3df x(vector3df(3, 0, 0), vector3df(2, 0, 0)); // a normal that is not unit
    const plane3df y(vector3df(0, -4, 0), vector3df(0, 1, 0));
    // The planes are z = 2, x = 3 and y = -4, so the common point can be read off them. The normal
    // of length 2 checks that the solution does not assume unit normals.
    EXPECT_TRUE(p.getIntersectionWithPlanes(x, y, hit));
    EXPECT_TRUE(vectorsNear(hit, vector3df(3, -4, 2)));
    // Opposite normals still make parallel planes, which have no line in common.
    EXPECT_FALSE(p.existsIntersection(plane3df(vector3df(0, 0, 7), vector3df(0, 0, -1))));
}

TEST(MathsTest, Lines)
{
    const line3df l(0, 0, 0, 10, 0, 0);
    EXPECT_FLOAT_EQ(l.getLength(), 10.0f);
    EXPECT_EQ(l.getMiddle(), vector3df(5, 0, 0));
    EXPECT_EQ(l.getClosestPoint(vector3df(3, 4, 0)), vector3df(3, 0, 0));
    // The foot of the perpendicular would be at x = -3, before the start, so the start itself is
    // the closest point; x = 13 is cut to the end in the same way.
    EXPECT_EQ(l.getClosestPoint(vector3df(-3, 4, 0)), vector3df(0, 0, 0));
    EXPECT_EQ(l.getClosestPoint(vector3df(13, 4, 0)), vector3df(10, 0, 0));
    // A line of length zero has no direction to project on; the answer is its one point.
    EXPECT_EQ(line3df(1, 1, 1, 1, 1, 1).getClosestPoint(vector3df(5, 5, 5)), vector3df(1, 1, 1));

    f64 distance = -1;
    EXPECT_TRUE(l.getIntersectionWithSphere(vector3df(6, 1, 0), 2, distance));
    // The centre is 1 away from the line, so half the chord is sqrt(2*2 - 1*1) = sqrt(3). The
    // first hit lies that much before x = 6, measured from the start of the line.
    EXPECT_NEAR(distance, 6.0 - std::sqrt(3.0), 1e-5);
    // The centre is 3 away, more than the radius of 2.
    EXPECT_FALSE(l.getIntersectionWithSphere(vector3df(6, 3, 0), 2, distance));
}

TEST(MathsTest, Dimensions)
{
    const dimension2di d(4, 3);
    EXPECT_EQ(d.getArea(), 12);
    EXPECT_EQ(d * 2, dimension2di(8, 6));
    EXPECT_EQ(dimension2df(d), dimension2df(4.0f, 3.0f));
    EXPECT_NE(d, dimension2di(3, 4));
}

} // namespace
