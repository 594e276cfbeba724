// The world manager itself: one instance, scenes that never come back null,
// the scene root it answers, the camera it tells of a turned screen and
// whether the skater's warp zone keeps the skater's state.

#include "support/WorldLevelFixture.h"

#include "Game/Camera/GenericCamera.h"
#include "Game/Skate/Skater.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include "support/CapturedLog.h"
#include "support/TestCamera.h"

namespace {

using namespace worldlevel;

using WorldManagerBasics = WorldLevelTest;

TEST_F(WorldManagerBasics, OneInstanceAtATime)
{
    EXPECT_EQ(WorldManager::GetInstance(), world);
    EXPECT_EQ(world->m_deviceSceneManager, &deviceScene);
    EXPECT_EQ(world->GetSceneRoot(), deviceScene.getRootSceneNode()) << "the device's while the world has none";
    // The skater is the fixture's own object, so it is taken out before the world is replaced and
    // handed to the new one afterwards.
    world->m_skater = nullptr;
    world = WorldManager::CreateInstance(&deviceScene);
    world->m_skater = &skater;
    EXPECT_EQ(WorldManager::GetInstance(), world);
    EXPECT_TRUE(world->m_collisionCulled);
    EXPECT_EQ(world->m_currentArea, -1);
    // The current and previous level-of-detail areas start at -1 and -2, so they compare unequal
    // in a fresh world.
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
    testsupport::CaptureLog();
    for (const char* file : { "", "missing.bdae" }) {
        engine::scene::ISceneNode* scene = WorldManager::SafeConstructScene(file);
        // Callers may use the result without a null check: a failure shows only as a node without
        // children.
        ASSERT_NE(scene, nullptr) << file;
        EXPECT_TRUE(scene->getChildren().empty());
        WorldManager::ReleaseScene(scene);
        // The pointer is passed by reference and cleared, so it cannot be used by mistake after
        // the release.
        EXPECT_EQ(scene, nullptr);
    }
    const testsupport::Printed printed = testsupport::CapturedStreams();
    // The comparison is exact, so it also shows that the empty name prints nothing here; only the
    // missing file is reported.
    EXPECT_EQ(printed.out, "- Error - File not found   -\nmissing.bdae\n----------------------------\n")
        << "the resource cache's report";
    EXPECT_NE(printed.err.find("\"missing.bdae\" cannot be built"), std::string::npos) << printed.err;
}

TEST_F(WorldManagerBasics, ATurnedScreenMarksTheActiveCamerasProjection)
{
    world->OnOrientationChanged(); // no camera: nothing to tell
    auto* node = new testsupport::TestCamera({ 0, 0, 0 }, { 0, 0, 100 });
    GenericCamera camera(&deviceScene, node);
    camera.SetFOV(0.8377580f); // the chase camera's: every user sets its own before a projection
    // Building the projection once clears the mark. Without this the final check could pass on a
    // mark that was there from the start.
    camera.UpdateProjectionMatrix();
    ASSERT_FALSE(camera.IsProjectionDirty());
    world->m_activeCamera = &camera;
    world->OnOrientationChanged();
    EXPECT_TRUE(camera.IsProjectionDirty());
    // The camera is a local object and the world outlives it, so the world must let go of it
    // first.
    world->m_activeCamera = nullptr;
    node->drop();
}

} // namespace

namespace {

using namespace worldlevel;

TEST_F(WorldLevelTest, IsTheSkatersWorldWhileItLives)
{
    // The interface pointer is what the skater holds, so the comparisons below use it and not the
    // world's own type.
    ISkaterWorld* skaterWorld = world;
    EXPECT_EQ(Skater::GetWorld(), skaterWorld);
    EXPECT_EQ(skaterWorld->GetCollisionWorld(), nullptr) << "no collision world before the level makes one";
    world->CreateCollisionWorld();
    EXPECT_EQ(skaterWorld->GetCollisionWorld(), static_cast<btCollisionWorld*>(world->m_collisionWorld));
    EXPECT_FALSE(skaterWorld->IsRespawnPending());
    world->m_respawnPending = true;
    EXPECT_TRUE(skaterWorld->IsRespawnPending());
    world->m_respawnPending = false;
    // The level is unloaded and the fixture's skater taken out before the instance goes.
    world->Unload();
    world->m_skater = nullptr;
    WorldManager::DestroyInstance();
    // Destroying the world must also withdraw it from the skater, which would otherwise keep a
    // dangling pointer.
    EXPECT_EQ(Skater::GetWorld(), nullptr);
    // Leaves the fixture with a live world and its skater, as it had at the start.
    world = WorldManager::CreateInstance(&deviceScene);
    world->m_skater = &skater;
}

} // namespace

namespace {

using namespace worldlevel;

// Only a warp zone that says "donotstop" keeps the skater's speed over the
// warp's respawn.
TEST_F(WorldLevelTest, TheSkatersWarpZoneSaysWhetherItKeepsTheSkatersState)
{
    // State is kept only when both conditions hold: the zone names a level to warp to and says not
    // to stop. Each of the other rows lacks one of them.
    const struct
    {
        const char* what;
        const char* warpLevel;
        bool doNotStop;
        bool keeps;
    } cases[] = {
        { "a warp that keeps going", "./park.gmap", true, true },
        { "an ordinary warp", "./park.gmap", false, false },
        { "\"donotstop\" where nothing warps", "", true, false },
    };
    ISkaterWorld* skaterWorld = world;
    EXPECT_FALSE(skaterWorld->KeepsSkaterState()) << "outside every zone";
    for (const auto& c : cases) {
        // The zone lives for one pass of the loop while the world stores just its address, so the
        // next pass replaces it and the last one is cleared after the loop.
        ZoneInformation zone;
        zone.warpLevel = c.warpLevel;
        zone.warpName = "start_01";
        zone.doNotStop = c.doNotStop;
        world->m_skaterZone = &zone;
        EXPECT_EQ(skaterWorld->KeepsSkaterState(), c.keeps) << c.what;
    }
    world->m_skaterZone = nullptr;
}

} // namespace
