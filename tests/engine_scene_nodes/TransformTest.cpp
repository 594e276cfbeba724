/*
 * Checks how a scene node's position, rotation and scale become its relative matrix, its absolute
 * matrix and its world box, and how they pass through an attribute store. A setter only marks work
 * as pending; the matrix is brought up to date when it is asked for, in updateAbsolutePosition or
 * in an OnAnimate pass. The tests therefore pair each change with the call that settles it, then
 * read the matrix and the state flags.
 */
#include "io/CAttributes.h"
#include "scene/CEmptySceneNode.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::scene;

namespace {

// Compares axis by axis without stopping, so one run reports every axis that is off. The failure
// carries a line in here, not the caller's.
void expectNear(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// 0.70710678 is both the sine and the cosine of 45 degrees, half of the 90 degree turn, so the
// length is 1 (0.5 + 0.5).
const core::quaternion kQuarterTurnY(0.0f, 0.70710678f, 0.0f, 0.70710678f);

} // namespace

TEST(SceneNodeTransform, NewNodeHasItsAbsoluteTranslationAndOnlyTheChangeBits)
{
    CEmptySceneNode node(-1);
    node.setPosition(core::vector3df(1, 2, 3));
    node.updateAbsolutePosition(false);
    expectNear(node.getAbsolutePosition(), core::vector3df(1, 2, 3));
    // Compared as a whole, not masked, so a dirty bit left over from setPosition would fail here
    // too. The box stays stale until somebody asks for it.
    EXPECT_EQ(node.getStateFlags(), ESNS_ABSOLUTE_CHANGED | ESNS_BOX_STALE);
}

TEST(SceneNodeTransform, PositionAloneRewritesOnlyTheTranslation)
{
    CEmptySceneNode node(-1);
    // Builds the matrix once, so that the position is the only thing pending at the next request.
    node.getRelativeTransformation();
    // A rotation part the rebuild would overwrite if it ran.
    const_cast<core::matrix4&>(node.getRelativeTransformation())[1] = 42.0f;
    node.setPosition(core::vector3df(4, 5, 6));
    const core::matrix4& m = node.getRelativeTransformation();
    // Element 1 belongs to the rotation part and the translation sits in elements 12 to 14, so a
    // surviving 42 shows that nothing but the translation was written.
    EXPECT_EQ(m[1], 42.0f);
    expectNear(m.getTranslation(), core::vector3df(4, 5, 6));
}

TEST(SceneNodeTransform, ScaleWithinOneMillionthOfOneIsUnit)
{
    // 0.9999995 is 5e-7 below one and counts as one; 1.00001 is 1e-5 above, outside the limit, and
    // is kept.
    struct Case
    {
        f32 scaleX;
        f32 expectedM0;
    } cases[] = { { 1.0000005f, 1.0f }, { 1.00001f, 1.00001f }, { 2.0f, 2.0f }, { 0.9999995f, 1.0f } };
    for (const Case& c : cases) {
        CEmptySceneNode node(-1);
        node.setScale(core::vector3df(c.scaleX, 1, 1));
        EXPECT_FLOAT_EQ(node.getRelativeTransformation()[0], c.expectedM0) << c.scaleX;
    }
}

TEST(SceneNodeTransform, DirtyAndAnimatedBitsDecideTheRebuild)
{
    // Each row: what is changed, and whether a second request rebuilds.
    struct Case
    {
        const char* name;
        u32 animated;
        bool rebuildsAgain;
    } cases[] = { { "setter only", 0, false },
                  { "animated position", ESNAF_POSITION, true },
                  { "animated rotation", ESNAF_ROTATION, true },
                  { "animated scale", ESNAF_SCALE, true } };
    for (const Case& c : cases) {
        CEmptySceneNode node(-1);
        node.setIsAnimated(c.animated, true);
        // This marks the position dirty; the request after it builds the matrix with X = 1 and
        // clears the mark, in every row.
        node.setPosition(core::vector3df(1, 0, 0));
        node.getRelativeTransformation();
        // Written behind the node's back, as an animation track does.
        const_cast<core::vector3df&>(node.getPosition()).X = 7.0f;
        // Element 12 is the X translation: 7 after a rebuild, still 1 without one. No setter saw
        // the 7, so only an animated bit can bring it in.
        EXPECT_EQ(node.getRelativeTransformation()[12] == 7.0f, c.rebuildsAgain) << c.name;
        EXPECT_EQ(node.getStateFlags() & (ESNS_SCALE_DIRTY | ESNS_ROTATION_DIRTY | ESNS_POSITION_DIRTY), 0u);
    }
}

TEST(SceneNodeTransform, ChildFollowsItsParentInTheSameAnimationPass)
{
    CEmptySceneNode root(-1);
    CEmptySceneNode* parent = new CEmptySceneNode(&root, nullptr, 1);
    CEmptySceneNode* child = new CEmptySceneNode(parent, nullptr, 2);
    child->setPosition(core::vector3df(0, 0, 1));
    // The first pass settles all three nodes. Before the second only the parent changes, so the
    // child has to follow without being dirty itself.
    root.OnAnimate(0);
    parent->setRotation(kQuarterTurnY);
    parent->setPosition(core::vector3df(10, 0, 0));
    root.OnAnimate(1);
    // The node's matrix turns +z onto -x for this quaternion.
    core::vector3df expected(0, 0, 1);
    parent->getRelativeTransformation().rotateVect(expected);
    // (0, 0, 1) turns to (-1, 0, 0), which puts the child at (9, 0, 0).
    expectNear(child->getAbsolutePosition(), core::vector3df(10, 0, 0) + expected);
    EXPECT_EQ(child->getStateFlags() & ESNS_ABSOLUTE_CHANGED, 0u);
    parent->drop();
    child->drop();
}

TEST(SceneNodeTransform, RelativeMatrixWithUniformScaleIsKeptAsGiven)
{
    CEmptySceneNode node(-1);
    core::matrix4 m;
    m.setRotationDegrees(core::vector3df(0, 30, 0));
    m *= 2.0f;
    // The multiplication doubled all sixteen elements, this one included; it has to be 1 again for
    // an affine matrix. The translation is set afterwards so that it isn't scaled.
    m[15] = 1.0f;
    m.setTranslation(core::vector3df(1, 2, 3));
    node.setRelativeTransformation(m);
    expectNear(node.getScale(), core::vector3df(2, 2, 2));
    const core::quaternion& q = node.getRotation();
    // The axes of the matrix have length 2, so the scale must be divided out before the rotation
    // is read, or the quaternion would not be a unit one.
    EXPECT_NEAR(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W, 1.0f, 1e-5f);
    // Exact equality: a matrix composed again from scale, rotation and position could differ by
    // rounding.
    EXPECT_TRUE(node.getRelativeTransformation() == m);
}

TEST(SceneNodeTransform, TransformedBoxFollowsRotationAndTranslation)
{
    struct BoxNode : CEmptySceneNode
    {
        BoxNode() : CEmptySceneNode(-1) { }
        const core::aabbox3df& getBoundingBox() const override { return box; }
        // Longer along Z than along X, so that a quarter turn about Y changes the box visibly.
        core::aabbox3df box{ -1, -1, -2, 1, 1, 2 };
    } node;
    node.setRotation(kQuarterTurnY);
    node.setPosition(core::vector3df(5, 0, 0));
    node.updateAbsolutePosition(false);
    const core::aabbox3df& box = node.getTransformedBoundingBox();
    // The half sizes (1, 1, 2) become (2, 1, 1), and the shift by 5 gives 3 to 7 in X.
    expectNear(box.MinEdge, core::vector3df(3, -1, -1));
    expectNear(box.MaxEdge, core::vector3df(7, 1, 1));
    EXPECT_EQ(node.getStateFlags() & ESNS_BOX_STALE, 0u);

    core::matrix4 moved;
    moved.setTranslation(core::vector3df(0, 10, 0));
    node.setAbsoluteTransformation(moved);
    // The box follows a matrix set directly as well. The rotation is gone with the old matrix, so
    // the corner is (-1, -1, -2) plus 10 in Y.
    expectNear(node.getTransformedBoundingBox().MinEdge, core::vector3df(-1, 9, -2));
}

TEST(SceneNodeAttributes, RoundTripKeepsTransformCullingAndEditorKeys)
{
    CEmptySceneNode source(7);
    source.setName("anchor");
    source.setPosition(core::vector3df(1, 2, 3));
    source.setRotation(kQuarterTurnY);
    source.setScale(core::vector3df(2, 2, 2));
    source.setVisible(false);
    source.setAutomaticCulling(EAC_FRUSTUM_BOX_3);
    source.setCameraOffset(3.5f);
    source.setRenderingLayer(4);

    for (s32 flags : { 0, s32(io::EARWF_FOR_EDITOR) }) {
        io::SAttributeReadWriteOptions options;
        options.Flags = flags;
        io::CAttributes attributes;
        source.serializeAttributes(&attributes, &options);
        EXPECT_STREQ(attributes.getAttributeAsEnumeration("AutomaticCulling"), "frustum_box_3");
        // The camera offset is written for the editor only; without that flag the copy below keeps
        // its initial 0.
        EXPECT_EQ(attributes.existsAttribute("Camera Offset"), flags == io::EARWF_FOR_EDITOR);

        CEmptySceneNode copy(-1);
        copy.deserializeAttributes(&attributes, &options);
        EXPECT_STREQ(copy.getName(), "anchor");
        EXPECT_EQ(copy.getID(), 7);
        // Read with no update call in between, so deserializeAttributes has to refresh the
        // absolute matrix itself.
        expectNear(copy.getAbsolutePosition(), core::vector3df(1, 2, 3));
        EXPECT_TRUE(copy.getRotation().equals(kQuarterTurnY));
        EXPECT_FALSE(copy.isVisible());
        EXPECT_EQ(copy.getAutomaticCulling(), 4) << "\"frustum_box_3\" reads as its position, which does not cull";
        EXPECT_EQ(copy.getCameraOffset(), flags == io::EARWF_FOR_EDITOR ? 3.5f : 0.0f);
    }
}

TEST(SceneNodeAttributes, RotationStoredAsDegreesIsConverted)
{
    io::CAttributes attributes;
    // Three components mean degrees here; 90 about Y gives the half angle 45, hence the 0.7071068
    // twice.
    attributes.addVector3d("Rotation", core::vector3df(0, 90, 0));
    CEmptySceneNode node(-1);
    node.deserializeAttributes(&attributes);
    EXPECT_TRUE(node.getRotation().equals(core::quaternion(0, 0.7071068f, 0, 0.7071068f), 1e-6f));
    // Keys the store lacks leave the node as it was.
    EXPECT_EQ(node.getScale(), core::vector3df(1, 1, 1));
    EXPECT_TRUE(node.isVisible());
}
