// Skinned meshes: vertices moved into world space by weighted joint
// matrices right before each buffer is drawn, the skeleton's box, skinning
// switched off and on, and skins whose data cannot be trusted.

#include "SkinningFixture.h"

#include "CProcessBufferHeap.h"
#include "collada/CColladaSkinnedMesh.h"
#include "collada/CRootSceneNode.h"
#include "collada/CSkinnedMeshSceneNode.h"
#include "collada/CSceneNode.h"

#include <cmath>

namespace colladatest {
namespace {

using collada::CSkinnedMeshSceneNode;
using scene::CColladaSkinnedMesh;

const std::vector<float> kTriangle = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
const std::vector<core::vector3df> kTwoJoints = { { 10, 0, 0 }, { 0, 20, 0 } };

class SkinnedMeshes : public SkinningFixture
{
protected:
    void buildSkin(const Scene& file)
    {
        build("skin.bdae", file);
        node = first<CSkinnedMeshSceneNode>(collada::ESNT_COLLADA_SKIN);
        ASSERT_NE(node, nullptr);
        mesh = dynamic_cast<CColladaSkinnedMesh*>(node->getColladaMesh());
        ASSERT_NE(mesh, nullptr);
    }
    // A frame: the scene animates (the skeleton moves on), then draws.
    const std::vector<Draw>& skinFrame()
    {
        built->OnAnimate(0);
        return drawFrame(node);
    }
    scene::ISceneNode* joint(int j) const { return built->getSceneNodeFromScopeID(("s" + std::to_string(j)).c_str()); }
    void moveJoint(int j, const core::vector3df& position)
    {
        joint(j)->setPosition(position);
        built->updateAbsolutePosition(true);
    }

    CSkinnedMeshSceneNode* node = nullptr;
    CColladaSkinnedMesh* mesh = nullptr;
};

// Vertex 0: joints 0 and 1 weighing 0.3 each; vertex 1: joint 1 alone at
// weight 1; vertex 2: no influence.
TEST_F(SkinnedMeshes, VerticesFollowTheirWeightedJoints)
{
    buildSkin(skinScene(shape("body", kTriangle), skinOf("#body", 2, { 2, 1, 0 }, { 0, 0, 1, 0, 1, 1 }, { 0.3f, 1 }),
                        kTwoJoints));
    core::matrix4 elsewhere;
    elsewhere.setTranslation(core::vector3df(0, 0, 9));
    smgr.driver.setTransform(video::ETS_WORLD, elsewhere);
    const std::vector<Draw>& draws = skinFrame();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<core::vector3df>& p = draws[0].positions;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].X, 1 + 5, 1e-5f) << "0.3 and 0.3: the average";
    EXPECT_NEAR(p[0].Y, 2 + 10, 1e-5f);
    EXPECT_NEAR(p[0].Z, 3, 1e-5f);
    EXPECT_EQ(p[1], core::vector3df(4, 25, 6)) << "weight 1: exact";
    EXPECT_EQ(p[2], core::vector3df(7, 8, 9)) << "no influence: where the bind shape puts it";
    EXPECT_EQ(draws[0].world, core::matrix4()) << "skinned vertices are in world space";
    EXPECT_EQ(mesh->getType(), scene::IColladaMesh::SKINNED);
    EXPECT_EQ(u32(node->getType()), u32(collada::ESNT_COLLADA_SKIN));
    EXPECT_EQ(node->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
    EXPECT_TRUE(mesh->getMeshBuffer(0)->isDynamic());
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);

    moveJoint(1, core::vector3df(0, 30, 0));
    EXPECT_EQ(skinFrame()[0].positions[1], core::vector3df(4, 35, 6)) << "the next animation step";

    // Off, with the bind shape at the identity: the node's transform.
    mesh->setIsSkinningEnabled(false);
    node->setPosition(core::vector3df(5, 0, 0));
    EXPECT_EQ(skinFrame()[0].world, node->getAbsoluteTransformation());
    EXPECT_FALSE(node->getAbsoluteTransformation().isIdentity());
    mesh->setIsSkinningEnabled(true);

    // Run-time memory is held from the preparation to the release.
    EXPECT_EQ(mesh->onPrepareBufferForRendering(scene::IColladaMesh::EPBS_DRAW, &smgr.driver, 0),
              u32(video::EPBR_FILL));
    EXPECT_TRUE(mesh->ProcessBufferInUse);
    mesh->releaseProcessBuffer(&smgr.driver, 0);
    EXPECT_FALSE(mesh->ProcessBufferInUse);
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
}

// Joints are looked up after attach and after skinning is turned back on,
// not at every step: a node of the same scope id found first in the tree
// takes over only then.
TEST_F(SkinnedMeshes, JointsAreLookedUpOnlyAfterAttachOrReEnable)
{
    buildSkin(skinScene(shape("body", kTriangle), skinOf("#body", 1, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 }),
                        { { 10, 0, 0 } }));
    EXPECT_EQ(skinFrame()[0].positions[0], core::vector3df(11, 2, 3));
    scene::ISceneNode* original = joint(0);
    scene::ISceneNode* skeleton = original->getParent();
    auto* decoy =
        new collada::CSceneNode(mesh->getDatabase(), static_cast<collada::CSceneNode*>(original)->getRecord());
    decoy->setPosition(core::vector3df(50, 0, 0));
    original->grab();
    skeleton->removeChild(original);
    skeleton->addChild(decoy);
    skeleton->addChild(original);
    original->drop();
    decoy->drop();
    ASSERT_EQ(joint(0), decoy);
    EXPECT_EQ(skinFrame()[0].positions[0], core::vector3df(11, 2, 3)) << "the joint found before";
    mesh->setIsSkinningEnabled(false);
    mesh->setIsSkinningEnabled(true);
    EXPECT_EQ(skinFrame()[0].positions[0], core::vector3df(51, 2, 3)) << "looked up again";
}

// Inverse bind matrices and the bind shape act before the joint; a vertex
// without weight goes through the bind shape and the root's transform.
TEST_F(SkinnedMeshes, BindMatricesActBeforeTheJoint)
{
    Controller skin = skinOf("#body", 1, { 1, 1, 0 }, { 0, 0, 0, 1 }, { 1, 0 });
    const std::vector<float> inverseBind = translation(-10, 0, 0);
    std::copy(inverseBind.begin(), inverseBind.end(), skin.inverseBindMatrices.begin());
    const std::vector<float> bindShape = translation(0, 0, 100);
    std::copy(bindShape.begin(), bindShape.end(), skin.bindShape);
    buildSkin(skinScene(shape("body", kTriangle), skin, { { 10, 0, 0 } }));
    built->setPosition(core::vector3df(0, 1000, 0));
    built->updateAbsolutePosition(true);
    const Draw& draw = skinFrame()[0];
    EXPECT_EQ(draw.world, core::matrix4()) << "the node moved with the root, its vertices are in world space";
    const std::vector<core::vector3df>& p = draw.positions;
    EXPECT_EQ(p[0], core::vector3df(1, 1002, 103)) << "J x B x S: the joint moved with the root";
    EXPECT_EQ(p[1], core::vector3df(4, 1005, 106)) << "only weight 0: as with no influence";
    EXPECT_EQ(p[2], core::vector3df(7, 1008, 109)) << "no influence: root x bind shape";
}

// A buffer that starts at vertex 40 reads its influences after those of
// vertices 0 to 39.
TEST_F(SkinnedMeshes, ABufferStartsAfterTheInfluencesOfTheVerticesBeforeIt)
{
    std::vector<float> positions(3 * 43, 0.0f);
    Geometry body = shape("body", positions, {}, 0, 39);
    MeshBuffer second = body.buffers[0];
    second.firstVertex = 40;
    second.lastVertex = 42;
    second.indices = { 40, 41, 42 };
    body.buffers.push_back(second);
    std::vector<uint8_t> counts(43, 1);
    counts[0] = 2;
    std::vector<uint16_t> influences = { 0, 0, 0, 0 };
    for (int v = 1; v < 43; ++v)
        influences.insert(influences.end(), { uint16_t(v < 40 ? 0 : 1), 0 });
    buildSkin(skinScene(body, skinOf("#body", 2, counts, influences, { 0.5f }), kTwoJoints));
    const std::vector<Draw>& draws = skinFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].vertexStart, 40u);
    expectVectors(draws[1].positions, { 0, 20, 0, 0, 20, 0, 0, 20, 0 }, "vertices 40 to 42 follow joint 1");
    EXPECT_EQ(draws[0].positions[39], core::vector3df(10, 0, 0));
}

// Normals turn with the joints' rotations, not their translations;
// quantised sources are skinned as floats.
TEST_F(SkinnedMeshes, NormalsTurnWithTheJoints)
{
    buildSkin(skinScene(quantisedTriangle("body"), skinOf("#body", 1, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 }),
                        { { 0, 0, 50 } }));
    joint(0)->setRotation(core::quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    built->updateAbsolutePosition(true);
    const Draw& draw = skinFrame()[0];
    core::matrix4 world = joint(0)->getAbsoluteTransformation();
    for (int v = 0; v < 3; ++v) {
        core::vector3df position(kQuantisedPositions[3 * v], kQuantisedPositions[3 * v + 1],
                                 kQuantisedPositions[3 * v + 2]);
        world.transformVect(position);
        EXPECT_TRUE(draw.positions[v].equals(position, 1e-4f)) << v;
    }
    ASSERT_EQ(draw.normals.size(), 3u);
    // GL ES 1.1's byte normals: (2c + 1) / 255, so 127 is 1 and 0 is 1/255.
    const float z = 1.0f / 255;
    const core::vector3df axes[3] = { { 1, z, z }, { z, 1, z }, { z, z, 1 } };
    for (int v = 0; v < 3; ++v) {
        core::vector3df normal = axes[v];
        world.rotateVect(normal);
        EXPECT_TRUE(draw.normals[v].equals(normal, 1e-5f)) << v;
    }
    EXPECT_NEAR(std::fabs(draw.normals[0].Y), 1, 1e-5f) << "turned a quarter about Z";
}

TEST_F(SkinnedMeshes, TheBoxSpansTheJointsOrTheirBoxes)
{
    struct Case
    {
        const char* what;
        int joints;
        bool boxes;
    };
    for (const Case& c :
         { Case{ "joint positions", 2, false }, Case{ "joint boxes", 2, true }, Case{ "300 joints", 300, false } }) {
        std::vector<core::vector3df> positions;
        for (int j = 0; j < c.joints; ++j)
            positions.emplace_back(float(j), float(-2 * j), 7);
        Controller skin = skinOf("#body", c.joints, { 0, 0, 0 }, {}, {});
        if (c.boxes)
            for (int j = 0; j < c.joints; ++j)
                skin.jointBoxes.insert(skin.jointBoxes.end(), { -1, -1, -1, 1, 1, 3 });
        buildSkin(skinScene(shape("body", kTriangle), skin, positions));
        built->OnAnimate(0);
        const core::aabbox3df& box = node->getTransformedBoundingBox();
        const float last = float(c.joints - 1);
        const core::aabbox3df expected = c.boxes ? core::aabbox3df(-1, -2 * last - 1, 6, last + 1, 1, 10)
                                                 : core::aabbox3df(0, -2 * last, 7, last, 0, 7);
        EXPECT_EQ(box, expected) << c.what;
    }
}

// Off, the source is drawn as it is, under the node's transform after the
// bind shape; on again, the joints are looked up and computed anew.
TEST_F(SkinnedMeshes, SkinningOffDrawsTheSourceAndOnAgainRecomputes)
{
    Controller skin = skinOf("#body", 1, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 });
    const std::vector<float> bindShape = translation(0, 0, 100);
    std::copy(bindShape.begin(), bindShape.end(), skin.bindShape);
    buildSkin(skinScene(shape("body", kTriangle), skin, { { 10, 0, 0 } }));
    EXPECT_EQ(skinFrame()[0].positions[0], core::vector3df(11, 2, 103));

    mesh->setIsSkinningEnabled(false);
    node->setPosition(core::vector3df(0, 50, 0));
    const std::vector<Draw>& off = skinFrame();
    ASSERT_EQ(off.size(), 1u);
    expectVectors(off[0].positions, kTriangle, "the source");
    EXPECT_EQ(off[0].world, node->getAbsoluteTransformation() * mesh->getBindShapeMatrix());
    EXPECT_TRUE(smgr.driver.processEvents.empty()) << "nothing asked of the driver";

    // The joint moves while skinning is off and no animation step follows.
    moveJoint(0, core::vector3df(30, 0, 0));
    mesh->setIsSkinningEnabled(true);
    EXPECT_EQ(drawFrame(node)[0].positions[0], core::vector3df(31, 2, 103));
}

TEST_F(SkinnedMeshes, MissingJointsAndAttachmentsCountAsTheIdentity)
{
    Controller skin = skinOf("#body", 2, { 1, 1, 1 }, { 1, 0, 1, 0, 0, 0 }, { 1 });
    skin.joints[1] = "nowhere";
    buildSkin(skinScene(shape("body", kTriangle), skin, kTwoJoints));
    const std::vector<core::vector3df>& p = skinFrame()[0].positions;
    EXPECT_EQ(p[0], core::vector3df(1, 2, 3)) << "a joint not found";
    EXPECT_EQ(p[2], core::vector3df(17, 8, 9)) << "a joint found";
    EXPECT_EQ(node->getTransformedBoundingBox(), core::aabbox3df(10, 0, 0, 10, 0, 0));

    // Built apart, never attached: every joint at the identity, and a box
    // where the unweighted source lies.
    CColladaSkinnedMesh* loose = new CColladaSkinnedMesh(
        mesh->getDatabase(), *mesh->getDatabase().getController("skin"), nullptr, nullptr, true, nullptr);
    CSkinnedMeshSceneNode* other = new CSkinnedMeshSceneNode(loose, nullptr, nullptr, -1);
    EXPECT_EQ(other->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
    loose->drop();
    smgr.getRootSceneNode()->addChild(other);
    other->drop();
    expectVectors(drawFrame(other)[0].positions, kTriangle, "unattached");
    EXPECT_EQ(loose->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
}

// A morph source blends first; its memory is granted before the skin's and
// given back after it.
TEST_F(SkinnedMeshes, AMorphSourceBlendsBeforeTheSkin)
{
    Scene file = skinScene(shape("base", kTriangle), skinOf("#morph", 1, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 }),
                           { { 10, 0, 0 } });
    file.geometries.push_back(shape("target", { 3, 2, 3, 6, 5, 6, 9, 8, 9 }));
    file.geometries[1].morphTargetOnly = true;
    Controller morph("morph", 1, { 1 }, { 0.5f });
    morph.base = "#base";
    file.controllers.push_back(morph);
    buildSkin(file);
    expectVectors(skinFrame()[0].positions, { 12, 2, 3, 15, 5, 6, 18, 8, 9 }, "blend, then skin");
    std::vector<const void*> grants, releases;
    for (const auto& event : smgr.driver.processEvents)
        if (event.type == video::EPBT_SCRATCH)
            (event.grant ? grants : releases).push_back(event.block);
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(releases, (std::vector<const void*>{ grants[1], grants[0] })) << "last in, first out";
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    EXPECT_EQ(root()->MorphingMeshes.getSize(), 1u);
    EXPECT_EQ(root()->SkinnedMeshes.getSize(), 1u);

    // The blend got memory, the skin none: the blend's goes back at once.
    smgr.driver.clearRecords();
    smgr.driver.processGrantsLeft = 1;
    EXPECT_FALSE(mesh->onPrepareBufferForRendering(scene::IColladaMesh::EPBS_DRAW, &smgr.driver, 0) &
                 scene::IColladaMesh::EPBR_PROCESSED);
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    ASSERT_EQ(smgr.driver.processEvents.size(), 3u);
    EXPECT_EQ(smgr.driver.processEvents[2].block, smgr.driver.processEvents[0].block);
}

// Influence data that does not agree with the file is refused when the
// mesh is built: the skin draws nothing and says why.
TEST_F(SkinnedMeshes, InfluencesThatDoNotAgreeAreRefusedAtLoad)
{
    struct Case
    {
        const char* rule;
        Controller skin;
    };
    Controller fewerMatrices = skinOf("#body", 2, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 });
    fewerMatrices.inverseBindMatrices.resize(16);
    Controller fewerBoxes = skinOf("#body", 2, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 });
    fewerBoxes.jointBoxes = { 0, 0, 0, 1, 1, 1 };
    const Case cases[] = {
        { "influence index out of range", skinOf("#body", 2, { 1, 1, 1 }, { 0, 0, 2, 0, 0, 0 }, { 1 }) },
        { "influence index out of range", skinOf("#body", 2, { 1, 1, 1 }, { 0, 0, 0, 1, 0, 0 }, { 1 }) },
        { "fewer influence counts", skinOf("#body", 2, { 1, 1 }, { 0, 0, 0, 0 }, { 1 }) },
        { "more influences than the file holds", skinOf("#body", 2, { 1, 1, 2 }, { 0, 0, 0, 0, 0, 0 }, { 1 }) },
        { "fewer inverse bind matrices", fewerMatrices },
        { "fewer joint boxes", fewerBoxes },
        { "no source", skinOf("#missing", 2, {}, {}, {}) },
        { "no source", skinOf("#skin", 2, {}, {}, {}) }, // itself
    };
    for (const Case& c : cases) {
        logger.lines.clear();
        buildSkin(skinScene(shape("body", kTriangle), c.skin, kTwoJoints));
        EXPECT_EQ(mesh->getMeshBufferCount(), 0u) << c.rule;
        EXPECT_TRUE(skinFrame().empty()) << c.rule;
        ASSERT_EQ(errors().size(), 1u) << c.rule;
        EXPECT_NE(errors()[0].find(c.rule), std::string::npos) << errors()[0];
    }
}

// The file's own animator, attached as the scene is built, slides joint 1
// along Z; each frame animates the scene (at the animation step, or at
// registration when animation is deferred) and draws it. Vertex 0 rides
// joint 0, vertex 1 joint 1, vertex 2 both at half weight; the box (which
// culls the skin) follows the joint too.
TEST_F(SkinnedMeshes, VerticesFollowAJointTheFilesAnimatorMoves)
{
    Scene file = skinScene(shape("body", kTriangle),
                           skinOf("#body", 2, { 1, 1, 2 }, { 0, 0, 1, 0, 0, 1, 1, 1 }, { 1, 0.5f }), kTwoJoints);
    Animation slide;
    slide.target = "j1";
    slide.times = { 0, 1000 };
    slide.values = { 0, 20, 0, 0, 20, 10 };
    file.animations = { slide };
    struct Frame
    {
        u32 time;
        float z;
    };
    for (s32 mode : { 1, 0 }) {
        buildSkin(file);
        ASSERT_EQ(built->getAnimators().getSize(), 1u);
        dynamic_cast<collada::CRootSceneNode*>(built)->setAnimationMode(mode);
        for (const Frame& frame : { Frame{ 0, 0 }, Frame{ 500, 5 }, Frame{ 1000, 10 } }) {
            built->OnAnimate(frame.time);
            const std::vector<Draw>& draws = drawFrame(built);
            ASSERT_EQ(draws.size(), 1u);
            expectVectors(draws[0].positions, { 11, 2, 3, 4, 25, 6 + frame.z, 12, 18, 9 + frame.z / 2 },
                          "mode " + std::to_string(mode) + " at " + std::to_string(frame.time) + " ms");
            EXPECT_EQ(node->getTransformedBoundingBox(), core::aabbox3df(0, 0, 0, 10, 20, frame.z));
        }
    }
}

// A scene whose skinned mesh joins after construction attaches it at once.
TEST_F(SkinnedMeshes, ASkinAddedToABuiltRootIsAttachedAtOnce)
{
    buildSkin(skinScene(shape("body", kTriangle), skinOf("#body", 1, { 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 }, { 1 }),
                        { { 10, 0, 0 } }));
    CColladaSkinnedMesh* late = new CColladaSkinnedMesh(mesh->getDatabase(), *mesh->getDatabase().getController("skin"),
                                                        nullptr, root(), true, nullptr);
    root()->addSkinnedMesh(late);
    late->onAnimate(0);
    EXPECT_EQ(late->getBoundingBox(), core::aabbox3df(10, 0, 0, 10, 0, 0));
    root()->removeMesh(late);
    late->drop();
}

} // namespace
} // namespace colladatest
