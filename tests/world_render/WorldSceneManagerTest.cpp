// The world's scene manager: registration into the render lists with its own
// counters, the frame's pass order (the sky box after the solid objects),
// the active camera's subtree filed once, and the managers it makes.

#include "Game/World/CCustomEngineFactory.h"
#include "Game/World/CCustomSceneManager.h"
#include "support/SceneProbes.h"
#include "support/TestCamera.h"

#include "CreateDevice.h"
#include "scene/CBatchSceneNode.h"
#include "scene/CEmptySceneNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testsupport::ProbeNode;

// The render lists in reach of the tests.
class InspectedWorldManager : public CCustomSceneManager
{
public:
    using CCustomSceneManager::CCustomSceneManager;
    using CSceneManager::CameraList;
    using CSceneManager::CamWorldPos;
    using CSceneManager::LightList;
    using CSceneManager::ShadowNodeList;
    using CSceneManager::SkyBoxList;
    using CSceneManager::SolidNodeList;
    using CSceneManager::TransparentNodeList;
};

// Runs the tests on a manager whose render lists are opened up, so that a registration can be
// inspected before a frame consumes it. Nodes come either from placedProbe, hidden from the walk
// and registered by hand, or from addProbe, which the walk finds by itself. No camera exists until
// addCamera is called.
class WorldScene : public testsupport::ProbeSceneFixture<InspectedWorldManager>
{
protected:
    // The counters are published as parameters when a frame is drawn, not when a node registers,
    // so a value read here is that of the last publishing frame.
    s32 parameter(scene::ISceneManager* manager, const char* name)
    {
        return manager->getParameters()->getAttributeAsInt(name);
    }
    // A hidden probe (the walk passes it by) at position, for registrations
    // by hand, tested against the camera's view box.
    ProbeNode* placedProbe(const std::string& label, const core::vector3df& position)
    {
        ProbeNode* node = addProbe(label, scene::ESNRP_NONE);
        node->setVisible(false);
        node->setAutomaticCulling(scene::EAC_BOX);
        node->setPosition(position);
        // The view box test and the sort keys work with the absolute place, and nothing else
        // updates it before the registration by hand.
        node->updateAbsolutePosition(false);
        return node;
    }
    testsupport::TestCamera* addCamera(scene::ISceneNode* parent = nullptr)
    {
        auto* camera = new testsupport::TestCamera(core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
        (parent ? parent : smgr->getRootSceneNode())->addChild(camera);
        // The parent now holds the camera, so the creator's reference is given up and the returned
        // pointer is borrowed.
        camera->drop();
        smgr->setActiveCamera(camera);
        return camera;
    }

    // Entries per list: 0 for a refusal, then the camera, light, sky-box,
    // solid, shadow and transparent lists.
    std::array<u32, 7> listSizes() const
    {
        // The index of each list must match the List enum in the registration test, which compares
        // by it. Slot 0 stays 0 because a refusal adds to no list.
        return { 0,
                 smgr->CameraList.size(),
                 smgr->LightList.size(),
                 smgr->SkyBoxList.size(),
                 smgr->SolidNodeList.size(),
                 smgr->ShadowNodeList.size(),
                 smgr->TransparentNodeList.size() };
    }

    // The shininess serves to make two materials of the same type differ, so that they sort as two
    // materials.
    video::SMaterial material(video::E_MATERIAL_TYPE type, f32 shininess = 0.0f)
    {
        video::SMaterial result;
        result.setMaterialType(type);
        result.setShininess(shininess);
        return result;
    }
};

TEST(WorldEngineFactory, IsInForceAndDevicesMadeAfterItDrawWithAWorldManager)
{
    // Nothing in the test installs the factory, so it must already be in force when the tests
    // start.
    ASSERT_TRUE(CCustomEngineFactory::IsInForce());
    EngineDevice* device = createDevice(video::EDT_NULL);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<CCustomSceneManager*>(device->getSceneManager()), nullptr);
    device->drop();
}

TEST_F(WorldScene, RegistrationFilesEachPassInItsListOrRefusesIt)
{
    addCamera();
    const video::SMaterial glass = material(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    enum List
    {
        REFUSED,
        CAMERAS,
        LIGHTS,
        SKY,
        SOLID,
        SHADOW,
        TRANSPARENT
    };
    // The camera stands at z = -100 and looks towards the origin, so this point lies behind it and
    // fails the view box test.
    const core::vector3df behind(0, 0, -1000);
    struct Row
    {
        const char* what;
        scene::E_SCENE_NODE_RENDER_PASS pass;
        const video::SMaterial* material;
        bool asSolid;
        core::vector3df position;
        s32 layer; // the registration's; the node's own is 7
        List list;
        f64 key; // lights and transparent entries
        s32 expectedLayer; // solid and transparent entries
    };
    // Keys are squared distances from the origin, which the loop sets as the camera's place: (3,
    // 4, 0) gives 9 + 16 = 25. Lights take half the squared diagonal of their box off, so the one
    // behind the camera has 1000000 - 6 = 999994. The rows show that lights and the sky are
    // accepted even when out of view, while solid, shadow, transparent and automatic entries are
    // refused there.
    const Row rows[] = {
        // The light's box is 2 wide each way: 0.5 x 12 off its squared distance 100.
        { "light, large ones nearer", scene::ESNRP_LIGHT, nullptr, false, { 10, 0, 0 }, 0, LIGHTS, 94.0, 0 },
        { "light, even when culled", scene::ESNRP_LIGHT, nullptr, false, behind, 0, LIGHTS, 999994.0, 0 },
        { "sky, even when culled", scene::ESNRP_SKY_BOX, nullptr, false, behind, 0, SKY, 0, 0 },
        { "automatic without material", scene::ESNRP_AUTOMATIC, nullptr, false, {}, 0, SOLID, 0, 0 },
        { "automatic, transparent", scene::ESNRP_AUTOMATIC, &glass, false, { 3, 4, 0 }, 2, TRANSPARENT, 25.0, 2 },
        { "automatic, transparent as solid", scene::ESNRP_AUTOMATIC, &glass, true, {}, 0, SOLID, 0, 0 },
        { "transparent as solid", scene::ESNRP_TRANSPARENT, &glass, true, {}, 0, SOLID, 0, 0 },
        { "transparent, the node's layer",
          scene::ESNRP_TRANSPARENT,
          &glass,
          false,
          { 0, 0, 2 },
          scene::NODE_OWN_RENDERING_LAYER,
          TRANSPARENT,
          4.0,
          7 },
        { "solid, the node's layer",
          scene::ESNRP_SOLID,
          nullptr,
          false,
          {},
          scene::NODE_OWN_RENDERING_LAYER,
          SOLID,
          0,
          7 },
        { "shadow", scene::ESNRP_SHADOW, nullptr, false, {}, 0, SHADOW, 0, 0 },
        { "solid, culled", scene::ESNRP_SOLID, nullptr, false, behind, 0, REFUSED, 0, 0 },
        { "shadow, culled", scene::ESNRP_SHADOW, nullptr, false, behind, 0, REFUSED, 0, 0 },
        { "transparent, culled", scene::ESNRP_TRANSPARENT, &glass, false, behind, 0, REFUSED, 0, 0 },
        { "automatic, culled", scene::ESNRP_AUTOMATIC, nullptr, false, behind, 0, REFUSED, 0, 0 },
        { "pass 9", scene::E_SCENE_NODE_RENDER_PASS(9), nullptr, false, {}, 0, REFUSED, 0, 0 },
    };
    s32 refused = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProbeNode* node = placedProbe(row.what, row.position);
        // The node's own layer differs from the layers passed in the rows, so 7 can appear in an
        // entry only where NODE_OWN_RENDERING_LAYER was asked for.
        node->setRenderingLayer(7);
        // Sort keys are measured from this point and not from the active camera at z = -100, which
        // serves here for culling.
        smgr->CamWorldPos.set(0, 0, 0);
        smgr->setRegisterTransparentPassAsSolid(row.asSolid);
        const std::array<u32, 7> before = listSizes();
        EXPECT_EQ(smgr->registerNodeForRendering(node, row.material, node, row.pass, nullptr, row.layer),
                  row.list != REFUSED);
        // Kept for the end of the test, where the published count of culled entries must agree
        // with it.
        refused += row.list == REFUSED;
        const std::array<u32, 7> after = listSizes();
        // Starts after REFUSED. An accepted row must lengthen its own list by one and leave the
        // others alone; a refused row matches no list, so none may grow.
        for (int list = CAMERAS; list <= TRANSPARENT; ++list)
            EXPECT_EQ(after[list] - before[list], list == row.list ? 1u : 0u) << "list " << list;
        if (row.list == LIGHTS) {
            EXPECT_DOUBLE_EQ(smgr->LightList.getLast().Distance, row.key);
        }
        if (row.list == SOLID) {
            EXPECT_EQ(smgr->SolidNodeList.getLast().Layer, row.expectedLayer);
        }
        if (row.list == TRANSPARENT) {
            EXPECT_FLOAT_EQ(smgr->TransparentNodeList.getLast().Distance, f32(row.key));
            EXPECT_EQ(smgr->TransparentNodeList.getLast().Layer, row.expectedLayer);
        }
    }
    // The flag stays set on the manager until changed, and the next registration must be filed as
    // transparent.
    smgr->setRegisterTransparentPassAsSolid(false);

    // The camera offset adds to the transparent key.
    ProbeNode* offset = placedProbe("offset", { 0, 0, 2 });
    offset->setCameraOffset(10.0f);
    smgr->registerNodeForRendering(offset, &glass, nullptr, scene::ESNRP_TRANSPARENT, nullptr, 0);
    // The offset is added after squaring: 2 x 2 + 10 = 14, where adding it to the distance first
    // would give 144.
    EXPECT_FLOAT_EQ(smgr->TransparentNodeList.getLast().Distance, 14.0f);

    // A camera registering twice stands once; the second call is refused.
    ProbeNode* camera = placedProbe("camera", behind);
    // The probe lies behind the active camera and is still accepted, so the camera pass is not
    // culled by the view box either.
    EXPECT_TRUE(smgr->registerNodeForRendering(camera, nullptr, nullptr, scene::ESNRP_CAMERA, nullptr, 0));
    EXPECT_FALSE(smgr->registerNodeForRendering(camera, nullptr, nullptr, scene::ESNRP_CAMERA, nullptr, 0));
    EXPECT_EQ(smgr->CameraList.size(), 1u);

    // The frame adds the active camera's registration (the walk's second one
    // is refused) and publishes the counts.
    smgr->drawAll();
    // The 15 rows, the offset probe, two camera probe calls and two calls for the active camera
    // make 20. Of these 7 count as culled: five rows and the second call of each camera. The
    // hidden probes add nothing during the walk.
    EXPECT_EQ(parameter(smgr, "calls"), s32(std::size(rows)) + 3 + 2);
    EXPECT_EQ(parameter(smgr, "culled"), refused + 1 + 1);
}

TEST_F(WorldScene, AFrameDrawsThePassesWithTheSkyBoxAfterTheSolidObjects)
{
    const video::SMaterial solidA = material(video::EMT_SOLID, 1.0f);
    const video::SMaterial solidB = material(video::EMT_SOLID, 2.0f);
    const video::SMaterial glass = material(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    // The probes are added out of order, so the sequence drawn comes from the passes and the
    // sorting and not from the scene graph.
    addProbes({
        { "glass-near", scene::ESNRP_TRANSPARENT, 0, &glass, -1, { 0, 0, 5 } },
        { "shadow", scene::ESNRP_SHADOW, 0, nullptr, -1, {} },
        { "sky", scene::ESNRP_SKY_BOX, 0, nullptr, -1, {} },
        { "glow", scene::ESNRP_TRANSPARENT, -1000, &glass, -1, { 0, 0, 500 } },
        { "a-many", scene::ESNRP_SOLID, 0, &solidA, 300, {} },
        { "light-far", scene::ESNRP_LIGHT, 0, nullptr, -1, { 0, 0, 50 } },
        { "glass-far", scene::ESNRP_TRANSPARENT, 0, &glass, -1, { 0, 0, 50 } },
        { "b", scene::ESNRP_SOLID, 0, &solidB, 10, {} },
        { "light-near", scene::ESNRP_LIGHT, 0, nullptr, -1, { 0, 0, 1 } },
        { "glass-top", scene::ESNRP_TRANSPARENT, 3, &glass, -1, { 0, 0, 1 } },
        { "a-few", scene::ESNRP_SOLID, 0, &solidA, 30, {} },
        { "light-mid", scene::ESNRP_LIGHT, 0, nullptr, -1, { 0, 0, 10 } },
        { "layer5", scene::ESNRP_SOLID, 5, &solidB, 1000, {} },
        { "camera", scene::ESNRP_CAMERA, 0, nullptr, -1, {} },
    });
    smgr->drawAll();
    // Of one material, fewer vertices first; the two materials in either order.
    const std::vector<std::string> aFirst = { "a-few", "a-many", "b" };
    const std::vector<std::string> bFirst = { "b", "a-few", "a-many" };
    // "light-far" is missing because the driver takes two lights and the nearest win. "layer5"
    // leads the solid entries in spite of its 1000 vertices, since a higher layer goes before
    // material and vertex count.
    std::vector<std::string> expected = { "camera", "light-near", "light-mid", "layer5" };
    // Index 4 is the first solid entry after the camera, the two lights and "layer5". The size
    // check keeps a short log from being read past its end.
    const bool materialAFirst = drawn.size() > 4 && drawn[4] == "a-few";
    for (const std::string& label : materialAFirst ? aFirst : bFirst)
        expected.push_back(label);
    // Transparent entries go by layer first, highest to lowest, and within a layer from far to
    // near. So "glass-top" leads although it is nearest, 50 goes before 5, and "glow" comes last
    // although it is farthest.
    for (const char* label : { "sky", "shadow", "glass-top", "glass-far", "glass-near", "glow" })
        expected.push_back(label);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(smgr->getSceneNodeRenderPass(), scene::ESNRP_NONE);
    // The frame must leave its lists empty, or entries would be drawn again in the next one.
    for (u32 list : { smgr->CameraList.size(), smgr->LightList.size(), smgr->SkyBoxList.size(),
                      smgr->SolidNodeList.size(), smgr->ShadowNodeList.size(), smgr->TransparentNodeList.size() })
        EXPECT_EQ(list, 0u);
}

TEST_F(WorldScene, EachFrameHandsTheDriverItsNearestLightsAlone)
{
    // Added out of order, so taking the first two would give 30 and 10. The nearest two are 10 and
    // 20.
    for (f32 z : { 30.0f, 10.0f, 20.0f })
        smgr->addLightSceneNode(nullptr, core::vector3df(0, 0, z));
    smgr->update(16.0f);
    // The second frame shows that lights do not pile up: those of the first must be gone before
    // new ones are handed over.
    for (int frame = 0; frame < 2; ++frame) {
        smgr->drawAll();
        ASSERT_EQ(driver->getDynamicLightCount(), 2u) << "the driver's limit, and last frame's lights gone";
        EXPECT_EQ(driver->getDynamicLight(0)->Position.Z, 10.0f);
        EXPECT_EQ(driver->getDynamicLight(1)->Position.Z, 20.0f);
    }
}

// The driver's options as each pass meets them, written into the probe's log.
void LogOptions(ProbeNode* node)
{
    // Reads the options while the pass is being drawn, since they may change again before the
    // frame ends. The text goes onto the line the probe has just logged, so its label must come
    // first.
    video::IVideoDriver* driver = node->getSceneManager()->getVideoDriver();
    node->log->back() += driver->getOption(video::EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW) ? " 256" : "";
    node->log->back() += driver->getOption(video::EDO_TRANSPARENT_KEEPS_DEPTH_WRITE) ? " 64" : "";
}

TEST_F(WorldScene, OnlySolidEntriesDrawWithoutFlushingTheBatchAndDepthWritesFollowTheParameter)
{
    for (auto [label, pass] : { std::pair{ "solid", scene::ESNRP_SOLID }, std::pair{ "sky", scene::ESNRP_SKY_BOX },
                                std::pair{ "glass", scene::ESNRP_TRANSPARENT } })
        addProbe(label, pass)->onRender = LogOptions;
    smgr->getParameters()->setAttribute("Allow_ZWrite_On_Transparent", true);
    smgr->drawAll();
    // The batch option is on for the solid entry and off again by the time the sky draws. The
    // depth write option holds through all three passes and follows the parameter.
    EXPECT_EQ(drawn, (std::vector<std::string>{ "solid 256 64", "sky 64", "glass 64" }));
    smgr->getParameters()->setAttribute("Allow_ZWrite_On_Transparent", false);
    // The log grows from frame to frame, so it is emptied before the second one. The same manager
    // is used again, which shows that the parameter is read anew for each frame.
    drawn.clear();
    smgr->drawAll();
    EXPECT_EQ(drawn, (std::vector<std::string>{ "solid 256", "sky", "glass" }));
}

TEST_F(WorldScene, TheCountersAreSharedByEveryWorldManagerAndLeaveTheEnginesAlone)
{
    scene::ISceneManager* other = smgr->createNewSceneManager(false);
    // Taken before the registrations, so that the comparison below holds whatever earlier tests
    // have added to the engine's own counter.
    const u32 engineCalls = scene::CSceneManager::Stats::calls;
    ProbeNode* node = placedProbe("n", {});
    smgr->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_SOLID, nullptr, 0);
    smgr->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_SKY_BOX, nullptr, 0);
    smgr->registerNodeForRendering(node, nullptr, nullptr, scene::E_SCENE_NODE_RENDER_PASS(9), nullptr, 0);
    // The calls were made on smgr but are published by the other manager's frame: 3 calls, of
    // which the unknown pass 9 counts as culled. Nothing is drawn because the other manager's own
    // lists are empty.
    other->drawAll();
    EXPECT_EQ(parameter(other, "calls"), 3);
    EXPECT_EQ(parameter(other, "culled"), 1);
    EXPECT_EQ(parameter(other, "drawn"), 0);
    EXPECT_EQ(scene::CSceneManager::Stats::calls, engineCalls);

    // Reset by the other's frame: a frame without registrations counts nothing.
    smgr->drawAll();
    EXPECT_EQ(parameter(smgr, "calls"), 0);
    EXPECT_EQ(parameter(smgr, "culled"), 0);
    EXPECT_EQ(parameter(smgr, "drawn"), 0);
    other->drop();

    // A batch compile draws through the manager, so its registrations count.
    scene::ISceneNode* group = new scene::CEmptySceneNode(-1);
    smgr->getRootSceneNode()->addChild(group);
    group->drop();
    addProbe("a", scene::ESNRP_SOLID, nullptr, -1, group);
    addProbe("b", scene::ESNRP_TRANSPARENT, nullptr, -1, group);
    auto* batch = new scene::CBatchSceneNode<scene::SBoundedSegment>(-1, nullptr, false);
    smgr->getRootSceneNode()->addChild(batch);
    batch->drop();
    batch->compile(group, false, 1024, 1024);
    // One call for each of the two probes below the group. The test draws no frame itself, so the
    // count was published during compile.
    EXPECT_EQ(parameter(smgr, "calls"), 2);
}

TEST_F(WorldScene, TheActiveCamerasSubtreeIsFiledOnce)
{
    testsupport::TestCamera* camera = addCamera();
    // Layer 1 puts "held" before "other", whose layer is left alone, so the order expected in the
    // second frame is fixed.
    addProbe("held", scene::ESNRP_SOLID, nullptr, -1, camera)->setRenderingLayer(1);
    smgr->drawAll();
    EXPECT_EQ(drawn, std::vector<std::string>{ "held" });
    // The camera twice (the walk's refused), what it holds once.
    EXPECT_EQ(parameter(smgr, "calls"), 3);
    EXPECT_EQ(parameter(smgr, "culled"), 1);

    // Drawing a subtree the camera lies outside of: the camera brings what it holds.
    ProbeNode* other = addProbe("other", scene::ESNRP_SOLID);
    drawn.clear();
    // The walk starts at "other" and does not meet the camera, which hangs below the root. The
    // camera is therefore registered just once and nothing is refused.
    smgr->drawAll(other);
    EXPECT_EQ(drawn, (std::vector<std::string>{ "held", "other" }));
    EXPECT_EQ(parameter(smgr, "culled"), 0);
}

TEST_F(WorldScene, TheManagersItMakesAreWorldManagersOverTheSameDriver)
{
    scene::ISceneNode* kept = new scene::CEmptySceneNode(-1);
    kept->setName("kept");
    smgr->getRootSceneNode()->addChild(kept);
    kept->drop();
    // Made both ways: empty, and with the content copied, where the named node must turn up under
    // the new root. The driver and the mesh cache are the same objects in both cases.
    for (bool cloneContent : { false, true }) {
        SCOPED_TRACE(cloneContent);
        scene::ISceneManager* made = smgr->createNewSceneManager(cloneContent);
        EXPECT_NE(dynamic_cast<CCustomSceneManager*>(made), nullptr);
        EXPECT_EQ(made->getVideoDriver(), driver);
        EXPECT_EQ(made->getMeshCache(), smgr->getMeshCache());
        const auto& children = made->getRootSceneNode()->getChildren();
        ASSERT_EQ(children.getSize(), cloneContent ? 1u : 0u);
        if (cloneContent) {
            EXPECT_STREQ((*children.begin())->getName(), "kept");
        }
        // The caller owns the manager it was given and must drop it in each round.
        made->drop();
    }
}

TEST_F(WorldScene, WithoutADriverAFrameDoesNothing)
{
    auto* blind = new CCustomSceneManager(nullptr, fs, nullptr);
    ProbeNode* node = placedProbe("n", {});
    // The node belongs to the other manager's scene, but it is hidden, so no walk registers it
    // again and this stays the one call counted.
    blind->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_SOLID, nullptr, 0);
    blind->drawAll();
    EXPECT_TRUE(drawn.empty());
    // A frame without a driver publishes no parameters, and it does not reset the shared counter
    // either, which is why the next frame of smgr still reports 1.
    EXPECT_EQ(blind->getParameters()->getAttributeCount(), 0u);
    // The count stays for the next frame that has a driver.
    smgr->drawAll();
    EXPECT_EQ(parameter(smgr, "calls"), 1);
    blind->drop();
}

} // namespace
