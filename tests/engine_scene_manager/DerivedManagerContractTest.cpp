// The members and operations a derived scene manager (the world's) relies
// on: this compiles only while they stay reachable from a subclass.

#include "SceneTestSupport.h"

#include "scene/ICameraSceneNode.h"

using namespace scenetest;

namespace {

class WorldLikeManager : public scene::CSceneManager {
public:
    using CSceneManager::CSceneManager;

    // Replaces the frame with its own copy of the pass sequence.
    void drawAll(scene::ISceneNode* root) override
    {
        if (!Driver)
            return;
        CamWorldPos = ActiveCamera ? ActiveCamera->getAbsolutePosition() : core::vector3df();
        (root ? root : this)->OnRegisterSceneNode();
        renderList(scene::ESNRP_CAMERA, CameraList);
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
    EXPECT_EQ(drawn, std::vector<std::string>{"n"});
    EXPECT_EQ(smgr->frames, 1);
    smgr->drop();
    driver->drop();
}
