// The members and operations a derived scene manager (the world's) relies
// on: this compiles only while they stay reachable from a subclass.

#include "SceneTestSupport.h"

#include "scene/ICameraSceneNode.h"

using namespace scenetest;

namespace {

// The bare casts to void at the end of drawAll use nothing; they name protected members, so that
// making one private breaks the build here.
class WorldLikeManager : public scene::CSceneManager
{
public:
    using CSceneManager::CSceneManager;

    // Replaces the frame with its own copy of the pass sequence.
    void drawAll(scene::ISceneNode* root) override
    {
        if (!Driver)
            return;
        // Set before the registration walk, so that whatever measures from the eye during it sees
        // this frame's position. Without an active camera the eye is the origin.
        CamWorldPos = ActiveCamera ? ActiveCamera->getAbsolutePosition() : core::vector3df();
        (root ? root : this)->OnRegisterSceneNode();
        // The camera list goes first, so that its transforms reach the driver before other nodes
        // draw.
        renderList(scene::ESNRP_CAMERA, CameraList);
        // Sorting must come before renderList, which in debug builds stops at entries out of
        // order.
        if (SolidNodeList.size() > 1)
            SolidNodeList.sort();
        renderList(scene::ESNRP_SOLID, SolidNodeList);
        renderList(scene::ESNRP_SHADOW, ShadowNodeList);
        renderList(scene::ESNRP_SKY_BOX, SkyBoxList);
        renderList(scene::ESNRP_LIGHT, LightList);
        TransparentNodeList.sort();
        renderList(scene::ESNRP_TRANSPARENT, TransparentNodeList);
        clearDeletionList();
        CurrentRendertime = scene::ESNRP_NONE;
        Parameters.setAttribute("calls", s32(Stats::calls));
        // Counts the frame only if the passes left no current or next entry behind, so the test's
        // expected 1 also checks that clean-up.
        frames += CurrentRenderedEntry.Node == nullptr && NextRenderedEntry.Node == nullptr;
        (void)GUIEnvironment;
        (void)ShadowColor;
        (void)AmbientLight;
        (void)MeshCache;
        (void)TransparentAsSolid;
    }
    int frames = 0;
};

} // namespace

TEST(DerivedManager, ReplacesTheFrameWithTheProtectedMembers)
{
    testsupport::RecordingVideoDriver* driver = new testsupport::RecordingVideoDriver;
    WorldLikeManager* smgr = new WorldLikeManager(driver, nullptr, nullptr);
    std::vector<std::string> drawn;
    ProbeNode* node = new ProbeNode("n", &drawn, scene::ESNRP_SOLID);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    smgr->drawAll(nullptr);
    EXPECT_EQ(drawn, std::vector<std::string>{ "n" });
    EXPECT_EQ(smgr->frames, 1);
    smgr->drop();
    driver->drop();
}

namespace {

// A subclass that claims its solid list is sorted after every registration.
class StaleSortFlagManager : public scene::CSceneManager
{
public:
    using CSceneManager::CSceneManager;
    bool registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial* material, void* data,
                                  scene::E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position,
                                  s32 layer) override
    {
        const bool taken = CSceneManager::registerNodeForRendering(node, material, data, pass, position, layer);
        // Marking the list as sorted makes the manager skip its own sort, so entries stay in
        // registration order.
        SolidNodeList.set_sorted(true);
        return taken;
    }
};

} // namespace

TEST(DerivedManagerDeathTest, DebugBuildsStopAtARenderListDrawnOutOfOrder)
{
    // In this style the child process runs the test again from the start instead of continuing
    // from a fork, which is sturdier when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::RecordingVideoDriver* driver = new testsupport::RecordingVideoDriver;
    StaleSortFlagManager* smgr = new StaleSortFlagManager(driver, nullptr, nullptr);
    // Of one material, fewer vertices are drawn first; registered the other way round.
    const video::SMaterial material;
    for (s32 vertices : { 30, 10 }) {
        ProbeNode* node = new ProbeNode("n", nullptr, scene::ESNRP_SOLID, &material, vertices);
        smgr->getRootSceneNode()->addChild(node);
        node->drop();
    }
    // The expected order is 10 before 30, but the list holds 30 first. In a release build the
    // macro just runs the statement and expects no death, so the probes must cope with a full draw
    // and are given no list to write to.
    EXPECT_DEBUG_DEATH(smgr->drawAll(nullptr), "drawn in their sort order");
    smgr->drop();
    driver->drop();
}
