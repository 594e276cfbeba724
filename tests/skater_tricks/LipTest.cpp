// Lips on a coping (the stick picks the trick, A leaves it, some exits
// change the stance), the side-step off a wall top, and the fall off a rail.

#include "TricksFixture.h"

#include "Game/ControlHandlers/COnFootControlHandler.h"
#include "Game/Scripts/Random.h"

#include <algorithm>

namespace {

using namespace trickstest;
using Pad = COnFootControlHandler;

// The cases drive the skater by hand: they set buttons, velocity or rail fields directly, run one
// frame or call one method, and compare the outcome with a table row.
class LipTest : public TricksTest
{
protected:
    void SetUp() override
    {
        TricksTest::SetUp();
        MakeOnFlatGround();
    }
    // A tagged box under x, its top 10 above the ground.
    void Under(float x, int tag)
    {
        // A half height of 5 around a centre at 5 spans 0 to 10. The box is remembered so that
        // ClearPieces can move it away later.
        pieces.push_back(world.Tag(world.AddBox(btVector3(x, 0.0f, 5.0f), btVector3(30.0f, 30.0f, 5.0f)), { tag }));
    }
    // The boxes out of the way of the next case.
    void ClearPieces()
    {
        // The boxes are sunk far below the ground rather than taken out of the world; clearing the
        // list then only forgets the pointers.
        for (btCollisionObject* piece : pieces)
            piece->getWorldTransform().setOrigin(btVector3(0.0f, 0.0f, -100000.0f));
        pieces.clear();
    }
    // Calls the skater's transition callback directly, so a case decides when the clip is over
    // instead of running frames until it ends.
    void EndClip() { Skater::AnimationTransitionCallback(nullptr, static_cast<AnimatedWorldObject*>(skater.get())); }

    std::vector<btCollisionObject*> pieces;
};

// Each row goes through a whole lip: B and the stick lock the board on, A starts the exit clip,
// and only the end of that clip, followed by one more frame, takes the skater off the coping.
TEST_F(LipTest, TheStickPicksTheLipAndOnlySomeExitsChangeTheStance)
{
    const struct
    {
        uint16_t stick;
        bool goofy;
        int type;
        const char* entry;
        const char* exit;
        // Whether the stance after the exit differs from the one the row began with, not the final
        // stance itself.
        bool changesStance;
    } cases[] = {
        { Pad::PAD_UP, false, 3, "lips_idle_ground_to_noseblunt_idle", "lips_noseblunt_to_idle_ground_skate_speed_02",
          false },
        { Pad::PAD_DOWN, false, 2, "idle_ground_extended_to_bs_boneless",
          "idle_ground_extended_to_bs_boneless_balance_return", false },
        { Pad::PAD_RIGHT, false, 0, "lips_idle_ground_to_invert_idle", "lips_invert_idle_to_idle_ground_skate_speed_02",
          true },
        { Pad::PAD_RIGHT, true, 1, "lips_idle_ground_to_invert_idle", "lips_invert_idle_to_idle_ground_skate_speed_02",
          true },
        { 0, false, 4, "lips_idle_ground_to_blunt_to_fakie_idle", "lips_blunt_to_fakie_to_idle_ground_skate_speed_02",
          true },
    };
    RailSpec coping;
    coping.lip = true;
    AddRail({ { -300, 0, 40 }, { 300, 0, 40 } }, coping);
    for (const auto& c : cases) {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        // ChangeGoofiness toggles, so it is called only when the stance left by the row before is
        // not the one wanted.
        if (skater->m_isGoofy != c.goofy)
            skater->ChangeGoofiness();
        Ride(2);
        // No grind cooldown may carry over from the row before, or the rows would depend on their
        // order.
        skater->m_grindCooldown = 0.0f;
        skater->m_velocity = btVector3(0.0f, 0.0f, 300.0f); // up the coping
        // The button goes in as held and the stick as pressed. With no stick at all the row still
        // gets a lip, type 4.
        Handler().m_held = Pad::PAD_B;
        Handler().m_pressed = c.stick;
        const Trace entry = Run(1);
        // Released before the exit, so that the frames below see A alone.
        Handler().m_held = Handler().m_pressed = 0;
        EXPECT_EQ(Call(kGetLipType), float(c.type)) << c.type;
        EXPECT_EQ(entry[0].anim, c.entry) << c.type;
        EXPECT_TRUE(Runs("LipTricks")) << c.type;
        EXPECT_NEAR(skater->m_rail.point.X, 0.0f, 1e-3f) << c.type << ": the coping holds the board";

        Input a;
        a.before = [](Skater& s) { s.m_controlUpdate[Skater::CONTROL_A] = 1; };
        const Trace exit = Run(1, Every(a));
        EXPECT_EQ(exit[0].anim, c.exit) << c.type;
        EXPECT_EQ(Call(kIsOnGrind), 1.0f) << c.type << ": on the coping while the exit plays";
        // Drops the lines written so far, so the count of event 16 below covers only what follows
        // the end of the clip.
        journal.Take();
        EndClip();
        const Trace out = Run(1);
        EXPECT_EQ(Call(kIsOnGrind), 0.0f) << c.type;
        // For a goofy row that changes the stance, true != true gives false: the skater must come
        // out regular.
        EXPECT_EQ(skater->m_isGoofy, c.goofy != c.changesStance) << c.type;
        EXPECT_EQ(out[0].anim, "idle_ground_skate_speed_01") << c.type;
        const Lines lines = journal.Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "event 16"), 1) << c.type;
        EXPECT_TRUE(Runs("PlayerSpeed01")) << c.type;
    }
}

TEST_F(LipTest, AJumpDuringTheExitLeavesTheExitWithTheCoping)
{
    RailSpec coping;
    coping.lip = true;
    AddRail({ { -300, 0, 40 }, { 300, 0, 40 } }, coping);
    // Locks on with B and no stick, which picks the type 4 lip; its exit clip is the one expected
    // at the end.
    const auto lockOn = [&] {
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        Ride(2);
        skater->m_grindCooldown = 0.0f;
        skater->m_velocity = btVector3(0.0f, 0.0f, 300.0f); // up the coping
        Handler().m_held = Pad::PAD_B;
        Run(1);
        Handler().m_held = 0;
    };
    lockOn();
    Input a;
    a.before = [](Skater& s) { s.m_controlUpdate[Skater::CONTROL_A] = 1; };
    Run(1, Every(a));
    // The exit clip has started but EndClip was not called, so the jump comes while the skater
    // still counts as on the coping.
    skater->Jump("ollie", 100.0f, false);
    EXPECT_EQ(Call(kIsOnGrind), 0.0f);

    // Landed, the next lip's A starts its own exit.
    skater->m_jumpTimer = -1.0f;
    // The jump's state is reset by hand instead of flying and landing, so that the second lock-on
    // starts from the ground.
    skater->m_launchFlag2 = false;
    lockOn();
    const Trace exit = Run(1, Every(a));
    // Had the first exit stayed pending after the jump, this A could not be told from the old one;
    // a fresh exit clip shows that the jump ended it.
    EXPECT_EQ(exit[0].anim, "lips_blunt_to_fakie_to_idle_ground_skate_speed_02");
    EXPECT_EQ(Call(kIsOnGrind), 1.0f);
}

// The rows rank the tags: 17 on the left beats 23 on the right, and 23 on the left beats 49 on the
// right. Equal tags, or no ground on either side, keep the right.
TEST_F(LipTest, LandingOnAWallTopStepsToTheSideTheGroundBelowPrefers)
{
    // Riding along +y: the first side looked at lies to the right (+x).
    const struct
    {
        const char* what;
        int right, left; // tags under each side; 0 none
        float x;
    } cases[] = {
        { "respawn ground right", 17, 0, 100.0f },   { "respawn ground left", 23, 17, -100.0f },
        { "grass left, 49 right", 49, 23, -100.0f }, { "grass both sides", 23, 23, 100.0f },
        { "nothing below", 0, 0, 100.0f },
    };
    for (const auto& c : cases) {
        if (c.right)
            Under(100.0f, c.right);
        if (c.left)
            Under(-100.0f, c.left);
        Place(btVector3(0.0f, 0.0f, 200.0f), 0.0f);
        skater->m_velocity = btVector3(0.0f, 100.0f, 0.0f);
        // Called without running a frame, so the step of 100 to the side, with y and height
        // unchanged, is the work of this call alone.
        skater->manageRailLanding(&world.world());
        ExpectNear(world.ghost()->getWorldTransform().getOrigin(), btVector3(c.x, 0.0f, 200.0f), 1e-3f);
        // The last row needs empty ground on both sides, so no box of an earlier row may stay in
        // reach.
        ClearPieces();
    }
}

// A closed side gives the plain side fall, left or right by stance. An open side gives the
// sidewalk clips at height 40 and the handrail clips at 60 and 100. The front clips go with
// frontside equal to goofy, the back ones with the two differing.
TEST_F(LipTest, TheFallOffARailFollowsTheFloorBesideItTheStanceAndTheDraw)
{
    const struct
    {
        const char* what;
        bool sideOpen;
        float height;
        bool frontside, goofy;
        int seed; // 1 draws an even number, 2 an odd one
        const char* anim;
    } cases[] = {
        { "negative side closed", false, 40, false, false, 1, "fall_left_side_01" },
        { "negative side closed, goofy", false, 40, false, true, 1, "fall_right_side_01" },
        { "ledge, even", true, 40, false, false, 1, "fall_grind_sidewalk_front_02" },
        { "ledge, odd", true, 40, false, false, 2, "fall_grind_sidewalk_front_01" },
        { "ledge, frontside", true, 40, true, false, 1, "fall_grind_sidewalk_back_02" },
        { "ledge, frontside goofy", true, 40, true, true, 2, "fall_grind_sidewalk_front_01" },
        { "handrail, even", true, 100, false, false, 1, "fall_grind_handtrail_front_02" },
        { "handrail, odd", true, 100, false, false, 2, "fall_grind_handtrail_front_01" },
        { "low handrail, even", true, 60, false, false, 1, "fall_grind_handtrail_front_01" },
        { "handrail, frontside", true, 100, true, false, 1, "fall_grind_handtrail_back_01" },
    };
    for (const auto& c : cases) {
        if (skater->m_isGoofy != c.goofy)
            skater->ChangeGoofiness();
        // The height is added to the 80 at which the lip cases stand the skater on the ground, so
        // a ledge of 40 puts him at 120.
        Place(btVector3(0.0f, 0.0f, 80.0f + c.height), 0.0f);
        skater->m_fallSideNegative = c.sideOpen;
        skater->m_rail.reversed = c.frontside;
        // The call sets both flags, so they are cleared for each row to prove that this row's call
        // set them.
        skater->m_isBailing = skater->m_bailFall = false;
        Random::s_seed = c.seed;
        journal.Take();
        skater->SetGrindBailAnim(&world.world());
        // Made a string so that the text is compared, not the pointers.
        EXPECT_EQ(std::string(skater->GetCurrentAnimName()), c.anim) << c.what;
        EXPECT_EQ(skater->m_bailGrounded, c.sideOpen && c.height > 50.0f) << c.what << ": a handrail";
        EXPECT_TRUE(skater->m_isBailing && skater->m_bailFall) << c.what;
        EXPECT_EQ(journal.Take().front(), "event 18") << c.what;
        EXPECT_EQ(skater->m_grindCooldown, skater->m_balanceFactor) << c.what;
    }
}

} // namespace
