// The grind rail under the board: the segment-box test, the rails of a
// level's information scene, the skater's rail values and which way it
// faces on the rail, and the grind spark.

#include "support/WorldViewFixture.h"

#include "Game/World/SegmentBox.h"
#include "Game/World/SimpleAnimatedWorldObject.h"

namespace {

using namespace worldview;
using engine::core::aabbox3df;

TEST(SegmentBox, TouchesOnlyWhereNoAxisSeparates)
{
    const aabbox3df box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    // Contact at the surface counts: the segment along the face y = 1 touches, and the one from
    // (2, 0, 0) to (0, 2, 0) touches at (1, 1, 0). The line x + y = 2.5 overlaps the box on x, y
    // and z taken singly; the diagonal axis (1, 1, 0) separates them, since the box reaches 2
    // along it and the segment lies at 2.5.
    const struct
    {
        const char* what;
        vector3df a, b;
        bool touches;
    } cases[] = {
        { "crossing", { -5, 0, 0 }, { 5, 0.5f, 0.5f }, true },
        { "inside", { -0.5f, 0, 0 }, { 0.5f, 0.2f, 0 }, true },
        { "parallel outside", { -5, 0, 1.5f }, { 5, 0, 1.5f }, false },
        { "parallel along a face", { -5, 1, 0 }, { 5, 1, 0 }, true },
        { "ending at a corner", { 3, 3, 3 }, { 1, 1, 1 }, true },
        { "passing a corner", { 2, 0, 0 }, { 0, 2, 0 }, true },
        { "missing a corner diagonally", { 2.5f, 0, 0 }, { 0, 2.5f, 0 }, false },
        { "short of the box", { 5, 0, 0 }, { 1.01f, 0, 0 }, false },
        { "a point inside", { 0, 0, 0 }, { 0, 0, 0 }, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentTouchesBox(c.a, c.b, box), c.touches) << c.what;
        // Swapping the ends must not change the answer, so a test that depends on the segment's
        // direction fails here.
        EXPECT_EQ(SegmentTouchesBox(c.b, c.a, box), c.touches) << c.what << ", reversed";
    }
}

// Rails along x at y = 0, 1000, 2000 ..., 40 units up, each with its
// property lines.
Level Rails(const std::vector<std::vector<std::string>>& properties, const std::vector<Scene::Point>& shape)
{
    Scene scene;
    // The rails lie 1000 units apart, far more than the board's 100, so a board placed on one
    // cannot touch its neighbour.
    for (size_t i = 0; i < properties.size(); ++i) {
        const std::string name = "rail" + std::to_string(i);
        scene.node(name, "", { 0.0f, 1000.0f * float(i), 40.0f }, properties[i]).mesh(name, { Scene::Polyline(shape) });
    }
    Level level;
    level.area("park", "PARK").scene(9, scene);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    return level;
}

class RailSearch : public WorldView
{
protected:
    // The board over (x, y) at the rail's height: the probe point lies 80
    // below the collision object's origin; the board's box is 100 units
    // across and 110 high around it.
    void Board(float x, float y)
    {
        // With the origin at 120 the probe point comes to 40, the rails' height, and the box from
        // -15 to 95 is centred on that same height.
        lastSkater->m_transform.setOrigin(btVector3(x, y, 40.0f + 80.0f));
        lastSkater->m_boardBox = aabbox3df(x - 50.0f, y - 50.0f, -15.0f, x + 50.0f, y + 50.0f, 95.0f);
    }
    // A reference into the skater, so reading it after an update gives that update's result.
    const SkaterRail& Rail() { return lastSkater->m_rail; }
};

TEST_F(RailSearch, TheSkaterTakesTheRailsValuesAndItsSurfaceSound)
{
    Load(Rails({ { "GRIND", "WOOD", "grind=2", "challengeid=10" },
                 { "GRIND", "METAL", "ASPHALT" },
                 { "LIP", "ASPHALT", "glowspline=3" },
                 { "ONLYLIP", "part=4" } },
               { { -300, 0, 0 }, { 0, 0, 0 }, { 300, 0, 0 } }));
    world->m_currentArea = 0;
    const struct
    {
        // Rail 1 carries both METAL and ASPHALT and gets 26, the metal value, while ASPHALT
        // without METAL gives 28. A rail with no surface word gets -1, and so do the grind index
        // and the glow spline when their property line is absent.
        int sound;
        bool lip, onlyLip, challenge10;
        int grindIndex, glowSpline;
    } rails[] = {
        { 25, false, false, true, 2, -1 },
        { 26, false, false, false, -1, -1 },
        { 28, true, false, false, -1, 3 },
        { -1, false, true, false, -1, -1 },
    };
    for (int i = 0; i < 4; ++i) {
        // The board stands 10 units beside the rail at x = 100. The point found must therefore be
        // pulled onto the rail's line, and it lies on the second of the two segments, from 0 to
        // 300, which is segment 1.
        Board(100.0f, 1000.0f * float(i) + 10.0f);
        world->UpdateSpline();
        ASSERT_NE(Rail().buffer, nullptr) << i;
        EXPECT_EQ(Rail().segment, 1) << i;
        EXPECT_EQ(Rail().point, vector3df(100.0f, 1000.0f * float(i), 40.0f)) << i;
        // The node's own position, 100 units along x from the nearest point checked above.
        EXPECT_EQ(Rail().parentPosition, vector3df(0.0f, 1000.0f * float(i), 40.0f)) << i;
        EXPECT_EQ(Rail().soundType, rails[i].sound) << i;
        EXPECT_EQ(Rail().lip, rails[i].lip) << i;
        EXPECT_EQ(Rail().onlyLip, rails[i].onlyLip) << i;
        EXPECT_EQ(Rail().challenge10, rails[i].challenge10) << i;
        EXPECT_EQ(Rail().grindIndex, rails[i].grindIndex) << i;
        EXPECT_EQ(Rail().glowSpline, rails[i].glowSpline) << i;
    }
    // At y = 500 the box spans 450 to 550 and reaches neither rail 0 nor rail 1, so the search has
    // to clear what the last rail left behind.
    Board(100.0f, 500.0f);
    world->UpdateSpline();
    EXPECT_EQ(Rail().buffer, nullptr) << "between the rails";
    EXPECT_EQ(Rail().segment, -1);
}

TEST_F(RailSearch, ATwoVertexRailShorterThan100UnitsIsNeverGrindable)
{
    Scene scene;
    scene.node("short", "", { 0, 0, 40 }, { "GRIND" })
        .mesh("short", { Scene::Polyline({ { 0, 0, 0 }, { 99, 0, 0 } }) });
    scene.node("long", "", { 0, 1000, 40 }, { "GRIND" })
        .mesh("long", { Scene::Polyline({ { 0, 0, 0 }, { 100, 0, 0 } }) });
    Level level;
    level.area("park", "PARK").scene(9, scene);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    world->m_currentArea = 0;
    for (const auto& [y, grindable] : { std::pair{ 0.0f, false }, std::pair{ 1000.0f, true } }) {
        // At x = 50 the box spans 0 to 100 and overlaps both rails, so the length alone decides:
        // 99 is refused and exactly 100 is accepted.
        Board(50.0f, y);
        world->UpdateSpline();
        EXPECT_EQ(Rail().buffer != nullptr, grindable) << y;
    }
}

// Along a rail of x, the way the skater faces against: its forward axis
// (the orientation's local y, reversed when goofy) turned a right angle or
// more from the end its velocity leads away from.
TEST_F(RailSearch, TheReversedByteComparesTheFacingWithTheRailsDirection)
{
    Load(Rails({ { "GRIND" } }, { { -300, 0, 0 }, { 300, 0, 0 } }));
    world->m_currentArea = 0;
    lastSkater->m_target.orientation = vector3df(0.0f, 0.0f, 90.0f); // local y along -x
    const struct
    {
        // At velocity 10 the skater leaves the end at -300, which lies along -x as its facing
        // does, so it is not reversed; at -10 it leaves the end at 300 and is. Standing still
        // counts as moving along +x. At x = 320 the board's centre is 20 units past the end but
        // its box still touches, and the answers match those at x = 0.
        float x, velocity;
        bool goofy, reversed;
    } cases[] = {
        { 0, 10, false, false }, { 0, 10, true, true },     { 0, -10, false, true },   { 0, -10, true, false },
        { 0, 0, false, false },  { 320, 10, false, false }, { 320, -10, false, true },
    };
    for (const auto& c : cases) {
        Board(c.x, 0.0f);
        lastSkater->m_velocity = btVector3(c.velocity, 0.0f, 0.0f);
        lastSkater->m_goofy = c.goofy;
        world->UpdateSpline();
        ASSERT_NE(Rail().buffer, nullptr);
        EXPECT_EQ(Rail().reversed, c.reversed) << c.x << " " << c.velocity << " " << c.goofy;
    }
}

TEST_F(RailSearch, TheBackgroundsRailsCountToo)
{
    Scene rail;
    rail.node("rail", "", { 0, 0, 40 }, { "GRIND", "METAL" })
        .mesh("rail", { Scene::Polyline({ { -300, 0, 0 }, { 300, 0, 0 } }) });
    Level level;
    level.area("park", "PARK");
    level.area("hills", "BGND_hills").scene(9, rail);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    ASSERT_EQ(world->m_backgroundArea, 1);
    Board(0.0f, 0.0f);
    // The one rail belongs to area 1. It has to be found from the park, with the background itself
    // as the current area, and with no current area.
    for (int current : { 0, 1, -1 }) {
        world->m_currentArea = current;
        world->UpdateSpline();
        EXPECT_EQ(Rail().soundType, 26) << current;
    }
}

TEST_F(RailSearch, SparksFlyWhileTheBoardGrindsOnTheRail)
{
    Load(TwoAreas());
    engine::scene::ISceneNode* spark = world->m_sparkFx->GetSceneNode();
    // A value put in by hand. A fresh search would overwrite it, so finding 3 again below shows
    // that the search is skipped during a grind.
    lastSkater->m_rail.segment = 3;
    lastSkater->m_onGrind = true;
    world->UpdateSpline();
    EXPECT_FALSE(world->m_grindSparkStarted) << "no contact yet";
    lastSkater->m_grindContact = true;
    world->UpdateSpline();
    EXPECT_TRUE(world->m_grindSparkStarted);
    EXPECT_TRUE(spark->isVisible());
    EXPECT_EQ(Rail().segment, 3) << "the rail stays while grinding";
    // The contact flag stays set, so leaving the grind is enough by itself to stop the sparks and
    // hide their node.
    lastSkater->m_onGrind = false;
    world->UpdateSpline();
    EXPECT_FALSE(world->m_grindSparkStarted);
    EXPECT_FALSE(spark->isVisible());
}

} // namespace
