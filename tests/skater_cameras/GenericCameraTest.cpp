/*
 * Checks how a camera turns its planes, field of view, viewport and orthographic size into the
 * projection of an engine camera node, and when it does so. The projection tests put the camera
 * over a node that counts the matrices it is given, which tells a rebuilt matrix from one left
 * alone. Setters only mark the projection out of date; UpdateProjectionMatrix then builds it for
 * the driver's screen orientation, or refuses the parameters and leaves the node as it was. The
 * remaining tests cover the node's place in the scene, its view update and the conversion between
 * field of view and focal length.
 */
#include "Game/Camera/GenericCamera.h"
#include "scene/CCameraSceneNode.h"
#include "support/CapturedLog.h"
#include "support/RecordingVideoDriver.h"
#include "support/TestSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::core::matrix4;
using engine::core::vector3df;
using engine::video::E_ORTHO_ORIENTATION;

// The engine camera, counting the projections it is given.
class CountingCameraNode : public engine::scene::CCameraSceneNode
{
public:
    CountingCameraNode() : CCameraSceneNode(-1) { }

    void setProjectionMatrix(const matrix4& projection, bool isOrthogonal) override
    {
        // The base call stores the matrix that projection() reads back. Calls made by the base
        // constructor cannot reach this override, so the count covers only what comes after
        // construction.
        ++projections;
        CCameraSceneNode::setProjectionMatrix(projection, isOrthogonal);
    }

    int projections = 0;
};

// A game screen of 320x480 behind the scene manager's driver.
class GenericCameraTest : public ::testing::Test
{
protected:
    // Has to come before a test builds its camera, because a new camera takes its viewport from
    // the screen.
    void SetUp() override { m_driver.OnResize(engine::core::dimension2d<engine::s32>(320, 480)); }

    // A camera over a counting node, at the chase camera's field of view.
    std::unique_ptr<GenericCamera> countingCamera()
    {
        m_node = new CountingCameraNode();
        m_scene.getRootSceneNode()->addChild(m_node);
        // addChild holds its own reference, so dropping the one from new leaves the node to the
        // scene graph. m_node is a plain pointer: after remove(), wait for the next
        // countingCamera() before using it again.
        m_node->drop();
        auto camera = std::make_unique<GenericCamera>(&m_scene, m_node);
        camera->SetFOV(kFov);
        return camera;
    }

    const matrix4& projection() const { return m_node->getProjectionMatrix(); }

    static constexpr float kFov = 0.8377580f;
    // Of a 320x480 viewport at that field of view.
    static constexpr float kXScale = 2.246037f;
    // 1 / tan(0.8377580 / 2) = 2.246037 goes to the 320 side, and 2.246037 * 320 / 480 = 1.497358
    // to the 480 side, which keeps the picture undistorted.
    static constexpr float kYScale = 1.497358f;

    testsupport::TestSceneManager m_scene;
    // Bound to a member of m_scene, so it has to stay declared after it.
    testsupport::RecordingVideoDriver& m_driver = m_scene.driver;
    CountingCameraNode* m_node = nullptr;
};

TEST_F(GenericCameraTest, ItsNodeLooksUpTheZAxisUnderTheRootAndItsViewportIsTheScreen)
{
    GenericCamera camera(&m_scene);
    engine::scene::ICameraSceneNode* node = camera.GetCamera();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), m_scene.getRootSceneNode());
    EXPECT_EQ(node->getID(), -1);
    EXPECT_EQ(node->getPosition(), vector3df(0, 0, 0));
    EXPECT_EQ(node->getTarget(), vector3df(0, 0, 100));
    EXPECT_EQ(camera.GetViewport(), engine::core::rect<int>(0, 0, 320, 480));
    EXPECT_TRUE(camera.IsProjectionDirty());
}

TEST_F(GenericCameraTest, ThePerspectiveSpansTheShortSideAndTurnsByOrientation)
{
    const struct
    {
        E_ORTHO_ORIENTATION orientation;
        float turn; // +1: a quarter turn one way, -1 the other
    } cases[] = {
        { engine::video::EOO_90, 1.0f },
        { engine::video::EOO_0, -1.0f },
        { engine::video::EOO_180, -1.0f },
        { engine::video::EOO_270, -1.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        m_driver.setOrthoOrientation(c.orientation);
        auto camera = countingCamera();
        camera->UpdateProjectionMatrix();
        const matrix4& m = projection();
        // The diagonal is zero and the scales sit in elements 1 and 4, since a quarter turn swaps
        // x and y. With EOO_90 they are 1.497358 and -2.246037; the other three orientations flip
        // both signs.
        EXPECT_NEAR(m[1], c.turn * kYScale, 1e-5f);
        EXPECT_NEAR(m[4], -c.turn * kXScale, 1e-5f);
        EXPECT_NEAR(m[0], 0.0f, 1e-6f);
        EXPECT_NEAR(m[5], 0.0f, 1e-6f);
        // Near 0.1 and far 10000 are the camera's own defaults, as the test sets neither.
        EXPECT_FLOAT_EQ(m[10], 10000.0f / (10000.0f - 0.1f));
        EXPECT_FLOAT_EQ(m[11], 1.0f);
        EXPECT_FLOAT_EQ(m[14], -(0.1f * 10000.0f) / (10000.0f - 0.1f));
        EXPECT_FLOAT_EQ(m[15], 0.0f);
        EXPECT_FALSE(m_node->isOrthogonal());
        // Takes this pass's node off the root, so that the next orientation starts with a fresh
        // node and a count of 0.
        m_node->remove();
    }
}

TEST_F(GenericCameraTest, TheProjectionIsRebuiltOnlyAfterAChangeOrATurnOfTheScreen)
{
    m_driver.setOrthoOrientation(engine::video::EOO_90);
    auto camera = countingCamera();
    camera->UpdateProjectionMatrix();
    camera->UpdateProjectionMatrix();
    EXPECT_EQ(m_node->projections, 1);
    EXPECT_FALSE(camera->IsProjectionDirty());

    // Turning the driver alone leaves the camera's dirty flag clear. OnOrientationChanged has to
    // be called before the next update picks up the new orientation.
    m_driver.setOrthoOrientation(engine::video::EOO_270);
    camera->UpdateProjectionMatrix();
    EXPECT_EQ(m_node->projections, 1) << "the turn waits for the orientation change";
    camera->OnOrientationChanged();
    camera->UpdateProjectionMatrix();
    EXPECT_EQ(m_node->projections, 2);
    EXPECT_NEAR(projection()[1], -kYScale, 1e-5f);

    camera->SetFarValue(5000.0f);
    camera->UpdateProjectionMatrix();
    EXPECT_EQ(m_node->projections, 3);
    EXPECT_FLOAT_EQ(projection()[10], 5000.0f / (5000.0f - 0.1f));
}

// The mark does not depend on the value or the mode: SetOrthogonal(false) sets it on a camera that
// is already in perspective, and so does SetOrthoSize, whose size perspective does not use.
TEST_F(GenericCameraTest, EverySetterMarksTheProjectionOutOfDate)
{
    void (*const setters[])(GenericCamera&) = {
        [](GenericCamera& c) { c.SetNearValue(1.0f); },
        [](GenericCamera& c) { c.SetFarValue(100.0f); },
        [](GenericCamera& c) { c.SetFOV(1.0f); },
        [](GenericCamera& c) { c.SetViewport(engine::core::rect<int>(0, 0, 100, 100)); },
        [](GenericCamera& c) { c.SetOrthogonal(false); },
        [](GenericCamera& c) { c.SetOrthoSize(10.0f, 10.0f); },
    };
    for (auto set : setters) {
        auto camera = countingCamera();
        // countingCamera() leaves the projection out of date through SetFOV, so one update is
        // needed first to make the setter's own mark visible.
        camera->UpdateProjectionMatrix();
        ASSERT_FALSE(camera->IsProjectionDirty());
        set(*camera);
        EXPECT_TRUE(camera->IsProjectionDirty());
        m_node->remove();
    }
}

TEST_F(GenericCameraTest, TheOrthographicVolumeIsTheViewportUntilSetOtherwise)
{
    m_driver.setOrthoOrientation(engine::video::EOO_90);
    auto camera = countingCamera();
    camera->SetNearValue(1.0f);
    camera->SetFarValue(101.0f);
    camera->SetOrthogonal(true);
    camera->UpdateProjectionMatrix();
    // Turned like the perspective: 2 / height in element 1 and -2 / width in element 4. Depth maps
    // 1..101 to 0..1, which gives 1 / (101 - 1) = 0.01 and an offset of -1 * 0.01.
    const float expected[16] = { 0, 2.0f / 480, 0, 0, -2.0f / 320, 0, 0, 0, 0, 0, 0.01f, 0, 0, 0, -0.01f, 1 };
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection()[i], expected[i], 1e-6f) << "element " << i;
    EXPECT_TRUE(m_node->isOrthogonal());

    // From here the set size replaces the 320x480 viewport: 2 / 50 and -2 / 100.
    camera->SetOrthoSize(100.0f, 50.0f);
    camera->UpdateProjectionMatrix();
    EXPECT_NEAR(projection()[1], 2.0f / 50, 1e-6f);
    EXPECT_NEAR(projection()[4], -2.0f / 100, 1e-6f);
}

// Each case spoils a valid camera in one way. Angles are in radians, so 60 lies far beyond half a
// turn; equal planes, an empty viewport side or a flat volume would put a zero into a divisor.
TEST_F(GenericCameraTest, ParametersThatGiveNoPictureAreRefusedAndThePreviousProjectionStays)
{
    const struct
    {
        const char* name;
        void (*spoil)(GenericCamera&);
    } cases[] = {
        { "stored default field of view", [](GenericCamera& c) { c.SetFOV(60.0f); } },
        { "no field of view", [](GenericCamera& c) { c.SetFOV(0.0f); } },
        { "a view too narrow to draw", [](GenericCamera& c) { c.SetFOV(1e-44f); } },
        { "half a turn", [](GenericCamera& c) { c.SetFOV(3.1415927f); } },
        { "equal planes", [](GenericCamera& c) { c.SetFarValue(c.GetNearValue()); } },
        { "no viewport width", [](GenericCamera& c) { c.SetViewport(engine::core::rect<int>(0, 0, 0, 480)); } },
        { "no viewport height", [](GenericCamera& c) { c.SetViewport(engine::core::rect<int>(0, 0, 320, 0)); } },
        { "flat volume",
          [](GenericCamera& c) {
              c.SetOrthogonal(true);
              c.SetOrthoSize(320.0f, 0.0f);
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = countingCamera();
        camera->UpdateProjectionMatrix();
        const matrix4 before = projection();
        c.spoil(*camera);
        testsupport::CaptureLog();
        // Updated twice on purpose: the second update must neither try the same parameters again
        // nor log them again.
        camera->UpdateProjectionMatrix();
        camera->UpdateProjectionMatrix();
        const std::string log = testsupport::CapturedLog();
        EXPECT_EQ(projection(), before);
        EXPECT_EQ(m_node->projections, 1);
        EXPECT_NE(log.find("camera projection refused"), std::string::npos);
        // The first and last "refused" coincide only if the word occurs once. The check above
        // rules out an empty log, where both searches would return npos and also match.
        EXPECT_EQ(log.find("refused"), log.rfind("refused")) << "one line per change";
        m_node->remove();
    }
}

TEST_F(GenericCameraTest, AnotherSceneManagerTakesTheNodeButTheCameraKeepsItsFirst)
{
    GenericCamera camera(&m_scene);
    camera.SetFOV(kFov);
    camera.UpdateProjectionMatrix();
    testsupport::TestSceneManager other;
    camera.SetSceneManager(&other);
    EXPECT_EQ(camera.GetCamera()->getParent(), other.getRootSceneNode());
    EXPECT_EQ(camera.GetCamera()->getSceneManager(), &other);
    EXPECT_EQ(camera.GetSceneManager(), &m_scene);
    // Joining the other manager gave the node the engine's own projection.
    EXPECT_TRUE(camera.IsProjectionDirty());
    // The other manager is declared after the camera and so is destroyed first; the node leaves
    // its root before that.
    camera.GetCamera()->remove();
}

TEST_F(GenericCameraTest, TheViewFollowsTheNodesPositionWhenUpdated)
{
    GenericCamera camera(&m_scene);
    camera.GetCamera()->setPosition(vector3df(10, 20, 30));
    // setPosition changes only the relative position; the absolute one stays at the origin until
    // UpdateViewMatrix.
    EXPECT_EQ(camera.GetCamera()->getAbsolutePosition(), vector3df(0, 0, 0));
    camera.UpdateViewMatrix();
    EXPECT_EQ(camera.GetCamera()->getAbsolutePosition(), vector3df(10, 20, 30));
}

TEST(FilmSizeTest, FieldOfViewAndFocalLengthConvertThroughA35mmFilm)
{
    // Half the film over the tangent of half the angle: 17.5 * 2.246037 = 39.305642. A focal
    // length of half the film makes that tangent 1, hence a quarter turn.
    EXPECT_NEAR(GenericCamera::FocalLengthFromFov(0.8377580f), 39.305642f, 1e-4f);
    EXPECT_NEAR(GenericCamera::FovFromFocalLength(39.305642f), 0.8377580f, 1e-6f);
    EXPECT_NEAR(GenericCamera::FovFromFocalLength(GenericCamera::FILM_SIZE / 2.0f), 1.5707964f, 1e-6f);
    EXPECT_FALSE(GenericCamera::IsUsableFov(0.0f));
    EXPECT_FALSE(GenericCamera::IsUsableFov(9e-5f));
    // The usable range starts at 1e-4 itself and ends between 3.14 and 3.1416, short of half a
    // turn, where the tangent has no finite value.
    EXPECT_TRUE(GenericCamera::IsUsableFov(1e-4f));
    EXPECT_TRUE(GenericCamera::IsUsableFov(3.14f));
    EXPECT_FALSE(GenericCamera::IsUsableFov(3.1416f));
}

} // namespace
