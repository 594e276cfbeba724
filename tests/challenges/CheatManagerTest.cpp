// The developer cheats over a scripted pad and touch screen: dormant unless
// enabled in a developer run, armed by the gesture, fired by a sequence.
// The gesture's rectangles and the sequences are read from the classes.

#include "ChallengeFixture.h"

#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"

namespace challengetest {
namespace {

using Pad = COnFootControlHandler;

// Starts each test with the cheats enabled but not yet armed. The helpers build on one another:
// Arm makes the whole gesture out of TouchRect and Touch, Enter feeds a sequence through Release,
// and they all reach the manager through Step, so clock and updates move together.
class CheatManagerTest : public ChallengeTest
{
protected:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        Application& app = Application::GetInstance();
        app.m_controlManager = &pad;
        app.m_touchScreen = &screen;
        pad.setTarget(&skater);
        // Set on the class and not on the manager, so the value outlasts a test and has to be set
        // again here. It comes before Enable, which has no effect outside a developer run.
        CheatManager::SetDeveloperRun(true);
        cheats.Init();
        cheats.Enable(true);
    }
    void TearDown() override
    {
        // The pad and the screen are members of this fixture, so the application must let go of
        // them before they are destroyed.
        Application& app = Application::GetInstance();
        app.m_controlManager = nullptr;
        app.m_touchScreen = nullptr;
        ChallengeTest::TearDown();
    }

    // One update 33 ms after the last; button releases last one update, as
    // the pad keeps them while the cheats are armed.
    void Step()
    {
        // The clock moves before the update, so the update already sees the new time. Release
        // counts on this order.
        clock.Advance(33);
        cheats.update(1.0 / 30.0);
        // Cleared by hand so that one Release of a button gives one input and not another at each
        // later update.
        pad.GetActiveHandler()->m_justReleased = 0;
    }
    void Touch(float x, float y)
    {
        // The finger's landing and its lifting each get an update of their own; without the first
        // Step the cheats would never see the screen touched.
        screen.touchBegan(Point2D<short>(static_cast<short>(x), static_cast<short>(y)), 0);
        Step();
        screen.touchEnded(Point2D<short>(), 0);
        Step();
    }
    // A touch of the gesture's rectangle at `step`: its centre, or a corner
    // (1 upper left, 2 lower right).
    void TouchRect(int step, int corner = 0)
    {
        // The touched point is the middle of `from` and `to`. For a rectangle from X 10 to 30,
        // corner 0 keeps both ends and gives 20, corner 1 makes both ends 10 and corner 2 makes
        // both ends 30, so the corners are hit exactly, apart from the fraction Touch cuts off.
        const engine::core::rect<float>& r = CheatManager::GetArmingRect(step);
        const engine::core::vector2d<float>& from = corner == 2 ? r.LowerRightCorner : r.UpperLeftCorner;
        const engine::core::vector2d<float>& to = corner == 1 ? r.UpperLeftCorner : r.LowerRightCorner;
        Touch((from.X + to.X) / 2, (from.Y + to.Y) / 2);
    }
    // A `from` above 0 makes only the rest of the gesture, which shows whether earlier steps still
    // count.
    void Arm(int corner = 0, int from = 0)
    {
        for (int step = from; step < CheatManager::kArmingSteps; ++step)
            TouchRect(step, corner);
    }
    // The input released on the pad, seen by the next update.
    void Release(int key)
    {
        // Buttons are released through bits, directions through a time. The directions' times are
        // indexed from KEY_UP, so the direction keys must be consecutive and in the order of
        // m_releaseTime. The time set is 33 ms ahead because Step advances the clock by that much
        // before it updates: the release falls exactly on the update that first sees it.
        Pad& handler = *pad.GetActiveHandler();
        switch (key) {
        case Cheat::KEY_A:
            handler.m_justReleased |= Pad::PAD_A;
            break;
        case Cheat::KEY_B:
            handler.m_justReleased |= Pad::PAD_B;
            break;
        default:
            handler.m_releaseTime[key - Cheat::KEY_UP] = clock.Now() + 33;
        }
        Step();
    }
    // Inputs `from` to `to` (excluded) of the cheat's sequence, each given
    // time for the pad's release window to pass.
    void Enter(const Cheat& cheat, int from = 0, int to = Cheat::kSequenceLength)
    {
        // Each input takes four updates: the one in Release and three more, 99 ms, in which a
        // direction's release grows old. Without them the next input could meet the last one still
        // reported.
        for (int i = from; i < to; ++i) {
            Release(cheat.GetSequence()[i]);
            for (int step = 0; step < 3; ++step)
                Step();
        }
    }
    // The index follows the order in which Init makes the cheats, which the test of their names
    // pins down.
    const Cheat& Nth(int n) const { return *cheats.GetCheats()[static_cast<size_t>(n)]; }

    CControlManager pad;
    TouchScreenIPhone screen{ 0.0f, 0.0f, 480.0f, 320.0f };
    CheatManager cheats;
};

TEST_F(CheatManagerTest, FiveDifferentSequencesOfFourInputs)
{
    const std::vector<std::string> names = { "Win challenge", "Show outro", "Unlock All", "Unlock Generic Characters",
                                             "Debug replay" };
    ASSERT_EQ(cheats.GetCheats().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Nth(int(i)).GetName(), names[i]);
        // Comparing each cheat only with those before it covers every pair once, ten pairs for
        // five cheats.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(std::equal(Nth(int(i)).GetSequence(), Nth(int(i)).GetSequence() + Cheat::kSequenceLength,
                                    Nth(int(j)).GetSequence()))
                << names[i] << " and " << names[j];
    }
    // SetUp has already called Init, so this is the second call on the same manager.
    cheats.Init();
    EXPECT_EQ(cheats.GetCheats().size(), names.size()) << "made once";
}

TEST_F(CheatManagerTest, DormantOutsideADeveloperRunOrUntilEnabled)
{
    const struct
    {
        const char* what;
        bool developer;
        std::vector<bool> enables;
    } cases[] = {
        { "enabled outside a developer run", false, { true } },
        { "never enabled", true, {} },
        { "enabled, then not", true, { true, false } },
    };
    for (const auto& c : cases) {
        CheatManager::SetDeveloperRun(c.developer);
        // Each case has a manager of its own, so nothing SetUp did to the fixture's manager can
        // enable it.
        CheatManager dormant;
        dormant.Init();
        for (bool on : c.enables)
            dormant.Enable(on);
        Application::GetInstance().m_cheatManager = &dormant;
        // The gesture is spelled out here because Touch and Step update the fixture's manager and
        // not this one.
        for (int step = 0; step < CheatManager::kArmingSteps; ++step) {
            const engine::core::rect<float>& r = CheatManager::GetArmingRect(step);
            screen.touchBegan(Point2D<short>(short(r.UpperLeftCorner.X), short(r.UpperLeftCorner.Y)), 0);
            dormant.update(0.0);
            screen.touchEnded(Point2D<short>(), 0);
            dormant.update(0.0);
        }
        EXPECT_FALSE(dormant.IsEnabled() || dormant.IsCheatOn()) << c.what;
        // The manager is local to the loop's body, so the pointer must go before the iteration
        // ends.
        Application::GetInstance().m_cheatManager = nullptr;
    }
}

TEST_F(CheatManagerTest, TheGestureArmsAndAStrayTouchOfItsAreaStartsItOver)
{
    const engine::core::rect<float>& area = CheatManager::GetArmingArea();
    // Gives a point inside the area but outside the rectangle expected at `step`. With an area
    // from X 0 to 100, a rectangle from 40 to 60 gives 0, and one from 0 to 20 gives 100. This
    // needs a rectangle narrower than the area.
    const auto strayFrom = [&area](int step) {
        const engine::core::rect<float>& expected = CheatManager::GetArmingRect(step);
        const float x =
            expected.UpperLeftCorner.X > area.UpperLeftCorner.X ? area.UpperLeftCorner.X : area.LowerRightCorner.X;
        return Point2D<short>(static_cast<short>(x), static_cast<short>(expected.UpperLeftCorner.Y));
    };
    const struct
    {
        const char* what;
        std::function<void()> spoil;
        int interrupted; // the step the spoil interrupted
    } cases[] = {
        { "a stray touch of the area",
          [&] {
              TouchRect(0);
              TouchRect(1);
              Touch(strayFrom(2).x, strayFrom(2).y);
          },
          2 },
        { "a touch that slides out of its rectangle",
          [&] {
              TouchRect(0);
              // The touch begins where it should and gets an update there, so it is the move that
              // spoils the step and not the landing.
              screen.touchBegan(Point2D<short>(static_cast<short>(CheatManager::GetArmingRect(1).UpperLeftCorner.X),
                                               static_cast<short>(CheatManager::GetArmingRect(1).UpperLeftCorner.Y)),
                                0);
              Step();
              screen.touchMoved(strayFrom(1), 0);
              Step();
              screen.touchEnded(Point2D<short>(), 0);
              Step();
          },
          1 },
        { "the cheats disabled and enabled again",
          [&] {
              TouchRect(0);
              TouchRect(1);
              cheats.Enable(false);
              cheats.Enable(true);
          },
          2 },
    };
    // Finishing the gesture from the interrupted step would arm the cheats if the spoil had been
    // ignored, so it must not. The full gesture after it must, which shows that the failed rest
    // left nothing behind. Disabling and enabling then disarms the manager for the next case.
    for (const auto& c : cases) {
        c.spoil();
        Arm(0, c.interrupted);
        EXPECT_FALSE(cheats.IsCheatOn()) << c.what;
        Arm();
        EXPECT_TRUE(cheats.IsCheatOn()) << c.what;
        cheats.Enable(false);
        cheats.Enable(true);
    }

    Arm(0, 0);
    Touch(480.0f, 320.0f);
    Step();
    EXPECT_TRUE(cheats.IsCheatOn()) << "updates without input and touches away from the area keep it armed";
    for (int corner : { 1, 2 }) {
        cheats.Enable(false);
        cheats.Enable(true);
        Arm(corner);
        EXPECT_TRUE(cheats.IsCheatOn()) << "edges included: corner " << corner;
    }
}

TEST_F(CheatManagerTest, EachSequenceFiresItsCheatOnceThenTheGestureIsNeededAgain)
{
    for (const auto& each : cheats.GetCheats()) {
        const Cheat& cheat = *each;
        Arm();
        log.Take();
        host.m_sound.m_calls.clear();
        // All inputs but the last must pass without any event and leave the cheats armed, so that
        // the events below can only come from the last one.
        Enter(cheat, 0, Cheat::kSequenceLength - 1);
        EXPECT_EQ(log.Take(), Lines{}) << cheat.GetName();
        EXPECT_TRUE(cheats.IsCheatOn()) << cheat.GetName();
        Enter(cheat, Cheat::kSequenceLength - 1);
        EXPECT_EQ(log.Take(), (Lines{ "46", "47" })) << cheat.GetName();
        EXPECT_EQ(skater.m_alertText, "Cheat activated: " + std::string(cheat.GetName()) + "\n");
        EXPECT_EQ(host.m_sound.m_calls, Lines{ "playEx -1 loop=0 gain=1 fade=0 pitch=1" }) << cheat.GetName();
        EXPECT_FALSE(cheats.IsCheatOn()) << cheat.GetName();

        // The sequence is given again without the gesture. The 100 updates of a thirtieth of a
        // second last more than three seconds, enough for the alert to run out, so its hiding,
        // "48", is the only line. It also leaves no alert over for the next cheat.
        Enter(cheat);
        for (int step = 0; step < 100; ++step)
            Step();
        EXPECT_EQ(log.Take(), Lines{ "48" }) << cheat.GetName() << ": fires only after the gesture again";
    }
}

// A tap while a direction is held is no tap elsewhere.
TEST_F(CheatManagerTest, HeldDirectionsNeitherAdvanceNorReset)
{
    const Cheat& cheat = Nth(0);
    Arm();
    Enter(cheat, 0, 2);
    const int holds[] = { Pad::PAD_DIRECTIONS, Pad::PAD_UP | Pad::PAD_ANYWHERE, Pad::PAD_DOWN | Pad::PAD_ANYWHERE,
                          Pad::PAD_LEFT | Pad::PAD_ANYWHERE, Pad::PAD_RIGHT | Pad::PAD_ANYWHERE };
    for (int pressed : holds) {
        // Step clears the released buttons but not the pressed ones, so the hold lasts through all
        // five updates and has to be ended by hand below.
        pad.GetActiveHandler()->m_pressed = static_cast<uint16_t>(pressed);
        for (int step = 0; step < 5; ++step)
            Step();
    }
    pad.GetActiveHandler()->m_pressed = 0;
    // Two inputs were entered before the holds. The remaining two must still complete the
    // sequence.
    EXPECT_EQ(cheat.GetProgress(), 2);
    Enter(cheat, 2);
    EXPECT_EQ(log.Take(), (Lines{ "46", "47" }));
}

// A direction stays released on the pad for a while: it counts once.
TEST_F(CheatManagerTest, ADirectionSeenReleasedOverSeveralUpdatesCountsOnce)
{
    // The second input has to differ from the first: a release counted twice would then be a wrong
    // input, and not pass for progress.
    const Cheat* withRepeat = nullptr;
    for (const auto& cheat : cheats.GetCheats()) {
        if (cheat->GetSequence()[0] >= Cheat::KEY_UP && cheat->GetSequence()[1] != cheat->GetSequence()[0])
            withRepeat = cheat.get();
    }
    ASSERT_NE(withRepeat, nullptr);
    Arm();
    Release(withRepeat->GetSequence()[0]);
    Step();
    EXPECT_EQ(withRepeat->GetProgress(), 1);
    EXPECT_TRUE(cheats.IsCheatOn());
}

TEST_F(CheatManagerTest, AWrongInputOrATapElsewhereDisarms)
{
    // Walks up the keys until it finds one that begins no sequence, since only such a key is wrong
    // for every cheat as a first input. The assertion stops the test if the search runs past
    // KEY_RIGHT.
    int unused = Cheat::KEY_A;
    const auto& all = cheats.GetCheats();
    while (std::any_of(all.begin(), all.end(), [unused](const auto& c) { return c->GetSequence()[0] == unused; }))
        ++unused;
    ASSERT_LE(unused, Cheat::KEY_RIGHT) << "an input no sequence begins with";
    Arm();
    Release(unused);
    EXPECT_FALSE(cheats.IsCheatOn()) << "no cheat in progress";

    // Here one cheat is under way, so the tap must both disarm the manager and take back the
    // cheat's progress.
    Arm();
    Enter(Nth(1), 0, 1);
    // No direction bit goes with it, unlike in the holds that are ignored.
    pad.GetActiveHandler()->m_pressed = Pad::PAD_ANYWHERE;
    Step();
    pad.GetActiveHandler()->m_pressed = 0;
    EXPECT_FALSE(cheats.IsCheatOn()) << "a tap elsewhere";
    EXPECT_EQ(Nth(1).GetProgress(), 0);
}

TEST_F(CheatManagerTest, TheAlertHidesThreeSecondsAfterACheatFires)
{
    Arm();
    Enter(Nth(4), 0, Cheat::kSequenceLength - 1);
    // Release makes one update, whereas Enter would add three more and use up some of the alert's
    // time before the count begins.
    Release(Nth(4).GetSequence()[Cheat::kSequenceLength - 1]);
    log.Take();
    int steps = 0;
    // Three seconds in thirtieths are 90 updates, with one either way for rounding. The clock
    // stands still here, so the alert must run on the seconds passed to update. The limit of 200
    // ends the loop if the timer never does.
    while (cheats.GetAlertTimer() > 0.0f && steps < 200) {
        EXPECT_EQ(log.Take(), Lines{}) << steps;
        cheats.update(1.0 / 30.0);
        ++steps;
    }
    EXPECT_NEAR(steps, 90, 1);
    EXPECT_EQ(log.Take(), Lines{ "48" });
}

} // namespace
} // namespace challengetest
