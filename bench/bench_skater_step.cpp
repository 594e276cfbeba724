// One fixed step of the skater as the world runs it (SkaterFixedSteps with
// one step due): pre-physics, the collision pass, the action with a 30-unit
// walk (its sweep, the three ground rays, the nine probe rays, ground and
// wall contacts, hints), post-physics with the scene node, and the chase
// camera, on a MiniWorld of a 20,000-triangle ground and 20 boxes. The
// skater rides back and forth across the ground. Heap allocations are
// counted: a step must make none.
//
// Must reach: median at most 50 µs per step in a Release build; 0
// allocations per step.

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/Skater.h"
#include "Game/World/SkaterFixedSteps.h"
#include "Game/World/World.h"
#include "HeapCounter.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/SkaterFilesWriter.h"
#include "support/FakeScriptHost.h"
#include "support/MiniWorld.h"
#include "support/ScratchFolder.h"
#include "support/SkaterTestWorld.h"
#include "support/TestEngineDevice.h"
#include "support/TestSceneManager.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kWalk = 30.0f;
constexpr float kGroundSize = 16000.0f;
constexpr float kTurnBack = 7000.0f;

class Ride
{
public:
    Ride()
    {
        Application::s_videoDriver = m_device->getVideoDriver();
        Application::GetInstance().m_eventManager = &m_bus;
        Application::GetInstance().m_replayManager = &m_replay;
        FileSystemIPhone::setDocumentsPath(m_documents.path().c_str());
        World::GetInstance() = World();
        m_world.AddTriangleGround(20000, kGroundSize);
        for (int i = 0; i < 20; ++i) {
            const float x = -6000.0f + 600.0f * float(i);
            m_world.Tag(m_world.AddBox(btVector3(x, 3000.0f, 50.0f), btVector3(100.0f, 100.0f, 50.0f), 15.0f * i),
                        { 0, 25 + i % 7 });
        }
        m_world.AddGhost(btVector3(200.0f, -kTurnBack, 80.0f));
        m_files.write("");
        m_camera = std::make_unique<ChaseCamera>(&m_scene);
        m_camera->SetCollisionWorld(&m_world.world());
        m_skater = std::make_unique<Skater>(packkit::SkaterFilesWriter::kSkaterModel,
                                            packkit::SkaterFilesWriter::kSkaterAnimations,
                                            packkit::SkaterFilesWriter::kLevel, "Skater_01_Position",
                                            m_camera.get(), m_world.ghost(), m_world.ghostShape());
        m_camera->SetTarget(m_skater.get());
        m_world.ghost()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(200, -kTurnBack, 80)));
    }
    ~Ride()
    {
        m_skater.reset();
        m_camera.reset();
        Application::GetInstance().m_eventManager = nullptr;
        Application::GetInstance().m_replayManager = nullptr;
        Application::s_videoDriver = nullptr;
        m_device->drop();
    }

    void Step()
    {
        // Back and forth along Y, past the boxes' row.
        const float y = m_world.ghost()->getWorldTransform().getOrigin().y();
        if (y > kTurnBack)
            m_direction = -1.0f;
        else if (y < -kTurnBack)
            m_direction = 1.0f;
        m_skater->setWalkDirection(btVector3(0.0f, kWalk * m_direction, 0.0f));
        SkaterFixedSteps::Frame frame;
        frame.steps = 1;
        SkaterFixedSteps::Run(*m_skater, &m_world.world(), m_camera.get(), frame);
    }

private:
    testsupport::ScratchFolder m_folder{ testsupport::ScratchFolder::Entered };
    testsupport::ScratchFolder m_documents;
    testsupport::TestEngineDevice* m_device = new testsupport::TestEngineDevice;
    packkit::SkaterFilesWriter m_files;
    testsupport::MiniWorld m_world;
    testsupport::SkaterTestWorld m_skaterWorld{ m_world };
    EventManager m_bus;
    ReplayManager m_replay;
    FakeScriptHost m_host;
    testsupport::TestSceneManager m_scene;
    std::unique_ptr<ChaseCamera> m_camera;
    std::unique_ptr<Skater> m_skater;
    float m_direction = 1.0f;
};

void BM_SkaterStep(benchmark::State& state)
{
    Ride ride;
    for (int i = 0; i < 100; ++i)
        ride.Step();
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        ride.Step();
    state.counters["allocations"] = double(benchsupport::heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_SkaterStep)->Unit(benchmark::kMicrosecond);

} // namespace
