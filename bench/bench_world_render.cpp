// The world's 3D pass over a written level of 12 areas (a 4 x 3 grid 4,000
// units apart), each with 40 level-of-detail pieces in its batch source, a
// low-resolution ground and N / 12 static boxes (N = 120, 480, 1,200), on
// the null driver, the camera and the skater sweeping across the level:
// `WorldManager::Render()` with its level of detail, the scene update,
// registration and drawing; the level loads beside the models, animations
// and textures that every level's loading names (the NPCs and their
// effects, the sparks, the speed effects, the cut-scene camera, the shadow
// and the arrow). In the same program the render-list frame of
// bench_render_lists through the world's scene manager gives the cost of
// one registered entry to compare with. Heap allocations are counted.
//
// Must reach: per registered entry within 1.5x the render-list entry
// (`entry_over_render_lists` <= 1.5); `UpdateLOD` under 20 ns a segment;
// under 0.3 ms a frame at N = 1,200 in a Release build; 0 allocations per
// steady frame.

#include "AreaGrid.h"
#include "Core/Application.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/World/CCustomSceneManager.h"
#include "Game/World/WorldManager.h"
#include "HeapCounter.h"
#include "LevelFolder.h"
#include "NodeSkater.h"
#include "RenderListScene.h"
#include "io/IAttributes.h"
#include "packkit/LevelWriter.h"
#include "scene/ICameraSceneNode.h"
#include "support/FakeScriptHost.h"
#include "support/TestEngineDevice.h"
#include "video/CNullDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Scene = packkit::WorldSceneWriter;
using engine::core::vector3df;
using Clock = std::chrono::steady_clock;

using benchsupport::AreaCentre;
using benchsupport::kAreas;

constexpr int kPieces = 40;
constexpr int kPathSteps = 300;

packkit::LevelWriter Level(int staticNodes)
{
    packkit::LevelWriter level;
    for (int area = 0; area < kAreas; ++area) {
        const vector3df c = AreaCentre(area);
        Scene batch;
        for (int i = 0; i < kPieces; ++i) {
            const std::string name = "piece" + std::to_string(i);
            const float x = c.X - 1800.0f + 90.0f * float(i);
            batch.node(name, "", { x, c.Y, 0 }, { "lod=0", "maxlod=" + std::to_string(10 + i) })
                .mesh(name, { Scene::Quad(-40, -40, 40, 40, 1) });
        }
        Scene statics;
        for (int i = 0; i < staticNodes / kAreas; ++i) {
            const std::string name = "box" + std::to_string(i);
            statics.node(name, "", benchsupport::Spot(c, i))
                .mesh(name, { Scene::Box({ -20, -20, 0 }, { 20, 20, 40 }) });
        }
        Scene ground;
        ground.node("ground").mesh("ground", { Scene::Quad(c.X - 2000, c.Y - 2000, c.X + 2000, c.Y + 2000, 0) });
        const std::string stem = "area" + std::to_string(area);
        level.area(stem, "AREA" + std::to_string(area)).scene(5, batch).scene(17, statics).scene(18, ground);
    }
    level.sky(packkit::LevelWriter::DefaultSky()).start("start_01", 0, 0, 10);
    return level;
}

class LoadedLevel
{
public:
    explicit LoadedLevel(int staticNodes)
    {
        driver =
            engine::video::createNullDriver(device->getFileSystem(), engine::core::dimension2d<engine::s32>(480, 320));
        Application::s_videoDriver = driver;
        deviceScene = new CCustomSceneManager(driver, device->getFileSystem(), nullptr);
        WorldManager::SetSkaterFactory([this](const WorldManager::SkaterSetup&) {
            auto made = std::make_unique<NodeSkater>();
            skater = made.get();
            return made;
        });
        world = WorldManager::CreateInstance(deviceScene);
        Level(staticNodes).write(folder.path());
        for (int step = 0; !world->m_loaded && step < 100; ++step)
            world->LoadIncremental("./skateworld.array", step);
        world->m_skipDraw = false;
    }
    ~LoadedLevel()
    {
        WorldManager::DestroyInstance();
        WorldManager::SetSkaterFactory(nullptr);
        Application::s_videoDriver = nullptr;
        deviceScene->drop();
        driver->drop();
        device->drop();
    }
    LoadedLevel(const LoadedLevel&) = delete;
    LoadedLevel& operator=(const LoadedLevel&) = delete;

    // The camera 400 units behind and above the skater at step i of a
    // sweep across the level and back.
    void Move(int i)
    {
        const float t = float(i % kPathSteps) / float(kPathSteps);
        const float s = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
        const vector3df at(12000.0f * s, 8000.0f * s, 10.0f);
        skater->m_node->setPosition(at);
        skater->m_node->updateAbsolutePosition(false);
        world->m_currentArea = benchsupport::AreaAt(at);
        engine::scene::ICameraSceneNode* eye = world->m_chaseCamera->GetCamera();
        eye->setPosition(at + vector3df(-300.0f, -300.0f, 200.0f));
        eye->setTarget(at);
        eye->setUpVector(vector3df(0.0f, 0.0f, 1.0f));
    }
    int Registrations() { return world->m_sceneManager->getParameters()->getAttributeAsInt("calls"); }

    benchsupport::LevelFolder folder;
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    engine::video::IVideoDriver* driver = nullptr;
    engine::scene::ISceneManager* deviceScene = nullptr;
    FakeScriptHost host;
    WorldManager* world = nullptr;
    NodeSkater* skater = nullptr;
};

// ns per entry of the render-list frame through the world's scene manager.
double RenderListEntryNs()
{
    benchsupport::RenderListScene<CCustomSceneManager> scene;
    scene.smgr->drawAll();
    constexpr int kFrames = 50;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        scene.smgr->drawAll();
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    return ns / kFrames / double(benchsupport::SolidCount + benchsupport::TransparentCount);
}

void BM_WorldRender(benchmark::State& state)
{
    LoadedLevel level(int(state.range(0)));
    for (int i = 0; i < kPathSteps; ++i) { // every place once: the lists reach their size
        level.Move(i);
        level.world->Render();
    }
    const long before = benchsupport::heapAllocations();
    long registrations = 0;
    int i = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        level.Move(i++);
        const Clock::time_point start = Clock::now();
        level.world->Render();
        spent += Clock::now() - start;
        registrations += level.Registrations();
    }
    const long allocations = benchsupport::heapAllocations() - before;
    const double frames = double(state.iterations());
    const double entryNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) /
        double(registrations > 0 ? registrations : 1);
    state.counters["entries_per_frame"] = double(registrations) / frames;
    state.counters["ns_per_entry"] = entryNs;
    state.counters["entry_over_render_lists"] = entryNs / RenderListEntryNs();
    state.counters["allocations_per_frame"] = double(allocations) / frames;
}
BENCHMARK(BM_WorldRender)->Arg(120)->Arg(480)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_UpdateLOD(benchmark::State& state)
{
    LoadedLevel level(120);
    int segments = 0;
    for (int area = 0; area < kAreas; ++area)
        segments += int(level.world->m_batchSegments[area].size());
    int i = 0;
    for (auto _ : state) {
        level.Move(i++);
        level.world->UpdateLOD(level.world->m_chaseCamera->GetCamera());
    }
    state.counters["segments"] = segments;
    // An inverted rate is seconds per unit; counting in billions gives nanoseconds.
    state.counters["ns_per_segment"] = benchmark::Counter(double(segments) * double(state.iterations()) * 1e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateLOD)->Unit(benchmark::kMicrosecond);

} // namespace
