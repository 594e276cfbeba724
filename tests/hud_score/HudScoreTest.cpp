// The HUD's combo and score arithmetic, its trophies, timed tricks, the
// timer and the balance meter, on the sample "Tricks.swf" with the engine
// clock set by the test.
#include "support/HudFixture.h"

#include "Core/Application.h"
#include "Game/Challenge/HighScoreChallenge.h"
#include "Game/World/World.h"

#include <climits>
#include <functional>

namespace {

// The three ids share 5 in their upper half and differ in the low 16 bits: 0, 24 and 38. The first
// is shown as "Ollie" and the second as "50-50 Grind".
constexpr int kOllie = 5 << 16;
constexpr int kFiftyFifty = (5 << 16) | 24;
constexpr int kAnyGrind = (5 << 16) | 38;

// At namespace scope so that the listener, a lambda without captures, can append to it. It
// outlives a test, so SetUp empties it.
std::vector<int> s_trophies;

class HudScoreTest : public hudtest::HudTest
{
protected:
    // The log is cleared after initHud, so movieCalls() in a test holds what the test itself
    // caused and not the calls of the HUD's opening.
    void SetUp() override
    {
        HudTest::SetUp();
        s_trophies.clear();
        Application::s_trophyListener = [](int id) { s_trophies.push_back(id); };
        World::GetInstance().m_gameMode = World::MODE_CAREER;
        initHud();
        clearCalls();
    }
    // The World is one shared instance, so a mode left at free ride would carry over into the next
    // test. A set unlock flag would likewise keep its trophy from being reported.
    void TearDown() override
    {
        World::GetInstance().m_gameMode = World::MODE_CAREER;
        std::fill(std::begin(m_app.m_trophyUnlocked), std::end(m_app.m_trophyUnlocked), 0);
        HudTest::TearDown();
    }

    // The engine clock moves on without a frame.
    static void wait(int ms) { engine::os::Timer::setTime(engine::os::Timer::getTime() + engine::u32(ms)); }
    void clearCalls() { hud->SetFlashVariable("calls", ""); }
};

// A combo is worth the sum of its tricks' points times their number: (100 + 200 + 300) * 3 =
// 1,800. "currScore" shows that product, and "hiScore" shows the total with the bonus from
// MultBonus added. The cases run one after another on the same HUD.
TEST_F(HudScoreTest, LandedCombosBankTheirScoreAndUnlockTheScoreTrophies)
{
    // Declared out here because a case receives just the HUD and the skater; the last case fills
    // it in through its capture, and the checks after the loop read it.
    HighScoreChallenge* challenge = nullptr;
    const struct
    {
        const char* name;
        std::function<void(HudMenu&, FakeSkater&)> play;
        const char* currScore;
        const char* hiScore;
        std::vector<int> trophies;
    } cases[] = {
        { "three tricks",
          [](HudMenu& h, FakeSkater&) {
              for (int p : { 100, 200, 300 })
                  h.Push_move(kOllie, p, false);
              h.Landed_trick(0);
          },
          "1,800",
          "1,800",
          {} },
        { "a grind of 50 a second held 4.5 s",
          [](HudMenu& h, FakeSkater&) {
              // 50 a second * 4.5 s = 225. No frame runs during the wait, so the landing itself
              // has to work out the points from the clock.
              h.Push_move(kFiftyFifty, 50, true);
              wait(4500);
              h.Landed_trick(0);
          },
          "225",
          "225",
          { 8 } },
        { "the same on a trick that is no grind",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kAnyGrind, 50, true);
              wait(4500);
              h.Landed_trick(0);
          },
          "225",
          "225",
          {} },
        { "29999",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kOllie, 29999, false);
              h.Landed_trick(0);
          },
          "29,999",
          "29,999",
          {} },
        { "30000",
          [](HudMenu& h, FakeSkater&) {
              // Trophy 9 includes its limit: 30,000 unlocks it, while the 29,999 of the case
              // before does not.
              h.Push_move(kOllie, 30000, false);
              h.Landed_trick(0);
          },
          "30,000",
          "30,000",
          { 9 } },
        { "a grind held 4.5 s at speed 300",
          [](HudMenu& h, FakeSkater& s) {
              // Trophy 5 goes by speed and time held: 300 * 4.5 = 1,350, against 250 * 5 = 1,250
              // in the next case, which is exactly the limit and not enough. On that case's scale
              // of 25 this one reaches 27.
              s.m_speed = 300;
              h.Push_move(kFiftyFifty, 10, true);
              wait(4500);
              h.Landed_trick(0);
          },
          "45",
          "45",
          { 5 } },
        { "exactly 25 falls short",
          [](HudMenu& h, FakeSkater& s) {
              s.m_speed = 250;
              h.Push_move(kFiftyFifty, 10, true);
              wait(5000);
              h.Landed_trick(0);
          },
          "50",
          "50",
          {} },
        { "a bonus counts a running grind's points so far",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kOllie, 100, false);
              h.Push_move(kAnyGrind, 100, true);
              wait(2000);
              // The bonus is taken from the points at the moment of the call: the ollie's 100 and
              // the grind's 100 * 2 s make 300, and a factor of 2 adds 300 once more. The combo is
              // 300 * 2 tricks = 600, so the total is 900.
              h.MultBonus(2.0f, 0.0f);
              h.Landed_trick(0);
          },
          "600",
          "900",
          {} },
        { "but not those of a paused one",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kOllie, 100, false);
              h.Push_move(kAnyGrind, 100, true);
              wait(1000);
              // The paused grind keeps its 100 points for the combo, (100 + 100) * 2 = 400, but
              // the bonus sees the ollie's 100 alone, which gives 500.
              h.PauseTimedTrick();
              h.MultBonus(2.0f, 0.0f);
              h.Landed_trick(0);
          },
          "400",
          "500",
          {} },
        { "a bonus on top",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kOllie, 500, false);
              // A factor of 4 adds three times the points, 1,500, to the 500 of the combo. The
              // bonus shows in the total and not in the combo's own score.
              h.MultBonus(4.0f, 0.0f);
              h.Landed_trick(0);
          },
          "500",
          "2,000",
          {} },
        { "a landing bonus counts once per trick",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kOllie, 100, false);
              h.Push_move(kOllie, 100, false);
              // The 50 is multiplied along with the tricks: (100 + 100 + 50) * 2 = 500.
              h.Landed_trick(50);
          },
          "500",
          "500",
          {} },
        { "a bail ends a grind with nothing",
          [](HudMenu& h, FakeSkater& s) {
              s.m_speed = 1000;
              h.Push_move(kFiftyFifty, 100, true);
              wait(5000);
              // Speed and time here are well past what trophy 5 asks for, so the empty list shows
              // that a bail drops the grind's trophies together with its points.
              h.Bail();
              h.Landed_trick(0);
          },
          "0",
          "0",
          {} },
        { "a reset clears the combo",
          [](HudMenu& h, FakeSkater&) {
              h.Push_move(kOllie, 100, false);
              h.ResetScore();
              h.Landed_trick(0);
          },
          "0",
          "0",
          {} },
        { "outside a score challenge the total is the last combo",
          [](HudMenu& h, FakeSkater&) {
              // The 700 is there to be replaced: without a challenge on the skater, landing sets
              // the total instead of adding to it.
              h.m_totalScore = 700;
              h.Push_move(kOllie, 100, false);
              h.Landed_trick(0);
          },
          "100",
          "100",
          {} },
        { "in a score challenge the total grows to its cap, then the bonus",
          [&challenge](HudMenu& h, FakeSkater& s) {
              challenge = new HighScoreChallenge(5000, 60000);
              s.m_challenge = challenge;
              // Ten below the cap, the combo's 100 fills the total up to 9,999,999. The bonus of
              // 100 is added after the cap is applied, so the shown total may pass it: 10,000,099.
              h.m_totalScore = HudMenu::kMaxTotal - 10;
              h.Push_move(kOllie, 100, false);
              h.MultBonus(2.0f, 0.0f);
              h.Landed_trick(0);
          },
          "100",
          "10,000,099",
          {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases set a speed, and one left over would count towards trophy 5 in the next.
        skater().m_speed = 0;
        s_trophies.clear();
        c.play(*hud, skater());
        EXPECT_EQ(root("currScore"), c.currScore);
        EXPECT_EQ(root("hiScore"), c.hiScore);
        EXPECT_EQ(s_trophies, c.trophies);
        // Keeps a case's combo, total and bonus out of the next one.
        hud->ResetScore();
    }
    ASSERT_NE(challenge, nullptr);
    // The challenge is credited with the combo's 100, without the bonus and without the total that
    // was there before.
    EXPECT_EQ(challenge->GetScore(), 100);
    // The skater holds a plain pointer, so it is cleared before the challenge is deleted.
    skater().m_challenge = nullptr;
    delete challenge;
}

TEST_F(HudScoreTest, AnUnlockedTrophyIsNotUnlockedAgain)
{
    m_app.m_trophyUnlocked[9] = 1;
    hud->Push_move(kOllie, 40000, false);
    hud->Landed_trick(0);
    EXPECT_TRUE(s_trophies.empty());
}

TEST_F(HudScoreTest, HugeCombosSaturateInsteadOfOverflowing)
{
    HighScoreChallenge challenge(5000, 60000);
    skater().m_challenge = &challenge;
    // The points alone add up to 3,000,000,000, beyond INT_MAX (2,147,483,647) even before they
    // are multiplied by 1,000 tricks.
    for (int i = 0; i < 1000; ++i)
        hud->Push_move(kOllie, 3000000, false);
    EXPECT_EQ(root("tempScore"), "2,147,483,647");
    hud->MultBonus(1e30f, 0.0f);
    hud->Landed_trick(INT_MAX);
    EXPECT_EQ(root("currScore"), "2,147,483,647");
    EXPECT_EQ(root("hiScore"), "2,147,483,647") << "the cap, then the saturated bonus";

    hud->Push_move(kFiftyFifty, 3000000, true);
    // A day is 86,400 s, so the grind is worth 259,200,000,000 points. The frame that follows
    // makes the HUD show the running score, which has to stop at INT_MAX as well.
    wait(24 * 3600 * 1000);
    advance(1);
    EXPECT_EQ(root("tempScore"), "2,147,483,647");
    hud->Landed_trick(0);
    EXPECT_EQ(root("currScore"), "2,147,483,647");
    // Two saturated combos have been added to the challenge by now, so its own sum must hold at
    // INT_MAX too.
    EXPECT_EQ(challenge.GetScore(), INT_MAX);
    skater().m_challenge = nullptr;
}

TEST_F(HudScoreTest, ACombosCallsGoInOrderWithTheTricksName)
{
    hud->Push_move(kOllie, 100, false);
    EXPECT_EQ(root("moveName"), "Ollie");
    hud->Push_move(kFiftyFifty, 20, false);
    EXPECT_EQ(root("moveName"), "50-50 Grind");
    hud->Landed_trick(0);
    hud->Bail();
    // The first trick logs three calls and the second two, since "start_combo()" comes once per
    // combo. The landing pushes the score again before "landed_trick()" and the total.
    const std::vector<std::string> expected = { "start_combo()",  "push_move()",    "push_score()",
                                                "push_move()",    "push_score()",   "push_score()",
                                                "landed_trick()", "push_hiScore()", "bail()" };
    EXPECT_EQ(movieCalls(), expected);
    clearCalls();
    hud->Push_move(kOllie, 100, false);
    EXPECT_EQ(movieCalls().front(), "start_combo()") << "a new combo starts again";
}

TEST_F(HudScoreTest, TheTutorialChangesNothing)
{
    skater().m_hudFlags[ISkater::HUD_TUTORIAL] = true;
    hud->Push_move(kOllie, 100, false);
    hud->UpdateComboScore(5);
    hud->Landed_trick(10);
    hud->Push_HighScore(99);
    EXPECT_TRUE(movieCalls().empty());
    // With the flag cleared, landing shows 0: the trick pushed during the tutorial was not kept in
    // secret and counted later.
    skater().m_hudFlags[ISkater::HUD_TUTORIAL] = false;
    hud->Landed_trick(0);
    EXPECT_EQ(root("currScore"), "0");
}

TEST_F(HudScoreTest, FreeRideShowsAndSavesTheBestCombo)
{
    World::GetInstance().m_gameMode = World::MODE_FREE_RIDE;
    skater().m_bestCombo = 5000;
    // The argument is ignored in free ride; the skater's best combo of 5,000 is shown in its
    // place.
    hud->Push_HighScore(123);
    EXPECT_EQ(root("hiScore"), "5,000");
    hud->Push_move(kOllie, 1800, false);
    hud->Landed_trick(0);
    EXPECT_EQ(root("hiScore"), "5,000");
    hud->Push_move(kOllie, 6000, false);
    hud->Landed_trick(0);
    EXPECT_EQ(root("hiScore"), "6,000");
    // One save for two landings: the 1,800 stayed below the best, and the 6,000 replaced it.
    EXPECT_EQ(skater().m_calls, std::vector<std::string>{ "save best combo 6000" });
}

TEST_F(HudScoreTest, ARunningGrindTicksEachFrameAndAPauseShiftsItsStart)
{
    hud->Push_move(kFiftyFifty, 100, true);
    const int start = hud->m_timedStart;
    clearCalls();
    advance(3);
    EXPECT_EQ(movieCalls(), std::vector<std::string>(3, "push_score()"));
    // Three frames of 33 ms are 99 ms, worth 9.9 points, and the fraction is dropped.
    EXPECT_EQ(root("tempScore"), "9") << "99 ms at 100 a second";

    hud->PauseTimedTrick();
    clearCalls();
    advance(60); // 1980 ms
    wait(20);
    EXPECT_TRUE(movieCalls().empty());
    hud->ResumeTimedTrick();
    // The pause lasted 60 * 33 + 20 = 2,000 ms. Moving the start on by as much leaves the elapsed
    // time at 99 ms, so the score is still 9 when the grind stops.
    EXPECT_EQ(hud->m_timedStart, start + 2000);
    hud->StopTimedTrick();
    EXPECT_EQ(root("tempScore"), "9");
}

TEST_F(HudScoreTest, ShowScoreWaitsForAChallengesResult)
{
    // Without the challenge result flag this call logs nothing; the one "show_scoreboard()"
    // expected below belongs to the second call.
    hud->ShowScore();
    skater().m_hudFlags[ISkater::HUD_CHALLENGE_RESULT] = true;
    hud->ShowScore();
    hud->HideScore();
    EXPECT_EQ(movieCalls(), (std::vector<std::string>{ "show_scoreboard()", "push_score()", "hide_scoreboard()" }));
}

TEST_F(HudScoreTest, TheTimerShowsItsSecondsOnceShown)
{
    hud->setTimer(75);
    hud->ShowTimer(true);
    hud->ShowTimer(true);
    EXPECT_EQ(root("tutActive"), "false");
    EXPECT_EQ(root("showTimer"), "1");
    advance(1);
    EXPECT_EQ(root("timerValue"), "1:15");
    hud->ShowTimer(false);
    hud->KillTimer();
    // The repeated ShowTimer(true) adds no call, and "push_timer()" comes from the frame. Hiding
    // goes through "show_timer()" again, so the movie function alone doesn't tell showing from
    // hiding.
    EXPECT_EQ(movieCalls(),
              (std::vector<std::string>{ "show_timer()", "push_timer()", "show_timer()", "remove_timer()" }));
}

TEST_F(HudScoreTest, TheBalanceMeterTakesItsSidesAndBar)
{
    swfplayer::character* meter = hud->movie().Find("mc_balance");
    EXPECT_FALSE(meter->get_visible());
    // The flag picks the orientation, true for "vert" and false for "horz"; the two numbers are
    // the frames of the left and right side clips. The meter stays hidden until ShowBalance.
    hud->InitBalance(true, 2, 4);
    hud->ShowBalance();
    EXPECT_EQ(root("balance_ori"), "vert");
    EXPECT_EQ(root("balance_val"), "50");
    EXPECT_EQ(hud->movie().Find("mc_left_side")->get_current_frame(), 2);
    EXPECT_EQ(hud->movie().Find("mc_right_side")->get_current_frame(), 4);
    EXPECT_TRUE(meter->get_visible());
    hud->UpdateBalance(63);
    EXPECT_EQ(hud->movie().Find("mc_bar")->get_current_frame(), 63);
    hud->InitBalance(false, 1, 1);
    EXPECT_EQ(root("balance_ori"), "horz");
    hud->HideBalance();
    EXPECT_FALSE(meter->get_visible());
}

} // namespace
