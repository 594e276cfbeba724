// The world's 3D pass: the frame after a loading step, the scene's time
// (the engine clock, or the replay's when it plays, which moves with the
// update passes), and the render counters.

#include "support/WorldViewFixture.h"

#include "Game/Camera/ChaseCamera.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "support/ManualClock.h"

#include <iterator>
#include <vector>

namespace {

using namespace worldview;

// Remembers the scene time it was last animated at.
class TimeProbe : public engine::scene::CEmptySceneNode
{
public:
    TimeProbe() : CEmptySceneNode(-1) { }
    void OnAnimate(engine::u32 timeMs) override
    {
        time = timeMs;
        CEmptySceneNode::OnAnimate(timeMs);
    }
    engine::u32 time = 0;
};

class Render3D : public WorldView
{
protected:
    void SetUp() override
    {
        WorldView::SetUp();
        Load(TwoAreas());
        world->m_skipDraw = false;
        world->GetSceneRoot()->addChild(probe);
    }
    void TearDown() override
    {
        probe->remove();
        probe->drop();
        WorldView::TearDown();
    }
    int Parameter(const char* name) { return world->m_sceneManager->getParameters()->getAttributeAsInt(name); }
    // Registrations, culled registrations, primitives and bindings.
    std::vector<int> Counters() const
    {
        return std::vector<int>(std::begin(world->m_renderStatistics), std::end(world->m_renderStatistics));
    }

    testsupport::ManualClock clock;
    TimeProbe* probe = new TimeProbe;
};

// The figures differ from one another, so a counter that reads another's
// figure, or one out of its place, fails.
TEST_F(Render3D, CountersAddEachPassesRegistrationsAndTheLastFramesPrimitives)
{
    // A recorded frame of a known primitive count, counted by the null
    // driver itself: the world's own draws here count none.
    constexpr int drawn = 1000;
    testsupport::RecordingVideoDriver* driver = device->driver();
    driver->beginScene();
    driver->engine::video::CNullDriver::drawVertexPrimitiveList(
        nullptr, nullptr, 0, 0, drawn, engine::video::EVT_STANDARD, engine::scene::EPT_TRIANGLES,
        engine::video::EIT_16BIT, nullptr);
    driver->endScene();
    world->Render();

    world->Update();
    EXPECT_EQ(Counters(), std::vector<int>(4, 0)) << "each world update starts them afresh";
    world->Render();
    const int calls = Parameter("calls");
    const int culled = Parameter("culled");
    ASSERT_GT(culled, 0) << "the active camera registers twice";
    ASSERT_GT(calls, culled);
    ASSERT_GT(drawn, calls);
    EXPECT_EQ(Counters(), (std::vector<int>{ calls, culled, drawn, 0 }))
        << "the frame drawn before the pass; nothing sets \"bindings\"";
    world->Render();
    EXPECT_EQ(Counters(), (std::vector<int>{ calls + Parameter("calls"), culled + Parameter("culled"), 2 * drawn, 0 }));
    EXPECT_EQ(world->m_sceneManager->getActiveCamera(), world->m_chaseCamera->GetCamera());
}

TEST_F(Render3D, ALoadingStepsFrameOnlyClearsTheScreen)
{
    world->m_skipDraw = true;
    device->driver()->clearRecords();
    world->Render();
    EXPECT_EQ(device->driver()->calls, std::vector<std::string>{ "clearBuffers 1" });
    EXPECT_TRUE(world->m_skipDraw) << "the 2D pass clears it";
    EXPECT_EQ(Counters(), std::vector<int>(4, 0));
}

TEST_F(Render3D, TheSceneRunsOnTheClockAndStandsStillInABackwardReplay)
{
    clock.Advance(500);
    world->Render();
    const engine::u32 recorded = probe->time;
    clock.Advance(500);
    world->Render();
    EXPECT_EQ(probe->time, recorded + 500);

    replay.update(0.1);
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);
    replay.SetSpeed(-1.0f);
    const engine::u32 before = probe->time;
    for (int frame = 0; frame < 3; ++frame) {
        clock.Advance(100);
        world->Render();
        EXPECT_EQ(probe->time, before) << frame;
    }
}

TEST_F(Render3D, AForwardReplayMovesTheSceneOnlyOnFramesThatRanAPass)
{
    replay.update(0.1);
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    replay.SetSpeed(1.0f);
    Application& app = Application::GetInstance();
    app.SetUpdatesPerSecond(30);
    clock.Advance(40);
    app.Update();
    ASSERT_EQ(Application::m_numUpdatesNeeded, 1);
    const engine::u32 before = probe->time;
    world->Render();
    EXPECT_NEAR(probe->time, before + 40, 1) << "the time the pass stood for";
    clock.Advance(10); // a fast display's frame before the next step
    app.Update();
    ASSERT_EQ(Application::m_numUpdatesNeeded, 0);
    world->Render();
    EXPECT_NEAR(probe->time, before + 40, 1);
}

} // namespace
