/*
 * Checks the camera node's matrices and the culling that depends on them. The tests change a
 * camera's target, up vector or lens values, let OnRegisterSceneNode bring the view up to date,
 * and read the matrices back element by element. Refused values and missing attributes are checked
 * through the warnings in the fixture's logger. The culling test goes through whole frames
 * instead: probe nodes append their labels to the shared drawn list, which is compared with the
 * labels that should have survived.
 */
#include "SceneTestSupport.h"

#include "io/CAttributes.h"
#include "scene/CCameraSceneNode.h"

#include <cmath>

using namespace scenetest;

namespace {

class Camera : public SceneFixture
{
protected:
    scene::CCameraSceneNode* addCamera(const core::vector3df& position, const core::vector3df& target)
    {
        return static_cast<scene::CCameraSceneNode*>(smgr->addCameraSceneNode(nullptr, position, target));
    }
};

// One NaN or infinity is enough to fail, which is how a division by a zero length or a zero extent
// would show up in a matrix.
bool finite(const core::matrix4& m)
{
    for (u32 i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

} // namespace

TEST_F(Camera, ViewAxesFollowTheRightHandedConvention)
{
    scene::CCameraSceneNode* camera = addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, -10));
    camera->OnRegisterSceneNode();
    const core::matrix4& view = camera->getViewMatrix();
    // An axis of the view lies across the array, four elements apart: 0, 4, 8 for right, 1, 5, 9
    // for up and 2, 6, 10 for forward.
    EXPECT_EQ(core::vector3df(view[0], view[4], view[8]), core::vector3df(1, 0, 0));
    EXPECT_EQ(core::vector3df(view[1], view[5], view[9]), core::vector3df(0, 1, 0));
    EXPECT_EQ(core::vector3df(view[2], view[6], view[10]), core::vector3df(0, 0, -1));
    // Looking down -z, a point at x = 1 stays on the positive side; a left-handed view would
    // mirror it to -1. Depth comes out positive in front of the camera, so z = -5 becomes 5.
    core::vector3df point(1, 0, -5);
    view.transformVect(point);
    EXPECT_GT(point.X, 0.0f);
    EXPECT_FLOAT_EQ(point.Z, 5.0f);
}

TEST_F(Camera, ProjectionMatrices)
{
    scene::CCameraSceneNode camera(-1);
    const core::matrix4& p = camera.getProjectionMatrix();
    // The defaults in numbers: 1.3763819 is 1 / tan(36 degrees), a 72 degree vertical view, and
    // dividing it by the 4:3 aspect gives 1.0322864.
    EXPECT_FLOAT_EQ(p[5], 1.3763819f);
    EXPECT_FLOAT_EQ(p[0], 1.0322864f);
    // With near 1 and far 3000, depth runs from 0 to 1: at z = 1 the two terms cancel, and at z =
    // 3000 their sum is 3000, which the divide by w = z turns into 1.
    EXPECT_FLOAT_EQ(p[10], 3000.0f / 2999.0f);
    EXPECT_FLOAT_EQ(p[14], -3000.0f / 2999.0f);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[15], 0.0f);

    // The flag makes the projection orthographic, and the setters that follow rebuild it, so the
    // identity passed here does not last. The magnification is the half height: 1 / 10 vertically,
    // and 1 / (10 * 1.5) horizontally.
    camera.setProjectionMatrix(core::matrix4(), true);
    camera.setAspectRatio(1.5f);
    camera.setMAG(10.0f);
    EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[0], 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[5], 1.0f / 10.0f);

    // Degenerate parameters are refused and logged.
    const f32 fov = camera.getFOV();
    // The near value equals the far value of 3000, which would make the depth range zero. A field
    // of view of 0 or PI has no usable tangent at its half angle. Five refused calls give the five
    // warnings counted below, so the valid setters before them must log none.
    camera.setNearValue(3000.0f);
    camera.setAspectRatio(0.0f);
    camera.setFOV(0.0f);
    camera.setFOV(core::PI);
    camera.setMAG(0.0f);
    EXPECT_EQ(camera.getNearValue(), 1.0f);
    EXPECT_EQ(camera.getAspectRatio(), 1.5f);
    EXPECT_EQ(camera.getFOV(), fov);
    EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[5], 1.0f / 10.0f) << "the magnification is kept";
    EXPECT_EQ(logger.at(ELL_WARNING).size(), 5u);
    EXPECT_TRUE(finite(camera.getProjectionMatrix()));
}

TEST_F(Camera, DegenerateDirectionsKeepAFiniteView)
{
    scene::CCameraSceneNode* camera = addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
    camera->OnRegisterSceneNode();
    // Both are copied by value, so that the checks compare the state before with the state after
    // and not the camera's own matrix with itself.
    const core::matrix4 view = camera->getViewMatrix();
    const scene::SViewFrustum frustum = *camera->getViewFrustum();

    // Target on the camera: the previous view and frustum stay.
    camera->setTarget(core::vector3df(0, 0, 0));
    camera->OnRegisterSceneNode();
    EXPECT_EQ(camera->getViewMatrix(), view);
    EXPECT_EQ(camera->getViewFrustum()->planes[0], frustum.planes[0]);

    // Looking along the up vector, whatever it is.
    for (const core::vector3df& up :
         { core::vector3df(0, 1, 0), core::vector3df(1, 0, 0), core::vector3df(0, 0, -1) }) {
        // With the target along the up vector their cross product is zero, so the right axis
        // cannot come from it.
        camera->setUpVector(up);
        camera->setTarget(up * 10.0f);
        camera->OnRegisterSceneNode();
        EXPECT_TRUE(finite(camera->getViewMatrix()));
        const core::matrix4& m = camera->getViewMatrix();
        // Finite values alone would not do: an all-zero axis is finite too. A length of 1 shows
        // that a real right axis was found.
        EXPECT_NEAR(core::vector3df(m[0], m[4], m[8]).getLength(), 1.0f, 1e-5f);
    }

    // No up vector at all (a scene file without "UpVector"), in any direction.
    camera->setUpVector(core::vector3df());
    for (const core::vector3df& target :
         { core::vector3df(10, 0, 0), core::vector3df(0, -10, 0), core::vector3df(3, 4, 5) }) {
        // The second target is straight down, so falling back to a fixed +y up vector would again
        // be parallel to the view direction.
        camera->setTarget(target);
        camera->OnRegisterSceneNode();
        const core::matrix4& m = camera->getViewMatrix();
        EXPECT_NEAR(core::vector3df(m[0], m[4], m[8]).getLength(), 1.0f, 1e-5f);
        EXPECT_NEAR(core::vector3df(m[1], m[5], m[9]).getLength(), 1.0f, 1e-5f);
    }
}

TEST_F(Camera, DeserializingTakesTheScreensAspect)
{
    io::CAttributes* attributes = new io::CAttributes;
    scene::CCameraSceneNode loose(-1);
    loose.serializeAttributes(attributes);
    EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Aspect"), 4.0f / 3.0f);
    attributes->clear();
    attributes->addVector3d("Target", core::vector3df(0, 0, 5));
    attributes->addVector3d("UpVector", core::vector3df(0, 1, 0));
    attributes->addFloat("Fovy", 1.0f);
    attributes->addFloat("Aspect", 9.0f);
    attributes->addFloat("ZNear", 2.0f);
    attributes->addFloat("ZFar", 200.0f);
    loose.deserializeAttributes(attributes);
    // The stored aspect of 9 is ignored while the far value beside it is taken. This camera was
    // built outside the manager and keeps its 4:3; the managed one below keeps the driver's 480 by
    // 320.
    EXPECT_FLOAT_EQ(loose.getAspectRatio(), 4.0f / 3.0f);
    EXPECT_EQ(loose.getFarValue(), 200.0f);

    scene::CCameraSceneNode* managed = addCamera(core::vector3df(), core::vector3df(0, 0, 1));
    EXPECT_FLOAT_EQ(managed->getAspectRatio(), 480.0f / 320.0f); // the driver's screen
    managed->deserializeAttributes(attributes);
    EXPECT_FLOAT_EQ(managed->getAspectRatio(), 480.0f / 320.0f);

    // Without "Fovy" the field of view is kept; no store is no work.
    attributes->clear();
    loose.deserializeAttributes(attributes);
    EXPECT_EQ(loose.getFOV(), 1.0f);
    // An assertion that stops the test, because the next line indexes the first warning.
    ASSERT_FALSE(logger.at(ELL_WARNING).empty());
    EXPECT_NE(logger.at(ELL_WARNING)[0].find("Fovy"), std::string::npos);
    EXPECT_TRUE(finite(loose.getProjectionMatrix()));
    loose.serializeAttributes(nullptr);
    loose.deserializeAttributes(nullptr);
    attributes->drop();
}

TEST_F(Camera, OnlyTheActiveCameraRegistersAndEveryOneIsVisited)
{
    scene::ICameraSceneNode* first = smgr->addCameraSceneNode();
    ProbeNode* child = addProbe("child-of-first", scene::ESNRP_SOLID, nullptr, -1, first);
    scene::ICameraSceneNode* second =
        smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, -1));
    EXPECT_EQ(smgr->getActiveCamera(), second);
    EXPECT_EQ(first->getParent(), smgr->getRootSceneNode());
    smgr->drawAll();
    // The first camera is not active and does not register, but the walk still goes on to its
    // child.
    EXPECT_EQ(drawn, std::vector<std::string>{ child->label });
    EXPECT_EQ(driver->callsStartingWith("setTransform").size(), 2u); // projection and view, once
    EXPECT_GE(smgr->getParameters()->getAttributeAsInt("culled"), 1); // the second registration
}

TEST_F(Camera, CullingAgainstTheFrustum)
{
    // Camera at the origin looking down +z with a 90 degree view, far 100.
    scene::CCameraSceneNode* camera = addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
    // With 90 degrees and aspect 1 the side planes lie at a distance equal to the depth: at z = 20
    // they are at x = -20 and 20 and y = -20 and 20. This is what the rows below are placed by,
    // for example x = -60 at depth 20, outside the left plane although the frustum's box reaches
    // to -100 at the far end.
    camera->setFOV(core::HALF_PI);
    camera->setAspectRatio(1.0f);
    camera->setFarValue(100.0f);
    struct Row
    {
        const char* label;
        core::vector3df position;
        scene::E_CULLING_TYPE type;
        bool drawn;
    };
    const Row rows[] = {
        { "in-front", { 0, 0, 50 }, scene::EAC_FRUSTUM_BOX, true },
        { "behind", { 0, 0, -50 }, scene::EAC_BOX, false },
        { "behind-off", { 0, 0, -50 }, scene::EAC_OFF, true },
        { "beyond-far", { 0, 0, 150 }, scene::EAC_BOX, false },
        // Inside the box of the frustum, outside its left plane.
        { "corner-box", { -60, 0, 20 }, scene::EAC_BOX, true },
        { "corner-frustum", { -60, 0, 20 }, scene::EAC_FRUSTUM_BOX, false },
        { "corner-three", { -60, 0, 20 }, scene::EAC_FRUSTUM_BOX_3, false },
        // Behind the near plane only: the three side planes keep it.
        { "near-three", { 0, 0, 0 }, scene::EAC_FRUSTUM_BOX_3, true },
        { "near-all", { 0, 0, 0 }, scene::EAC_FRUSTUM_BOX, false },
        { "unknown-mode", { 0, 0, -50 }, scene::E_CULLING_TYPE(4), true },
        // Inside the box of the frustum, outside its top plane.
        { "above-top", { 0, 60, 20 }, scene::EAC_FRUSTUM_BOX, false },
    };
    for (const Row& row : rows) {
        ProbeNode* node = addProbe(row.label, scene::ESNRP_SOLID);
        node->box = core::aabbox3df(core::vector3df(-0.25f), core::vector3df(0.25f));
        node->setPosition(row.position);
        node->setAutomaticCulling(row.type);
        // Brings the absolute position up to date, so that the frame culls the box at its new
        // place.
        node->updateAbsolutePosition(false);
    }
    // Long boxes across one plane each, whose long axis decides which corner
    // lies farthest inside: that corner is in, so they stay.
    struct Across
    {
        const char* label;
        core::vector3df position;
        core::vector3df half;
    };
    // The left box spans x from -30 to -10 around the plane at -20, and the far box z from 90 to
    // 110 around 100. Testing only the centre or the wrong corner could lose them.
    const Across across[] = {
        { "across-left", { -20, 0, 20 }, { 10, 0.5f, 0.5f } }, { "across-right", { 20, 0, 20 }, { 10, 0.5f, 0.5f } },
        { "across-top", { 0, 20, 20 }, { 0.5f, 10, 0.5f } },   { "across-bottom", { 0, -20, 20 }, { 0.5f, 10, 0.5f } },
        { "across-far", { 0, 0, 100 }, { 0.5f, 0.5f, 10 } },
    };
    for (const Across& row : across) {
        ProbeNode* node = addProbe(row.label, scene::ESNRP_SOLID);
        node->box = core::aabbox3df(-row.half, row.half);
        node->setPosition(row.position);
        node->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
        node->updateAbsolutePosition(false);
    }
    smgr->drawAll();
    std::vector<std::string> expected;
    for (const Row& row : rows)
        if (row.drawn)
            expected.push_back(row.label);
    for (const Across& row : across)
        expected.push_back(row.label);
    // Both lists are sorted because this test asks which nodes are drawn, not in which order.
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);

    // A point on a plane is inside it; boxes are tested without the switch.
    const core::aabbox3df farAway(core::vector3df(0, 0, 500), core::vector3df(1, 1, 501));
    EXPECT_TRUE(smgr->isCulled(farAway, scene::EAC_BOX));
    EXPECT_FALSE(smgr->isCulled(farAway, scene::EAC_OFF));
    smgr->disableCulling();
    // Switching culling off affects the nodes of a frame, not a direct question about a box. The
    // first frame drew 10 of the 16 nodes; the next one draws them all, including the one behind
    // the camera.
    EXPECT_TRUE(smgr->isCulled(farAway, scene::EAC_FRUSTUM_BOX));
    drawn.clear();
    smgr->drawAll();
    EXPECT_EQ(drawn.size(), std::size(rows) + std::size(across));
}
