// The scene-file nodes: plain nodes and their reset, the root and its
// culling mode, cameras and lights from their records.

#include "support/ColladaFixture.h"

#include "collada/CCameraSceneNode.h"
#include "collada/CColladaFactory.h"
#include "collada/CLightSceneNode.h"
#include "collada/CRootSceneNode.h"
#include "io/CAttributes.h"
#include "support/TestCamera.h"
#include "support/TestSceneManager.h"

#include <cmath>

namespace colladatest {
namespace {

using collada::CColladaDatabase;
using scene::ISceneNode;

// Counts the walks that reach it.
class ProbeNode : public scene::ISceneNode
{
public:
    // The caller picks the type code that getType() reports, so one class can pass for a mesh
    // node, a skinned node or an unrelated node.
    explicit ProbeNode(u32 type = scene::ESNT_UNKNOWN) : ISceneNode(-1), type(type) { }
    void OnAnimate(u32 timeMs) override
    {
        // The time is noted before the base class goes on with its own walk, so a probe behaves as
        // an ordinary node in the animation pass.
        animatedAt.push_back(timeMs);
        ISceneNode::OnAnimate(timeMs);
    }
    // Only counts: the base class is not called, so registration does not go on to a probe's
    // children.
    void OnRegisterSceneNode() override { ++registered; }
    void render(void*) override { }
    const core::aabbox3df& getBoundingBox() const override { return box; }
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(type); }
    // Kept as a plain number because the tests pass codes from the collada enumeration as well as
    // from the scene one; getType() casts it back.
    u32 type;
    core::aabbox3df box;
    std::vector<u32> animatedAt;
    int registered = 0;
};

// Holds one database open at a time. The records that cameraRecord() and lightRecord() return
// belong to that file, so a reference taken from them must not be used after the next open().
class ColladaNodes : public ColladaFixture
{
protected:
    // Opens a new file of the scene and keeps a database on it.
    CColladaDatabase& open(const Scene& scene)
    {
        // Each call needs a new name. The new database is built before the assignment releases the
        // old one, so with a repeated name the cache would still hold the earlier scene and hand
        // that back. The counter starts at 0 for each test, which makes the first file
        // "nodes0.bdae".
        const std::string name = "nodes" + std::to_string(files++) + ".bdae";
        write(name, scene);
        database = CColladaDatabase(name.c_str());
        EXPECT_NE(database.getResFile(), nullptr);
        return database;
    }
    // Returns the record inside the loaded file, not a copy, so a test may compare its address.
    collada::SCamera& cameraRecord(s32 index) { return database.getRoot()->cameras[index]; }
    collada::SLight& lightRecord(s32 index) { return database.getRoot()->lights[index]; }

    CColladaDatabase database;
    int files = 0;
};

// The tree is root, visual scene, A, and under A the camera and B. The reset has to pass through
// the visual scene node to reach A and B, yet that node and the camera keep their own positions.
TEST_F(ColladaNodes, ResetTransformRestoresRecordsAndStopsAtOtherClasses)
{
    Node a = nodeOf("A", { nodeOf("B") }, { instanceOf(CAMERA, "#cam") });
    a.position[1] = 2;
    Scene scene = sceneOf({ a });
    scene.cameras.push_back(Camera{ "cam" });
    // The comma expression writes the file first and then yields its name as the argument.
    ISceneNode* root = CColladaDatabase::constructScene((write("r.bdae", scene), "r.bdae"));
    ASSERT_NE(root, nullptr);
    ISceneNode* visual = *root->getChildren().begin();
    ISceneNode* aNode = *visual->getChildren().begin();
    ISceneNode* camera = *aNode->getChildren().begin();
    // The increment applies to the iterator that begin() returns, so this is the second child: the
    // camera instance comes first under A and the child node B after it.
    ISceneNode* bNode = *++aNode->getChildren().begin();
    // A record node hung under the camera: the camera's reset does not reach it.
    collada::CSceneNode* belowCamera = new collada::CSceneNode(
        CColladaDatabase("r.bdae"), &CColladaDatabase("r.bdae").getRoot()->visualScenes[0].nodes[0]);
    // The camera takes its own reference, so the drop below leaves it as the only owner.
    camera->addChild(belowCamera);
    belowCamera->drop();
    const core::vector3df moved(9, 9, 9);
    // Moving all five nodes to a place that no record holds makes it visible which ones the reset
    // has reached.
    for (ISceneNode* node : { visual, aNode, bNode, camera, static_cast<ISceneNode*>(belowCamera) })
        node->setPosition(moved);
    bNode->setScale(core::vector3df(3, 3, 3));
    root->resetTransform(true);
    // A goes back to its record, where only y was set to 2; B has a default record and returns to
    // the origin and to scale 1.
    EXPECT_EQ(aNode->getPosition(), core::vector3df(0, 2, 0));
    EXPECT_EQ(bNode->getPosition(), core::vector3df(0, 0, 0));
    EXPECT_EQ(bNode->getScale(), core::vector3df(1, 1, 1));
    EXPECT_EQ(visual->getPosition(), moved);
    EXPECT_EQ(camera->getPosition(), moved);
    EXPECT_EQ(belowCamera->getPosition(), moved);
    root->drop();
}

// Nodes built on a null record must still answer: a plain node gives empty strings for its ids but
// null for its user properties.
TEST_F(ColladaNodes, NodesWithoutRecordAnswerEmptyIdsAndTheirTypeCodes)
{
    open(Scene());
    collada::CSceneNode plain(database, nullptr);
    EXPECT_STREQ(plain.getUID(), "");
    EXPECT_STREQ(plain.getScopeID(), "");
    EXPECT_EQ(plain.getUserProperty(), nullptr);
    EXPECT_EQ(plain.getUserPropertyStr(), nullptr);
    // The type codes are spelled out as numbers so that a changed enumerator makes the test fail.
    EXPECT_EQ(u32(plain.getType()), 0x6E656164u);
    collada::CRootSceneNode* root = CColladaDatabase::DefaultFactory.createScene(database);
    EXPECT_EQ(u32(root->getType()), 0x72656164u);
    EXPECT_EQ(root->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
    io::CAttributes attributes;
    root->serializeAttributes(&attributes);
    // The scene was opened by a relative name, but the attribute holds the absolute path.
    EXPECT_EQ(attributes.getAttributeAsString("Source"), core::stringc(absolute("nodes0.bdae").c_str()));
    root->drop();
    // The braces matter: with parentheses this line would declare a function. Unlike the plain
    // node above, a root without a file answers null for its id, not an empty string.
    collada::CRootSceneNode withoutFile{ CColladaDatabase() };
    EXPECT_EQ(withoutFile.getUID(), nullptr);
}

TEST_F(ColladaNodes, CameraProjectionAndUpVectorComeFromTheRecord)
{
    struct Case
    {
        Camera camera;
        // Values 0, 1 and 2 select x, y and z as the up vector; 7 lies outside that range and is
        // expected to give y.
        int32_t upAxis;
        float fov;
        core::vector3df up;
    };
    const float pi = 3.14159265f;
    // The expected angle is the record's angle narrowed by its last value. For "narrow", half of
    // 60 degrees has the tangent 0.577; divided by 2 that is 0.289, whose arc tangent doubled
    // gives about 0.562 radians. With a last value of 1 the 90 degrees stay pi / 2. The
    // orthographic camera has no angle: its 8 is divided by 2, and getFOV() returns 4.
    const Case cases[] = {
        { Camera{ "wide", false, 90, 1 }, 1, pi / 2, core::vector3df(0, 1, 0) },
        { Camera{ "narrow", false, 60, 2 }, 2, float(2 * std::atan(std::tan(pi / 6) / 2)), core::vector3df(0, 0, 1) },
        { Camera{ "ortho", true, 8, 2 }, 0, 4, core::vector3df(1, 0, 0) },
        { Camera{ "odd", false, 90, 1 }, 7, pi / 2, core::vector3df(0, 1, 0) },
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.upAxis = c.upAxis;
        scene.cameras.push_back(c.camera);
        open(scene);
        collada::CCameraSceneNode* camera =
            CColladaDatabase::DefaultFactory.createCameraNode(database, &cameraRecord(0));
        EXPECT_NEAR(camera->getFOV(), c.fov, 1e-5) << c.camera.id;
        EXPECT_EQ(camera->isOrthogonal(), c.camera.orthographic);
        EXPECT_EQ(camera->getUpVector(), c.up) << c.camera.id;
        EXPECT_STREQ(camera->getUID(), c.camera.id.c_str());
        EXPECT_EQ(u32(camera->getType()), 0x63656164u);
        camera->drop();
    }
}

// With a target node the camera looks at it; without one, down its -z axis.
TEST_F(ColladaNodes, CameraLooksAtItsTargetOrDownItsAxis)
{
    Scene scene;
    scene.cameras.push_back(Camera{ "cam" });
    open(scene);
    collada::CCameraSceneNode* camera = CColladaDatabase::DefaultFactory.createCameraNode(database, &cameraRecord(0));
    camera->setPosition(core::vector3df(1, 2, 3));
    // No manager walks this camera, so the test brings its absolute position up to date itself
    // before registering it.
    camera->updateAbsolutePosition(false);
    camera->OnRegisterSceneNode();
    // The target is set 100 units ahead along -z: from z = 3 that gives 3 - 100 = -97, with x and
    // y unchanged.
    EXPECT_EQ(camera->getTarget(), core::vector3df(1, 2, -97));
    ProbeNode* target = new ProbeNode;
    target->setPosition(core::vector3df(50, 0, 0));
    target->updateAbsolutePosition(false);
    camera->setTargetNode(target);
    // Taken after the target is set but before registering, so the comparison below shows that
    // following a target does not turn the node itself.
    const core::quaternion rotation = camera->getRotation();
    camera->OnRegisterSceneNode();
    EXPECT_EQ(camera->getTarget(), core::vector3df(50, 0, 0));
    EXPECT_EQ(camera->getRotation(), rotation);
    // One reference is the test's own, the other the camera's. Dropping the camera must give its
    // reference back, which leaves 1.
    EXPECT_EQ(target->getReferenceCount(), 2);
    camera->drop();
    EXPECT_EQ(target->getReferenceCount(), 1);
    target->drop();
}

TEST_F(ColladaNodes, LightDataFollowsTheRecordType)
{
    struct Case
    {
        Light light;
        video::E_LIGHT_TYPE type;
        video::SColorf ambient, diffuse, specular;
        core::vector3df attenuation;
        float outerCone, falloff;
    };
    const video::SColorf red(1, 0, 0, 1), none(0, 0, 0, 0), black(0, 0, 0, 1), white(1, 1, 1, 1);
    // The only light with a cone and falloff of its own, 30 and 4; each of the other cases expects
    // 45 and 2.
    Light spot{ "spot", 2, { 255, 0, 0, 255 }, 1, true, { 1, 0.5f, 0.25f }, 30, 4 };
    Light point{ "point", 1, { 255, 0, 0, 255 }, 1, true, { 2, 0, 0 } };
    // Same as the point light but with the flag off and no factors given, so the attenuation is
    // expected to be (1, 0, 0).
    Light bare{ "bare", 1, { 255, 0, 0, 255 }, 1, false };
    Light ambient{ "ambient", 0, { 255, 0, 0, 255 }, 1 };
    Light directional{ "sun", 3, { 255, 0, 0, 255 }, 1 };
    // Type 9 is none of the known ones. The light becomes a point light whose specular colour
    // follows the record while its diffuse colour stays white.
    Light unknown{ "unknown", 9, { 255, 0, 0, 255 }, 1 };
    // The factor 0.5 scales every channel, alpha included: 255 becomes 1 and then 0.5.
    Light dim{ "dim", 3, { 255, 0, 0, 255 }, 0.5f };
    const Case cases[] = {
        { spot, video::ELT_SPOT, black, red, red, { 1, 0.5f, 0.25f }, 30, 4 },
        { point, video::ELT_POINT, black, red, red, { 2, 0, 0 }, 45, 2 },
        { bare, video::ELT_POINT, black, red, red, { 1, 0, 0 }, 45, 2 },
        { ambient, video::ELT_AMBIENT, red, none, none, { 1, 0, 0 }, 45, 2 },
        { directional, video::ELT_DIRECTIONAL, black, red, red, { 1, 0, 0 }, 45, 2 },
        { unknown, video::ELT_POINT, black, white, red, { 1, 0, 0 }, 45, 2 },
        { dim,
          video::ELT_DIRECTIONAL,
          black,
          video::SColorf(0.5f, 0, 0, 0.5f),
          video::SColorf(0.5f, 0, 0, 0.5f),
          { 1, 0, 0 },
          45,
          2 },
    };
    // Colours are compared with a tolerance because they come from byte values scaled in floating
    // point.
    const auto same = [](const video::SColorf& a, const video::SColorf& b) {
        return std::fabs(a.r - b.r) < 1e-6 && std::fabs(a.g - b.g) < 1e-6 && std::fabs(a.b - b.b) < 1e-6 &&
            std::fabs(a.a - b.a) < 1e-6;
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.lights.push_back(c.light);
        open(scene);
        collada::CLightSceneNode* light = CColladaDatabase::DefaultFactory.createLight(database, &lightRecord(0));
        const video::SLight& data = light->getLightData();
        EXPECT_EQ(data.Type, c.type) << c.light.id;
        EXPECT_TRUE(same(data.AmbientColor, c.ambient)) << c.light.id;
        EXPECT_TRUE(same(data.DiffuseColor, c.diffuse)) << c.light.id;
        EXPECT_TRUE(same(data.SpecularColor, c.specular)) << c.light.id;
        EXPECT_EQ(data.Attenuation, c.attenuation) << c.light.id;
        EXPECT_EQ(data.OuterCone, c.outerCone) << c.light.id;
        EXPECT_EQ(data.Falloff, c.falloff) << c.light.id;
        // Radius and shadow casting are the same in every case, whatever the record's type.
        EXPECT_EQ(data.Radius, 100);
        EXPECT_TRUE(data.CastShadows);
        // The light's id is the address of its record in the loaded file, so a copy of the record
        // would not pass.
        EXPECT_EQ(light->getLightID(), &lightRecord(0));
        EXPECT_STREQ(light->getUID(), c.light.id.c_str());
        light->drop();
    }
}

// Mesh nodes count with their boxes, plain nodes with what lies below them;
// skinned nodes and other kinds do not count.
TEST_F(ColladaNodes, BoundingBoxGathersMeshNodesThroughPlainNodes)
{
    open(Scene());
    collada::CSceneNode top(database, nullptr);
    core::aabbox3df box;
    // With nothing to gather the call returns false and leaves the caller's box as it was
    // constructed.
    EXPECT_FALSE(top.computeBoundingBox(box));
    EXPECT_EQ(box.MinEdge, core::vector3df(-1, -1, -1));
    ProbeNode* skin = new ProbeNode(collada::ESNT_COLLADA_SKIN);
    // Much larger than the mesh boxes below, so the final edges would show it if the skinned node
    // were counted.
    skin->box = core::aabbox3df(core::vector3df(-100), core::vector3df(100));
    top.addChild(skin);
    skin->drop();
    EXPECT_FALSE(top.computeBoundingBox(box));
    collada::CSceneNode* group = new collada::CSceneNode(database, nullptr);
    ProbeNode* mesh = new ProbeNode(collada::ESNT_COLLADA_MESH);
    mesh->box = core::aabbox3df(core::vector3df(2, 2, 2), core::vector3df(3, 3, 3));
    mesh->setPosition(core::vector3df(10, 0, 0));
    group->addChild(mesh);
    mesh->drop();
    ProbeNode* other = new ProbeNode(collada::ESNT_COLLADA_MESH);
    other->box = core::aabbox3df(core::vector3df(-5, 0, 0), core::vector3df(0, 1, 1));
    top.addChild(other);
    other->drop();
    top.addChild(group);
    group->drop();
    // Brings the absolute transformations of the whole subtree up to date after the nodes were
    // moved and attached.
    top.updateAbsolutePosition(true);
    ASSERT_TRUE(top.computeBoundingBox(box));
    // The mesh in the group is shifted by 10 in x, so its box runs from (12, 2, 2) to (13, 3, 3).
    // Joined with the other one, (-5, 0, 0) to (0, 1, 1), this gives the two edges checked here.
    EXPECT_EQ(box.MinEdge, core::vector3df(-5, 0, 0));
    EXPECT_EQ(box.MaxEdge, core::vector3df(13, 3, 3));
}

// Mode 0 animates and registers the scene only when its box is in view.
TEST_F(ColladaNodes, RootInModeZeroCullsTheWholeSceneByItsBox)
{
    open(Scene());
    testsupport::TestSceneManager manager;
    testsupport::TestCamera* camera = new testsupport::TestCamera(core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
    manager.addChild(camera);
    manager.setActiveCamera(camera);
    camera->drop();
    collada::CRootSceneNode* root = CColladaDatabase::DefaultFactory.createScene(database);
    ProbeNode* child = new ProbeNode;
    root->addChild(child);
    child->drop();
    manager.addChild(root);
    root->drop();
    EXPECT_EQ(root->getAnimationMode(), 1);
    root->setAnimationMode(0);

    // In mode 0 this call only keeps the time. Whether the scene is in view is decided on
    // registration, which then animates the child with the kept 40 before registering it.
    root->OnAnimate(40);
    EXPECT_TRUE(child->animatedAt.empty());
    root->OnRegisterSceneNode();
    EXPECT_EQ(child->animatedAt, std::vector<u32>{ 40 });
    EXPECT_EQ(child->registered, 1);

    // Far outside the camera's view, so neither the time 80 nor the registration gets to the
    // child.
    root->setPosition(core::vector3df(100000, 0, 0));
    root->OnAnimate(80);
    root->OnRegisterSceneNode();
    EXPECT_EQ(child->animatedAt, std::vector<u32>{ 40 });
    EXPECT_EQ(child->registered, 1);

    // The root is still out of view, but mode 1 does not ask: the child is animated and registered
    // again.
    root->setAnimationMode(1);
    root->OnAnimate(120);
    root->OnRegisterSceneNode();
    EXPECT_EQ(child->animatedAt, (std::vector<u32>{ 40, 120 }));
    EXPECT_EQ(child->registered, 2);
}

} // namespace
} // namespace colladatest
