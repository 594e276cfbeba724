// The control manager: its script queries with their hold timers, the
// release windows, the click of "IsJustPressAnywhere", and its answers
// before a skater is given.

#include "PadFixture.h"

#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "support/TestResourceRegistry.h"

namespace padtest {
namespace {

constexpr int kKeyL = 0x4C; // button A

// Fills two opposite flags from one value, so an event is either a press or a release.
EvKeyboard Key(int code, bool pressed)
{
    return EvKeyboard(0, code, pressed, !pressed, false, false, false);
}

TEST_F(PadTest, AnswersNothingBeforeASkaterIsGiven)
{
    // Make() creates the skater without handing it to the pad; the other tests use Steer() for
    // that.
    Skater& skater = Make();
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
    Raise(EvStickMove(0.0f, 1.0f));
    m_pad.Update(0);
    EXPECT_EQ(m_pad.GetActiveHandler(), nullptr);
    EXPECT_FALSE(m_pad.IsHoldingA());
    EXPECT_FALSE(m_pad.IsPressingUp());
    EXPECT_FALSE(m_pad.IsJustReleasedUp());
    EXPECT_EQ(m_pad.GetIntensity(), 0.0f);
    EXPECT_EQ(skater.m_controlUpdate[Skater::CONTROL_A], 0);
    EXPECT_EQ(skater.m_controlUpdate[Skater::CONTROL_FORWARD], 0);
    for (const char* query :
         { "IsHoldingA", "IsJustPressA", "IsPressingUp", "IsJustReleasedA", "IsJustReleasedUp", "IsJustPressAnywhere" })
        EXPECT_EQ(Ask(query), 0.0f) << query;
    // Nothing is checked after these two calls: they only have to return while there is no handler
    // to act on.
    m_pad.ReleaseAllKeys();
    m_pad.PressUp();
}

// The timer grows by the fixed step truncated to 33 ms per manager update.
TEST_F(PadTest, HoldingAForATimeAnswersFromTheEighthUpdateOfTheHold)
{
    Steer();
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
    EXPECT_EQ(Ask("IsHoldingA"), 1.0f) << "no time: any hold";
    for (int update = 1; update <= 9; ++update) {
        m_pad.Update(0);
        // Seven updates make 231 ms and eight make 264, so a hold of 250 is first met at the
        // eighth. Asking for exactly 264 changes at the same update, which shows that the limit
        // itself counts.
        const float expected = update >= 8 ? 1.0f : 0.0f;
        EXPECT_EQ(Eval(*m_skater, PadAsk("IsHoldingA", { N(250) })), expected) << update;
        EXPECT_EQ(Eval(*m_skater, PadAsk("IsHoldingA", { N(264) })), expected) << "264 ms is 8 steps";
        // If the positional 9999 were used, the answer would stay 0 for the whole loop, as nine
        // updates reach only 297 ms.
        EXPECT_EQ(Eval(m_pad, Code::Fn("IsHoldingA", { N(9999) }, { { "time", N(250) } })), expected)
            << "the named time wins, at update " << update;
    }
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_A));
    m_pad.Update(0);
    EXPECT_EQ(m_pad.m_holdTimeA, 0);
    EXPECT_EQ(Ask("IsHoldingA"), 0.0f);
}

TEST_F(PadTest, JustReleasedALastsHalfASecondOrUntilReset)
{
    Steer();
    // The update in between lets the manager see A held before it is let go. The release gets no
    // update of its own, so callers count the window from zero.
    const auto pressAndRelease = [&] {
        Raise(Key(kKeyL, true));
        m_pad.Update(0);
        Raise(Key(kKeyL, false));
    };
    pressAndRelease();
    for (int update = 1; update <= 16; ++update) {
        m_pad.Update(0);
        // The fifteenth update stands at 495 ms and still answers, the sixteenth at 528 no longer
        // does.
        EXPECT_EQ(Ask("IsJustReleasedA"), update * 33 < 500 ? 1.0f : 0.0f) << update;
    }

    pressAndRelease();
    EXPECT_EQ(Ask("IsJustReleasedA"), 1.0f);
    Eval(*m_skater, PadAsk("ResetJustReleasedA"));
    EXPECT_EQ(Ask("IsJustReleasedA"), 0.0f);
    m_pad.Update(0);
    EXPECT_EQ(Ask("IsJustReleasedA"), 0.0f) << "until A is held again";
    pressAndRelease();
    EXPECT_EQ(Ask("IsJustReleasedA"), 1.0f);
    // The steps jump from 495 to 528 and miss the edge of the window, so the counter is set by
    // hand: one below the limit still answers, the limit itself does not.
    m_pad.m_sinceReleaseA = CControlManager::kReleaseWindowA - 1;
    EXPECT_EQ(Ask("IsJustReleasedA"), 1.0f);
    m_pad.m_sinceReleaseA = CControlManager::kReleaseWindowA;
    EXPECT_EQ(Ask("IsJustReleasedA"), 0.0f);

    // B's lasts until the next manager update.
    EXPECT_EQ(Ask("IsJustReleasedB"), 0.0f);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_B));
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_B));
    EXPECT_EQ(Ask("IsJustReleasedB"), 1.0f);
    m_pad.Update(0);
    EXPECT_EQ(Ask("IsJustReleasedB"), 0.0f);
}

// The window is real time: the fixed steps do not count.
TEST_F(PadTest, ADirectionCountsAsJustReleasedFor100MillisecondsOfClockTime)
{
    Steer();
    Raise(EvStickMove(0.0f, 1.0f));
    Raise(EvStickReleased(0.0f, 0.0f));
    // Ten updates add 330 ms of fixed steps, well over the window, but the test clock has not
    // moved and the answer must hold.
    for (int i = 0; i < 10; ++i)
        m_pad.Update(0);
    EXPECT_EQ(Ask("IsJustReleasedUp"), 1.0f);
    m_clock.Advance(99);
    EXPECT_TRUE(m_pad.IsJustReleasedUp());
    EXPECT_EQ(Ask("IsJustReleasedUp"), 1.0f);
    // This makes exactly 100 ms, which is already outside the window.
    m_clock.Advance(1);
    EXPECT_FALSE(m_pad.IsJustReleasedUp());
    EXPECT_EQ(Ask("IsJustReleasedUp"), 0.0f);
    EXPECT_EQ(Ask("IsJustReleasedDown"), 0.0f) << "down was never pressed";
}

TEST_F(PadTest, TheAnywhereClickNeverOverlapsItself)
{
    TestResourceRegistry registry;
    const int click = registry.Add("mem_sfx_clic_wav", CControlManager::kClickSound);
    registry.Add("Player_graphml", "Player.graphml", IdleBaseAutomat());
    ASSERT_TRUE(registry.Install());
    Steer();
    const std::string play = "playEx " + std::to_string(click) + " loop=0 gain=1 fade=0 pitch=1";
    // The plays of one query.
    const auto asking = [&](float expected) {
        // Cleared before asking, because the query itself starts the sound and only its own plays
        // should be counted.
        m_padHost.m_sound.m_calls.clear();
        EXPECT_EQ(Ask("IsJustPressAnywhere"), expected);
        return std::count(m_padHost.m_sound.m_calls.begin(), m_padHost.m_sound.m_calls.end(), play);
    };

    EXPECT_EQ(asking(0.0f), 0);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_ANYWHERE));
    EXPECT_EQ(asking(1.0f), 1);
    // Marks the click as still sounding. The query goes on answering 1 and only the sound is held
    // back.
    m_padHost.m_sound.m_playing.insert(click);
    EXPECT_EQ(asking(1.0f), 0) << "still playing";
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_ANYWHERE));
    // With nothing playing any more, the silence that follows comes from the release and not from
    // the overlap rule.
    m_padHost.m_sound.m_playing.clear();
    EXPECT_EQ(asking(0.0f), 0);
}

TEST_F(PadTest, DirectionTimersFollowThePressedBitsAndStopWhileDisabled)
{
    Steer();
    m_pad.PressUp();
    EXPECT_TRUE(m_pad.IsPressingUp());
    m_pad.Update(0);
    m_pad.Update(0);
    EXPECT_EQ(m_pad.m_holdTimeUp, 66);
    // Two updates make 66 ms: a hold of 66 is met, one of 67 is not.
    EXPECT_EQ(Eval(*m_skater, PadAsk("IsPressingUp", { N(66) })), 1.0f);
    EXPECT_EQ(Eval(*m_skater, PadAsk("IsPressingUp", { N(67) })), 0.0f);

    struct Direction
    {
        float angle;
        // A reference, so that the loop reads the timer as the update left it and not its value
        // when the table was built.
        const int& timer;
        const char* query;
    };
    const Direction directions[] = {
        { 3.14159265f, m_pad.m_holdTimeDown, "IsPressingDown" },
        { 1.5707964f, m_pad.m_holdTimeLeft, "IsPressingLeft" },
        { -1.5707964f, m_pad.m_holdTimeRight, "IsPressingRight" },
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.query);
        Raise(EvStickMove(d.angle, 1.0f));
        m_pad.Update(0);
        EXPECT_EQ(d.timer, 33);
        EXPECT_EQ(Eval(*m_skater, PadAsk(d.query, { N(33) })), 1.0f);
        // A new direction replaces the previous one, so up's 66 ms are gone after the first move,
        // and the direction now held starts at a single step.
        EXPECT_EQ(m_pad.m_holdTimeUp, 0);
    }
    Raise(EvStickReleased(0.0f, 0.0f));
    m_pad.Update(0);
    EXPECT_EQ(m_pad.m_holdTimeRight, 0);
    m_pad.PressUp();
    m_pad.Update(0);
    m_pad.Update(0);

    m_pad.SetEnabled(false);
    m_pad.Update(0);
    // A disabled pad neither advances nor clears the timer: up is still pressed and the 66 ms from
    // before remain.
    EXPECT_EQ(m_pad.m_holdTimeUp, 66);
    m_pad.SetEnabled(true);

    // Leaves a just-released bit behind, so that ReleaseAllKeys() has more to clear than the
    // direction that is still pressed.
    Raise(Key(kKeyL, true));
    Raise(Key(kKeyL, false));
    m_pad.ReleaseAllKeys();
    EXPECT_EQ(Handler().m_pressed | Handler().m_held | Handler().m_justReleased, 0);
    m_pad.Update(0);
    EXPECT_EQ(m_pad.m_holdTimeUp, 0);
}

// The world takes the skater away at unloading and gives the next one; the
// handler is the same and starts fresh.
TEST_F(PadTest, AnUnsetPadIsDeafAndANewTargetStartsFresh)
{
    Skater& skater = Steer();
    // Kept to show that giving the skater again reuses the handler instead of building another.
    Pad* handler = &Handler();
    Raise(EvStickMove(0.0f, 1.0f));
    m_pad.unsetTarget();
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_B));
    EXPECT_EQ(Handler().m_held, 0);
    EXPECT_EQ(skater.m_controlUpdate[Skater::CONTROL_B], 0);
    EXPECT_EQ(Handler().m_pressed, Pad::PAD_UP) << "kept until the next activation";

    m_pad.setTarget(&skater);
    EXPECT_EQ(&Handler(), handler);
    EXPECT_EQ(Handler().m_pressed, 0);
    // The stick was at full magnitude when the target was taken away, so a zero here can only come
    // from the new activation.
    EXPECT_EQ(Handler().m_stickMagnitude, 0.0f);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_B));
    EXPECT_EQ(Handler().m_held, Pad::PAD_B);
    // A handler that registered again without having left the bus would raise this count and
    // receive each button twice.
    EXPECT_EQ(m_bus.getReceiverCount(EV_VIRTUAL_BUTTON), 2) << "the skater and the handler, once each";
}

} // namespace
} // namespace padtest
