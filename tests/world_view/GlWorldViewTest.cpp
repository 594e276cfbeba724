// On Mesa's OpenGL ES 1.1: a level written by packkit, loaded by the world
// and drawn through the world's scene manager by the GL driver: the sky
// around, the ground under the skater, and a fade-in half way through
// covering every pixel.

#include "support/WorldLoadingFixture.h"

#include "Game/Camera/ChaseCamera.h"
#include "Game/World/CCustomSceneManager.h"
#include "RenderingEffects/SunGlowSceneNode.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ICameraSceneNode.h"
#include "support/GlDriverTestContext.h"

namespace {

using namespace worldloading;
using engine::core::vector3df;

class GlWorldView : public testsupport::GlDriverTestContext
{
protected:
    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        Application::s_videoDriver = driver;
        deviceScene = new CCustomSceneManager(driver, device->getFileSystem(), nullptr);
        WorldManager::SetSkaterFactory([](const WorldManager::SkaterSetup&) {
            return std::make_unique<LoadingSkater>(vector3df(0.0f, 0.0f, 10.0f));
        });
        world = WorldManager::CreateInstance(deviceScene);
        std::string error;
        ASSERT_TRUE(testsupport::WriteEveryLevelsFiles(folder.path(), error)) << error;
    }
    void TearDown() override
    {
        WorldManager::DestroyInstance();
        WorldManager::SetSkaterFactory(nullptr);
        Application::s_videoDriver = nullptr;
        deviceScene->drop();
        device->drop();
        GlDriverTestContext::TearDown();
    }

    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    engine::scene::ISceneManager* deviceScene = nullptr;
    FakeScriptHost host;
    WorldManager* world = nullptr;
};

TEST_F(GlWorldView, SkyAroundGroundBelowAndAHalfFadeCoversEveryPixel)
{
    Level level;
    level.area("park", "PARK").scene(13, Ground(0, 0, 3000)).scene(17, Ground(0, 0, 3000));
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 10);
    ASSERT_TRUE(level.write(folder.path()));
    for (int step = 0; !world->m_loaded && step < 100; ++step)
        world->LoadIncremental("./skateworld.array", step);
    ASSERT_TRUE(world->m_loaded);
    // The sample sky's box faces outwards: seen from inside, both sides draw.
    SceneNodeTraverseTools::SetMaterialFlag(world->m_sky, engine::video::EMF_BACK_FACE_CULLING, false);
    engine::scene::ICameraSceneNode* eye = world->m_chaseCamera->GetCamera();
    eye->setPosition({ 0.0f, -600.0f, 150.0f });
    eye->setTarget({ 0.0f, 0.0f, 100.0f });
    eye->setUpVector({ 0.0f, 0.0f, 1.0f });
    eye->updateAbsolutePosition(false);

    // The level's meshes draw white; the screen is cleared to black. The
    // cameras turn the picture a quarter for the landscape screen, so the
    // ground lies on the framebuffer's left and the sky on its right.
    const auto frame = [&](bool sky) {
        world->m_sky->setVisible(sky);
        world->m_sunGlow->setVisible(false); // a billboard of white without its texture
        driver->setClearColor(engine::video::SColor(255, 0, 0, 0));
        driver->clearBuffers(engine::video::ECB_COLOR | engine::video::ECB_DEPTH);
        world->Render();
    };
    ASSERT_TRUE(driver->beginScene());
    world->Render2D(true); // the loading step's frame
    frame(false);
    EXPECT_TRUE(pixelIs(10, kHeight / 2, { 255, 255, 255, 255 })) << "the ground below";
    EXPECT_TRUE(pixelIs(kWidth - 10, kHeight / 2, { 0, 0, 0, 255 })) << "nothing above but the sky";
    frame(true);
    for (int y : { 10, kHeight / 2, kHeight - 10 })
        EXPECT_TRUE(pixelIs(kWidth - 10, y, { 255, 255, 255, 255 })) << "the sky above and around";

    world->m_fadeInColor = 0xFFFFFF;
    world->m_fadeInDuration = 1000.0f;
    world->m_fadeInTime = 500.0f;
    ASSERT_TRUE(driver->beginScene2D());
    world->Render2D(true);
    driver->endScene2D();
    int uncovered = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const testsupport::Rgba p = readPixel(x, y);
            uncovered += p.r < 120 || p.g < 120 || p.b < 120;
        }
    }
    EXPECT_EQ(uncovered, 0) << "white at half strength over every pixel";
    driver->endScene();
}

} // namespace
