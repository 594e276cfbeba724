// ".bdae" files through the scene manager: the mesh loader that every
// manager registers and loadColladaScene.

#include "support/ColladaFixture.h"

#include "collada/CSceneNode.h"
#include "scene/IMeshLoader.h"
#include "support/TestSceneManager.h"

namespace colladatest {
namespace {

// Gives the tests a view of the loader list that the manager inherits.
class ManagerProbe : public testsupport::TestSceneManager
{
public:
    using TestSceneManager::TestSceneManager;
    scene::IMeshLoader* loader(u32 index) const { return MeshLoaderList[index]; }
    u32 loaderCount() const { return MeshLoaderList.size(); }
};

class SceneFileLoader : public ColladaFixture
{
protected:
    // The manager works on the device's file system, so the relative names in the tests lead to
    // the files written here.
    SceneFileLoader() : manager(device->getFileSystem())
    {
        Scene scene = sceneOf({ nodeOf("A") });
        write("scene.bdae", scene);
        // Six bytes that start like a scene file but end long before its header is complete.
        write("broken.bdae", std::vector<uint8_t>{ 'B', 'R', 'E', 'S', 0, 0 });
    }
    ManagerProbe manager;
};

TEST_F(SceneFileLoader, EveryManagerHasOneLoaderThatKnowsTheExtension)
{
    ASSERT_EQ(manager.loaderCount(), 1u);
    scene::IMeshLoader* loader = manager.loader(0);
    EXPECT_TRUE(loader->isALoadableFileExtension("level.bdae"));
    // The extension is found anywhere in the name, not just at its end, and the case has to match.
    EXPECT_TRUE(loader->isALoadableFileExtension("level.bdae.old"));
    EXPECT_FALSE(loader->isALoadableFileExtension("LEVEL.BDAE"));
    EXPECT_FALSE(loader->isALoadableFileExtension("level.dae"));
    EXPECT_STREQ(loader->getDebugName(), "CColladaFileLoader");
}

// The file gives no mesh: its scene hangs under the manager's root instead.
TEST_F(SceneFileLoader, LoadingAsMeshHangsTheSceneUnderTheRoot)
{
    // A null result does not tell success from failure here; only the manager's children do. The
    // broken file further down also gives null but adds no child.
    EXPECT_EQ(manager.getMesh("scene.bdae"), nullptr);
    ASSERT_EQ(manager.getChildren().getSize(), 1u);
    const scene::ISceneNode* scene = *manager.getChildren().begin();
    EXPECT_EQ(u32(scene->getType()), u32(collada::ESNT_COLLADA_ROOT));
    EXPECT_STREQ(scene->getUID(), absolute("scene.bdae").c_str());
    EXPECT_EQ(manager.getMesh("broken.bdae"), nullptr);
    EXPECT_EQ(manager.getChildren().getSize(), 1u);
}

TEST_F(SceneFileLoader, LoadColladaSceneReturnsTheSceneForTheCaller)
{
    scene::ISceneNode* scene = manager.loadColladaScene("scene.bdae");
    ASSERT_NE(scene, nullptr);
    // The scene comes back without a parent, so the caller owns it and has to drop it.
    EXPECT_EQ(scene->getParent(), nullptr);
    EXPECT_EQ(scene->getChildren().getSize(), 1u);
    EXPECT_EQ(manager.loadColladaScene("broken.bdae"), nullptr);
    scene->drop();
    // Dropping the scene released the last user of the file, so the cache has let go of it too.
    EXPECT_EQ(cache->get("scene.bdae", false), nullptr);
}

} // namespace
} // namespace colladatest
