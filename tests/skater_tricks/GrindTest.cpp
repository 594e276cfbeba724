// Grinds: the walk along a rail's points, the grind type read from the
// board against the rail, what refuses a lock-on, and one grind from the
// lock-on to the rail's end as a trace.

#include "TricksFixture.h"

#include "Game/ControlHandlers/COnFootControlHandler.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace trickstest;
using engine::core::vector3df;
using Pad = COnFootControlHandler;

// The tests first put a rail into the world and let the skater take it up through TakeRail(). Two
// of them then call a single method on that rail record, the walk along it or the choice of grind
// type. The others set speed, cooldown and the held button and run whole steps, since a lock-on
// depends on these together. The skater's origin is 80 above its feet, so a board standing on a
// rail at height 40 has its origin at 120.
class GrindTest : public TricksTest
{
protected:
    void SetUp() override
    {
        TricksTest::SetUp();
        MakeOnFlatGround();
    }
    // The rail through `points` as the world's search hands it over, with
    // the board over its first point.
    void TakeRail(const std::vector<btVector3>& points, const RailSpec& spec = RailSpec())
    {
        // With the earlier rails gone, the search can offer just this one. TakeRail() also moves
        // the skater to the rail's first point, so a test that wants another place has to set it
        // afterwards.
        ClearRails();
        AddRail(points, spec);
        Place(points[0] + btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        OfferRail();
        ASSERT_NE(skater->m_rail.buffer, nullptr);
    }
};

TEST_F(GrindTest, TheWalkFollowsTheRailAndWrapsOnlyAClosedOne)
{
    const std::vector<btVector3> open{ { 0, 0, 40 }, { 100, 0, 40 }, { 300, 0, 40 } };
    const std::vector<btVector3> loop{ { 0, 0, 40 }, { 200, 0, 40 }, { 200, 200, 40 }, { 0, 200, 40 }, { 0, 0, 40 } };
    const std::vector<btVector3> point{ { 0, 0, 40 }, { 0, 0, 40 }, { 0, 0, 40 } };
    // Position and segment go in and come out through the same variables. Round the loop's end,
    // 100 of the 150 units reach the last point and the other 50 continue on segment 0, giving
    // (50, 0, 40). Off the open end the point runs on in a straight line to 350 and the segment
    // becomes 2, one past the last valid one.
    const struct
    {
        const char* what;
        const std::vector<btVector3>* rail;
        bool lip;
        vector3df from;
        int segment;
        vector3df move;
        bool result;
        vector3df to;
        int toSegment;
    } cases[] = {
        { "along", &open, false, { 50, 0, 40 }, 0, { 100, 0, 0 }, true, { 150, 0, 40 }, 1 },
        { "back", &open, false, { 150, 0, 40 }, 1, { -100, 0, 0 }, true, { 50, 0, 40 }, 0 },
        { "off the open end", &open, false, { 250, 0, 40 }, 1, { 100, 0, 0 }, false, { 350, 0, 40 }, 2 },
        { "round the end of a loop", &loop, false, { 0, 100, 40 }, 3, { 0, -150, 0 }, true, { 50, 0, 40 }, 0 },
        { "back round its start", &loop, false, { 50, 0, 40 }, 0, { -150, 0, 0 }, true, { 0, 100, 40 }, 3 },
        { "straight up a coping", &open, true, { 50, 0, 40 }, 0, { 0, 0, 100 }, true, { 50, 0, 40 }, 0 },
        { "steeply up a coping", &open, true, { 50, 0, 40 }, 0, { 40, 0, 100 }, true, { 157.7033f, 0, 40 }, 1 },
        { "a loop of one point", &point, false, { 0, 0, 40 }, 0, { 10, 0, 0 }, false, { 0, 0, 40 }, 0 },
        { "a segment past the end", &open, false, { 50, 0, 40 }, 2, { 10, 0, 0 }, false, { 50, 0, 40 }, 2 },
        { "a segment before the start", &open, false, { 50, 0, 40 }, -1, { 10, 0, 0 }, false, { 50, 0, 40 }, -1 },
    };
    for (const auto& c : cases) {
        RailSpec spec;
        spec.lip = c.lip;
        TakeRail(*c.rail, spec);
        vector3df p = c.from;
        int segment = c.segment;
        EXPECT_EQ(skater->getNextSplinePosition(c.move, p, segment), c.result) << c.what;
        EXPECT_NEAR(p.X, c.to.X, 1e-3f) << c.what;
        EXPECT_NEAR(p.Y, c.to.Y, 1e-3f) << c.what;
        EXPECT_NEAR(p.Z, c.to.Z, 1e-3f) << c.what;
        EXPECT_EQ(segment, c.toSegment) << c.what;
    }
    skater->m_rail.buffer = nullptr;
    vector3df p(0, 0, 0);
    int segment = 0;
    EXPECT_FALSE(skater->getNextSplinePosition(vector3df(1, 0, 0), p, segment)) << "no rail";
}

TEST_F(GrindTest, TheGrindTypeComesFromTheAngleWhereTheRailTouchesAndTheStick)
{
    // The board took off facing +y with its feet at the origin; the rail
    // crosses that line `along` units ahead at `degrees`. A board turned
    // round since reads "near the tail" from the other end.
    const struct
    {
        float degrees;
        float along;
        uint16_t stick;
        bool turned;
        int type;
    } cases[] = {
        { 20, 0, Pad::PAD_UP, false, 2 }, { 20, 0, Pad::PAD_DOWN, false, 1 },
        { 20, 0, 0, false, 0 },           { 70, 20, 0, false, 3 },
        { 70, -20, 0, true, 4 },          { 70, 40, 0, false, 5 },
        { 70, 0, 0, false, 6 },           { 70, 40, 0, true, 7 },
        { 45, 40, 0, false, 8 },          { 45, 20, 0, false, 9 },
        { 45, 0, 0, false, 9 },           { 45, -20, 0, true, 10 },
    };
    for (const auto& c : cases) {
        const float r = c.degrees * 0.017453292f;
        const btVector3 C(0.0f, c.along, 0.0f);
        // The angle is measured from +y, the way the board faced at take-off: 0 degrees lies along
        // it and 90 across it. The rail reaches 500 units to either side of the crossing point.
        const btVector3 dir(std::sin(r), std::cos(r), 0.0f);
        TakeRail({ C - 500.0f * dir, C + 500.0f * dir });
        Place(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        // The take-off frame must be stored while the skater still faces +y; the next line then
        // turns it for the rows that spun in the air. Swapped, the spin would be part of the
        // take-off, and 70 degrees at 40 ahead could not give both 5 and 7.
        skater->m_takeOffTransform = world.ghost()->getWorldTransform();
        Place(btVector3(0.0f, 0.0f, 80.0f), c.turned ? SIMD_PI : 0.0f);
        // Replaces the point the search found with the exact crossing, since the type depends on
        // where along the board the rail touches.
        skater->m_rail.point = vector3df(C.x(), C.y(), C.z());
        skater->m_rail.segment = 0;
        Handler().m_pressed = c.stick;
        skater->determineGrindType();
        EXPECT_EQ(skater->m_grindType, c.type) << c.degrees << " degrees, " << c.along << " ahead";
    }
}

TEST_F(GrindTest, ALockOnNeedsARailBHeldSpeedAndNoCooldown)
{
    const struct
    {
        const char* what;
        // An empty function spoils nothing and marks the one row that must lock on. Every other
        // row takes away a single condition from that same setup.
        std::function<void(Skater&, Pad&)> spoil;
    } cases[] = {
        { "locks on", nullptr },
        { "B not held", [](Skater&, Pad& pad) { pad.m_held = 0; } },
        { "no rail", [](Skater& s, Pad&) { s.m_rail.buffer = nullptr; } },
        { "segment past the rail", [](Skater& s, Pad&) { s.m_rail.segment = 1; } },
        { "cooling down", [](Skater& s, Pad&) { s.m_grindCooldown = 0.5f; } },
        { "a wall hit playing", [](Skater& s, Pad&) { s.m_pendingAnimSet = true; } },
        { "stopped", [](Skater& s, Pad&) { s.m_targetSpeed = 0.0f; } },
    };
    for (const auto& c : cases) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->stopBalance(true);
        Ride(2);
        // Has to come after stopBalance(), which sets the cooldown itself. In the other order each
        // row would start cooling down and none could lock on.
        skater->m_grindCooldown = 0.0f;
        skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
        TakeRail({ { 0, -100, 40 }, { 0, 300, 40 } });
        Handler().m_held = Pad::PAD_B;
        const SkaterRail offered = skater->m_rail;
        Input spoiled;
        spoiled.before = [&](Skater& s) {
            // Puts back the record the search offered before spoiling it, so the step differs from
            // the good row in one thing alone. The rail has two points and so a single segment, 0,
            // which makes segment 1 lie past it.
            s.m_rail = offered;
            if (c.spoil)
                c.spoil(s, Handler());
        };
        Run(1, Every(spoiled));
        EXPECT_EQ(Call(kIsOnGrind), c.spoil ? 0.0f : 1.0f) << c.what;
    }
}

TEST_F(GrindTest, AHalfTurnBeforeTheLockOnChangesTheStanceAndAFullTurnDoesNot)
{
    const struct
    {
        float degrees;
        // What counts is how far the turn is from the nearest full one: up to 90 degrees the
        // stance stays, beyond that it changes. 540 is a full turn and a half, so it changes like
        // 180.
        bool changes;
    } turns[] = { { 0, false },  { 45, false },  { 90, false },  { 100, true },
                  { 180, true }, { -180, true }, { 360, false }, { 540, true } };
    for (const auto& turn : turns) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->stopBalance(true);
        Ride(2);
        skater->m_grindCooldown = 0.0f;
        skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
        // This air's take-off, not the last grind's spun frame.
        skater->m_takeOffTransform.setIdentity();
        skater->m_airTurnAngle = turn.degrees * 0.017453292f;
        TakeRail({ { 0, -100, 40 }, { 0, 300, 40 } });
        Handler().m_held = Pad::PAD_B;
        // Read anew for each row, because a changed stance carries over into the next one.
        const bool goofy = skater->m_isGoofy;
        Run(1);
        // Without a lock-on the stance could not change, and the rows that expect no change would
        // pass for the wrong reason.
        ASSERT_EQ(skater->m_grindType, 0) << turn.degrees;
        EXPECT_EQ(skater->m_isGoofy != goofy, turn.changes) << turn.degrees;
    }
}

// A grind after meeting an NPC gives the screen back to the score, brings
// the NPC's effect back and lets the NPC be met again, at the lock-on only;
// with no NPC in reach the grind leaves the meeting alone.
TEST_F(GrindTest, TheLockOnAfterMeetingAnNpcShowsTheScoreAndBringsTheNpcBack)
{
    const struct
    {
        bool met, inReach, ends;
    } cases[] = { { true, true, true }, { true, false, false }, { false, true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "met " << c.met << ", in reach " << c.inReach);
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->stopBalance(true);
        Ride(2);
        skater->m_grindCooldown = 0.0f;
        skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
        skater->m_npcMet = c.met;
        skaterWorld.npcInReach = c.inReach;
        skaterWorld.npcAnims.clear();
        TakeRail({ { 0, -100, 40 }, { 0, 300, 40 } });
        Handler().m_held = Pad::PAD_B;
        journal.Take();
        Run(1);
        ASSERT_EQ(Call(kIsOnGrind), 1.0f);
        EXPECT_EQ(skater->m_npcMet, c.met && !c.ends);
        // Raises the flag again while the grind is already running. The journal covers both steps,
        // so a count of one event 49 shows that the second step did not end the meeting again.
        skater->m_npcMet = true;
        Run(1);
        ASSERT_EQ(Call(kIsOnGrind), 1.0f);
        const Lines lines = journal.Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "event 49"), c.ends ? 1 : 0);
        EXPECT_EQ(skaterWorld.npcAnims, c.ends ? Lines{ "npc_fx_reapare once 200 1.000000" } : Lines{});
    }
}

TEST_F(GrindTest, AGrindFromLockOnToTheRailsEnd)
{
    Ride(2);
    skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
    // The ride advances 0.8 x the step's velocity, 2 x dt x speed long.
    const float advance = 0.8f * 2.0f * kDt * Level(2);
    // The walk starts at y = 0, so 40 steps end one unit short of the rail's end and the next step
    // runs off it. The spare unit keeps rounding from ending the grind a step early.
    const float end = 40.0f * advance + 1.0f;
    TakeRail({ { 0, -100, 40 }, { 0, end / 2.0f, 40 }, { 0, end, 40 } });
    // TakeRail() left the skater over the first point at y = -100. The positions expected below
    // count from 0.
    Place(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    Handler().m_held = Pad::PAD_B;
    const Trace first = Run(1);
    Handler().m_held = 0; // B counts only at the lock-on
    EXPECT_EQ(Call(kIsOnGrind), 1.0f);
    EXPECT_EQ(Call(kGetGrindType), 0.0f) << "along the rail, no stick: 50-50";
    EXPECT_EQ(Call(kIsFS), 0.0f);
    EXPECT_EQ(first[0].anim, "bs_jump_landing_to_50-50_idle");
    EXPECT_TRUE(Runs("OnAGrind"));
    EXPECT_NEAR(skater->m_rail.point.Y, advance, 1e-3f);
    EXPECT_NEAR(first[0].origin.z(), 40.0f + 80.0f, 1e-3f) << "stands on the rail";
    EXPECT_NEAR(first[0].heading, 0.0f, 1e-5f) << "faces along it";
    EXPECT_TRUE(first[0].walk.isZero()) << "the rail carries it, not the walk";
    journal.Take();

    float y = skater->m_rail.point.Y;
    int steps = 1;
    // The lock-on step already moved once, so the count starts at 1. The bound of 60 makes a grind
    // that never ends fail the check below instead of looping forever.
    for (; steps < 60; ++steps) {
        // The end of the clip is reported by hand. Until then the skater grinds without a balance,
        // so the sensor line and the meter's event appear after this step.
        if (steps == 10) // the landing clip ends
            Skater::AnimationTransitionCallback(nullptr, static_cast<AnimatedWorldObject*>(skater.get()));
        const Trace row = Run(1);
        // The step that leaves the rail makes no full advance, so the loop ends before the
        // position checks.
        if (!skater->m_isOnGrind)
            break;
        EXPECT_NEAR(skater->m_rail.point.Y - y, advance, 1e-3f) << steps;
        // The middle point lies halfway, so this follows the change from segment 0 to 1 at the
        // step that crosses it.
        EXPECT_EQ(skater->m_rail.segment, skater->m_rail.point.Y < end / 2.0f ? 0 : 1) << steps;
        EXPECT_TRUE(row[0].walk.isZero()) << steps;
        y = skater->m_rail.point.Y;
    }
    EXPECT_EQ(steps, 40) << "off the end after 40 steps";
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event 16"), 1);
    const Lines balance = From(lines, "accelerator on");
    ASSERT_GE(balance.size(), 2u);
    EXPECT_EQ(balance[1], "event 22 1 1 1") << "the balance starts once the landing has played";
    EXPECT_TRUE(Runs("PlayerSpeed01")) << "the pending speed automat";
    // The same cooldown that stopBalance() sets, so running off the end also keeps the next
    // lock-on waiting.
    EXPECT_EQ(skater->m_grindCooldown, skater->m_balanceFactor);
}

} // namespace
