// End to end on Mesa's OpenGL ES 1.1: a skinned quad from a written scene
// file drawn by the GL driver, which grants the process memory it is
// skinned into; moving its joint between frames moves the drawn pixels.

#include "support/GlDriverTestContext.h"

#include "CProcessBufferHeap.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "collada/CSkinnedMeshSceneNode.h"
#include "io/IReadFile.h"
#include "packkit/BdaeWriter.h"
#include "scene/CSceneManager.h"
#include "scene/IMeshBuffer.h"

namespace {

using namespace engine;
using namespace packkit::bdae;

// Adds nothing to the base fixture and only gives the test a suite of its own; the driver and the
// pixel helpers come from the base.
class GlSkins : public testsupport::GlDriverTestContext
{
};

// Joint "j" (scope id "s") at the origin; node "body" shows skin "skin",
// whose quad (pixels 10 to 110) follows the joint with weight 1.
Scene skinnedQuad()
{
    Geometry quad("quad");
    // Corners run round the quad, so the triangles 0 1 2 and 0 2 3 share the diagonal from (10,
    // 10) to (110, 110) and cover it without a gap.
    quad.streams = { floatStream({ 10, 10, 0, 110, 10, 0, 110, 110, 0, 10, 110, 0 }) };
    MeshBuffer buffer;
    buffer.indices = { 0, 1, 2, 0, 2, 3 };
    // The last vertex is inclusive: 3 for four vertices.
    buffer.lastVertex = 3;
    quad.buffers = { buffer };
    Controller skin("skin", 0);
    skin.source = "#quad";
    skin.joints = { "s" };
    // Identity, so the joint's translation reaches the vertices unchanged: x 10 under a joint at
    // 200 is drawn at 210.
    skin.inverseBindMatrices = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    skin.skinWeights = { 1 };
    skin.influenceCounts = { 1, 1, 1, 1 };
    // Two numbers a vertex, the joint's index and then the weight's, here joint 0 with weight 1.
    skin.influences = { 0, 0, 0, 0, 0, 0, 0, 0 };
    Node joint;
    joint.id = "j";
    joint.sid = "s";
    Node body;
    body.id = "body";
    Instance instance;
    instance.type = CONTROLLER;
    instance.url = "#skin";
    body.instances = { instance };
    Scene scene;
    scene.geometries = { quad };
    scene.controllers = { skin };
    // The joint is a sibling of the body, not its parent, so moving it can shift the pixels only
    // through the skin.
    scene.visualScenes = { VisualScene{ "vs", "visual", { joint, body } } };
    scene.sceneInstances = { "#vs" };
    return scene;
}

TEST_F(GlSkins, AMovedJointMovesTheDrawnSkin)
{
    collada::CResFileManager cache(nullptr);
    std::vector<uint8_t> bytes = packkit::BdaeWriter::write(skinnedQuad());
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), "skin.bdae", false);
    scene::ISceneNode* built = collada::CColladaDatabase::constructScene(file, false);
    // Dropped before the check, so the file is released even when no scene came out of it.
    file->drop();
    ASSERT_NE(built, nullptr);
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, nullptr, nullptr);
    smgr->getRootSceneNode()->addChild(built);
    auto* node =
        dynamic_cast<collada::CSkinnedMeshSceneNode*>(*built->getSceneNodeFromUID("body")->getChildren().begin());
    ASSERT_NE(node, nullptr);
    node->setReadOnlyMaterials(true);
    // Taken by reference: the changes below stay on the buffer's material for both frames.
    video::SMaterial& material = node->getMeshBuffer(0)->getMaterial();
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_ZBUFFER, false);
    // The quad has no texture coordinates; a texture of one colour gives the same red wherever it
    // is sampled.
    material.setTexture(0, solidTexture("red", video::SColor(255, 255, 0, 0)));

    // The joint is moved before OnAnimate and the skin rendered after it, so that the draw sees
    // the new position. Clearing to blue removes the previous frame's quad.
    const auto frame = [&](f32 jointX) {
        built->getSceneNodeFromScopeID("s")->setPosition(core::vector3df(jointX, 0, 0));
        built->OnAnimate(0);
        driver->setClearColor(video::SColor(255, 0, 0, 255));
        driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        setPixelProjection();
        node->render(reinterpret_cast<void*>(1));
    };
    ASSERT_TRUE(driver->beginScene());
    frame(0);
    // Pixel 60 is the middle of the quad's 10 to 110, and 260 is the same point moved by 200, so
    // the two swap colours between the frames.
    EXPECT_TRUE(pixelIs(60, 60, { 255, 0, 0, 255 }, 2));
    EXPECT_TRUE(pixelIs(260, 60, { 0, 0, 255, 255 }, 2));
    frame(200);
    EXPECT_TRUE(pixelIs(60, 60, { 0, 0, 255, 255 }, 2));
    EXPECT_TRUE(pixelIs(260, 60, { 255, 0, 0, 255 }, 2));
    driver->endScene();
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    smgr->drop();
    // The test still holds its own reference to the scene, besides the one its parent took.
    built->drop();
}

} // namespace
