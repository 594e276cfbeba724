// Smoke test on Mesa's OpenGL ES 1.1: a world frame of a sky, a solid quad
// in front of it and the sun's glow, drawn by the world's scene manager
// through the GL driver.

#include "support/GlDriverTestContext.h"
#include "support/QuadSceneNode.h"
#include "support/TestCamera.h"

#include "Game/World/CCustomSceneManager.h"
#include "RenderingEffects/ComplexSkyBoxColladaFactory.h"
#include "RenderingEffects/ComplexSkyBoxSceneNode.h"
#include "RenderingEffects/SunGlowSceneNode.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "io/IReadFile.h"
#include "packkit/BdaeWriter.h"
#include "scene/IMeshBuffer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace packkit::bdae;

class GlWorldRender : public testsupport::GlDriverTestContext
{
};

// One textured quad 500 units ahead of the eye, far wider than the view.
Scene SkyWall()
{
    Geometry wall("wall");
    wall.streams = { floatStream({ -3000, -3000, 500, 3000, -3000, 500, 3000, 3000, 500, -3000, 3000, 500 }),
                     floatStream({ 0, 0, 1, 0, 1, 1, 0, 1 }) };
    MeshBuffer buffer;
    buffer.texCoord0 = 1;
    buffer.indices = { 0, 1, 2, 0, 2, 3 };
    buffer.lastVertex = 3;
    wall.buffers = { buffer };
    Node node;
    node.id = "SKY_skybox";
    node.instances = { Instance{} };
    node.instances[0].url = "#wall";
    Scene scene;
    scene.geometries = { wall };
    scene.visualScenes = { VisualScene{ "vs", "visual", { node } } };
    scene.sceneInstances = { "#vs" };
    return scene;
}

TEST_F(GlWorldRender, SkySolidQuadAndSunGlowEachShow)
{
    collada::CResFileManager cache(nullptr);
    auto* smgr = new CCustomSceneManager(driver, nullptr, nullptr);
    auto* camera = new testsupport::TestCamera(core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);

    std::vector<uint8_t> bytes = packkit::BdaeWriter::write(SkyWall());
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), "sky.bdae", false);
    ComplexSkyBoxColladaFactory factory;
    scene::ISceneNode* sky = collada::CColladaDatabase::constructScene(file, false, &factory);
    file->drop();
    ASSERT_NE(sky, nullptr);
    smgr->getRootSceneNode()->addChild(sky);
    sky->drop();
    auto* wall = static_cast<ComplexSkyBoxSceneNode*>(*sky->getSceneNodeFromUID("SKY_skybox")->getChildren().begin());
    ASSERT_EQ(u32(wall->getType()), ComplexSkyBoxSceneNode::TYPE);
    wall->setReadOnlyMaterials(true);
    video::SMaterial& skyMaterial = wall->getMeshBuffer(0)->getMaterial();
    skyMaterial.setFlag(video::EMF_LIGHTING, false);
    skyMaterial.setFlag(video::EMF_BACK_FACE_CULLING, false);
    skyMaterial.setTexture(0, solidTexture("sky", video::SColor(255, 200, 0, 0)));

    // 4 units wide, 10 ahead of the eye: about 90 pixels in the middle; it
    // writes depth, so the sky drawn after it leaves it alone.
    auto* quad = new testsupport::QuadSceneNode(-2, -2, -90, video::SColor(255, 0, 255, 0), video::EMT_SOLID);
    quad->Buffer.getMaterial().setFlag(video::EMF_ZBUFFER, true);
    smgr->getRootSceneNode()->addChild(quad);
    quad->drop();

    // 40 units along x at 100 ahead: 88 pixels left of the middle, as this camera sees x.
    auto* glow = new SunGlowSceneNode(-1, solidTexture("glow", video::SColor(255, 0, 0, 255)),
                                      core::vector3df(40, 0, 0), core::dimension2df(20, 20));
    smgr->getRootSceneNode()->addChild(glow);
    glow->drop();

    ASSERT_TRUE(driver->beginScene());
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    smgr->update(16.0f);
    smgr->drawAll();
    EXPECT_TRUE(pixelIs(60, 60, { 200, 0, 0, 255 }, 2)) << "sky";
    EXPECT_TRUE(pixelIs(240, 160, { 0, 255, 0, 255 }, 2)) << "solid quad";
    EXPECT_TRUE(pixelIs(152, 160, { 200, 0, 255, 255 }, 2)) << "glow added to the sky";
    driver->endScene();
    smgr->drop();
}

} // namespace
