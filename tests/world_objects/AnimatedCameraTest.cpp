// The cut-scene camera: its pivot and camera from an animation file, its
// clips, and a projection rebuilt from the animated field of view on every
// call.

#include "Game/Camera/AnimatedCamera.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "WorldObjectsFixture.h"
#include "scene/ICameraSceneNode.h"
#include "support/CapturedLog.h"
#include "support/TestSceneManager.h"

#include <gtest/gtest.h>

namespace {

using namespace worldobjects;
using engine::core::matrix4;

// Drives a camera that takes its node, its clips and its field of view from an animation file. The
// fixture writes one file with a camera under a pivot and two clips on one timeline, and the tests
// build cameras on the shared scene from it. They then change the camera or its node, run
// animation passes by hand and read back the scene tree, the projection matrix, the timeline and
// the log. The last test writes a file without a camera node.
class AnimatedCameraTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        packkit::AnimatedModelWriter file;
        file.node("pivot").cameraNode("camera", "pivot", 60).clip("cinematic01", 0, 1000);
        write("ANIM_CAMERA.bdae", file.clip("orbit", 1000, 2000));
    }
    // Hides the base method of the same name, which takes a scene node; here the pivot's node
    // stands for the whole camera.
    void Animate(AnimatedCamera& camera, int ms) { WorldObjectsTest::Animate(camera.GetPivot()->GetSceneNode(), ms); }

    testsupport::TestSceneManager m_scene;
};

TEST_F(AnimatedCameraTest, ThePivotHangsUnderTheRootWithTheFilesCameraInside)
{
    // Declared outside the block, so this scene outlives the camera and its root can still be
    // inspected once the camera is gone.
    testsupport::TestSceneManager other;
    {
        AnimatedCamera camera(&m_scene, "ANIM_CAMERA.bdae");
        engine::scene::ISceneNode* pivot = camera.GetPivot()->GetSceneNode();
        EXPECT_EQ(pivot->getParent(), m_scene.getRootSceneNode());
        ASSERT_NE(camera.GetCamera(), nullptr);
        EXPECT_TRUE(camera.GetCamera()->isSelfOrAncestor(pivot));
        EXPECT_EQ(camera.GetNearValue(), 200.0f);
        EXPECT_EQ(camera.GetFarValue(), 50000.0f);
        EXPECT_EQ(camera.GetCamera()->getNearValue(), 200.0f);
        EXPECT_EQ(camera.GetCamera()->getFarValue(), 50000.0f);

        // Only the pivot moves to the other root. The camera goes on reporting the scene it was
        // built with.
        camera.SetSceneManager(&other);
        EXPECT_EQ(pivot->getParent(), other.getRootSceneNode());
        EXPECT_EQ(camera.GetSceneManager(), &m_scene);
    }
    EXPECT_TRUE(other.getRootSceneNode()->getChildren().empty()) << "the pivot leaves with the camera";
}

TEST_F(AnimatedCameraTest, TheProjectionFollowsTheNodesFieldOfViewOnEveryCall)
{
    const float near = 200, far = 50000;
    // Worked example for the 480 x 320 viewport: fov 1 gives xScale = 1 / tan(0.5) = 1.8304877,
    // and yScale is that times 480 / 320 = 1.5, so 2.7457316. The orthogonal case takes its scales
    // from the ortho size instead, 2 / 400 and 2 / 300.
    const struct
    {
        const char* what;
        engine::video::E_ORTHO_ORIENTATION orientation;
        float fov;
        bool orthogonal;
        float turn; // the quarter turn's sign
        float xScale, yScale, m10, m11, m14, m15;
    } cases[] = {
        { "fov 1, orientation 1", engine::video::EOO_90, 1.0f, false, 1, 1.8304877f, 2.7457316f, far / (far - near), 1,
          -near * far / (far - near), 0 },
        { "fov 0.6, orientation 1", engine::video::EOO_90, 0.6f, false, 1, 3.2327281f, 4.8490922f, far / (far - near),
          1, -near * far / (far - near), 0 },
        { "fov 1, orientation 2", engine::video::EOO_180, 1.0f, false, -1, 1.8304877f, 2.7457316f, far / (far - near),
          1, -near * far / (far - near), 0 },
        { "orthogonal 400 x 300", engine::video::EOO_90, 1.0f, true, 1, 2.0f / 400, 2.0f / 300, 1 / (far - near), 0,
          near / (near - far), 1 },
    };
    // One camera serves all the cases, so a value left over from the case before would show up in
    // the matrix.
    AnimatedCamera camera(&m_scene, "ANIM_CAMERA.bdae");
    camera.SetViewport(engine::core::rect<int>(0, 0, 480, 320));
    camera.SetOrthoSize(400, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_scene.driver.setOrthoOrientation(c.orientation);
        camera.SetOrthogonal(c.orthogonal);
        // Takes in the new orientation and the orthogonal switch first, which leaves the node's
        // field of view as the one change for the second call.
        camera.UpdateProjectionMatrix();
        // Only the node changes: the projection is rebuilt all the same.
        camera.GetCamera()->setFOV(c.fov);
        camera.UpdateProjectionMatrix();
        EXPECT_FALSE(camera.IsProjectionDirty());
        EXPECT_EQ(camera.GetFOV(), c.fov);
        const matrix4& m = camera.GetCamera()->getProjectionMatrix();
        // A quarter turn swaps the axes: the diagonal is empty and the scales sit in m[1] and m[4]
        // with opposite signs, which EOO_180 flips against EOO_90.
        EXPECT_NEAR(m[0], 0, 1e-6f);
        EXPECT_NEAR(m[5], 0, 1e-6f);
        EXPECT_NEAR(m[1], c.turn * c.yScale, 1e-5f);
        EXPECT_NEAR(m[4], -c.turn * c.xScale, 1e-5f);
        EXPECT_FLOAT_EQ(m[10], c.m10);
        EXPECT_FLOAT_EQ(m[11], c.m11);
        EXPECT_FLOAT_EQ(m[14], c.m14);
        EXPECT_FLOAT_EQ(m[15], c.m15);
        EXPECT_EQ(camera.GetCamera()->isOrthogonal(), c.orthogonal);
        EXPECT_EQ(camera.GetCamera()->getUpVector(), engine::core::vector3df(0, 0, 1));
        EXPECT_EQ(camera.GetCamera()->getNearValue(), near);
    }

    camera.SetNearValue(300);
    camera.SetFarValue(1000);
    camera.UpdateProjectionMatrix();
    EXPECT_EQ(camera.GetCamera()->getNearValue(), 300.0f) << "the planes follow the camera's";
    EXPECT_EQ(camera.GetCamera()->getFarValue(), 1000.0f);

    // The table ended with the orthogonal case; the empty viewport is tried on the perspective
    // projection, where the ratio 480 / 0 would have no finite value.
    camera.SetOrthogonal(false);
    camera.UpdateProjectionMatrix();
    const matrix4 before = camera.GetCamera()->getProjectionMatrix();
    camera.SetViewport(engine::core::rect<int>(0, 0, 480, 0));
    testsupport::CaptureLog();
    camera.UpdateProjectionMatrix();
    EXPECT_NE(testsupport::CapturedLog().find("viewport is empty"), std::string::npos);
    EXPECT_EQ(camera.GetCamera()->getProjectionMatrix(), before) << "an empty viewport keeps the projection";
}

TEST_F(AnimatedCameraTest, TheAnimationIsOverBeforeAnyClipAndAfterOneThatDoesNotLoop)
{
    AnimatedCamera camera(&m_scene, "ANIM_CAMERA.bdae");
    EXPECT_TRUE(camera.IsCameraAnimOver());
    camera.SetAnim("cinematic01", false);
    EXPECT_FALSE(camera.IsCameraAnimOver());
    Animate(camera, 0);
    // 600 ms of the 1000 ms clip have passed here; the next pass brings the sum to 1200 ms, beyond
    // its end.
    Animate(camera, 600);
    EXPECT_FALSE(camera.IsCameraAnimOver());
    Animate(camera, 600);
    EXPECT_TRUE(camera.IsCameraAnimOver());

    camera.SetAnim("orbit", true);
    // Ten passes of 400 ms make 4000 ms, several lengths of the 1000 ms clip, so the loop has to
    // wrap without being reported as over.
    for (int frame = 0; frame < 10; ++frame) {
        Animate(camera, 400);
        EXPECT_FALSE(camera.IsCameraAnimOver());
    }
}

TEST_F(AnimatedCameraTest, TheClipThatPlaysAskedAgainStartsOver)
{
    AnimatedCamera camera(&m_scene, "ANIM_CAMERA.bdae");
    camera.SetAnim("orbit", false);
    Animate(camera, 0);
    Animate(camera, 300);
    engine::scene::ITimelineController* timeline = camera.GetPivot()->GetTimeline();
    // The clips share one timeline, and orbit starts at 1000 on it: 1000 + 300 = 1300. Starting
    // over therefore goes back to 1000, not to 0.
    EXPECT_EQ(timeline->Time, 1300);
    EXPECT_FLOAT_EQ(camera.GetPivot()->FindSceneNode("pivot")->getPosition().X, 1300.0f);
    camera.SetAnim("orbit", false);
    EXPECT_EQ(timeline->Time, 1000);
}

TEST_F(AnimatedCameraTest, AFileWithoutCameraGivesACameraWithoutNode)
{
    packkit::AnimatedModelWriter file;
    write("empty_cam.bdae", file.node("pivot").clip("cinematic01", 0, 1000));
    testsupport::CaptureLog();
    AnimatedCamera camera(&m_scene, "empty_cam.bdae");
    EXPECT_EQ(testsupport::CapturedLog(), "ERROR: the camera animation \"empty_cam.bdae\" holds no camera\n");
    EXPECT_EQ(camera.GetCamera(), nullptr);
    // Each of these calls has to cope with the null camera node; the pivot and its clips still
    // work, so the clip set below counts as running.
    camera.UpdateViewMatrix();
    camera.UpdateProjectionMatrix();
    camera.OnOrientationChanged();
    camera.SetSceneManager(&m_scene);
    camera.SetAnim("cinematic01", false);
    EXPECT_FALSE(camera.IsCameraAnimOver());
}

} // namespace
