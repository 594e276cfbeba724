// One fixed step of the skater as the world runs it (SkaterFixedSteps with
// one step due): pre-physics, the collision pass, the action (its sweep, the
// three ground rays, the nine probe rays, ground and wall contacts, hints),
// post-physics with the base automat (reading the pad) and the scene node,
// and the chase camera, on a MiniWorld of a 20,000-triangle ground and 20
// boxes, the skater a returning player's (intro and tutorial done). Heap
// allocations are counted: a step must make none.
//
// BM_SkaterStep: the walk set by hand (30 units), riding back and forth
// across the ground. Must reach: median at most 50 µs per step in a Release
// build; 0 allocations per step.
//
// BM_SkaterRolling: the skater's own movement step at speed level 3, runs of
// 60 steps from the flat ground up a 10-degree ramp beside two steeper ones
// (speed update, ground normal from three probes, tilt with its
// confirmation ray, displacement and slope pull), each step timed in thread
// CPU time. Must reach: median at most 100 µs per step, slowest step at most
// 250 µs (the highest of the 60 steps' medians over the runs), the longest
// single reading at most 500 µs (about 15 ms on the phone, half its 33 ms
// step), in a Release build; 0 allocations per step. The longest reading
// counts only where the machine's own, a plain loop as long as a step timed
// after each step (`machine_longest_us`), stays well under it: on a shared
// machine both hold what the machine charged to the thread.
//
// BM_SkaterGrinding: runs of 30 steps along a bent rail of 40 points at
// speed level 3 with B held, from the lock-on (its automat and clip) to
// the ride along the points, each step timed in thread CPU time. Must
// reach: median at most 100 µs per step in a Release build; 0 allocations
// per step once locked on (the counter "on_rail" shows every step rode).
//
// BM_SkaterTakeOff: the step in which the skater takes an ollie at the edge
// of a tag-6 roof 600 units up, rolling at speed level 3: the jump with its
// landing prediction (the rise, then the fall past the edge to the ground,
// ray by ray through the 20,000-triangle ground's tree) and the first rise
// step, timed in thread CPU time. Must reach: median at most 250 µs in a
// Release build; 0 allocations.

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/ControlHandlers/COnFootControlHandler.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/Skater.h"
#include "Game/World/SkaterFixedSteps.h"
#include "Game/World/World.h"
#include "HeapCounter.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/SkaterFilesWriter.h"
#include "support/MiniWorld.h"
#include "support/PadScriptHost.h"
#include "support/ScratchFolder.h"
#include "support/SkaterTestWorld.h"
#include "support/TestEngineDevice.h"
#include "support/TestResourceRegistry.h"
#include "support/TestSceneManager.h"
#include "scene/CMeshBuffer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr float kWalk = 30.0f;
constexpr float kGroundSize = 16000.0f;
constexpr float kTurnBack = 7000.0f;

// The walk set from outside, in place of the movement step.
class HandWalkedSkater : public Skater
{
public:
    using Skater::Skater;
    void UpdateMovement(btCollisionWorld*, float) override { }
};

class Ride
{
public:
    explicit Ride(bool handWalked = true)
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
        // The take-off's roof, off every other path.
        m_world.Tag(m_world.AddBox(btVector3(kRoofX, kRoofEdge - 300.0f, 300.0f), btVector3(300.0f, 300.0f, 300.0f)),
                    { 6 });
        // The rolling runs' ramps, off the hand-walked ride's path.
        for (int i = 0; i < 3 && !handWalked; ++i)
            m_world.AddRamp(btVector3(200.0f + 200.0f * float(i), kRampFoot, 0.0f), 10.0f + 15.0f * float(i), 800.0f,
                            180.0f);
        m_world.AddGhost(btVector3(200.0f, -kTurnBack, 80.0f));
        m_files.write("");
        m_registry.Add("player_graphml", "player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
        m_registry.Install();
        m_camera = std::make_unique<ChaseCamera>(&m_scene);
        m_camera->SetCollisionWorld(&m_world.world());
        const auto make = [&](auto* type) {
            using Type = std::remove_pointer_t<decltype(type)>;
            return std::make_unique<Type>(packkit::SkaterFilesWriter::kSkaterModel,
                                          packkit::SkaterFilesWriter::kSkaterAnimations,
                                          packkit::SkaterFilesWriter::kLevel, "Skater_01_Position", m_camera.get(),
                                          m_world.ghost(), m_world.ghostShape());
        };
        if (handWalked)
            m_skater = make(static_cast<HandWalkedSkater*>(nullptr));
        else
            m_skater = make(static_cast<Skater*>(nullptr));
        m_camera->SetTarget(m_skater.get());
        // A returning player's skater: no intro dialog, the tutorial done.
        m_skater->m_introPlayed = m_skater->m_tutorialSaved = true;
        // The automats read the pad.
        Application::GetInstance().m_controlManager = &m_pad;
        m_pad.setTarget(m_skater.get());
        m_world.ghost()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(200, -kTurnBack, 80)));
    }
    ~Ride()
    {
        m_pad.unsetTarget();
        Application::GetInstance().m_controlManager = nullptr;
        if (m_rail)
            m_rail->drop();
        m_skater.reset();
        m_camera.reset();
        Application::GetInstance().m_eventManager = nullptr;
        Application::GetInstance().m_replayManager = nullptr;
        Application::s_videoDriver = nullptr;
        m_device->drop();
    }

    // Back on the flat ground before the ramps, stopped, at speed level 3.
    void StartRolling()
    {
        m_world.ghost()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(200.0f, kRampFoot - 300.0f, 80.0f)));
        m_skater->SetHeading(0.0f);
        m_skater->m_velocity.setZero();
        m_skater->m_tiltAxis = btVector3(0.0f, 0.0f, 1.0f);
        m_skater->m_tiltAngle = 0.0f;
        m_skater->SettleOnGround(&m_world.world());
        m_skater->SetMaxSpeedIndice(3);
        m_skater->m_speed = m_skater->m_targetSpeed;
    }

    void Roll()
    {
        SkaterFixedSteps::Frame frame;
        frame.steps = 1;
        SkaterFixedSteps::Run(*m_skater, &m_world.world(), m_camera.get(), frame);
    }

    // Over the first point of a 40-point rail, B held, at speed level 3.
    void StartGrinding()
    {
        if (!m_rail) {
            m_rail = new engine::scene::CMeshBuffer<engine::video::S3DVertex>();
            for (int i = 0; i < 40; ++i) {
                const engine::core::vector3df at(200.0f + 30.0f * std::sin(0.3f * float(i)),
                                                 kRailStart + 100.0f * float(i), 40.0f);
                m_rail->Vertices.push_back(engine::video::S3DVertex(at, engine::core::vector3df(0, 0, 1),
                                                                    engine::video::SColor(255, 255, 255, 255),
                                                                    engine::core::vector2df()));
            }
            m_registry.Add("OnAGrind_graphml", "OnAGrind.graphml", packkit::SkaterFilesWriter::GrindAutomat());
            m_registry.Install();
            m_pad.GetActiveHandler()->m_held = COnFootControlHandler::PAD_B;
        }
        m_skater->stopBalance(true);
        m_skater->m_grindCooldown = 0.0f;
        const btVector3 first(m_rail->Vertices[0].Pos.X, m_rail->Vertices[0].Pos.Y, 40.0f);
        m_world.ghost()->setWorldTransform(btTransform(btQuaternion::getIdentity(), first + btVector3(0, 0, 80)));
        m_skater->SetHeading(0.0f);
        m_skater->SetMaxSpeedIndice(3);
        m_skater->m_speed = m_skater->m_targetSpeed;
        m_skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
        SkaterRail& rail = m_skater->Rail();
        rail = SkaterRail();
        rail.buffer = m_rail;
        rail.segment = 0;
        rail.point = engine::core::vector3df(first.x(), first.y(), first.z());
    }

    bool OnRail() const { return m_skater->m_isOnGrind; }

    // Rolling toward the roof's edge, 20 short of it, at speed level 3.
    void StartTakeOff()
    {
        m_world.ghost()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(kRoofX, kRoofEdge - 20.0f, 680.0f)));
        m_skater->SetHeading(0.0f);
        m_skater->m_jumpTimer = m_skater->m_jumpDuration = -1.0f;
        m_skater->m_animQueue.clear();
        m_skater->SettleOnGround(&m_world.world());
        m_skater->SetMaxSpeedIndice(3);
        m_skater->m_speed = m_skater->m_targetSpeed;
        m_skater->m_velocity = btVector3(0.0f, 2.0f * m_skater->m_speed / 30.0f, 0.0f);
        m_skater->m_statJumpHeight = 90;
    }
    void TakeOff()
    {
        m_skater->Jump("ollie", 100.0f, false);
        Roll();
    }
    // The landing the take-off predicted lies on the ground, 600 below.
    float PredictedDrop() const { return 680.0f - 80.0f - m_skater->m_fallReferenceHeight; }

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
    PadScriptHost m_host{ m_pad };
    testsupport::TestSceneManager m_scene;
    std::unique_ptr<ChaseCamera> m_camera;
    std::unique_ptr<Skater> m_skater;
    float m_direction = 1.0f;
    TestResourceRegistry m_registry;
    CControlManager m_pad;
    engine::scene::CMeshBuffer<engine::video::S3DVertex>* m_rail = nullptr;
    static constexpr float kRampFoot = 200.0f;
    static constexpr float kRoofX = -3000.0f;
    static constexpr float kRoofEdge = -3000.0f;
    static constexpr float kRailStart = -3000.0f;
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

// Thread CPU time, so that a step the shared machine preempts does not
// count the wait.
double ThreadMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// A plain arithmetic loop about as long as a rolling step (20 µs on a
// quiet core), timed as a step is. Its longest reading is what the machine
// alone puts into one: on a shared virtual machine, a reading that crosses
// a preemption is charged time the thread did not run, up to milliseconds.
double SpinReading()
{
    constexpr int kTurns = 6000;
    double sum = 0.0;
    const double begin = ThreadMicroseconds();
    for (int i = 0; i < kTurns; ++i) {
        sum += 1.0;
        benchmark::DoNotOptimize(sum);
    }
    return ThreadMicroseconds() - begin;
}

// Runs of `steps` steps, each run after `start` (not timed), each step
// timed in thread CPU time; allocations count from step `firstCounted` of a
// run on. The times come sorted. Every run rides the same steps, so the
// slowest step is the step whose median over the runs is the highest: a
// single reading also holds whatever the machine charged to the thread
// meanwhile, which falls on any step at random, up to milliseconds.
struct StepTimes
{
    std::vector<double> times;
    double slowestStep = 0.0;
    double machineLongest = 0.0;
    long allocations = 0;
    long countedSteps = 0;
    long onRail = 0;
};

// Whether a spin reading follows each step (outside the state's timing),
// for the machine's longest reading beside the steps'.
enum class Machine
{
    Untimed,
    Timed
};

// The highest of the steps' medians over the runs; `times` in run order.
double SlowestStep(const std::vector<double>& times, int steps)
{
    const size_t runs = times.size() / size_t(steps);
    std::vector<double> readings(runs);
    double slowest = 0.0;
    for (size_t step = 0; step < size_t(steps) && runs > 0; ++step) {
        for (size_t run = 0; run < runs; ++run)
            readings[run] = times[run * size_t(steps) + step];
        std::nth_element(readings.begin(), readings.begin() + runs / 2, readings.end());
        slowest = std::max(slowest, readings[runs / 2]);
    }
    return slowest;
}

template <class Start>
StepTimes TimeRuns(benchmark::State& state, Ride& ride, int steps, int firstCounted, Machine machine, Start start)
{
    StepTimes result;
    result.times.reserve(size_t(steps) * 1000);
    for (auto _ : state) {
        state.PauseTiming();
        start();
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            const long before = benchsupport::heapAllocations();
            const double begin = ThreadMicroseconds();
            ride.Roll();
            const double end = ThreadMicroseconds();
            if (i >= firstCounted) {
                result.allocations += benchsupport::heapAllocations() - before;
                ++result.countedSteps;
            }
            result.onRail += ride.OnRail() ? 1 : 0;
            if (result.times.size() < result.times.capacity())
                result.times.push_back(end - begin);
            if (machine == Machine::Timed) {
                state.PauseTiming();
                result.machineLongest = std::max(result.machineLongest, SpinReading());
                state.ResumeTiming();
            }
        }
    }
    result.slowestStep = SlowestStep(result.times, steps);
    std::sort(result.times.begin(), result.times.end());
    return result;
}

void BM_SkaterRolling(benchmark::State& state)
{
    constexpr int kSteps = 60;
    Ride ride(false);
    ride.StartRolling();
    for (int i = 0; i < kSteps; ++i)
        ride.Roll();
    const StepTimes run = TimeRuns(state, ride, kSteps, 0, Machine::Timed, [&] { ride.StartRolling(); });
    state.counters["median_us"] = run.times[run.times.size() / 2];
    state.counters["slowest_us"] = run.slowestStep;
    state.counters["longest_reading_us"] = run.times.back();
    state.counters["machine_longest_us"] = run.machineLongest;
    state.counters["allocations"] = double(run.allocations) / double(run.countedSteps);
}
BENCHMARK(BM_SkaterRolling)->Unit(benchmark::kMicrosecond);

void BM_SkaterGrinding(benchmark::State& state)
{
    constexpr int kSteps = 30;
    Ride ride(false);
    // The lock-on, the first step, starts the grind's automat.
    const StepTimes run = TimeRuns(state, ride, kSteps, 1, Machine::Untimed, [&] { ride.StartGrinding(); });
    state.counters["median_us"] = run.times[run.times.size() / 2];
    state.counters["allocations"] = double(run.allocations) / double(run.countedSteps);
    // 1 when every step rode the rail.
    state.counters["on_rail"] = double(run.onRail) / double(state.iterations() * kSteps);
}
BENCHMARK(BM_SkaterGrinding)->Unit(benchmark::kMicrosecond);

void BM_SkaterTakeOff(benchmark::State& state)
{
    Ride ride(false);
    ride.StartTakeOff();
    ride.TakeOff();
    std::vector<double> times;
    times.reserve(100000);
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ride.StartTakeOff();
        state.ResumeTiming();
        const long before = benchsupport::heapAllocations();
        const double begin = ThreadMicroseconds();
        ride.TakeOff();
        const double end = ThreadMicroseconds();
        allocations += benchsupport::heapAllocations() - before;
        if (times.size() < times.capacity())
            times.push_back(end - begin);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["allocations"] = double(allocations) / double(state.iterations());
    // 600 when the prediction followed the fall to the ground.
    state.counters["predicted_drop"] = ride.PredictedDrop();
}
BENCHMARK(BM_SkaterTakeOff)->Unit(benchmark::kMicrosecond);

} // namespace
