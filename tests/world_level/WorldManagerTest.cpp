// The world manager itself: one instance, scenes that never come back null,
// the scene root it answers and the camera it tells of a turned screen.

#include "WorldLevelFixture.h"

#include "Game/Camera/GenericCamera.h"
#include "support/TestCamera.h"

namespace {

using namespace worldlevel;

using WorldManagerBasics = WorldLevelTest;

TEST_F(WorldManagerBasics, OneInstanceAtATime)
{
    EXPECT_EQ(WorldManager::GetInstance(), world);
    EXPECT_EQ(world->m_deviceSceneManager, &deviceScene);
    EXPECT_EQ(world->GetSceneRoot(), deviceScene.getRootSceneNode()) << "the device's while the world has none";
    world->m_skater = nullptr;
    world = WorldManager::CreateInstance(&deviceScene);
    world->m_skater = &skater;
    EXPECT_EQ(WorldManager::GetInstance(), world);
    EXPECT_TRUE(world->m_collisionCulled);
    EXPECT_EQ(world->m_currentArea, -1);
    EXPECT_EQ(world->m_lodArea, -1);
    EXPECT_EQ(world->m_previousLodArea, -2);
    EXPECT_EQ(world->m_areas[11].name, "Unknown");
    EXPECT_EQ(world->m_lowResBox[5].MinEdge, engine::core::vector3df(-1, -1, -1));
    EXPECT_EQ(world->m_fadeInTime, -1.0f);
    EXPECT_EQ(world->m_fadeOutDuration, -1.0f);
    EXPECT_TRUE(world->m_fadeInDrawnInPlay && world->m_fadeOutDrawnInPlay);
    EXPECT_EQ(world->m_speedEffectTimer, -1.0f);
}

TEST_F(WorldManagerBasics, ASceneThatCannotBeBuiltIsAnEmptyNode)
{
    testing::internal::CaptureStdout();
    for (const char* file : { "", "missing.bdae" }) {
        engine::scene::ISceneNode* scene = WorldManager::SafeConstructScene(file);
        ASSERT_NE(scene, nullptr) << file;
        EXPECT_TRUE(scene->getChildren().empty());
        WorldManager::ReleaseScene(scene);
        EXPECT_EQ(scene, nullptr);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\"missing.bdae\" cannot be built"), std::string::npos);
}

TEST_F(WorldManagerBasics, ATurnedScreenMarksTheActiveCamerasProjection)
{
    world->OnOrientationChanged(); // no camera: nothing to tell
    auto* node = new testsupport::TestCamera({ 0, 0, 0 }, { 0, 0, 100 });
    GenericCamera camera(&deviceScene, node);
    camera.UpdateProjectionMatrix();
    ASSERT_FALSE(camera.IsProjectionDirty());
    world->m_activeCamera = &camera;
    world->OnOrientationChanged();
    EXPECT_TRUE(camera.IsProjectionDirty());
    world->m_activeCamera = nullptr;
    node->drop();
}

} // namespace
