// The areas' batches: which areas keep their static meshes for the space
// the skater is in, level-of-detail segments, the low-resolution segment
// and box, and the animated scenes.

#include "support/WorldLoadingFixture.h"

#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/Collectable.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "packkit/AnimatedModelWriter.h"
#include "scene/IBatchMesh.h"

namespace {

using namespace worldloading;
using engine::core::vector3df;

class AreaBatches : public WorldLoadingTest
{
protected:
    void SetUp() override
    {
        WorldLoadingTest::SetUp();
        world->LoadIncremental("", 0); // the scene managers
    }
};

// Whether an area keeps its static meshes, by the space type of the
// level-of-detail area, the area's own and its always-loaded flag.
TEST_F(AreaBatches, RefreshLoadsTheAreasThatSuitTheSkatersSpace)
{
    const char* spaces[] = { "", "OPEN_SPACE", "CONFINED_SPACE", "open_space", "ROOFTOP" };
    // Rows: no LOD area, then a LOD area of each space above. Columns: the
    // area's space, not always-loaded then always-loaded.
    const char* expected[] = {
        "11 11 00 11 00", // none: open or empty spaces
        "11 11 01 11 01", // "": as open
        "11 11 01 11 01", // open
        "11 01 11 01 01", // confined
        "11 11 01 11 01", // "open_space": open, whatever the case
        "00 00 00 00 00", // anything else: none
    };
    constexpr int kLod = 11;
    for (int row = 0; row < 6; ++row) {
        world->m_lodArea = row == 0 ? -1 : kLod;
        if (row > 0)
            world->m_areas[kLod].spaceType = spaces[row - 1];
        std::string got;
        for (int column = 0; column < 5; ++column) {
            for (bool always : { false, true }) {
                const int area = 2 * column + (always ? 1 : 0);
                world->m_areas[area].spaceType = spaces[column];
                world->m_areas[area].alwaysLoaded = always;
                world->RefreshAreaStaticMeshes(area, "");
                const MyBatchNode* batch = world->m_areaBatch[area];
                world->RefreshAreaStaticMeshes(area, "");
                EXPECT_EQ(world->m_areaBatch[area], batch) << "a repeat changes nothing";
                got += world->m_areas[area].staticMeshesLoaded ? '1' : '0';
            }
            got += ' ';
        }
        got.pop_back();
        EXPECT_EQ(got, expected[row]) << "row " << row;
    }
}

TEST_F(AreaBatches, AnEmptyDescriptorGivesAnEmptyBatchAndNoAnimatedScenes)
{
    world->LoadAreaStaticMeshes(0, "");
    ASSERT_NE(world->m_areaBatch[0], nullptr);
    EXPECT_EQ(world->m_areaBatch[0]->getBatchMesh()->getBatchCount(), 0u);
    EXPECT_EQ(world->m_areaAnimated[0], nullptr);
    EXPECT_EQ(world->m_areaBatchSource[0], nullptr) << "released after the compile";
    EXPECT_TRUE(world->m_areaStaticMeshScene[0]->getChildren().empty());
}

// "lod=" nodes become segments with their distances; under a "parentlod"
// node they take its box (the nearest piece's) and its position.
TEST_F(AreaBatches, LodNodesBecomeSegmentsWithTheirParentsBox)
{
    Scene batch;
    batch.node("bench", "", { 100, 0, 0 }, { "parentlod" });
    batch.node("bench_near", "bench", { 0, 0, 0 }, { "lod=0", "maxlod=40" })
        .mesh("bench_near", { Scene::Quad(-20, -10, 20, 10, 5) });
    batch.node("bench_far", "bench", { 0, 0, 0 }, { "lod=40", "helicopter=1" })
        .mesh("bench_far", { Scene::Quad(-30, -30, 30, 30, 0) });
    batch.node("ramp", "", { -500, 0, 0 }, { "lod=0" }).mesh("ramp", { Scene::Quad(-50, -50, 50, 50, 0) });
    Level level;
    level.area("park", "PARK").scene(5, batch);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    const auto& segments = world->m_batchSegments[0];
    ASSERT_EQ(segments.size(), 3u);
    const struct
    {
        float min, max;
        int helicopter;
        vector3df centre;
    } rows[] = {
        { 0, 4000, -1, { 100, 0, 0 } },
        { 4000, 2000000, 1, { 100, 0, 0 } },
        { 0, 2000000, -1, { -500, 0, 5 - 5 } },
    };
    for (size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i]->m_minDistance, rows[i].min) << i;
        EXPECT_EQ(segments[i]->m_maxDistance, rows[i].max) << i;
        EXPECT_EQ(segments[i]->m_helicopter, rows[i].helicopter) << i;
        EXPECT_EQ(segments[i]->m_centre, rows[i].centre) << i;
        EXPECT_FALSE(segments[i]->m_enabled);
    }
    EXPECT_EQ(segments[0]->m_box.MinEdge, vector3df(-20, -10, 5)) << "the near piece's own box";
    EXPECT_EQ(segments[1]->m_box.MaxEdge, vector3df(20, 10, 5));
    EXPECT_EQ(segments[2]->m_box.MaxEdge, vector3df(50, 50, 0)) << "its own, untransformed";
    EXPECT_EQ(segments[0]->m_number + 1, segments[1]->m_number);
}

// The low-resolution box: of "BOUNDING_BOX_LOWREZ", else of the first
// mesh; a scene without a mesh leaves it and gives no segment.
TEST_F(AreaBatches, TheLowResolutionBoxComesFromItsNodeOrTheFirstMesh)
{
    Scene boxed;
    boxed.node("hill", "", { 0, 0, 0 }).mesh("hill", { Scene::Quad(-100, -100, 100, 100, 0) });
    boxed.node("BOUNDING_BOX_LOWREZ", "", { 1000, 0, 0 })
        .mesh("BOUNDING_BOX_LOWREZ", { Scene::Box({ -500, -500, 0 }, { 500, 500, 300 }) });
    Scene plain;
    plain.node("hill", "", { 0, 200, 0 }).mesh("hill", { Scene::Quad(-100, -100, 100, 100, 0) });
    Scene meshless;
    meshless.node("BOUNDING_BOX_LOWREZ", "", { 5, 5, 5 });
    Level level;
    level.area("boxed", "BOXED").scene(18, boxed);
    level.area("plain", "PLAIN").scene(18, plain);
    level.area("meshless", "MESHLESS").scene(18, meshless);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    EXPECT_EQ(world->m_lowResBox[0].MinEdge, vector3df(500, -500, 0));
    EXPECT_EQ(world->m_lowResBox[0].MaxEdge, vector3df(1500, 500, 300));
    EXPECT_EQ(world->m_lowResCentre[0], vector3df(1000, 0, 150));
    ASSERT_NE(world->m_lowResSegment[0], nullptr);
    EXPECT_EQ(world->m_lowResSegment[0]->m_box.MaxEdge, vector3df(100, 100, 0)) << "the mesh's";
    EXPECT_EQ(world->m_lowResBox[1].MinEdge, vector3df(-100, 100, 0));
    EXPECT_EQ(world->m_lowResSegment[2], nullptr);
    EXPECT_EQ(world->m_lowResBox[2].MinEdge, vector3df(-1, -1, -1));
    EXPECT_EQ(world->m_areaLowRes[0], nullptr) << "released once compiled";
}

// "./lombardst.array" plays "water_fx" on its animated scene, others the
// scene's own range; the free-ride scene's "attach=" nodes get collectables.
TEST_F(AreaBatches, AnimatedScenesPlayTheirClipsAndPlaceCollectables)
{
    packkit::AnimatedModelWriter animated;
    animated.node("water").meshNode("waves", "water").clip("AUTO_SceneAnims_Range", 0, 1000).clip("water_fx", 0, 500);
    packkit::AnimatedModelWriter pickups;
    pickups.node("pickups").node("deck_spot", "pickups");
    pickups.meshNode("deck_spot_mesh", "pickups", "attach=./collect_deck.bdae\r\npickup\r\nfreeride");
    World::GetInstance().m_gameMode = World::MODE_FREE_RIDE;
    Level level;
    level.area("lombardst", "LOMBARD").scene(7, animated.bytes()).scene(6, pickups.bytes());
    level.area("pier", "PIER").scene(7, animated.bytes());
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    ASSERT_NE(world->m_areaAnimated[0], nullptr);
    EXPECT_STREQ(world->m_areaAnimated[0]->GetCurrentAnimName(), "water_fx");
    EXPECT_STREQ(world->m_areaAnimated[1]->GetCurrentAnimName(), "AUTO_SceneAnims_Range");
    EXPECT_NE(world->m_areaAnimatedFreeRide[0], nullptr);
    EXPECT_EQ(world->m_areaAnimatedGame[0], nullptr);
    ASSERT_EQ(world->m_collectables.size(), 1u);
    EXPECT_STREQ(world->m_collectables[0]->GetName(), "./collect_deck.bdae");
}

// The skater moves from an open area into a confined one: the open area
// lets its static meshes go, the confined one loads them.
TEST_F(AreaBatches, MovingIntoAConfinedAreaSwapsTheLoadedAreas)
{
    Load(TwoAreas("CONFINED_SPACE"));
    EXPECT_TRUE(world->m_areas[0].staticMeshesLoaded);
    EXPECT_FALSE(world->m_areas[1].staticMeshesLoaded);
    world->m_lodArea = 1;
    for (int area = 0; area < 2; ++area)
        world->RefreshAreaStaticMeshes(area, world->m_areaFiles[area].c_str());
    EXPECT_FALSE(world->m_areas[0].staticMeshesLoaded);
    EXPECT_TRUE(world->m_areas[1].staticMeshesLoaded);
    for (int area = 0; area < 2; ++area)
        EXPECT_NE(world->m_areaBatch[area], nullptr) << "an unloaded area keeps an empty batch";
}

} // namespace
