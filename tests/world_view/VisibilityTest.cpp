// What the world shows: interiors alone, far areas as their low-resolution
// geometry, the sky, and the challenge markers' states.

#include "support/WorldViewFixture.h"

#include "Game/Challenge/Challenge.h"
#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SceneNodeGameData.h"
#include "RenderingEffects/SunGlowSceneNode.h"
#include "packkit/AnimatedModelWriter.h"

namespace {

using namespace worldview;

// Reports itself unfinished at any time, so that the markers treat it as running.
class RunningChallenge : public Challenge
{
public:
    bool IsCompleted() const override { return false; }
};

// Indexes into the world's per-area arrays. The order must stay that of the table in FourAreas,
// which adds the areas in turn.
enum Areas
{
    ROADS,
    FACTORY,
    PARK,
    FAR,
};

// Four areas, each with a batch and a low-resolution ground of 1000 units
// around its centre: roads, the factory's inside, the park at the origin
// and a far area at x = 5000.
Level FourAreas()
{
    Level level;
    const struct
    {
        const char* stem;
        const char* name;
        // The factory and the park share the same centre, so distance cannot tell them apart and
        // the current area has to decide which one shows.
        float x;
    } areas[] = {
        { "roads", "ROADS", -5000 }, { "factory", "FCTYINS", 0 }, { "park", "PARK", 0 }, { "far", "FAR", 5000 }
    };
    for (const auto& area : areas) {
        Scene marker; // challenge 1's arrows, hidden until it runs
        marker.node("marker", "", { area.x, 0, 0 }, { "arrows", "challengeid=1", "invisible" })
            .mesh("marker", { Scene::Box({ -10, -10, 0 }, { 10, 10, 50 }) });
        level.area(area.stem, area.name)
            .scene(5, Ground(area.x, 0, 500))
            .scene(18, Ground(area.x, 0, 500))
            .scene(9, marker);
    }
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 10);
    return level;
}

class Visibility : public WorldView
{
protected:
    void SetUp() override
    {
        WorldView::SetUp();
        Load(FourAreas());
        // Stops the fixture early if the enum and the level's order disagree, or if the inside was
        // not recognised by its name.
        ASSERT_EQ(world->m_factoryInsideArea, int(FACTORY));
        ASSERT_NE(world->m_sunGlow, nullptr);
    }

    // Per area "batch low-resolution static-meshes", as 1s and 0s.
    std::string Shown(int area) const
    {
        std::string shown;
        shown += world->m_areaBatch[area]->isVisible() ? '1' : '0';
        // The low resolution is switched by a flag on its segment, whereas the batch and the
        // static meshes are scene nodes with their own visibility.
        shown += world->m_lowResSegment[area]->m_enabled ? '1' : '0';
        shown += world->m_areaStaticMeshes[area]->isVisible() ? '1' : '0';
        return shown;
    }
    std::string All() const { return Shown(ROADS) + " " + Shown(FACTORY) + " " + Shown(PARK) + " " + Shown(FAR); }
};

TEST_F(Visibility, TheFactoryInsideShowsAloneWithoutSky)
{
    world->m_currentArea = FACTORY;
    world->UpdateVisibility();
    EXPECT_EQ(All(), "000 101 000 000");
    EXPECT_FALSE(world->m_sky->isVisible());
    EXPECT_FALSE(world->m_sunGlow->isVisible());

    world->m_currentArea = PARK;
    world->UpdateVisibility();
    // The roads and the far area both begin 4500 units from the skater at the origin, beyond the
    // 2000 limit. The roads still show in full, so distance does not count for them, while the far
    // area drops to 010. The sky and the glow have to come back after the inside hid them.
    EXPECT_EQ(All(), "111 000 101 010") << "roads keep their low resolution; the far area is only that";
    EXPECT_TRUE(world->m_sky->isVisible());
    EXPECT_TRUE(world->m_sunGlow->isVisible());
}

TEST_F(Visibility, AnAreaShowsInFullUpTo2000UnitsOutsideItsLowResolutionBox)
{
    world->m_currentArea = PARK;
    // The far area's box runs from 4500 to 5500, so the limits are 2500 and 7500, both included.
    // Going from full to low and back to full also shows that the switch works in both directions.
    for (const auto& [x, full] :
         { std::pair{ 7500.0f, true }, std::pair{ 7500.5f, false }, std::pair{ 2500.0f, true } }) {
        Stand({ x, 0.0f, 0.0f });
        world->UpdateVisibility();
        EXPECT_EQ(Shown(FAR), full ? "101" : "010") << x;
    }
}

TEST_F(WorldView, TheAnimatedCameraIsTheReferencePointWhileItRuns)
{
    // The camera file has to be there before the level loads. That is why this test uses WorldView
    // directly: the setup of Visibility would already have loaded the level.
    packkit::AnimatedModelWriter camera;
    camera.node("pivot").cameraNode("camera", "pivot", 60).clip("intro", 0, 1000);
    ASSERT_TRUE(camera.write("ANIM_CAMERA.bdae"));
    Load(FourAreas());
    world->m_currentArea = PARK;
    world->SetCameraAnim("intro");
    ASSERT_TRUE(world->m_cameraAnimActive);
    // The skater stands at the centre of the far area, which would show in full if the skater were
    // the reference. Seen from the camera at the origin its box is 4500 units away.
    Stand({ 5000.0f, 0.0f, 0.0f });
    world->UpdateVisibility();
    EXPECT_EQ(world->m_areaBatch[FAR]->isVisible(), false) << "the camera stands at the origin, far from it";
}

TEST_F(Visibility, ChallengeMarkersOfTheCurrentAreaOrOfAllAfterAReplay)
{
    RunningChallenge challenge;
    lastSkater->m_challenge = &challenge;
    lastSkater->m_challengeNumber = 1;
    // Finds an area's marker by its node name, or null if the area has none.
    const auto marker = [&](int area) {
        for (engine::scene::ISceneNode* node : world->m_infoNodes[area])
            if (std::string(node->getName()) == "marker")
                return node;
        return static_cast<engine::scene::ISceneNode*>(nullptr);
    };
    ASSERT_NE(marker(PARK), nullptr);
    marker(FAR)->setVisible(false); // as an update in that area left it
    // Only the current area's markers are brought up to date here, so the far one stays hidden
    // although its challenge is running too. The refresh flag below widens the update to the other
    // areas.
    world->m_currentArea = PARK;
    world->UpdateVisibility();
    EXPECT_TRUE(marker(PARK)->isVisible());
    EXPECT_FALSE(marker(FAR)->isVisible());
    lastSkater->m_refreshAll = true;
    world->UpdateVisibility();
    EXPECT_TRUE(marker(FAR)->isVisible());
}

// One challenge marker's record before and after an update, with the
// skater's challenge and flags the case sets.
struct MarkerCase
{
    const char* what;
    // The node's record.
    int state;
    bool pipeSwitch, arrows, waypoint;
    // The glow is the index of the part flag that it depends on. An index past the skater's flags,
    // such as 20, leaves the marker as it was.
    int glow, challengeId;
    // The skater and the game.
    bool challengeObject;
    int running;
    bool partFlag, unlocked, freeRide;
    bool visibleBefore;
    // After.
    int stateAfter;
    bool visible;
    // A pipe switch that is unlocked, or met in free ride, is hidden and also lowered by 10000,
    // from 10 to -9990.
    float z;
};

TEST_F(WorldView, ChallengeMarkersFollowTheRunningChallenge)
{
    // Record: state, pipe switch, arrows, waypoint, glow, challenge id.
    // Skater: challenge object, running id, part flag 3, unlocked; free ride.
    // Node visible before; then state, visible and z after.
    const MarkerCase cases[] = {
        { "pipe switch, locked", 0, true, false, false, 0, -1, false, -1, false, false, false, true, 1, true, 10 },
        { "pipe switch, unlocked", 0, true, false, false, 0, -1, false, -1, false, true, false, true, 2, false, -9990 },
        { "pipe switch, free ride", 1, true, false, false, 0, -1, false, -1, false, false, true, true, 2, false,
          -9990 },
        { "arrows of the running challenge", 2, false, true, false, 0, 1, true, 1, false, false, false, false, 1, true,
          10 },
        { "arrows without a challenge object", 2, false, true, false, 0, 1, false, 1, false, false, false, true, 2,
          false, 10 },
        { "arrows of another challenge", 1, false, true, false, 0, 2, true, 1, false, false, false, true, 2, false,
          10 },
        { "glow with its part flag", 2, false, false, false, 3, 1, true, 1, true, false, false, false, 1, true, 10 },
        { "glow without its part flag", 1, false, false, false, 3, 1, true, 1, false, false, false, true, 2, false,
          10 },
        { "glow of another challenge", 1, false, false, false, 3, 2, true, 1, true, false, false, true, 2, false, 10 },
        { "glow past the skater's flags", 1, false, false, false, 20, 1, true, 1, true, false, false, true, 1, true,
          10 },
        { "waypoint of the running challenge", 2, false, false, true, 0, 1, true, 1, false, false, false, false, 2,
          true, 10 },
        { "waypoint without a challenge object", 2, false, false, true, 0, 1, false, 1, false, false, false, true, 2,
          false, 10 },
        { "unmanaged", 0, false, true, true, 3, 1, true, 1, true, false, false, false, 0, false, 10 },
    };
    FakeSkater& skater = host.m_skater;
    world->m_skater = &skater;
    RunningChallenge challenge;
    for (const MarkerCase& c : cases) {
        auto* node = new engine::scene::CEmptySceneNode(-1);
        node->setPosition({ 0.0f, 0.0f, 10.0f });
        // Where an update should show or hide a marker, it mostly starts in the opposite state, so
        // an update that did nothing would fail.
        node->setVisible(c.visibleBefore);
        SceneNodeGameData data;
        data.visibilityState = c.state;
        data.pipeSwitch = c.pipeSwitch;
        data.arrows = c.arrows;
        data.waypoint = c.waypoint;
        data.glow = c.glow;
        data.challengeId = c.challengeId;
        node->setGameData(&data);
        skater.m_challenge = c.challengeObject ? &challenge : nullptr;
        skater.m_challengeNumber = c.running;
        // Flag 3 is the one the glow cases with index 3 read; the other flags are not touched.
        skater.m_partFlags[3] = c.partFlag;
        skater.m_unlocked = c.unlocked;
        // The mode is shared by the whole game, so it is set again for each case; otherwise the
        // free-ride case would carry over into those after it.
        World::GetInstance().m_gameMode = c.freeRide ? World::MODE_FREE_RIDE : World::MODE_CAREER;

        world->UpdateVisibilityChallengeNode(node);
        EXPECT_EQ(data.visibilityState, c.stateAfter) << c.what;
        EXPECT_EQ(node->isVisible(), c.visible) << c.what;
        EXPECT_EQ(node->getPosition().Z, c.z) << c.what;
        // A second update must not lower the switch again to -19990. The world ensures this by
        // clearing the pipe switch mark when it hides the node, which the check below confirms.
        world->UpdateVisibilityChallengeNode(node);
        EXPECT_EQ(node->getPosition().Z, c.z) << c.what << ": a pipe switch sinks once";
        EXPECT_FALSE(data.pipeSwitch && c.stateAfter == 2) << c.what;
        // The record lives on this iteration's stack, so the node gives up its pointer before the
        // record goes away.
        node->setGameData(nullptr);
        node->drop();
    }
    world->m_skater = nullptr;
}

} // namespace
