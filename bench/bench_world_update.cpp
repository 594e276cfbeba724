// The world's frame, WorldManager::Update() with one fixed step, over a
// written level of 12 areas (a 4 x 3 grid 4,000 units apart) holding N
// static bodies in all (N = 120, 480, 1,200, under the broadphase's
// limit), N / 4 billboards, N / 10 zones and 8 trigger objects an area,
// the skater (a stand-in, so that the figure is the world's share) riding
// a circle inside the first area; the level loads beside the models,
// animations and textures that every level's loading names (the NPCs and
// their effects, the sparks, the speed effects, the cut-scene camera, the
// shadow and the arrow). The frame's time is taken in thread CPU time; heap
// allocations are counted.
//
// Must reach: under 0.25 ms an update at N = 1,200 in a Release build (the
// phone, some 30x slower, has 33 ms for the whole step); the cost per
// object within 1.3x from N = 480 to 1,200 (`ns_per_object`); 0
// allocations in a steady update.

#include "AreaGrid.h"
#include "Core/Application.h"
#include "Game/World/WorldManager.h"
#include "HeapCounter.h"
#include "LevelFolder.h"
#include "IO/Audio/ISoundManager.h"
#include "NodeSkater.h"
#include "packkit/LevelWriter.h"
#include "support/FakeScriptHost.h"
#include "support/TestEngineDevice.h"
#include "support/TestSceneManager.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <ctime>
#include <string>

namespace {

using Scene = packkit::WorldSceneWriter;
using engine::core::vector3df;

using benchsupport::AreaCentre;
using benchsupport::kAreas;
using benchsupport::Spot;

constexpr int kTriggersPerArea = 8;
constexpr int kCircleSteps = 300;

// Collision meshes are in world coordinates.
Scene Bodies(const vector3df& c, int count)
{
    Scene scene;
    scene.node("ground", "", {}, { "P=0" })
        .mesh("ground", { Scene::Quad(c.X - 2000, c.Y - 2000, c.X + 2000, c.Y + 2000, 0) });
    for (int i = 1; i < count; ++i) {
        const std::string name = "body" + std::to_string(i);
        const Scene::Point at = Spot(c, i);
        scene.node(name, "", {}, { "P=0" })
            .mesh(name, { Scene::Box({ at[0] - 20, at[1] - 20, 0 }, { at[0] + 20, at[1] + 20, 40 }) });
    }
    return scene;
}

Scene Billboards(const vector3df& c, int count)
{
    Scene scene;
    for (int i = 0; i < count; ++i) {
        const std::string name = "tree" + std::to_string(i);
        scene.node(name, "", Spot(c, i * 7 + 3), { "billboard" }).mesh(name, { Scene::Quad(-30, -30, 30, 30, 0) });
    }
    return scene;
}

Scene Zones(const vector3df& c, int count)
{
    Scene scene;
    for (int i = 0; i < count; ++i) {
        const std::string name = "zone" + std::to_string(i);
        scene.node(name, "", Spot(c, i * 11 + 5), { "zone=" + name })
            .mesh(name, { Scene::Box({ -100, -100, 0 }, { 100, 100, 100 }) });
    }
    return scene;
}

packkit::LevelFileWriter Triggers(const vector3df& c)
{
    packkit::LevelFileWriter level;
    for (int i = 0; i < kTriggersPerArea; ++i) {
        packkit::LevelFileWriter::TriggerObject trigger;
        trigger.name = "trigger" + std::to_string(i);
        const Scene::Point at = Spot(c, i * 13 + 1);
        trigger.position[0] = int32_t(at[0]);
        trigger.position[1] = int32_t(at[1]);
        trigger.cornerA[0] = trigger.cornerA[1] = -50.0f;
        trigger.cornerB[0] = trigger.cornerB[1] = trigger.cornerB[2] = 50.0f;
        level.triggerObject(trigger);
    }
    return level;
}

packkit::LevelWriter Level(int bodies)
{
    packkit::LevelWriter level;
    for (int area = 0; area < kAreas; ++area) {
        const vector3df c = AreaCentre(area);
        const std::string stem = "area" + std::to_string(area);
        level.area(stem, "AREA" + std::to_string(area))
            .scene(13, Bodies(c, bodies / kAreas))
            .scene(17, Billboards(c, bodies / 4 / kAreas))
            .scene(9, Zones(c, bodies / 10 / kAreas))
            .triggers(Triggers(c));
    }
    level.sky(packkit::LevelWriter::DefaultSky()).start("start_01", 0, 0, 10);
    return level;
}

// The level's skater, riding a circle.
class BenchSkater : public NodeSkater
{
public:
    // The stand-in logs this call of every update; the skater's own cost
    // is not the world's.
    void RefreshChallengeVisibility() override { }

    // Step i of a circle of 1,000 units around the first area's centre.
    void Ride(int i)
    {
        const float angle = 2.0f * float(M_PI) * float(i % kCircleSteps) / float(kCircleSteps);
        const vector3df at(1000.0f * std::cos(angle), 1000.0f * std::sin(angle), 10.0f);
        m_node->setPosition(at);
        m_node->updateAbsolutePosition(false);
        m_transform.setOrigin(btVector3(at.X, at.Y, at.Z));
        m_update.position = at;
    }
};

// A sound manager that records nothing (the recording one allocates a line
// a call): whatever plays keeps playing.
class QuietSoundManager : public ISoundManager
{
public:
    int playEx(int, const engine::core::vector3d<engine::f32>*, bool, float, int, float, EndCallback) override
    {
        return 0;
    }
    void stop(int, int) override { }
    void stopAllSounds(int, bool) override { }
    void stopSoundsExtentions(const char*, int) override { }
    void StopAllSFX(const char*, int) override { }
    bool IsSoundPlaying(int, int) override { return true; }
    bool IsSoundExtPlaying(const char*, int) override { return true; }
    void SetVolume(int, float) override { }
    void ResumeAllBGM(int) override { }
    void PauseAllBGM(const char*) override { }
    void PlayRandomBGM(float, bool) override { }
    void StopPlayingWinLoseBGM(int, int) override { }
    int FindPlayingBGMId() override { return -1; }
    void SetPausedBGMId(int) override { }
};

class QuietHost : public FakeScriptHost
{
public:
    ISoundManager* GetSoundManager() override { return &m_quiet; }
    QuietSoundManager m_quiet;
};

class LoadedLevel
{
public:
    explicit LoadedLevel(int bodies)
    {
        Application::s_videoDriver = device->getVideoDriver();
        WorldManager::SetSkaterFactory([this](const WorldManager::SkaterSetup&) {
            auto made = std::make_unique<BenchSkater>();
            skater = made.get();
            return made;
        });
        world = WorldManager::CreateInstance(&deviceScene);
        Level(bodies).write(folder.path());
        for (int step = 0; !world->m_loaded && step < 100; ++step)
            world->LoadIncremental("./skateworld.array", step);
        Application::m_numUpdatesNeeded = 1;
    }
    ~LoadedLevel()
    {
        WorldManager::DestroyInstance();
        WorldManager::SetSkaterFactory(nullptr);
        Application::m_numUpdatesNeeded = 0;
        Application::s_videoDriver = nullptr;
        device->drop();
    }
    LoadedLevel(const LoadedLevel&) = delete;
    LoadedLevel& operator=(const LoadedLevel&) = delete;

    int Objects() const
    {
        size_t count = 0;
        for (int area = 0; area < kAreas; ++area)
            count += world->m_billboardNodes[area].size() + world->m_zoneNodes[area].size();
        return int(count) + int(world->m_collisionWorld ? world->m_collisionWorld->getNumCollisionObjects() : 0) +
            kAreas * kTriggersPerArea;
    }

    benchsupport::LevelFolder folder;
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    testsupport::TestSceneManager deviceScene{ device->getFileSystem() };
    QuietHost host;
    WorldManager* world = nullptr;
    BenchSkater* skater = nullptr;
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_WorldUpdate(benchmark::State& state)
{
    LoadedLevel level(int(state.range(0)));
    for (int i = 0; i < kCircleSteps; ++i) { // every place once: lists and caches reach their size
        level.skater->Ride(i);
        level.world->Update();
    }
    const long before = benchsupport::heapAllocations();
    int i = 0;
    double spent = 0.0;
    for (auto _ : state) {
        level.skater->Ride(i++);
        level.skater->m_steps.clear();
        const double start = ThreadSeconds();
        level.world->Update();
        spent += ThreadSeconds() - start;
    }
    const long allocations = benchsupport::heapAllocations() - before;
    const double updates = double(state.iterations());
    state.counters["objects"] = level.Objects();
    state.counters["cpu_us_per_update"] = spent * 1e6 / updates;
    state.counters["ns_per_object"] = spent * 1e9 / updates / double(level.Objects());
    state.counters["allocations_per_update"] = double(allocations) / updates;
}
BENCHMARK(BM_WorldUpdate)->Arg(120)->Arg(480)->Arg(1200)->Unit(benchmark::kMicrosecond);

} // namespace
