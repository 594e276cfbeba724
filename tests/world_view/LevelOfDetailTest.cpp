// On Mesa's OpenGL ES 1.1 (batches are compiled by the GL driver): the
// level of detail inside an area's batch by distance and by the helicopter
// rule on the engine's real time, the distance-switched nodes, and the
// low-resolution batch following the far areas.

#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/WorldManager.h"
#include "packkit/WorldSceneWriter.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CSceneManager.h"
#include "support/FakeScriptHost.h"
#include "support/GlDriverTestContext.h"
#include "support/ManualClock.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

namespace {

using Scene = packkit::WorldSceneWriter;
using engine::core::vector3df;

// Builds a world with one area whose batch holds four pieces, then moves the skater, the clock or
// a piece's range, runs UpdateLOD or UpdateVisibility and reads what is shown. A piece's state is
// seen in two places, its own m_enabled and the Enabled flag of the batch segments whose m_value
// points at it, and the two must agree. SetUp has to load the scene and create the batch before a
// test can reach a piece. The skater belongs to the fixture, so TearDown detaches it before the
// world goes.
class LevelOfDetail : public testsupport::GlDriverTestContext
{
protected:
    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        deviceScene = new engine::scene::CSceneManager(driver, device->getFileSystem(), nullptr);
        world = WorldManager::CreateInstance(deviceScene);
        world->LoadIncremental("", 0);
        skater.m_node = new engine::scene::CEmptySceneNode(-1);
        // Distances are taken from the absolute position, which setPosition alone does not
        // refresh; the tests repeat this call after every move.
        skater.m_node->updateAbsolutePosition(false);
        world->m_skater = &skater;

        // Four level-of-detail pieces: near and far, and two the helicopter
        // rule switches.
        Scene batch;
        batch.node("near", "", {}, { "lod=0", "maxlod=40" }).mesh("near", { Scene::Quad(-20, -10, 20, 10, 5) });
        batch.node("far", "", {}, { "lod=40" }).mesh("far", { Scene::Quad(-30, -30, 30, 30, 0) });
        // The hut is for the time without the helicopter and the crane for the time with it; both
        // have a minimum of 0, so distance alone would not hide them near the skater.
        batch.node("hut", "", {}, { "lod=0", "helicopter=0" }).mesh("hut", { Scene::Quad(0, 0, 10, 10, 0) });
        batch.node("crane", "", {}, { "lod=0", "helicopter=1" }).mesh("crane", { Scene::Quad(0, 0, 5, 5, 9) });
        ASSERT_TRUE(batch.write("batch.bdae"));
        world->m_areaBatchSource[0] = WorldManager::SafeConstructScene("batch.bdae");
        world->CreateBatchSceneNodeInformation(0);
        // The batch and its pieces stay usable after their source scene is released.
        WorldManager::ReleaseScene(world->m_areaBatchSource[0]);
        world->m_areaCount = 1;
        // Piece() indexes this list without a check, so a wrong count must stop the test here.
        ASSERT_EQ(world->m_batchSegments[0].size(), 4u);
    }
    void TearDown() override
    {
        world->m_skater = nullptr;
        WorldManager::DestroyInstance();
        // This gives up the reference taken by new in SetUp, once the world that used the node is
        // gone.
        skater.m_node->drop();
        deviceScene->drop();
        device->drop();
        GlDriverTestContext::TearDown();
    }

    // This is the world's own record, so a range changed through it takes effect at the next
    // UpdateLOD.
    BatchSegmentInfo& Piece(int i) { return *world->m_batchSegments[0][size_t(i)]; }
    // The batch segments of the piece: "1" shown, "0" hidden, one a segment.
    std::string Segments(int i)
    {
        // A piece without segments gives an empty string, so comparing with "1" or "0" also proves
        // that it has exactly one.
        std::string shown;
        world->m_areaBatch[0]->ForEachSegment([&](MySegment& segment) {
            if (segment.m_value == &Piece(i))
                shown += segment.Enabled ? '1' : '0';
        });
        return shown;
    }

    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    engine::scene::ISceneManager* deviceScene = nullptr;
    FakeScriptHost host;
    FakeSkater skater;
    WorldManager* world = nullptr;
};

// The order is that of the nodes in SetUp's scene, since the values index the area's list of
// pieces.
enum Pieces
{
    NEAR,
    FAR,
    HUT,
    CRANE,
};

// The distance of a piece whose box is a point 1000 units from the skater.
TEST_F(LevelOfDetail, APieceShowsFromItsMinimumUpToItsMaximum)
{
    // With its far corner on its centre the box has no extent to take off, which leaves exactly
    // 1000 to the skater at the origin.
    Piece(NEAR).m_centre = Piece(NEAR).m_box.MaxEdge = vector3df(1000.0f, 0.0f, 0.0f);
    // The minimum is included and the maximum is not: 1000 is inside 1000 to 2000 but outside 0 to
    // 1000. While the camera is animated the distance counts as 0, so the range 0 to 1 shows and
    // 1000 to 2000 does not.
    const struct
    {
        float minimum, maximum;
        bool animatedCamera;
        bool shown;
    } cases[] = {
        { 1000, 2000, false, true }, { 0, 1000, false, false },   { 999, 1000.5f, false, true },
        { 0, 1, true, true },        { 1000, 2000, true, false },
    };
    for (const auto& c : cases) {
        Piece(NEAR).m_minDistance = c.minimum;
        Piece(NEAR).m_maxDistance = c.maximum;
        world->m_cameraAnimActive = c.animatedCamera;
        world->UpdateLOD(nullptr);
        EXPECT_EQ(Piece(NEAR).m_enabled, c.shown) << c.minimum << " " << c.maximum;
        EXPECT_EQ(Segments(NEAR), c.shown ? "1" : "0") << c.minimum << " " << c.maximum;
    }
    world->m_cameraAnimActive = false;
    world->m_areaBatch[0]->setVisible(false);
    // The maximum is still 2000 from the last case, so the piece at 1000 would now be shown if the
    // update reached it.
    Piece(NEAR).m_minDistance = 0.0f;
    world->UpdateLOD(nullptr);
    EXPECT_FALSE(Piece(NEAR).m_enabled) << "a hidden batch keeps its level of detail";
}

TEST_F(LevelOfDetail, HelicopterPiecesFollowTheFlagAndHoldFiveSecondsAfter)
{
    testsupport::ManualClock clock;
    // The steps build on one another, as the clock and the last flagged time carry over. The flag
    // shows the crane and hides the hut; once it drops, both stay hidden for 5000 ms. At exactly
    // 5000 the hut goes by its distance, and at 5001 it shows even when out of range.
    const struct
    {
        const char* what;
        engine::u32 advance;
        bool flag;
        bool hutByDistance;
        const char* hut;
        const char* crane;
    } steps[] = {
        { "never flagged", 0, false, true, "1", "0" },       { "flagged", 0, true, true, "0", "1" },
        { "just after", 0, false, true, "0", "0" },          { "4999 ms after", 4999, false, true, "0", "0" },
        { "5000 ms after, near", 1, false, true, "1", "0" }, { "5000 ms after, far", 0, false, false, "0", "0" },
        { "5001 ms after, far", 1, false, false, "1", "0" },
    };
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        skater.m_helicopter = step.flag;
        // A minimum of 1e9 puts the hut out of range without moving the skater, which would change
        // the other pieces too.
        Piece(HUT).m_minDistance = step.hutByDistance ? 0.0f : 1e9f;
        world->UpdateLOD(nullptr);
        EXPECT_EQ(Segments(HUT), step.hut) << step.what;
        EXPECT_EQ(Segments(CRANE), step.crane) << step.what;
        EXPECT_EQ(Segments(NEAR), "1") << step.what << ": other pieces keep their distance";
    }
}

TEST_F(LevelOfDetail, DistanceSwitchedNodesShowInTheirRange)
{
    auto* node = new engine::scene::CEmptySceneNode(-1);
    SceneNodeGameData data;
    data.distance = std::make_unique<DistanceRecord>();
    data.distance->minDistance = 1000.0f;
    data.distance->maxDistance = 2000.0f;
    data.distance->box = engine::core::aabbox3df(-500.0f, 0.0f, 0.0f, 500.0f, 0.0f, 0.0f);
    node->setGameData(&data);
    auto* bare = new engine::scene::CEmptySceneNode(-1);
    world->m_infoLodNodes[0] = { node, bare };
    // The distance is the skater's x less the half-diagonal: 1499 gives 999, just short of the
    // minimum, 1500 gives 1000, which is included, and 2500 gives 2000, the maximum, which is not.
    for (const auto& [x, shown] :
         { std::pair{ 1499.0f, false }, std::pair{ 1500.0f, true }, std::pair{ 2500.0f, false } }) {
        skater.m_node->setPosition({ x, 0.0f, 0.0f });
        skater.m_node->updateAbsolutePosition(false);
        world->UpdateLOD(nullptr);
        EXPECT_EQ(node->isVisible(), shown) << x << ": the box's half-diagonal is 500";
        EXPECT_FALSE(bare->isVisible()) << "a node without a distance record";
    }
    // The list holds plain pointers and the game data is a local, so both links are cut before the
    // nodes are dropped.
    world->m_infoLodNodes[0].clear();
    node->setGameData(nullptr);
    node->drop();
    bare->drop();
}

TEST_F(LevelOfDetail, TheLowResolutionBatchShowsTheFarAreas)
{
    Scene ground;
    // The ground spans 4500 to 5500 along x, so its near edge is 4500 away from a skater at 0 but
    // only 1500 from one at 7000.
    ground.node("ground").mesh("ground", { Scene::Quad(4500, -500, 5500, 500, 0) });
    ASSERT_TRUE(ground.write("far.bdae"));
    world->m_areaLowRes[1] = WorldManager::SafeConstructScene("far.bdae");
    world->CollectResBatchSceneNodeInformation();
    world->m_areaBatchSource[1] = WorldManager::SafeConstructScene("");
    world->CreateBatchSceneNodeInformation(1);
    WorldManager::ReleaseScene(world->m_areaBatchSource[1]);
    world->m_areaCount = 2;
    // Area 0 stays current at both positions, so the change in area 1's segment comes from the
    // distance alone.
    world->m_currentArea = 0;
    for (const auto& [x, far] : { std::pair{ 0.0f, true }, std::pair{ 7000.0f, false } }) {
        skater.m_node->setPosition({ x, 0.0f, 0.0f });
        skater.m_node->updateAbsolutePosition(false);
        world->UpdateVisibility();
        std::string segments;
        world->m_lowResBatch->ForEachSegment([&](MySegment& segment) {
            if (segment.m_value == world->m_lowResSegment[1])
                segments += segment.Enabled ? '1' : '0';
        });
        EXPECT_EQ(segments, far ? "1" : "0") << x;
    }
}

} // namespace
