// The collision reaction, driven by the probe records it reads: side
// pushes, the turn away from a wall with its clip, the side kept for 400 ms,
// the wall ride's conditions and sounds, the bail off a wall, and the speed
// drop of a hard impact.

#include "TricksFixture.h"

#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/Random.h"
#include "Game/World/colObjectProperty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace trickstest;

constexpr float kDeg = 0.017453292f;

// No wall is really met here: See() writes a probe ray's record by hand and ReactToCollision()
// acts on the records alone. Ray 0 looks at the floor, ray 1 ahead, rays 2 and 3 to the left and
// right, and a fraction of 1 means that a ray met nothing. React() starts from a clean state by
// letting enough time pass for an earlier hit to be forgotten; a test about the gap between hits
// has to call the reaction itself. Records stay until they are overwritten, so a test that changes
// rays clears the old one.
class CollisionTest : public TricksTest
{
protected:
    void SetUp() override
    {
        TricksTest::SetUp();
        MakeOnFlatGround();
        ASSERT_TRUE(skater->IsGrounded());
    }
    // A piece whose tags a probe ray reports; where it stands does not matter.
    btCollisionObject* Wall(std::initializer_list<int> tags)
    {
        // Parked far below the floor, so that the body cannot be met by accident. The reaction
        // needs it for its tags and properties, reached through the ray's record.
        return world.Tag(world.AddBox(btVector3(0.0f, 0.0f, -50000.0f), btVector3(1.0f, 1.0f, 1.0f)), tags);
    }
    void See(int ray, float fraction, const btVector3& hitNormal, btCollisionObject* wall)
    {
        skater->m_rayFraction[ray] = fraction;
        skater->m_rayNormal[ray] = hitNormal;
        skater->m_rayObject[ray] = wall;
    }
    // A wall 50 units ahead whose face is turned `degrees` from facing the
    // skater straight on.
    void WallAhead(float degrees, btCollisionObject* wall)
    {
        // At 0 degrees the normal is (0, -1, 0), straight back at a skater facing +y. At 40 it is
        // about (0.643, -0.766, 0). The fraction 0.005 stands for 50 units, so this ray is 10000
        // long.
        See(1, 0.005f, btVector3(std::sin(degrees * kDeg), -std::cos(degrees * kDeg), 0.0f), wall);
    }
    void Airborne()
    {
        // A floor ray that meets nothing is what makes the skater airborne; the assertion confirms
        // that IsGrounded() reads it that way.
        skater->m_rayFraction[0] = 1.0f;
        ASSERT_FALSE(skater->IsGrounded());
    }
    // A fresh reaction: no recent hit, no pending clip.
    void React(const btVector3& velocity)
    {
        // Well past the 400 ms for which the side of a turn is kept, so the direction of this turn
        // is decided afresh.
        clock.Advance(1000);
        skater->m_pendingAnimSet = false;
        skater->m_velocity = velocity;
        skater->ReactToCollision(&world.world());
    }
    btVector3 Origin() const { return world.ghost()->getWorldTransform().getOrigin(); }
    // The heading's change, in (-pi, pi].
    float Turned(float before) const
    {
        // Headings are kept in 0 to 2 pi, so a plain difference can be a full turn off. From 0 to
        // 4.692389 the remainder gives -1.5907963, the short way round. It can also return exactly
        // -pi, which the next line maps to pi.
        float turn = std::remainder(skater->GetHeading() - before, 2.0f * SIMD_PI);
        return turn <= -SIMD_PI ? turn + 2.0f * SIMD_PI : turn;
    }
};

TEST_F(CollisionTest, AWallBesideTheBoardPushesItOutAndMovingAwayDoesNothingMore)
{
    const struct
    {
        const char* what;
        int ray;
        btVector3 hitNormal;
        btVector3 velocity;
        float pushX;
    } cases[] = {
        { "left wall at 40", 2, { 1, 0, 0 }, { 200, 200, 0 }, 20.0f },
        { "right wall at 40", 3, { -1, 0, 0 }, { -200, 200, 0 }, -10.0f },
        { "left wall at 8: too close to count", 2, { 1, 0, 0 }, { 200, 200, 0 }, 0.0f },
    };
    for (const auto& c : cases) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        // The side rays are 500 long: 0.08 is the 40 units of the first two rows and 0.016 the 8
        // units of the last. A row that expects no push is the one that takes the near distance.
        See(c.ray, c.pushX == 0.0f ? 0.016f : 0.08f, c.hitNormal, Wall({ 20 }));
        const btVector3 before = Origin();
        React(c.velocity);
        EXPECT_NEAR(Origin().x() - before.x(), c.pushX, 1e-3f) << c.what;
        EXPECT_EQ(skater->GetHeading(), 0.0f) << c.what;
        EXPECT_FALSE(skater->m_pendingAnimSet) << c.what;
        EXPECT_EQ(Played(), std::vector<std::string>{}) << c.what;
        // The rows switch between the left and the right ray. Without this the left wall of the
        // first row would still be seen in the second.
        See(c.ray, 1.0f, btVector3(0, 0, 0), nullptr);
    }
}

TEST_F(CollisionTest, AGroundedHitTurnsAwayWithItsClipAndAHeadOnHitIsHard)
{
    // The turn is the angle between the velocity and the wall's face plus 0.02. Head-on that is pi
    // / 2 + 0.02 = 1.5907963, to the negative side; grazing at 0.01 it is 0.03.
    const struct
    {
        const char* what;
        btVector3 velocity;
        bool charging;
        float turn;
        const char* anim;
        bool hard;
    } cases[] = {
        { "head-on", { 0, 300, 0 }, false, -1.5907963f, "impact_front_to_idle_ground", true },
        { "head-on charging", { 0, 300, 0 }, true, -1.5907963f, "impact_front_to_idle_ground_skate_speed_02", true },
        { "grazing",
          { 300 * std::cos(0.01f), 300 * std::sin(0.01f), 0 },
          false,
          0.03f,
          "impact_right_to_idle_ground",
          false },
    };
    btCollisionObject* wall = Wall({ 20 });
    for (const auto& c : cases) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        Ride(1);
        skater->m_charging = c.charging;
        skater->m_hardImpact = false;
        WallAhead(0.0f, wall);
        const btVector3 before = Origin();
        React(c.velocity);
        EXPECT_NEAR(Turned(0.0f), c.turn, 1e-4f) << c.what;
        // The head-on turn is negative from a heading of 0, so these two checks show that the
        // stored heading is wrapped back into one turn.
        EXPECT_GE(skater->GetHeading(), 0.0f) << c.what;
        EXPECT_LT(skater->GetHeading(), 2.0f * SIMD_PI) << c.what;
        EXPECT_EQ(std::string(skater->GetCurrentAnimName()), c.anim) << c.what;
        EXPECT_EQ(skater->m_collisionSlowTimer, c.hard ? 2.0f : 0.0f) << c.what;
        EXPECT_EQ(skater->m_speed, c.hard ? 0.0f : Level(1)) << c.what << ": the drop follows at once";
        EXPECT_EQ(skater->m_grindCooldown, 0.5f) << c.what;
        EXPECT_NEAR(Origin().y() - before.y(), -25.0f, 1e-3f) << c.what << ": pushed off the wall";
        // The grazing row expects 0 here and would otherwise find the 2.0 of the hard hit before
        // it.
        skater->m_collisionSlowTimer = 0.0f;
    }
}

TEST_F(CollisionTest, TwoHitsWithin400MsTurnToTheSameSide)
{
    btCollisionObject* wall = Wall({ 20 });
    const btVector3 fromLeft(300 * std::cos(0.01f), 300 * std::sin(0.01f), 0);
    const btVector3 fromRight(-300 * std::cos(0.01f), 300 * std::sin(0.01f), 0);
    WallAhead(0.0f, wall);
    React(fromLeft);
    EXPECT_GT(Turned(0.0f), 0.0f);
    // Each hit from the right counts from the hit before it.
    const struct
    {
        // 300 ms falls inside the 400 ms, so a hit from the right still turns to the positive side
        // chosen first. 500 ms after that hit the side is forgotten, and the same velocity turns
        // the skater the other way.
        engine::u32 after;
        float sign;
    } hits[] = { { 300, 1.0f }, { 500, -1.0f } };
    for (const auto& hit : hits) {
        const float before = skater->GetHeading();
        // Steps the clock by hand instead of using React(), whose 1000 ms would outlast the kept
        // side in both rows.
        clock.Advance(hit.after);
        skater->m_pendingAnimSet = false;
        skater->m_velocity = fromRight;
        skater->ReactToCollision(&world.world());
        EXPECT_GT(Turned(before) * hit.sign, 0.0f) << hit.after;
    }
}

TEST_F(CollisionTest, AWallRideNeedsAngleHeightAndARideableWall)
{
    // The first row meets all three conditions and each of the others spoils one. A failed ride is
    // a bail, and near the floor it has a clip of its own.
    const struct
    {
        const char* what;
        float degrees;
        bool rideable;
        float height;
        bool rides;
        const char* anim;
    } cases[] = {
        { "40 degrees off, high", 40.0f, true, 100.0f, true, "bs_ollie_jump_up_to_wallride_idle" },
        { "20 degrees off", 20.0f, true, 100.0f, false, "fall_from_wall_impact" },
        { "not rideable", 40.0f, false, 100.0f, false, "fall_from_wall_impact" },
        { "30 over the floor", 40.0f, true, 30.0f, false, "fall_from_small_wall" },
    };
    for (const auto& c : cases) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        Airborne();
        skater->m_isWallRiding = false;
        // The reaction uses this up whether the ride succeeds or not, so each row has to grant it
        // again.
        skater->m_canWallRide = true;
        skater->m_isBailing = false;
        skater->m_heightFromFloor = c.height;
        btCollisionObject* wall = Wall({ 20 });
        // The tags are stored in the body's user pointer as a colObjectProperty, which also says
        // whether the wall can be ridden. Each row gets a new wall, so the setting does not leak
        // into the next.
        static_cast<colObjectProperty*>(wall->getUserPointer())->m_rideable = c.rideable;
        WallAhead(c.degrees, wall);
        // A fixed seed makes a random choice come out the same in each row, so one sound can be
        // expected by name.
        Random::s_seed = 2;
        journal.Take();
        Played();
        React(btVector3(0.0f, 300.0f, 0.0f));
        EXPECT_EQ(Call(kIsWallRide), c.rides ? 1.0f : 0.0f) << c.what;
        EXPECT_EQ(std::string(skater->GetCurrentAnimName()), c.anim) << c.what;
        const std::vector<std::string> sounds = Played();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "wallride_2_wav"), c.rides ? 1 : 0) << c.what;
        EXPECT_EQ(skater->m_isBailing, !c.rides) << c.what;
        EXPECT_EQ(From(journal.Take(), "event 18").empty(), c.rides) << c.what << ": a bail loses the combo";
        EXPECT_FALSE(skater->m_canWallRide) << c.what << ": once per air";
        if (c.rides) {
            EXPECT_EQ(skater->m_wallRideHeading, skater->GetHeading()) << c.what;
        }
    }
}

TEST_F(CollisionTest, AHardImpactDropsAFastSkaterToLevelThreeAndStopsASlowOne)
{
    // The speed column works as a marker: 0 means a full stop and 3 means the speed of level 3,
    // which is looked up below. A skater already at level 3 keeps that speed; from level 2 it
    // stops and is told to accelerate again.
    const struct
    {
        int level;
        float speed;
        const char* automat;
        bool accelerate;
    } cases[] = {
        { 5, 3.0f, "PlayerSpeed02", false },
        { 4, 3.0f, "PlayerSpeed02", false },
        { 3, 3.0f, "PlayerSpeed02", false },
        { 2, 0.0f, "PlayerSpeed01", true },
    };
    // Parsed with the skater: an impact reads no file (and allocates nothing).
    for (const char* automat : { "PlayerSpeed01_graphml", "PlayerSpeed02_graphml" })
        ASSERT_EQ(0, std::remove(FileManager::_GetDvdName(FileManager::_GetId(automat))));
    btCollisionObject* wall = Wall({ 20 });
    for (const auto& c : cases) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        Ride(c.level);
        skater->m_needAccelerateAfterCollision = false;
        WallAhead(0.0f, wall);
        React(btVector3(0.0f, 300.0f, 0.0f));
        const float expected = c.speed == 0.0f ? 0.0f : Level(3);
        EXPECT_EQ(skater->m_speed, expected) << c.level;
        EXPECT_EQ(skater->m_targetSpeed, expected) << c.level;
        EXPECT_TRUE(Runs(c.automat)) << c.level;
        EXPECT_EQ(Call(groundtest::kNeedAccelerateAfterCollision), c.accelerate ? 1.0f : 0.0f) << c.level;
        // The flag is raised and used up within the same reaction, so it is down again once the
        // call returns.
        EXPECT_FALSE(skater->m_hardImpact) << c.level;
    }
}

} // namespace
