// Billboards of scene files turn towards the active camera when their
// absolute transformation is updated.

#include "support/MeshFixture.h"

#include "support/TestCamera.h"

#include <cmath>
#include <memory>

namespace colladatest {
namespace {

using core::vector3df;

// Each test builds a billboard into a scene file, places a camera with look(), updates the node
// and reads the resulting matrix. The node stands at the origin, so the direction to the camera is
// simply the camera's normalized position.
class Billboards : public MeshFixture
{
protected:
    // Billboard "bb" (axes A and B, modes) with a child "kid" one unit up.
    scene::ISceneNode* billboard(const vector3df& a, const vector3df& b, int32_t rotation, int32_t direction)
    {
        Node node = nodeOf("bb", { nodeOf("kid") });
        node.children[0].position[1] = 1;
        node.billboard = true;
        node.billboardRotation = rotation;
        node.billboardDirection = direction;
        const float axes[6] = { a.X, a.Y, a.Z, b.X, b.Y, b.Z };
        std::copy(axes, axes + 3, node.billboardA);
        std::copy(axes + 3, axes + 6, node.billboardB);
        // The counter gives each file its own name, which matters when one test builds two
        // billboards.
        build("billboard" + std::to_string(++m_files) + ".bdae", sceneOf({ node }));
        return built->getSceneNodeFromUID("bb");
    }
    void look(const vector3df& from, const vector3df& target = vector3df())
    {
        // The reset drops the previous camera, and the manager is given only a bare pointer, so
        // that pointer must be replaced straight afterwards.
        m_camera.reset(new testsupport::TestCamera(from, target));
        smgr.camera = m_camera.get();
    }
    // The camera's axes from its view matrix.
    vector3df cameraAxis(u32 axis) const
    {
        const core::matrix4& view = m_camera->getViewMatrix();
        // Reads across the matrix: axis 1 takes elements 1, 5 and 9, which are the view-space y of
        // the world's x, y and z axes. Together they are the camera's up vector in world space.
        return vector3df(view[axis], view[4 + axis], view[8 + axis]);
    }
    vector3df cameraUp() const { return cameraAxis(1); }
    static scene::ISceneNode* firstChild(scene::ISceneNode* node) { return *node->getChildren().begin(); }
    static bool near(const core::matrix4& a, const core::matrix4& b)
    {
        for (u32 i = 0; i < 16; ++i)
            if (std::fabs(a[i] - b[i]) > 1e-5f)
                return false;
        return true;
    }
    // The vector is taken by value because rotateVect changes it in place. Only the rotation is
    // applied, not the node's position.
    static vector3df turned(scene::ISceneNode* node, vector3df v)
    {
        node->getAbsoluteTransformation().rotateVect(v);
        return v;
    }
    // Determinant of the upper 3x3 part. A pure rotation gives 1, a mirrored frame gives -1, and
    // scaling moves it away from both.
    static f32 determinant(const core::matrix4& m)
    {
        return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
            m[8] * (m[1] * m[6] - m[2] * m[5]);
    }
    // The manager must let go of the camera first: m_camera drops it right after this body, while
    // the base fixture is still alive.
    ~Billboards() override { smgr.camera = nullptr; }

private:
    // Cameras are reference counted, so the smart pointer gives its reference back with drop()
    // instead of deleting.
    struct Dropper
    {
        void operator()(testsupport::TestCamera* camera) const { camera->drop(); }
    };
    std::unique_ptr<testsupport::TestCamera, Dropper> m_camera;
    int m_files = 0;
};

void expectNear(const vector3df& actual, const vector3df& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4) << "y " << actual.Y << " z " << actual.Z;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-4);
}

TEST_F(Billboards, SphericalFacesTheCameraWhereverItOrbits)
{
    scene::ISceneNode* node = billboard(vector3df(0, 0, 1), vector3df(0, 1, 0), 0, 0);
    ASSERT_NE(node, nullptr);
    look(vector3df(0, 0, 10));
    node->updateAbsolutePosition(false);
    // Axis A is +Z and the camera stands on +Z, so no turn is needed.
    EXPECT_TRUE(node->getAbsoluteTransformation().isIdentity()) << "facing the camera already";

    const vector3df orbit[] = { vector3df(10, 0, 0), vector3df(0, 0, -10), vector3df(7, 0, 7), vector3df(3, 5, -8) };
    for (const vector3df& from : orbit) {
        // Folds the position into one number for the failure message: (7, 0, 7) gives 707 and (3,
        // 5, -8) gives -797.
        SCOPED_TRACE(from.X + 100 * from.Z);
        look(from);
        node->updateAbsolutePosition(true);
        expectNear(turned(node, vector3df(0, 0, 1)), vector3df(from).normalize());
        // B stays in the plane of the view direction and the camera's up.
        const vector3df up = cameraUp();
        // The triple product of three vectors is zero exactly when they lie in one plane.
        EXPECT_NEAR(turned(node, vector3df(0, 1, 0)).crossProduct(up).dotProduct(vector3df(from).normalize()), 0, 1e-4);
        EXPECT_NEAR(determinant(node->getAbsoluteTransformation()), 1, 1e-4);
        // Children follow.
        expectNear(firstChild(node)->getAbsolutePosition(), turned(node, vector3df(0, 1, 0)));
    }
}

// The frame is the camera's own (right, up, back): every billboard is
// parallel to the screen, wherever it stands. (The engine's view is
// right-handed, x = view x up, so the frame keeps its handedness.)
TEST_F(Billboards, ViewDirectionModeTakesTheCamerasFrame)
{
    scene::ISceneNode* node = billboard(vector3df(0, 0, 1), vector3df(0, 1, 0), 0, 2);
    // The camera looks straight along -Z but stands off to the side of the node. Here A must
    // become (0, 0, 1), whereas the mode tested last aims it at (4, 3, 10) normalized, about
    // (0.36, 0.27, 0.89).
    look(vector3df(4, 3, 10), vector3df(4, 3, 0));
    node->updateAbsolutePosition(false);
    expectNear(turned(node, vector3df(1, 0, 0)), cameraAxis(0));
    expectNear(turned(node, vector3df(0, 1, 0)), cameraAxis(1));
    // The third view axis points along the look direction, so A, which faces the viewer, is its
    // negative.
    expectNear(turned(node, vector3df(0, 0, 1)), -cameraAxis(2));
    expectNear(turned(node, vector3df(0, 0, 1)), vector3df(0, 0, 1));
    EXPECT_NEAR(determinant(node->getAbsoluteTransformation()), 1, 1e-4);
    look(vector3df(10, 0, 0), vector3df(-5, 0, 0));
    node->updateAbsolutePosition(false);
    expectNear(turned(node, vector3df(0, 0, 1)), vector3df(1, 0, 0));
    expectNear(turned(node, vector3df(1, 0, 0)), cameraAxis(0));

    // The other mode points at the camera's position instead.
    look(vector3df(4, 3, 10), vector3df(4, 3, 0));
    scene::ISceneNode* other = billboard(vector3df(0, 0, 1), vector3df(0, 1, 0), 0, 0);
    other->updateAbsolutePosition(false);
    expectNear(turned(other, vector3df(0, 0, 1)), vector3df(4, 3, 10).normalize());
}

TEST_F(Billboards, AxialTurnsOnlyAboutItsAxis)
{
    // B, the Z axis, is the hinge here and A is the side that turns to the camera. Only the
    // camera's x and y can matter: (10, 0, 3) and (10, 0, -5) both leave A on +X.
    scene::ISceneNode* node = billboard(vector3df(1, 0, 0), vector3df(0, 0, 1), 2, 0);
    look(vector3df(10, 0, 3));
    node->updateAbsolutePosition(false);
    const core::matrix4 before = node->getAbsoluteTransformation();
    expectNear(turned(node, vector3df(1, 0, 0)), vector3df(1, 0, 0));
    look(vector3df(10, 0, -5));
    node->updateAbsolutePosition(false);
    EXPECT_TRUE(near(node->getAbsoluteTransformation(), before)) << "moving along the axis turns nothing";

    look(vector3df(0, 10, 4));
    node->updateAbsolutePosition(false);
    expectNear(turned(node, vector3df(1, 0, 0)), vector3df(0, 1, 0));
    // The hinge itself must not move, although the camera is at z 4 and so not level with the
    // node.
    expectNear(turned(node, vector3df(0, 0, 1)), vector3df(0, 0, 1));
    look(vector3df(0, -10, 4));
    node->updateAbsolutePosition(false);
    expectNear(turned(node, vector3df(1, 0, 0)), vector3df(0, -1, 0));
}

TEST_F(Billboards, WithoutActiveCameraNothingTurnsButChildrenUpdate)
{
    scene::ISceneNode* node = billboard(vector3df(0, 0, 1), vector3df(0, 1, 0), 0, 0);
    look(vector3df(10, 0, 0));
    node->updateAbsolutePosition(false);
    const core::matrix4 turnedOnce = node->getAbsoluteTransformation();
    smgr.camera = nullptr;
    // The move must not show either: without a camera the whole absolute matrix stays as it was,
    // translation included. The child is still placed from that kept matrix, so it does not shift
    // by 50.
    node->setPosition(vector3df(50, 0, 0));
    node->updateAbsolutePosition(true);
    EXPECT_EQ(node->getAbsoluteTransformation(), turnedOnce);
    expectNear(firstChild(node)->getAbsolutePosition(), turned(node, vector3df(0, 1, 0)));
}

} // namespace
} // namespace colladatest
