/*
 * Checks lights, billboards and target tracking by running scene nodes against a test scene
 * manager whose driver records its calls. A typical test builds a node, attaches it to a root and
 * drops its own reference, so the root keeps the node alive. It then animates the root to refresh
 * absolute transforms, renders, and compares vertices, light data or recorded calls with values
 * worked out by hand. Animation has to come before rendering wherever a node was moved or turned.
 * Each test builds its own manager and nodes, so they can run in any order.
 */
#include "SceneTestSupport.h"

#include "io/CAttributes.h"
#include "scene/CBillboardSceneNode.h"
#include "scene/CCameraTargetTrackerSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CLightSceneNode.h"
#include "scene/SceneNodeTracking.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::scene;
using scenetest::TestCamera;
using scenetest::TestSceneManager;

namespace {

// Compares one component at a time, so a failure names the axis that is off. The checks do not
// stop the test, which lets all three axes report.
void expectNear(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// The type is set after construction, so the recalculation must follow for the box, culling and
// direction to match it. The caller owns the returned reference and has to drop it.
CLightSceneNode* makeLight(video::E_LIGHT_TYPE type, f32 radius = 10.0f)
{
    CLightSceneNode* light = new CLightSceneNode(1, core::vector3df(), video::SColorf(1, 0.5f, 0, 1), radius);
    light->getLightData().Type = type;
    light->doLightRecalc();
    return light;
}

} // namespace

TEST(LightSceneNode, TypeDecidesBoxCullingAndDirection)
{
    CLightSceneNode* point = makeLight(video::ELT_POINT);
    // The half extent is derived from the radius but is not equal to it: radius 10 gives 50 here.
    EXPECT_EQ(point->getBoundingBox(), core::aabbox3df(-50, -50, -50, 50, 50, 50));
    EXPECT_EQ(point->getAutomaticCulling(), EAC_BOX);
    const video::SColorf& specular = point->getLightData().SpecularColor;
    // The expected values equal 0.7 times the diffuse colour plus 0.3: green 0.5 gives 0.65 and
    // blue 0 gives 0.3.
    EXPECT_FLOAT_EQ(specular.g, 0.65f);
    EXPECT_FLOAT_EQ(specular.b, 0.3f);

    CLightSceneNode* directional = makeLight(video::ELT_DIRECTIONAL);
    // The box shrinks to a point at the origin, which says nothing about where the light shines,
    // so culling by box has to be off.
    EXPECT_EQ(directional->getBoundingBox(), core::aabbox3df(core::vector3df()));
    EXPECT_EQ(directional->getAutomaticCulling(), EAC_OFF);

    CEmptySceneNode parent(-1);
    // A quarter turn about the Y axis, as a quaternion: 0.7071 is both the sine and the cosine of
    // 45 degrees.
    parent.setRotation(core::quaternion(0, 0.70710678f, 0, 0.70710678f));
    CLightSceneNode* spot = makeLight(video::ELT_SPOT);
    // A deliberately wrong direction, so the test passes only if the recalculation overwrites it.
    spot->getLightData().Direction.set(5, 5, 5);
    parent.addChild(spot);
    // Animating the parent brings the absolute transforms up to date. The recalculation after it
    // depends on them, so the two calls cannot be swapped.
    parent.OnAnimate(0);
    spot->doLightRecalc();
    core::vector3df parentZ(0, 0, 1);
    // The spot has no rotation of its own, so its direction must be the parent's turned +Z axis.
    parent.getAbsoluteTransformation().rotateVect(parentZ);
    expectNear(spot->getLightData().Direction, parentZ);

    for (CLightSceneNode* light : { point, directional, spot })
        light->drop();
}

TEST(LightSceneNode, RegistersInTheLightPassAndHandsItsRecordToTheDriver)
{
    TestSceneManager manager;
    CEmptySceneNode root(nullptr, &manager, -1);
    CLightSceneNode* light = makeLight(video::ELT_POINT);
    root.addChild(light);
    light->drop();
    light->setPosition(core::vector3df(1, 2, 3));
    // Animation has to precede registration: it carries the new position into the absolute
    // transform that the light record is checked against.
    root.OnAnimate(0);
    root.OnRegisterSceneNode();
    ASSERT_EQ(manager.registrations.size(), 1u);
    EXPECT_EQ(manager.registrations[0].pass, ESNRP_LIGHT);
    expectNear(light->getLightData().Position, core::vector3df(1, 2, 3));
    light->render(nullptr);
    EXPECT_EQ(manager.driver.callsStartingWith("addDynamicLight").size(), 1u);
}

// Light colours may leave [0, 1]; the debug shape's colour is clamped
// (brighter than 1 is white, negative and NaN are 0).
TEST(LightSceneNode, DebugShapeColourIsClamped)
{
    TestSceneManager manager;
    CEmptySceneNode root(nullptr, &manager, -1);
    CLightSceneNode* light = makeLight(video::ELT_DIRECTIONAL);
    root.addChild(light);
    light->drop();
    light->getLightData().DiffuseColor = video::SColorf(2.0f, -1.0f, std::nanf(""), 0.5f);
    light->setDebugDataVisible(1);
    light->render(nullptr);
    const auto lines = manager.driver.callsStartingWith("draw3DLine");
    ASSERT_EQ(lines.size(), 1u);
    // The colour is in alpha, red, green, blue order: 0.5 becomes 80, 2.0 is cut to ff, and both
    // -1 and NaN give 00. The leading space ties the match to the start of a field.
    EXPECT_NE(lines[0].find(" 80ff0000"), std::string::npos) << lines[0];
}

TEST(LightSceneNode, AttributesKeepOptionalFieldsOlderFilesLack)
{
    CLightSceneNode* source = makeLight(video::ELT_SPOT);
    source->getLightData().Falloff = 7.0f;
    io::CAttributes attributes;
    source->serializeAttributes(&attributes);

    CLightSceneNode* copy = makeLight(video::ELT_POINT);
    copy->deserializeAttributes(&attributes);
    EXPECT_EQ(copy->getLightData().Type, video::ELT_SPOT);
    EXPECT_EQ(copy->getLightData().Falloff, 7.0f);

    io::CAttributes older;
    older.addFloat("Radius", 3.0f);
    // 9 differs from the 7 loaded before, so a load that reset the missing field or reused the
    // earlier value would show up.
    copy->getLightData().Falloff = 9.0f;
    copy->deserializeAttributes(&older);
    EXPECT_EQ(copy->getLightData().Falloff, 9.0f);
    EXPECT_EQ(copy->getLightData().Radius, 3.0f);
    source->drop();
    copy->drop();
}

TEST(BillboardSceneNode, QuadFacesTheCameraAndDrawsInOneCall)
{
    TestSceneManager manager;
    TestCamera camera(core::vector3df(0, 0, 10), core::vector3df(0, 0, 0));
    manager.camera = &camera;
    CEmptySceneNode root(nullptr, &manager, -1);
    CBillboardSceneNode* billboard = new CBillboardSceneNode(1, core::vector3df(), core::dimension2df(2, 4));
    root.addChild(billboard);
    billboard->drop();

    // A null argument still rebuilds the vertices but issues no draw. The later call passes 1
    // merely to have a non-null pointer.
    billboard->render(nullptr);
    EXPECT_TRUE(manager.driver.draws.empty());
    // The camera looks along -Z from z = 10, so a 2 by 4 quad spans x from -1 to 1 and y from -2
    // to 2, with its normal pointing back along +Z.
    const core::vector3df expected[4] = { { 1, -2, 0 }, { 1, 2, 0 }, { -1, 2, 0 }, { -1, -2, 0 } };
    for (u32 i = 0; i < 4; ++i) {
        expectNear(billboard->getVertices()[i].Pos, expected[i]);
        expectNear(billboard->getVertices()[i].Normal, core::vector3df(0, 0, 1));
    }
    billboard->render(reinterpret_cast<void*>(1));
    ASSERT_EQ(manager.driver.draws.size(), 1u);
    EXPECT_EQ(manager.driver.draws[0].primitiveCount, 2u);
}

TEST(BillboardSceneNode, TheNodesRotationSpinsTheQuadAboutItsPosition)
{
    TestSceneManager manager;
    // Camera and billboard share x = 3, so the view stays parallel to Z, while a spin about the
    // world origin instead of the node would move the quad visibly.
    TestCamera camera(core::vector3df(3, 0, 10), core::vector3df(3, 0, 0));
    manager.camera = &camera;
    CEmptySceneNode root(nullptr, &manager, -1);
    CBillboardSceneNode* billboard = new CBillboardSceneNode(1, core::vector3df(3, 0, 0), core::dimension2df(2, 4));
    root.addChild(billboard);
    billboard->drop();
    // A quarter turn about the view axis.
    core::quaternion spin;
    spin.fromAngleAxis(core::HALF_PI, core::vector3df(0, 0, 1));
    billboard->setRotation(spin);
    root.OnAnimate(0);
    billboard->render(nullptr);
    const core::vector3df upright[4] = { { 1, -2, 0 }, { 1, 2, 0 }, { -1, 2, 0 }, { -1, -2, 0 } };
    for (u32 i = 0; i < 4; ++i) {
        core::vector3df turned = upright[i];
        billboard->getRelativeTransformation().rotateVect(turned);
        // Guards against a check that proves nothing: without a real rotation the upright corners
        // would match as well. A quarter turn moves each corner by about 3.16.
        ASSERT_GT(turned.getDistanceFrom(upright[i]), 1.0f);
        expectNear(billboard->getVertices()[i].Pos, core::vector3df(3, 0, 0) + turned);
    }
}

TEST(BillboardSceneNode, UpParallelToTheViewStillGivesAQuad)
{
    TestSceneManager manager;
    // The camera looks straight down its own up vector, so a cross product of the two is zero and
    // gives no sideways axis for the quad.
    TestCamera camera(core::vector3df(0, 10, 0), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
    manager.camera = &camera;
    CEmptySceneNode root(nullptr, &manager, -1);
    CBillboardSceneNode* billboard = new CBillboardSceneNode(1, core::vector3df(), core::dimension2df(2, 2));
    root.addChild(billboard);
    billboard->drop();
    billboard->render(nullptr);
    // Vertices 0 and 2 are opposite corners, about 2.83 apart on a 2 by 2 quad; a collapsed quad
    // would give 0.
    EXPECT_GT(billboard->getVertices()[0].Pos.getDistanceFrom(billboard->getVertices()[2].Pos), 1.0f);
}

TEST(BillboardSceneNode, SizesColoursAndCopies)
{
    CBillboardSceneNode billboard(1, core::vector3df(), core::dimension2df(0, 0));
    // A zero size is replaced by 1 by 1, and below a negative width of -3 becomes 3.
    EXPECT_EQ(billboard.getSize(), core::dimension2df(1, 1));
    EXPECT_TRUE(billboard.getBoundingBox().isEmpty());
    billboard.setSize(core::dimension2df(-3, 3));
    EXPECT_EQ(billboard.getSize(), core::dimension2df(3, 3));
    EXPECT_EQ(billboard.getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));

    const video::SColor red(255, 255, 0, 0), blue(255, 0, 0, 255);
    billboard.setColor(red, blue);
    video::SColor top, bottom;
    billboard.getColor(top, bottom);
    EXPECT_EQ(top, red);
    EXPECT_EQ(bottom, blue);

    ISceneNode* copy = billboard.clone();
    static_cast<CBillboardSceneNode*>(copy)->getColor(top, bottom);
    EXPECT_EQ(top, red);
    EXPECT_EQ(bottom, blue);
    copy->drop();
}

TEST(TargetTracking, TheTrackerLooksAtItsTargetAndDrawsAsACamera)
{
    TestSceneManager manager;
    CEmptySceneNode root(nullptr, &manager, -1);
    ISceneNode* target = new CEmptySceneNode(-1);
    target->setPosition(core::vector3df(10, 0, 0));
    root.addChild(target);
    target->drop();
    auto* tracker = new CCameraTargetTrackerSceneNode(-1, core::vector3df(0, 0, 0), target);
    root.addChild(tracker);
    tracker->drop();
    manager.camera = tracker;
    // The second position shows that the tracker turns again on a later pass instead of keeping
    // its first aim.
    for (const core::vector3df& at : { core::vector3df(10, 0, 0), core::vector3df(0, -4, 3) }) {
        target->setPosition(at);
        root.OnAnimate(0);
        // Drops the calls of the previous round, so the count below belongs to this render alone.
        manager.driver.calls.clear();
        tracker->render(nullptr);
        EXPECT_EQ(tracker->getTarget(), at);
        core::vector3df ahead(0, 0, 1);
        tracker->getRelativeTransformation().rotateVect(ahead);
        // The tracker stands at the origin, so the target's position is also its direction: (0,
        // -4, 3) becomes (0, -0.8, 0.6).
        expectNear(ahead, core::vector3df(at).normalize(), 1e-4f);
        EXPECT_EQ(manager.driver.callsStartingWith("setTransform").size(), 2u) << "projection and view, as any camera";
    }
}

TEST(TargetTracking, TurnsPlusZOntoTheTarget)
{
    // Covers a target straight ahead, to the side, below, off axis and directly behind. The last
    // is the awkward one, as a half turn has no unique axis.
    const core::vector3df targets[] = { { 0, 0, 5 }, { 3, 0, 0 }, { 0, -2, 0 }, { 1, 2, -3 }, { 0, 0, -4 } };
    for (const core::vector3df& target : targets) {
        CEmptySceneNode tracker(-1);
        tracker.setPosition(core::vector3df(1, 1, 1));
        // Placing the node away from the origin shows that the direction is measured from the node
        // to the target, not from the world's origin.
        turnTowards(tracker, core::vector3df(1, 1, 1) + target);
        core::vector3df z(0, 0, 1);
        tracker.getRelativeTransformation().rotateVect(z);
        expectNear(z, core::vector3df(target).normalize(), 1e-4f);
    }
    CEmptySceneNode still(-1);
    // Target and node coincide, so there is no direction to turn to and the rotation must stay the
    // identity.
    turnTowards(still, core::vector3df());
    EXPECT_EQ(still.getRotation(), core::quaternion());
}
