// The generated park's rails as the world finds them: the world, its sky,
// level scenes and animated objects as the generator writes them, loaded
// step by step, and a board put over the middle of each rail of the park's
// layout: the world's rail search (the one the game runs every step) hands
// the skater that rail, with its coping flag; and a skater put in front of
// each opening of the walls is in the opening's zone, which warps it to a
// point of the park's level file. From the layout alone: a ride straight
// from within the park's walls' rails, whichever way, crosses one of them
// before it can meet a wall, but where it heads for an opening.

#include "support/WorldViewFixture.h"

#include "PackFolder.h"
#include "ParkLayout.h"
#include "SampleFamilies.h"
#include "Game/World/LevelPoints.h"
#include "Game/World/ZoneInformation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using namespace worldview;
using engine::core::aabbox3df;

class ParkRails : public WorldView
{
protected:
    // The sample families the park's loading reads, moved from "_packMac"
    // into the working folder the world loads from.
    void LoadThePark()
    {
        PackFolder pack(folder.path());
        ASSERT_TRUE(pack.claim()) << pack.error();
        for (auto family :
             { WriteWorldSamples, WriteWorldEffectSamples, WriteAnimatedObjectSamples, WriteLevelSceneSamples })
            family(pack);
        ASSERT_TRUE(pack.finish()) << pack.error();
        namespace fs = std::filesystem;
        for (const fs::directory_entry& file : fs::directory_iterator(fs::path(folder.path()) / "_packMac"))
            fs::rename(file.path(), fs::path(folder.path()) / file.path().filename());
        for (int step = 0; !world->m_loaded && step < 100; ++step)
            world->LoadIncremental("./skateworld.array", step);
        ASSERT_TRUE(world->m_loaded);
    }
    // The board at a point on top of a rail, as the skater stands there: the
    // probe point 80 below the collision object's origin, the board's box
    // 100 units across and 110 high around it.
    void Board(const vector3df& at)
    {
        Stand(at);
        lastSkater->m_transform.setOrigin(btVector3(at.X, at.Y, at.Z + 80.0f));
        lastSkater->m_boardBox =
            aabbox3df(at.X - 50.0f, at.Y - 50.0f, at.Z - 55.0f, at.X + 50.0f, at.Y + 50.0f, at.Z + 55.0f);
    }
};

TEST_F(ParkRails, TheWorldFindsEveryRailOfTheParkUnderTheBoard)
{
    LoadThePark();
    world->m_currentArea = 0; // the park, first of the world list
    int rails = 0;
    for (const park_layout::Piece& piece : park_layout::Pieces()) {
        for (const park_layout::Rail& rail : piece.rails) {
            SCOPED_TRACE(rail.name);
            ++rails;
            const park_layout::Point& a = rail.points.front();
            const park_layout::Point& b = rail.points.back();
            const vector3df middle(piece.at[0] + (a[0] + b[0]) / 2, piece.at[1] + (a[1] + b[1]) / 2,
                                   piece.at[2] + (a[2] + b[2]) / 2);
            Board(middle);
            world->UpdateSpline();
            ASSERT_NE(lastSkater->m_rail.buffer, nullptr);
            EXPECT_LT(lastSkater->m_rail.point.getDistanceFrom(middle), 1.0f);
            const bool lip = std::find(rail.properties.begin(), rail.properties.end(), "LIP") != rail.properties.end();
            EXPECT_EQ(lastSkater->m_rail.lip, lip);
        }
    }
    EXPECT_GE(rails, 7) << "the funbox, the grind box, the ledge, two benches, the handrail and the coping";
}

// Whether the point lies on the segment a to b (in x and y).
bool OnSegment(float x, float y, const park_layout::Point& a, const park_layout::Point& b)
{
    const float ex = b[0] - a[0], ey = b[1] - a[1];
    const float t = std::clamp(((x - a[0]) * ex + (y - a[1]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(a[0] + t * ex - x, a[1] + t * ey - y) < 1.0f;
}

// The last lesson sends the skater to any wall for a grind: riding
// straight from anywhere within the walls' rails, whichever way, he
// crosses one of them before he can meet a wall; the rails leave gaps
// only in front of the openings, no wider than an opening fanned out over
// the way from the rails to the wall.
TEST(ParkWallRails, EveryWayToAWallCrossesItsRailOrGoesTowardsAnOpening)
{
    const park_layout::Piece* ground = park_layout::FindPiece("ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_FALSE(ground->rails.empty()) << "the ground carries the walls' rails";
    float inside = park_layout::kPark.half; // half the rails' square
    for (const park_layout::Rail& rail : ground->rails)
        for (const park_layout::Point& p : rail.points)
            inside = std::min(inside, std::max(std::fabs(p[0]), std::fabs(p[1])));
    const float face = park_layout::kPark.half - 40; // the walls' inner faces
    ASSERT_LT(inside, face - 100) << "a skater the wall turns rides between it and its rail";
    const auto towardsAnOpening = [&](float x, float y) {
        for (const park_layout::Opening& opening : park_layout::Openings()) {
            const park_layout::Point& wall = park_layout::FindPiece(opening.wall)->at;
            const bool eastOrWest = std::fabs(wall[0]) > std::fabs(wall[1]);
            const float across = eastOrWest ? x : y, along = eastOrWest ? y : x;
            if (opening.wall.rfind("wall_", 0) == 0 &&
                std::fabs(across - std::copysign(inside, eastOrWest ? wall[0] : wall[1])) < 1.0f &&
                std::fabs(along - opening.at) <= park_layout::kOpeningWidth / 2 + (face - inside))
                return true;
        }
        return false;
    };
    int rides = 0;
    for (float x = -inside + 50; x < inside; x += 350)
        for (float y = -inside + 50; y < inside; y += 350)
            for (int degrees = 1; degrees < 360; degrees += 3) {
                const float wayX = std::sin(float(degrees) * 0.017453292f);
                const float wayY = std::cos(float(degrees) * 0.017453292f);
                // Where the ride leaves the rails' square.
                const float out = std::min(std::fabs((std::copysign(inside, wayX) - x) / wayX),
                                           std::fabs((std::copysign(inside, wayY) - y) / wayY));
                const float atX = x + wayX * out, atY = y + wayY * out;
                const bool onARail =
                    std::any_of(ground->rails.begin(), ground->rails.end(), [&](const park_layout::Rail& rail) {
                        return OnSegment(atX, atY, rail.points.front(), rail.points.back());
                    });
                ++rides;
                EXPECT_TRUE(onARail || towardsAnOpening(atX, atY))
                    << "from (" << x << ", " << y << ") heading " << degrees << " degrees";
            }
    EXPECT_GT(rides, 10000);
}

using ParkOpenings = ParkRails;

// Whether the point lies within the walls (40 thick) of the park or of the
// lot.
bool WithinAYardsWalls(const park_layout::Point& p)
{
    for (const park_layout::Yard& yard : { park_layout::kPark, park_layout::kLot })
        if (std::fabs(p[0] - yard.middle[0]) < yard.half - 40 && std::fabs(p[1] - yard.middle[1]) < yard.half - 40)
            return true;
    return false;
}

// A skater riding into an opening in a wall, from inside the park or the
// lot, is in its zone, which carries it to a point the park's level file
// has, keeping its speed through a tunnel's mouth or the lot's gate; a
// little further into the yard it is in no zone.
TEST_F(ParkOpenings, EachOpeningsZoneCatchesTheSkaterAndCarriesItToAPointOfThePark)
{
    LoadThePark();
    // The zone the world finds the skater in there: the first update finds
    // the area, the second the area's zone.
    const auto zoneAt = [&](const park_layout::Point& p) {
        Stand(vector3df(p[0], p[1], p[2]));
        world->Update();
        world->Update();
        return world->GetSkaterZone();
    };
    for (const park_layout::Opening& opening : park_layout::Openings()) {
        SCOPED_TRACE(opening.zone);
        const park_layout::Point inFront = park_layout::InFrontOf(opening, 60);
        EXPECT_TRUE(WithinAYardsWalls(inFront)) << "in front of the opening is inside its yard";
        const ZoneInformation* zone = zoneAt(inFront);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->name, opening.zone);
        EXPECT_TRUE(zone->Warps());
        EXPECT_EQ(zone->warpName, opening.warpTo);
        EXPECT_EQ(zone->doNotStop, opening.keepsSpeed);
        EXPECT_EQ(zoneAt(park_layout::InFrontOf(opening, 300)), nullptr);
        LevelPoints points;
        EXPECT_NE(points.Find(zone->warpLevel.c_str(), zone->warpName.c_str()), nullptr);
    }
}

} // namespace
