#pragma once
// The loading tests: a device without GL over a scratch folder entered as
// the working directory, levels written there with packkit's LevelWriter,
// the application's pad, cheats and replay manager (writing "replay.sav" in
// the folder's Documents), a recording script host, and a skater stand-in
// with a node of its own that the world makes at its skater step.

#include "Core/Application.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/World/World.h"
#include "Game/World/WorldManager.h"
#include "IO/Audio/MusicArray.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/LevelWriter.h"
#include "packkit/MusicLibraryWriter.h"
#include "scene/CEmptySceneNode.h"
#include "support/FakeScriptHost.h"
#include "support/RecordingLogger.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"
#include "support/TestSceneManager.h"
#include "support/WorldSampleFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace worldloading {

using Scene = packkit::WorldSceneWriter;
using Level = packkit::LevelWriter;

// The world's skater in these tests: a FakeSkater owning its node, which
// a named respawn stops as the skater's physics reset does, unless the
// world keeps the skater's state.
class LoadingSkater : public FakeSkater
{
public:
    void Respawn(const char* levelFile, const char* spawnName) override
    {
        FakeSkater::Respawn(levelFile, spawnName);
        const WorldManager* world = WorldManager::ExistingInstance();
        if (!world || !world->KeepsSkaterState())
            m_speed = 0.0f;
    }
    using FakeSkater::Respawn;
    explicit LoadingSkater(const engine::core::vector3df& at)
    {
        m_node = new engine::scene::CEmptySceneNode(-1);
        m_node->setPosition(at);
        m_node->updateAbsolutePosition(false);
        m_target.node = m_node;
    }
    ~LoadingSkater() override
    {
        m_node->remove();
        m_node->drop();
    }
    LoadingSkater(const LoadingSkater&) = delete;
    LoadingSkater& operator=(const LoadingSkater&) = delete;
};

class WorldLoadingTest : public ::testing::Test
{
protected:
    // The game's music player reads it at its first use, which may be a
    // derived fixture's HUD, made before SetUp.
    WorldLoadingTest() { EXPECT_TRUE(packkit::MusicLibraryWriter().writeFile(MusicArray::kFileName)); }
    void SetUp() override
    {
        Application::s_videoDriver = device->getVideoDriver();
        FileSystemIPhone::setDocumentsPath(folder.path().c_str());
        ASSERT_TRUE(replay.Init(nullptr));
        Application& app = Application::GetInstance();
        app.m_replayManager = &replay;
        app.m_controlManager = &pad;
        app.m_cheatManager = &cheats;
        // Loading enables the cheats, which a developer run alone allows.
        CheatManager::SetDeveloperRun(true);
        WorldManager::SetSkaterFactory([this](const WorldManager::SkaterSetup& setup) {
            setups.push_back(setup.startName ? setup.startName : "");
            auto skater = std::make_unique<LoadingSkater>(skaterAt);
            lastSkater = skater.get();
            return skater;
        });
        world = WorldManager::CreateInstance(&deviceScene);
        std::string error;
        ASSERT_TRUE(testsupport::WriteEveryLevelsFiles(folder.path(), error)) << error;
    }
    void TearDown() override
    {
        WorldManager::DestroyInstance();
        WorldManager::SetSkaterFactory(nullptr);
        Application& app = Application::GetInstance();
        app.m_replayManager = nullptr;
        app.m_controlManager = nullptr;
        app.m_cheatManager = nullptr;
        World::GetInstance() = World();
        Application::s_videoDriver = nullptr;
        device->drop();
    }

    // Writes the level and runs its steps from 0 to `last` (all of them
    // with -1); returns the number of steps run.
    int Load(const Level& level, int last = -1)
    {
        EXPECT_TRUE(level.write(folder.path()));
        int steps = 0;
        for (int step = 0; last < 0 ? !world->m_loaded && step < 100 : step <= last; ++step, ++steps)
            world->LoadIncremental("./skateworld.array", step);
        return steps;
    }

    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::RecordingLogger logger;
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    testsupport::TestSceneManager deviceScene{ device->getFileSystem() };
    FakeScriptHost host;
    ReplayManager replay;
    CControlManager pad;
    CheatManager cheats;
    WorldManager* world = nullptr;
    engine::core::vector3df skaterAt{ 0.0f, 0.0f, 0.0f };
    LoadingSkater* lastSkater = nullptr;
    std::vector<std::string> setups;
};

// A ground of `half` units around (x, y) at height 0, tagged "P=0".
inline Scene Ground(float x, float y, float half)
{
    Scene scene;
    scene.node("node-ground", "", { x, y, 0 }, { "P=0" })
        .mesh("node-ground", { Scene::Quad(-half, -half, half, half, 0) });
    return scene;
}

// Two open areas side by side (the second confined when asked), each with a
// ground to collide with and a far ground, and a sky.
inline Level TwoAreas(const char* secondSpace = "OPEN_SPACE")
{
    Level level;
    level.area("west", "WEST").scene(13, Ground(-1000, 0, 500)).scene(18, Ground(-1000, 0, 500));
    level.area("east", "EAST", secondSpace).scene(13, Ground(1000, 0, 500)).scene(18, Ground(1000, 0, 500));
    level.sky(Level::DefaultSky()).start("start_01", -1000, 0, 10);
    return level;
}

} // namespace worldloading
