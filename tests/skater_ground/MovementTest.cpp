// The movement step's own pieces: the height above the floor, the zone
// copy, the push that moves the skater a step late, and the branch order.

#include "support/GroundFixture.h"

#include "Game/World/ZoneInformation.h"

namespace groundtest {
namespace {

TEST_F(GroundTest, TheHeightAboveTheFloorIsMinusOneOverTheVoidAndNeverNegative)
{
    struct Case
    {
        const char* what;
        bool ground;
        float originZ;
        float height;
    };
    const Case cases[] = {
        { "over the void", false, 80.0f, -1.0f },
        { "ground closer than the half height", true, 50.0f, 0.0f },
        { "200 above", true, 280.0f, 200.0f },
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Probe 6 of the last pass, straight down 10000 from the origin.
        Place(btVector3(0.0f, 0.0f, c.originZ), 0.0f);
        skater->m_rayFrom[6] = btVector3(0.0f, 0.0f, c.originZ);
        skater->m_rayTo[6] = btVector3(0.0f, 0.0f, c.originZ - 10000.0f);
        skater->m_rayFraction[6] = c.ground ? c.originZ / 10000.0f : 1.0f;
        skater->UpdateMovement(&world.world(), kDt);
        EXPECT_NEAR(skater->m_heightFromFloor, c.height, 0.01f);
    }
}

TEST_F(GroundTest, ThePushOfAStepMovesTheSkaterAtTheEndOfTheNextStepOnce)
{
    MakeOnFlatGround();
    skater->SetMaxSpeedIndice(1);
    skater->UpdateMovement(&world.world(), kDt);
    const btVector3 before = world.ghost()->getWorldTransform().getOrigin();
    // The push a belt found in the last step: this step's end moves it, the
    // walk is left to the sweep.
    skater->m_pushVector = btVector3(7.0f, 0.0f, 0.0f);
    skater->UpdateMovement(&world.world(), kDt);
    ExpectNear(world.ghost()->getWorldTransform().getOrigin() - before, btVector3(7.0f, 0.0f, 0.0f), 1e-4f);
    EXPECT_TRUE(skater->m_pushVector.isZero()) << "flat ground pushes nothing next";
    skater->UpdateMovement(&world.world(), kDt);
    ExpectNear(world.ghost()->getWorldTransform().getOrigin() - before, btVector3(7.0f, 0.0f, 0.0f), 1e-4f);
}

TEST_F(GroundTest, TheZoneFlagIsCopiedAndAGlowZoneOutsideTheTableIgnored)
{
    world.AddGround();
    Make();
    struct Case
    {
        int challenge, glow;
        std::vector<uint8_t> visible;
    };
    const Case cases[] = {
        { 1, 1, { 1, 0, 1 } }, { 1, 3, { 1, 1, 1 } }, { 1, 70000, { 1, 1, 1 } },
        { 0, 1, { 1, 1, 1 } }, { 1, 0, { 1, 1, 1 } },
    };
    ZoneInformation zone;
    zone.flag = true;
    skaterWorld.zone = &zone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glow);
        zone.challengeId = c.challenge;
        zone.glowZone = c.glow;
        skater->m_objectiveVisible = { 1, 1, 1 };
        skater->m_zoneFlag = false;
        Run(1);
        EXPECT_EQ(skater->m_objectiveVisible, c.visible);
        EXPECT_TRUE(skater->m_zoneFlag);
    }
    skaterWorld.zone = nullptr;
    Run(1);
    EXPECT_FALSE(skater->m_zoneFlag);
}

TEST_F(GroundTest, ARideWithoutARailEndsAndTheHeadingStaysInItsRange)
{
    MakeOnFlatGround();
    Stand(btVector3(0.0f, 0.0f, 80.0f), 6.2f);
    Ride(2);
    skater->m_isOnGrind = true; // no rail under the board
    Run(1);
    EXPECT_FALSE(skater->m_isOnGrind);
    // A full turn to the left past 0.
    skater->m_turnLean = 33.75f;
    skater->SetHeading(6.28f);
    Input right;
    right.before = [](Skater& s) { s.m_controlUpdate[Skater::CONTROL_RIGHT] = 1; };
    Handler().m_stickMagnitude = 1.0f;
    for (const Row& row : Run(3, Every(right))) {
        EXPECT_GE(row.heading, 0.0f);
        EXPECT_LT(row.heading, 2.0f * SIMD_PI);
    }
    EXPECT_LT(skater->GetHeading(), 1.0f) << "wrapped past 2 pi";
}

} // namespace
} // namespace groundtest
