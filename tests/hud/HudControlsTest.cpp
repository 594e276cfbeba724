// The touch controller from real taps: touch screen, the movie's cursors,
// the HUD's events, the stick's geometry and the moving d-pad. The d-pad's
// touch area is 100 pixels across (radius 1000 twips), centred at (95, 235)
// at home; "mc_btn_a" covers (440, 270) to (476, 306), "mc_btn_b" (380, 290)
// to (416, 316), "btn_menu" (455, 25) to (475, 45).
#include "support/HudFixture.h"

#include "Core/Application.h"

#include <algorithm>
#include <cmath>

namespace {

using hudtest::HudTest;
using Lines = std::vector<std::string>;

constexpr int kCentreX = 95;
constexpr int kCentreY = 235;
constexpr int kThumbHome = -20; // the knob, 40 pixels across, centred

class HudControlsTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        initHud();
    }
    // A finger on the stick's centre for a frame, then at the offset
    // (pixels) for a frame; the last stick report and the knob.
    std::pair<std::string, std::pair<int, int>> stickAt(int dx, int dy)
    {
        down(kCentreX, kCentreY);
        advance(1);
        moveTo(kCentreX + dx, kCentreY + dy);
        advance(1);
        const std::string report = last(log.only("move"));
        const auto knob = position("mc_thumb");
        up(kCentreX + dx, kCentreY + dy);
        advance(2);
        return { report, knob };
    }
    // The last of the lines, "(none)" when there is none: a case whose
    // lines are missing fails instead of ending its program.
    static std::string last(const Lines& lines) { return lines.empty() ? "(none)" : lines.back(); }
    Lines buttonLines(int button)
    {
        Lines kept;
        for (const std::string& line : log.only("button "))
            if (line.back() == char('0' + button))
                kept.push_back(line);
        return kept;
    }
};

// Suites of a few cases each, so that each process stays well within its
// time-out on a loaded machine.
class HudStickTest : public HudControlsTest
{
};
class HudButtonTest : public HudControlsTest
{
};
class HudDPadTest : public HudControlsTest
{
};

TEST_F(HudStickTest, StickGeometry)
{
    const struct
    {
        int dx, dy;
        const char* report;
        int knobX, knobY;
    } cases[] = {
        { 0, 0, "move 0.00 0.00", 0, 0 }, // the centre changes nothing
        { 0, -100, "move 0.00 1.00", 0, -50 }, // above at twice the radius
        { -25, 0, "move 1.57 0.50", -25, 0 }, // left at half the radius
        { 0, 20, "move 3.14 0.40", 0, 20 }, // below
        { 60, 80, "move -2.50 1.00", 30, 40 }, // beyond, on a diagonal: scaled
        { -12, -16, "move 0.64 0.40", -12, -16 }, // inside, on a diagonal
    };
    for (const auto& c : cases) {
        const auto [report, knob] = stickAt(c.dx, c.dy);
        EXPECT_EQ(report, c.report) << c.dx << "," << c.dy;
        EXPECT_NEAR(knob.first, kThumbHome + c.knobX, 1) << c.dx << "," << c.dy;
        EXPECT_NEAR(knob.second, kThumbHome + c.knobY, 1) << c.dx << "," << c.dy;
        EXPECT_EQ(position("mc_thumb"), std::make_pair(kThumbHome, kThumbHome));
    }
}

TEST_F(HudButtonTest, AHeldRepeatsUntilReleasedAndSlidingOffCancels)
{
    down(458, 288);
    advance(3);
    EXPECT_EQ(hud->movie().Find("mc_btn_a")->get_current_frame(), 1) << "down";
    up(458, 288);
    advance(2);
    EXPECT_EQ(buttonLines(0), (Lines{ "button 0 0", "button 1 0", "button 1 0", "button 1 0", "button 2 0" }));
    EXPECT_EQ(hud->movie().Find("mc_btn_a")->get_current_frame(), 0) << "up";

    log.lines.clear();
    down(458, 288);
    advance(1);
    moveTo(460, 290);
    advance(1);
    moveTo(300, 150);
    advance(1);
    EXPECT_EQ(buttonLines(0), (Lines{ "button 0 0", "button 1 0", "button 1 0", "button 3 0" }));
    up(300, 150);
    advance(2);
}

TEST_F(HudButtonTest, WithAAndBHeldOnlyARepeatsAndHiddenControlsRepeatNothing)
{
    down(458, 288, 0);
    down(395, 300, 1);
    advance(3);
    EXPECT_EQ(log.only("button 1 "), (Lines{ "button 1 0", "button 1 0" }));
    EXPECT_EQ(buttonLines(1), (Lines{ "button 0 1" }));

    log.lines.clear();
    hud->ShowControls(false);
    advance(2);
    EXPECT_TRUE(log.only("button 1 ").empty());
    up(458, 288, 0);
    up(395, 300, 1);
    advance(2);
}

TEST_F(HudStickTest, ASecondFingerOnTheStickIsIgnored)
{
    down(kCentreX, kCentreY, 0);
    advance(1);
    down(kCentreX - 30, kCentreY, 1);
    advance(2);
    EXPECT_EQ(hud->GetDPadID(), 0);
    const Lines moves = log.only("move");
    EXPECT_TRUE(std::all_of(moves.begin(), moves.end(), [](const std::string& l) { return l == "move 0.00 0.00"; }));
    EXPECT_EQ(moves.size(), 3u);
}

TEST_F(HudDPadTest, WithoutInputEveryPressIsCancelledAndAMovedDPadGoesHome)
{
    down(150, 150);
    advance(1);
    EXPECT_EQ(position("mc_vpad"), std::make_pair(149, 151));
    world().m_inputReady = false;
    log.lines.clear();
    advance(1);
    // The finger's roll onto the moved d-pad is cancelled; the stick is
    // then released, not fed again.
    EXPECT_EQ(log.only("button 3"), (Lines{ "button 3 0", "button 3 1" }));
    EXPECT_EQ(position("mc_vpad"), std::make_pair(kCentreX, kCentreY));
    EXPECT_EQ(log.only("move"), Lines{}) << "the cancelled stick does not report";
}

TEST_F(HudButtonTest, AFrozenGameTapWaitOrChallengeLockCancelsPresses)
{
    for (ISkater::HudFlag flag : { ISkater::HUD_GAMEPLAY_FROZEN, ISkater::HUD_TAP_WAIT,
                                   ISkater::HUD_CHALLENGE_LOCK_DIALOG, ISkater::HUD_CHALLENGE_LOCK_INTRO }) {
        skater().m_hudFlags[flag] = true;
        log.lines.clear();
        down(458, 288);
        advance(1);
        // The finger's roll onto A and its press.
        EXPECT_EQ(buttonLines(0), (Lines{ "button 3 0", "button 3 0" })) << flag;
        up(458, 288);
        advance(2);
        skater().m_hudFlags[flag] = false;
    }
}

// A finger that went down while a box hid the controls (its touch went on
// past the box) and stays where A shows when they come back rolls over A,
// and the roll presses it.
TEST_F(HudButtonTest, AFingerDownWhileTheControlsHidePressesAWhenTheyShowUnderIt)
{
    hud->ShowControls(false);
    down(458, 288);
    advance(1);
    EXPECT_EQ(log.only("button "), Lines{ "button 0 4" }) << "the box's touch";
    hud->ShowControls(true);
    advance(2);
    EXPECT_EQ(buttonLines(0), (Lines{ "button 0 0", "button 1 0" }));
    up(458, 288);
    advance(2);
    EXPECT_EQ(last(buttonLines(0)), "button 2 0");
}

// A thumb put on the stick while a fade hides the controls steers once
// they show again.
TEST_F(HudStickTest, AThumbPutOnTheStickDuringAFadeSteersOnceTheControlsShow)
{
    hud->ShowControls(false);
    down(kCentreX, kCentreY);
    advance(2);
    EXPECT_EQ(log.only("move"), Lines{}) << "hidden, the stick reports nothing";
    hud->ShowControls(true);
    advance(1);
    moveTo(kCentreX, kCentreY - 100);
    advance(1);
    EXPECT_EQ(last(log.only("move")), "move 0.00 1.00");
    up(kCentreX, kCentreY - 100);
    advance(2);
}

TEST_F(HudButtonTest, ACancelStopsTheHeldButtonsRepeat)
{
    down(458, 288, 0);
    advance(2);
    world().m_inputReady = false;
    down(395, 300, 1);
    advance(1);
    log.lines.clear();
    advance(2);
    EXPECT_EQ(log.only("button 1 "), Lines{});
    up(458, 288, 0);
    up(395, 300, 1);
    advance(2);
}

TEST_F(HudButtonTest, TheFrozenGameThawsAtTheFirstEventWithoutANewTouch)
{
    skater().m_hudFlags[ISkater::HUD_GAMEPLAY_FROZEN] = true;
    down(458, 288);
    advance(1);
    EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_GAMEPLAY_FROZEN]);
    up(458, 288);
    advance(1);
    EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_GAMEPLAY_FROZEN]);
}

TEST_F(HudButtonTest, TheMenuButtonReleasesOutsideTheChallengeDialog)
{
    tap(465, 35);
    EXPECT_EQ(buttonLines(2), Lines{ "button 2 2" });
    skater().m_hudFlags[ISkater::HUD_CHALLENGE_DIALOG] = true;
    log.lines.clear();
    tap(465, 35);
    EXPECT_EQ(buttonLines(2), Lines{});
}

// The start button (the pad's C) means nothing to a ride: hidden, it takes
// no touch, which goes to the "anywhere" button instead.
TEST_F(HudButtonTest, TheHiddenStartButtonTakesNoTouch)
{
    tap(330, 302);
    EXPECT_EQ(buttonLines(3), Lines{});
    EXPECT_EQ(buttonLines(4), (Lines{ "button 0 4", "button 2 4" }));
}

TEST_F(HudButtonTest, ATouchElsewhereIsTheAnywhereButtonAndClearsTheItemBannerGuard)
{
    skater().m_hudFlags[ISkater::HUD_ITEM_BANNER_GUARD] = true;
    down(300, 100);
    advance(1);
    EXPECT_EQ(buttonLines(4), Lines{ "button 0 4" });
    EXPECT_TRUE(skater().m_hudFlags[ISkater::HUD_ITEM_BANNER_GUARD]);
    advance(1);
    EXPECT_EQ(buttonLines(4), (Lines{ "button 0 4", "button 2 4" }));
    EXPECT_FALSE(skater().m_hudFlags[ISkater::HUD_ITEM_BANNER_GUARD]);
    up(300, 100);
    advance(1);
}

TEST_F(HudStickTest, ARollOutKeepsTheStickButReportsOneRelease)
{
    down(kCentreX, kCentreY);
    advance(1);
    moveTo(kCentreX + 1, kCentreY);
    advance(1);
    log.lines.clear();
    moveTo(kCentreX, kCentreY - 120);
    advance(1);
    EXPECT_EQ(log.only("release"), Lines{ "release 0.00 0.00" });
    EXPECT_TRUE(hud->isTouchingDPad());
    EXPECT_EQ(log.only("move"), Lines{ "move 0.00 1.00" });
    advance(1);
    EXPECT_EQ(log.only("release").size(), 1u);
    up(kCentreX, kCentreY - 120);
    advance(2);
    EXPECT_FALSE(hud->isTouchingDPad());
    EXPECT_EQ(last(log.lines), "release 0.00 0.00");
}

TEST_F(HudDPadTest, TheDPadFollowsANewTouchInItsStartZone)
{
    const struct
    {
        int x, y;
        bool flipped;
        std::pair<int, int> centre;
    } cases[] = {
        { 100, 40, false, { 95, 235 } }, // above the zone
        { 300, 200, false, { 95, 235 } }, // right of it
        { 150, 150, false, { 149, 151 } }, // moved under the touch
        { 230, 60, false, { 228, 100 } }, // clamped
        { 150, 150, true, { 95, 235 } }, // controls flipped
    };
    for (const auto& c : cases) {
        m_app.m_leftHanded = c.flipped;
        down(c.x, c.y);
        advance(1);
        EXPECT_EQ(position("mc_vpad"), c.centre) << c.x << "," << c.y;
        up(c.x, c.y);
        advance(2);
        EXPECT_EQ(position("mc_vpad"), std::make_pair(kCentreX, kCentreY)) << "a lifted touch sends it home";
    }
}

// Between two frames the d-pad's finger lifts and a new one lands in the
// same touch slot, so no release comes between them: the slot's first point
// tells the new touch from the old, and the d-pad moves under it with the
// stick and knob centred (the old finger's deflection is not reported on),
// or goes home when it lands outside the start zone.
TEST_F(HudDPadTest, ANewFingerInTheDPadsSlotBetweenFramesIsANewTouch)
{
    down(150, 150);
    advance(1);
    moveTo(180, 150);
    advance(1);
    ASSERT_EQ(position("mc_vpad"), std::make_pair(149, 151));
    ASSERT_EQ(last(log.only("move")), "move -1.54 0.62"); // pushed right

    up(180, 150);
    down(100, 200);
    advance(1);
    EXPECT_EQ(position("mc_vpad"), std::make_pair(100, 200));
    EXPECT_TRUE(hud->isTouchingDPad());
    EXPECT_EQ(last(log.only("move")), "move 0.00 0.00");
    EXPECT_EQ(position("mc_thumb"), std::make_pair(kThumbHome, kThumbHome));

    up(100, 200);
    down(300, 200);
    advance(2);
    EXPECT_EQ(position("mc_vpad"), std::make_pair(kCentreX, kCentreY));
    EXPECT_FALSE(hud->isTouchingDPad());
    EXPECT_EQ(last(log.lines), "release 0.00 0.00");
    up(300, 200);
    advance(2);
}

TEST_F(HudDPadTest, WithTheControlsFlippedTheDPadWorksAtHome)
{
    m_app.m_leftHanded = true;
    EXPECT_EQ(stickAt(0, -100).first, "move 0.00 1.00");
    EXPECT_EQ(position("mc_vpad"), std::make_pair(kCentreX, kCentreY));
}

TEST_F(HudDPadTest, SwitchingTheMovingOptionOffSendsTheDPadHome)
{
    down(150, 150);
    advance(1);
    ASSERT_EQ(position("mc_vpad"), std::make_pair(149, 151));
    hud->m_movingDPadEnabled = false;
    advance(1);
    EXPECT_EQ(position("mc_vpad"), std::make_pair(kCentreX, kCentreY));
    up(150, 150);
    advance(2);
}

TEST_F(HudDPadTest, HidingTheControlsSendsTheDPadHomeAndReleasesTheStick)
{
    down(150, 150);
    advance(1);
    hud->HideControls();
    EXPECT_FALSE(hud->movie().Find("btn_dpad")->get_visible());
    EXPECT_EQ(position("mc_vpad"), std::make_pair(kCentreX, kCentreY));
    advance(1);
    EXPECT_FALSE(hud->isTouchingDPad());
    up(150, 150);
    advance(2);
}

} // namespace
