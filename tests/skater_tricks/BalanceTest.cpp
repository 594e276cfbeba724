// The balance of manuals, grinds and lips: the drift and the push, the
// difficulty clock, the limit and what lies beyond it on each side, the
// fall sides beside a coping, the sensor and the meter, and leaving it.

#include "TricksFixture.h"

#include "video/IVideoDriver.h"

namespace {

using namespace trickstest;

// Drives the balance one step at a time: a test writes the skater's state straight into its
// fields, calls Balance() once per step, and reads back fields, the clip name and the journal.
// Manual() enters in the middle of a balance, with the axis and angle already set, while
// GrindBalance() leaves the axis alone so that the first step has to choose it. The journal keeps
// lines until Take() is called, so a test empties it before the step whose lines it compares.
class BalanceTest : public TricksTest
{
protected:
    void SetUp() override
    {
        TricksTest::SetUp();
        MakeOnFlatGround();
        clock.Advance(1000); // the difficulty clock counts from a time that is not 0
    }
    void TearDown() override
    {
        // The screen orientation and the inverted axis belong to the application, not to the
        // skater, so they outlive the test. Left turned, they would flip the sense of balance in
        // whichever test ran next.
        Application::s_videoDriver->setOrthoOrientation(engine::video::EOO_0);
        Application::GetInstance().m_invertY = 1;
        TricksTest::TearDown();
    }
    void Balance() { skater->updateBalance(&world.world()); }
    // A manual already under way at `angle`.
    void Manual(int kind, float angle)
    {
        skater->m_isManual = true;
        skater->m_manualKind = kind;
        // Kind 2 can fall towards negative angles and kind 1 towards positive ones. The opposite
        // side stays closed, and passing the limit there ends the manual without a fall.
        skater->m_fallSideNegative = kind == 2;
        skater->m_fallSidePositive = kind == 1;
        skater->m_balanceAxis = 1;
        skater->m_balanceAngle = skater->m_manualBalanceAngle = angle;
    }
    // A grind balance on its first step.
    void GrindBalance()
    {
        skater->m_isGrindBalancing = true;
        skater->m_isOnGrind = true;
        skater->m_grindType = 0;
    }
};

TEST_F(BalanceTest, TheDriftGrowsWithTheStatisticAndAPushNeedsATenthOfTilt)
{
    // The drift scales with the statistic over 100: 150 / 1000000 is 0.00015, and a statistic of
    // 120 makes it 0.00018 on the first step.
    skater->m_statRecover5 = 120;
    GrindBalance();
    Balance();
    EXPECT_EQ(skater->m_balanceAxis, 2);
    EXPECT_NEAR(skater->m_grindBalanceAngle, 0.00018f, 1e-8f) << "150 / 1000000 x 1.2";
    EXPECT_EQ(skater->m_balanceAngle, skater->m_grindBalanceAngle);

    const struct
    {
        float tilt;
        float push;
    } pushes[] = { { 0.099f, 0.0f }, { 0.1f, 0.0263662f }, { -0.1f, -0.0263662f } };
    for (const auto& p : pushes) {
        // Zeroed before each row, so the value read after the step cannot be left over from the
        // row before. A tilt of 0.099 adds nothing, 0.1 is just enough, and the push takes the
        // sign of the tilt.
        skater->m_stickBalanceSign = 0.0f;
        skater->m_tiltPitch = p.tilt;
        Balance();
        EXPECT_NEAR(skater->m_stickBalanceSign, p.push, 1e-6f) << p.tilt;
    }
}

TEST_F(BalanceTest, TheDifficultyClimbsByTwoOnEveryEighthStep)
{
    GrindBalance();
    std::vector<int> climbs;
    for (int step = 0; step < 17; ++step) {
        const float before = skater->m_grindBalanceDifficulty;
        Balance();
        if (skater->m_grindBalanceDifficulty != before)
            climbs.push_back(step);
        // The clock moves after the step, so step n runs 33 x n ms after step 0. Step 7 at 231 ms
        // is too early and step 8 at 264 ms climbs; the next climb comes at step 16, at 528 ms.
        clock.Advance(33);
    }
    EXPECT_EQ(climbs, (std::vector<int>{ 8, 16 }));
    EXPECT_EQ(skater->m_grindBalanceDifficulty, 4.0f);
    EXPECT_EQ(skater->m_balanceDifficulty, 4.0f);
}

TEST_F(BalanceTest, TheScreenAndTheInvertedAxisTurnTheSense)
{
    // For a manual the two settings multiply: either one alone flips the sign, and both together
    // cancel out, as in the fourth row. A grind follows the screen but ignores the inverted axis,
    // so its last row stays positive.
    const struct
    {
        bool manual;
        engine::video::E_ORTHO_ORIENTATION orientation;
        int invertY;
        float sign;
    } cases[] = {
        { true, engine::video::EOO_0, 1, 1.0f },    { true, engine::video::EOO_90, 1, -1.0f },
        { true, engine::video::EOO_0, -1, -1.0f },  { true, engine::video::EOO_90, -1, 1.0f },
        { false, engine::video::EOO_90, 1, -1.0f }, { false, engine::video::EOO_0, -1, 1.0f },
    };
    for (const auto& c : cases) {
        // Clears the angle left by the previous row. The sign read below then comes from a single
        // step of drift starting at 0.
        skater->stopBalance(true);
        Application::s_videoDriver->setOrthoOrientation(c.orientation);
        Application::GetInstance().m_invertY = c.invertY;
        if (c.manual) {
            CallText(kSetManual, "tail");
            skater->m_sidewalkAnim.state = -1;
        } else {
            GrindBalance();
        }
        Balance();
        EXPECT_EQ(skater->m_balanceAngle > 0.0f ? 1.0f : -1.0f, c.sign)
            << c.manual << " " << c.orientation << " " << c.invertY;
    }
}

TEST_F(BalanceTest, PastTheLimitAManualFallsOnItsOpenSideElseItBanksTheCombo)
{
    const struct
    {
        const char* what;
        int kind;
        float angle;
        const char* anim;
        bool bail;
    } cases[] = {
        { "tail past the back", 1, 0.86f, "tail_manual_fall", true },
        { "tail past the front", 1, -0.86f, "idle_ground__loop", false },
        { "nose past the front", 2, -0.86f, "nose_manual_fall", true },
        { "nose past the back", 2, 0.86f, "idle_ground__loop", false },
    };
    for (const auto& c : cases) {
        // Gives the speed back in every row, because a tail fall leaves it at 0 and the speed
        // check at the end also demands that the other three rows keep moving.
        Ride(2);
        skater->m_isBailing = skater->m_isManualBail = false;
        // Puts a trick into the combo, so there is something for the step to bank or to lose.
        Call(kAddCompletedTrick, { float(0x5000C), 100.0f });
        Manual(c.kind, c.angle);
        skater->m_manualKind = c.kind;
        skater->m_isManual = true;
        // Drops what the setup wrote, so that the first line read below is the first one the
        // balance step produced: event 18 for a fall, event 17 for a banked combo. Both outcomes
        // finish with event 23.
        journal.Take();
        Balance();
        EXPECT_EQ(std::string(skater->GetCurrentAnimName()), c.anim) << c.what;
        EXPECT_FALSE(skater->m_isManual) << c.what;
        EXPECT_EQ(Call(kIsManualBail), c.bail ? 1.0f : 0.0f) << c.what;
        EXPECT_EQ(skater->m_isBailing, c.bail) << c.what;
        const Lines lines = journal.Take();
        EXPECT_EQ(lines.front(), c.bail ? "event 18" : "event 17") << c.what;
        EXPECT_EQ(lines.back(), "event 23") << c.what;
        EXPECT_EQ(skater->m_speed == 0.0f, c.bail && c.kind == 1) << c.what << ": a tail fall stops the skater";
    }
}

TEST_F(BalanceTest, TheLimitItselfIsNotPastItAndAJumpPrepareFreezesTheAngle)
{
    Manual(1, Skater::kBalanceLimit);
    Balance();
    EXPECT_TRUE(skater->m_isManual) << "exactly at the limit";

    // With this clip current, neither drift nor push may touch the angle, which is why 0.3 is
    // compared exactly. The clip is still current for the 0.9 case, which shows that freezing the
    // angle does not switch off the limit.
    skater->SetAnim("jump_prepare", false, 0.0f, 1.0f, 1.0f);
    Manual(1, 0.3f);
    Balance();
    EXPECT_EQ(skater->m_balanceAngle, 0.3f) << "frozen";
    Manual(1, 0.9f);
    Balance();
    EXPECT_FALSE(skater->m_isManual) << "the limit is still tested";
}

TEST_F(BalanceTest, AManualStartsOnlyUprightWithTheSensorBeforeTheMeter)
{
    const struct
    {
        const char* kind;
        float lean; // degrees from upright
        Lines lines;
    } cases[] = {
        { "tail", 60.0f, {} },
        { "tail", 40.0f, { "accelerator on", "event 22 2 1 2" } },
        { "nose", 0.0f, { "accelerator on", "event 22 2 2 1" } },
    };
    for (const auto& c : cases) {
        skater->stopBalance(true);
        // Stopping a balance writes lines of its own, the sensor going off and event 23. They have
        // to go before the start's lines are compared.
        journal.Take();
        // The lean tips the body about the x axis. At 60 degrees the request is refused without a
        // single journal line; at 40 it is accepted.
        Place(btVector3(0.0f, 0.0f, 80.0f), btMatrix3x3(btQuaternion(btVector3(1, 0, 0), c.lean * 0.017453292f)));
        CallText(kSetManual, c.kind);
        EXPECT_EQ(journal.Take(), c.lines) << c.kind << " " << c.lean;
        EXPECT_EQ(Call(kIsManual), c.lines.empty() ? 0.0f : 1.0f) << c.kind << " " << c.lean;
    }
    // From here on the test uses the nose manual that the last row left running, so the order of
    // the table matters. Leaving it switches the sensor off before the meter, just as starting it
    // switched the sensor on first.
    skater->m_sidewalkAnim.state = -1;
    Balance();
    EXPECT_EQ(std::string(skater->GetCurrentAnimName()), "nose_manual_unbalanced");
    Call(kUnsetManual);
    EXPECT_EQ(journal.Take(), (Lines{ "accelerator off", "event 23" }));
    EXPECT_EQ(std::string(skater->GetCurrentAnimName()), "idle_ground__loop");
}

TEST_F(BalanceTest, StoppingWithResetForgetsEveryBalanceValue)
{
    for (bool reset : { false, true }) {
        // Pointers let the same list be filled and checked. The values start at 0.5, not 0, so a
        // value that the stop forgets to clear shows up.
        float* values[] = { &skater->m_balanceAngle,
                            &skater->m_balanceRate,
                            &skater->m_balanceDifficulty,
                            &skater->m_grindBalanceDifficulty,
                            &skater->m_manualBalanceDifficulty,
                            &skater->m_lipBalanceDifficulty,
                            &skater->m_grindBalanceAngle,
                            &skater->m_manualBalanceAngle,
                            &skater->m_lipBalanceAngle,
                            &skater->m_grindBalanceRate,
                            &skater->m_manualBalanceRate,
                            &skater->m_lipBalanceRate };
        for (float* value : values)
            *value = 0.5f;
        skater->m_balanceAxis = 2;
        skater->m_balanceTickTime = 7;
        // Three balances are marked as running at once, yet one stop ends them together and writes
        // a single pair of lines. The flags, the grind type and the cooldown change with or
        // without a reset; the numbers above are cleared only with one.
        skater->m_isOnGrind = skater->m_isManual = skater->m_isLipBalancing = true;
        skater->m_grindType = 3;
        skater->stopBalance(reset);
        for (float* value : values)
            EXPECT_EQ(*value, reset ? 0.0f : 0.5f) << reset;
        EXPECT_EQ(skater->m_balanceAxis, reset ? 0 : 2);
        EXPECT_EQ(skater->m_balanceTickTime, reset ? 0u : 7u);
        EXPECT_FALSE(skater->m_isOnGrind || skater->m_isManual || skater->m_isLipBalancing);
        EXPECT_EQ(skater->m_grindType, -1);
        EXPECT_EQ(skater->m_grindCooldown, skater->m_balanceFactor);
        EXPECT_EQ(journal.Take(), (Lines{ "accelerator off", "event 23" }));
    }
}

TEST_F(BalanceTest, BesideACopingARampUnderOneSideBlocksTheFallThere)
{
    // Riding along +y on a coping: the positive side is to the right (+x).
    const struct
    {
        const char* what;
        float boxX; // 0: no box
        float angle;
        bool bails;
        float turn;
    } cases[] = {
        { "ramp on the right, leaning right", 40.0f, 0.9f, false, 1.0471976f },
        { "ramp on the right, leaning left", 40.0f, -0.9f, true, 0.0f },
        { "ramp on the left, leaning left", -40.0f, -0.9f, false, -1.0471976f },
        { "both sides open", 0.0f, 0.9f, true, 0.0f },
    };
    for (const auto& c : cases) {
        btCollisionObject* ramp = nullptr;
        if (c.boxX != 0.0f)
            ramp = world.Tag(world.AddBox(btVector3(c.boxX, 0.0f, 5.0f), btVector3(35.0f, 500.0f, 5.0f)), { 3 });
        Ride(2);
        skater->m_isBailing = false;
        // Starting from 2.0 keeps both turned headings, about 3.047 and 0.953, inside one turn, so
        // they can be compared without wrapping.
        skater->SetHeading(2.0f);
        skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
        skater->m_rail.lip = true;
        GrindBalance();
        // Marks the balance as already begun, because GrindBalance() alone describes a first step.
        // The angle is set in both fields so that they agree.
        skater->m_balanceAxis = 2;
        skater->m_balanceAngle = skater->m_grindBalanceAngle = c.angle;
        Balance();
        EXPECT_EQ(skater->m_isBailing, c.bails) << c.what;
        EXPECT_NEAR(skater->GetHeading(), 2.0f + c.turn, 1e-5f) << c.what;
        EXPECT_EQ(skater->m_dropInFromLip, c.turn != 0.0f) << c.what;
        EXPECT_FALSE(skater->m_isGrindBalancing) << c.what;
        // A drop-in leaves this flag up, and the next row would read it as its own result.
        skater->m_dropInFromLip = false;
        if (ramp) // out of the way of the next case
            ramp->getWorldTransform().setOrigin(btVector3(0.0f, 0.0f, -100000.0f));
    }
}

} // namespace
