// The sky: a scene file built with the sky factory, whose meshes follow the
// camera and register once a frame in the sky-box pass, and the sun's glow.

#include "Game/World/CCustomSceneManager.h"
#include "RenderingEffects/ComplexSkyBoxColladaFactory.h"
#include "RenderingEffects/ComplexSkyBoxSceneNode.h"
#include "RenderingEffects/SunGlowSceneNode.h"
#include "support/MeshFixture.h"
#include "support/SceneProbes.h"
#include "support/TestCamera.h"

#include "scene/CEmptySceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;
using namespace colladatest;

// "SKY_skybox" holds a mesh of several buffers and a child "clouds" with a
// mesh of its own; beside it a light and the "sun".
Scene SkyScene(int buffers)
{
    // The meshes become nodes of their own below the nodes that instance them, with "box" and
    // "clouds" as their ids. The "clouds" node is therefore a sibling of the "box" mesh under
    // "SKY_skybox", not its child, which decides what is hidden along with that mesh.
    Node clouds = nodeOf("clouds", {}, { geometryInstance("#clouds", {}) });
    Node box = nodeOf("SKY_skybox", { clouds }, { geometryInstance("#box", {}) });
    Node light = nodeOf("lamp", {}, { instanceOf(LIGHT, "#light") });
    Node sun = nodeOf("sun");
    sun.position[2] = 1000;
    Scene scene = sceneOf({ box, light, sun });
    scene.geometries = { triangles("box", buffers), triangles("clouds", 1) };
    scene.lights.push_back(Light{ "light" });
    return scene;
}

// Holds the one reference to the built sky that constructScene returns, and borrowed pointers to
// its sky meshes. smgr.camera is not set here, so a test starts without a camera until it assigns
// one.
class Sky : public MeshFixture
{
protected:
    // The pointer is null when a test has released the sky itself or when building failed. This
    // body runs before the base fixture is destroyed, so the scene manager still exists at that
    // point.
    ~Sky() override
    {
        if (sky)
            sky->drop();
    }

    void buildSky(int buffers)
    {
        write("sky.bdae", SkyScene(buffers));
        ComplexSkyBoxColladaFactory factory;
        sky = collada::CColladaDatabase::constructScene("sky.bdae", &factory);
        // A failed ASSERT leaves this helper alone and the calling test goes on, with skyNodes
        // empty.
        ASSERT_NE(sky, nullptr);
        smgr.getRootSceneNode()->addChild(sky);
        sky->updateAbsolutePosition(true);
        // The meshes are collected by type, which is what makes the cast below valid. The tests
        // rely on the order found: skyNodes[0] is "box", and "clouds" comes after it.
        std::vector<scene::ISceneNode*> found;
        collect(sky, ComplexSkyBoxSceneNode::TYPE, found);
        for (scene::ISceneNode* node : found)
            skyNodes.push_back(static_cast<ComplexSkyBoxSceneNode*>(node));
    }

    // The registrations a frame's walk makes, one line each.
    std::vector<std::string> registerFrame()
    {
        // The list is emptied first, so the lines are those of one walk, in the order in which the
        // nodes registered. The data pointer is printed as a number because the sky meshes pass a
        // small integer through it.
        smgr.registrations.clear();
        smgr.getRootSceneNode()->OnRegisterSceneNode();
        std::vector<std::string> lines;
        for (const auto& r : smgr.registrations)
            lines.push_back(std::string(r.node->getUID()) + " pass " + std::to_string(r.pass) + " data " +
                            std::to_string(reinterpret_cast<uintptr_t>(r.data)));
        return lines;
    }

    scene::ISceneNode* sky = nullptr;
    std::vector<ComplexSkyBoxSceneNode*> skyNodes;
    // The camera is reference counted, so the deleter drops it instead of deleting it. It is never
    // put into the scene graph, so no walk updates it and a test that moves it must refresh its
    // absolute position.
    std::unique_ptr<testsupport::TestCamera, void (*)(testsupport::TestCamera*)> camera{
        new testsupport::TestCamera(core::vector3df(10, 20, 30), core::vector3df(0, 0, 0)),
        [](testsupport::TestCamera* c) { c->drop(); }
    };
};

TEST_F(Sky, EachMeshRegistersOneSkyBoxEntryAFrameWhateverItsBuffers)
{
    for (int buffers : { 1, 3 }) {
        SCOPED_TRACE(buffers);
        buildSky(buffers);
        ASSERT_EQ(skyNodes.size(), 2u);
        for (ComplexSkyBoxSceneNode* node : skyNodes) {
            EXPECT_EQ(u32(node->getType()), 0x5f796b73u);
            EXPECT_EQ(node->getAutomaticCulling(), scene::EAC_OFF);
        }
        smgr.camera = camera.get();
        // The light is built as the runtime's factory builds it.
        const std::vector<std::string> frame = { "box pass 2 data 1", "clouds pass 2 data 1", "light pass 1 data 0" };
        EXPECT_EQ(registerFrame(), frame);
        // A second walk gives the same lines, so a mesh keeps nothing from the last frame that
        // would stop or repeat its registration.
        EXPECT_EQ(registerFrame(), frame);
        // remove() takes the sky out of the root and drop() gives up the fixture's own reference.
        // The pointer is then cleared so that the destructor does not drop it again, and skyNodes
        // because its nodes belonged to that sky.
        sky->remove();
        sky->drop();
        sky = nullptr;
        skyNodes.clear();
    }
}

TEST_F(Sky, AHiddenSkyMeshRegistersNothingNorDoItsChildren)
{
    buildSky(2);
    smgr.camera = camera.get();
    testsupport::ProbeNode* held = new testsupport::ProbeNode("held", nullptr, scene::ESNRP_SOLID);
    skyNodes[0]->addChild(held);
    held->drop();
    // The two sky meshes and the light make three, and the probe held by the "box" mesh is the
    // fourth.
    EXPECT_EQ(registerFrame().size(), 4u);
    skyNodes[0]->setVisible(false);
    // Hiding the "box" mesh takes its own entry and the probe's away. "clouds" stays because it
    // hangs below the "SKY_skybox" node and not below the hidden mesh.
    EXPECT_EQ(registerFrame(), (std::vector<std::string>{ "clouds pass 2 data 1", "light pass 1 data 0" }));
}

TEST_F(Sky, TheSkyIsCentredOnTheCameraAndDrawnOnlyWithOne)
{
    buildSky(2);
    ComplexSkyBoxSceneNode* box = skyNodes[0];
    testsupport::RecordingVideoDriver& driver = smgr.driver;

    // No camera: registered in place, drawn never.
    box->setPosition(core::vector3df(1, 1, 1));
    box->updateAbsolutePosition(false);
    EXPECT_EQ(registerFrame().size(), 3u);
    EXPECT_EQ(box->getAbsolutePosition(), core::vector3df(1, 1, 1));
    box->render(reinterpret_cast<void*>(1));
    EXPECT_TRUE(driver.draws.empty());

    smgr.camera = camera.get();
    // Two eye points, so that following the camera in each frame is told apart from taking its
    // place once.
    for (const core::vector3df& eye : { core::vector3df(10, 20, 30), core::vector3df(-5, 0, 400) }) {
        camera->setPosition(eye);
        camera->updateAbsolutePosition(false);
        registerFrame();
        // The result is the eye exactly: the mesh's own (1, 1, 1) is replaced and not added.
        EXPECT_EQ(box->getAbsolutePosition(), eye);
    }
    // The camera still stands at the last eye of the loop, (-5, 0, 400). The mesh has two buffers
    // of one triangle each, so one draw with one primitive means the second buffer is left out.
    box->render(reinterpret_cast<void*>(1));
    ASSERT_EQ(driver.draws.size(), 1u);
    EXPECT_EQ(driver.draws[0].world.getTranslation(), core::vector3df(-5, 0, 400));
    EXPECT_EQ(driver.draws[0].primitiveCount, 1u) << "buffer 0 alone";
}

// The glow on its own, and in a world frame.
class SunGlow : public testsupport::ProbeSceneFixture<CCustomSceneManager>
{
};

TEST_F(SunGlow, IsAWhiteAdditiveBillboardWithoutDepthOnALowLayer)
{
    video::ITexture* texture = driver->addTexture(core::dimension2d<s32>(2, 2), "glow");
    auto* glow = new SunGlowSceneNode(-1, texture, core::vector3df(1, 2, 3), core::dimension2df(40960, 40960));
    EXPECT_EQ(glow->getType(), scene::ESNT_BILLBOARD);
    const video::SMaterial& material = glow->getMaterial(0);
    EXPECT_EQ(material.getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(material.getTexture(0), texture);
    for (video::E_MATERIAL_FLAG flag :
         { video::EMF_LIGHTING, video::EMF_ZBUFFER, video::EMF_ZWRITE_ENABLE, video::EMF_BACK_FACE_CULLING })
        EXPECT_FALSE(material.getFlag(flag)) << flag;
    video::SColor top, bottom;
    glow->getColor(top, bottom);
    EXPECT_EQ(top, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(bottom, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(glow->getRenderingLayer(), -1000);
    // The sun's place given to the constructor, (1, 2, 3), is not yet the node's position. It is
    // taken over when the node is animated while a camera is active.
    EXPECT_EQ(glow->getPosition(), core::vector3df(0, 0, 0));
    EXPECT_TRUE(glow->isVisible());
    glow->drop();
}

TEST_F(SunGlow, GoesToTheSunOnlyWhileThereIsACamera)
{
    auto* glow = new SunGlowSceneNode(-1, nullptr, core::vector3df(0, 0, 900), core::dimension2df(10, 10));
    smgr->getRootSceneNode()->addChild(glow);
    glow->drop();
    scene::ISceneNode* child = new scene::CEmptySceneNode(-1);
    child->setPosition(core::vector3df(0, 5, 0));
    glow->addChild(child);
    child->drop();

    // No camera is active yet. The glow stays at the origin, and the child's offset of 5 has not
    // reached its absolute position, which shows that the animation pass did not go on to it.
    smgr->update(16.0f);
    EXPECT_EQ(glow->getAbsolutePosition(), core::vector3df(0, 0, 0));
    EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(0, 0, 0)) << "children not animated either";

    auto* camera = new testsupport::TestCamera(core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    smgr->update(16.0f);
    EXPECT_EQ(glow->getAbsolutePosition(), core::vector3df(0, 0, 900));
    // The child's own offset (0, 5, 0) is added to the glow's place (0, 0, 900).
    EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(0, 5, 900));
}

// The number of draws the driver had made, in the probe's log line.
void LogDrawsSoFar(testsupport::ProbeNode* node)
{
    // The cast needs the fixture's recording driver. The probe must already have written its
    // label, since the text is added to the last line of the log.
    auto* driver = static_cast<testsupport::RecordingVideoDriver*>(node->getSceneManager()->getVideoDriver());
    node->log->back() += " after " + std::to_string(driver->draws.size());
}

TEST_F(SunGlow, DrawsAfterTheTransparentEntriesOfHigherLayersHoweverNear)
{
    auto* camera = new testsupport::TestCamera(core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    // The camera stands at z = -100, so the glow is 2100 away, "far" 100 and "near" 10. Sorting by
    // distance alone would draw the glow first; its low layer puts it last.
    auto* glow = new SunGlowSceneNode(-1, nullptr, core::vector3df(0, 0, 2000), core::dimension2df(10, 10));
    smgr->getRootSceneNode()->addChild(glow);
    glow->drop();
    const video::SMaterial glass = [] {
        video::SMaterial material;
        material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
        return material;
    }();
    for (const char* label : { "near", "far" }) {
        testsupport::ProbeNode* probe = addProbe(label, scene::ESNRP_TRANSPARENT, &glass);
        probe->setPosition(core::vector3df(0, 0, label[0] == 'n' ? -90.0f : 0.0f));
        probe->onRender = LogDrawsSoFar;
    }
    smgr->update(16.0f);
    driver->draws.clear();
    smgr->drawAll();
    // Both probes saw 0 draws, so the glow had not been drawn before either of them. The single
    // draw checked below is the glow's, known by its additive material.
    EXPECT_EQ(drawn, (std::vector<std::string>{ "far after 0", "near after 0" }));
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].material.getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
}

} // namespace
