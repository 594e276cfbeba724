// The on-foot handler: stick sectors, the button and phase table as the
// skater's automats see it, the developer keys, the lock and the cheat
// mode's release rule.

#include "PadFixture.h"

#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/automat/Bytecode.h"
#include "support/TestResourceRegistry.h"

#include <cmath>

namespace padtest {
namespace {

constexpr float kPi = 3.14159265f;
// The values are the ASCII codes of the capital letters. W, A, S and D steer, L acts as button A,
// K as button B, and J starts a trick.
enum Keys
{
    KEY_A = 0x41,
    KEY_D = 0x44,
    KEY_J = 0x4A,
    KEY_K = 0x4B,
    KEY_L = 0x4C,
    KEY_S = 0x53,
    KEY_W = 0x57,
};

EvKeyboard Key(int code, bool pressed)
{
    return EvKeyboard(0, code, pressed, !pressed, false, false, false);
}

// Builds the script call that stores a value in a variable. The value is code too, so it is
// evaluated when the automat runs and not here.
Code Set(const char* name, const Code& value)
{
    return Code::Fn("Set", { Code::Text(name), value });
}

// The skater's base automat: every update copies "IsJustPressA" and
// "IsHoldingB" into variables and counts the updates that saw A pressed.
std::vector<uint8_t> WatchingAutomat()
{
    packkit::AutomatAssembler automat("player");
    const int entry = automat.State("entry");
    const int watch = automat.State("watch");
    automat.Action(entry, Set("pressesSeen", N(0)));
    automat.Always(entry, watch);
    const Code sawA = PadAsk("IsJustPressA");
    // The condition does the watching. Its assignments run in order each time it is evaluated, and
    // the closing 0 makes it come out false, so the automat stays in this state and looks again at
    // the next update.
    automat.Transition(watch, watch,
                       Set("sawA", sawA)
                           .Then(Set("sawHoldB", PadAsk("IsHoldingB")))
                           .Then(Set("pressesSeen",
                                     Code::Binary(Bytecode::kAdd, Code::Fn("Get", { Code::Text("pressesSeen") }),
                                                  PadAsk("IsJustPressA"))))
                           .Then(N(0)));
    return automat.Build();
}

class HandlerTest : public PadTest
{
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        // The automat has to be installed before Steer() brings in the skater that runs it.
        m_registry.Add("player_graphml", "player.graphml", WatchingAutomat());
        ASSERT_TRUE(m_registry.Install());
        Steer();
        // Takes the automat through its entry state, which zeroes the press count, so that the
        // first event of a test already finds it watching.
        m_skater->UpdateScript(0);
    }
    float Seen(const char* name) const
    {
        const Token* value = m_skater->Variables().FindNamed(name);
        // -100 stands for a variable that was never set, apart from the 0 and 1 the automat writes
        // and the -1 that Fresh() leaves.
        return value ? value->AsFloat() : -100.0f;
    }
    // A fresh pad and a skater whose automat has not looked since.
    void Fresh()
    {
        Handler().activate();
        m_skater->ResetControlUpdate();
        // The automat writes only 0 or 1 here, so a -1 found later proves that it has not run
        // since.
        m_skater->SetAutomatVariable("sawA", -1);
        m_skater->SetAutomatVariable("sawHoldB", -1);
    }

    // A member and not a local of SetUp(), so the automat stays registered while the test body
    // runs.
    TestResourceRegistry m_registry;
};

TEST_F(HandlerTest, StickSectorsSetOneDirectionAndAlwaysSteer)
{
    struct Case
    {
        float angle;
        float magnitude;
        uint16_t bit;
        Skater::Control steered; // the skater's flag the same event set
    };
    // Positive angles are to the left and the sectors meet at pi/4 and 3pi/4, about 0.785 and
    // 2.356. At 2.6 a magnitude of 0.2 sets no direction bit but still steers to its side, while
    // 0.3 counts as down. Forward needs more: 0.4 is still too weak.
    const Case cases[] = {
        { 0.3f, 1.0f, Pad::PAD_UP, Skater::CONTROL_FORWARD },
        { 0.8f, 1.0f, Pad::PAD_LEFT, Skater::CONTROL_LEFT }, // just past pi/4
        { -1.0f, 1.0f, Pad::PAD_RIGHT, Skater::CONTROL_RIGHT },
        { 2.6f, 0.2f, 0, Skater::CONTROL_LEFT },
        { 2.6f, 0.3f, Pad::PAD_DOWN, Skater::CONTROL_BACK },
        { -2.6f, 0.2f, 0, Skater::CONTROL_RIGHT },
        { -2.6f, 0.3f, Pad::PAD_DOWN, Skater::CONTROL_BACK },
        { 0.2f, 0.4f, 0, Skater::CONTROL_LEFT }, // a weak forward push steers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " at " << c.magnitude);
        Fresh();
        m_skater->m_isManual = true; // the back flag at the second pull
        // Sent twice because the back flag comes only with the second pull; for the other rows the
        // repeat must change nothing.
        Raise(EvStickMove(c.angle, c.magnitude));
        Raise(EvStickMove(c.angle, c.magnitude));
        EXPECT_EQ(Handler().m_pressed, c.bit);
        EXPECT_EQ(m_skater->m_controlUpdate[c.steered], 1);
        EXPECT_EQ(m_pad.GetIntensity(), c.magnitude);
    }
    Fresh();
    // The same angle at full magnitude would steer left, so it is the zero magnitude that stops
    // it.
    Raise(EvStickMove(1.0f, 0.0f));
    EXPECT_EQ(m_skater->m_controlUpdate[Skater::CONTROL_LEFT], 0) << "no magnitude: no move";
}

TEST_F(HandlerTest, ButtonPhasesSetTheBitsAndRunTheAutomatsWhereTheyMust)
{
    using B = EvVirtualButton;
    struct Case
    {
        int button;
        int phase;
        uint16_t pressed, held, released; // after the event
        int action; // the skater's control flag set, -1 none
        bool automatsRan;
    };
    // A's press and release bits last only while the automats run, so its rows show 0 afterwards,
    // whereas B and START keep their released bit. PHASE_HELD sets the held bit and repeats the
    // action without running the automats. The last three rows are a button without an effect, an
    // unknown button and an unknown phase, and they leave everything untouched.
    const Case cases[] = {
        { B::BUTTON_A, B::PHASE_PRESSED, 0, Pad::PAD_A, 0, Skater::CONTROL_A, true },
        { B::BUTTON_A, B::PHASE_HELD, 0, Pad::PAD_A, 0, Skater::CONTROL_A, false },
        { B::BUTTON_A, B::PHASE_RELEASED, 0, 0, 0, -1, true }, // seen during the update only
        { B::BUTTON_A, B::PHASE_CANCELLED, 0, 0, 0, -1, true },
        { B::BUTTON_B, B::PHASE_PRESSED, 0, Pad::PAD_B, 0, Skater::CONTROL_B, true },
        { B::BUTTON_B, B::PHASE_HELD, 0, Pad::PAD_B, 0, Skater::CONTROL_B, false },
        { B::BUTTON_B, B::PHASE_RELEASED, 0, 0, Pad::PAD_B, -1, true },
        { B::BUTTON_B, B::PHASE_CANCELLED, 0, 0, 0, -1, true },
        { B::BUTTON_START, B::PHASE_PRESSED, Pad::PAD_C, Pad::PAD_C, 0, Skater::CONTROL_C, true },
        { B::BUTTON_START, B::PHASE_HELD, 0, Pad::PAD_C, 0, Skater::CONTROL_C, false },
        { B::BUTTON_START, B::PHASE_RELEASED, 0, 0, Pad::PAD_C, -1, true },
        { B::BUTTON_START, B::PHASE_CANCELLED, 0, 0, 0, -1, false },
        { B::BUTTON_ANYWHERE, B::PHASE_PRESSED, Pad::PAD_ANYWHERE, Pad::PAD_ANYWHERE, 0, -1, false },
        { B::BUTTON_ANYWHERE, B::PHASE_HELD, 0, Pad::PAD_ANYWHERE, 0, -1, false },
        { B::BUTTON_ANYWHERE, B::PHASE_RELEASED, 0, 0, Pad::PAD_ANYWHERE, -1, false },
        { B::BUTTON_MENU, B::PHASE_PRESSED, 0, 0, 0, -1, false },
        { 7, B::PHASE_PRESSED, 0, 0, 0, -1, false },
        { B::BUTTON_A, 9, 0, 0, 0, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " phase " << c.phase);
        // Each event meets an empty handler, so the release rows also show that a release needs no
        // press before it.
        Fresh();
        Raise(EvVirtualButton(c.phase, c.button));
        EXPECT_EQ(Handler().m_pressed, c.pressed);
        EXPECT_EQ(Handler().m_held, c.held);
        EXPECT_EQ(Handler().m_justReleased, c.released);
        // Walks all three action flags, so an event that sets a second one fails too. It relies on
        // the controls from CONTROL_A to CONTROL_C being consecutive.
        for (int control = Skater::CONTROL_A; control <= Skater::CONTROL_C; ++control)
            EXPECT_EQ(m_skater->m_controlUpdate[control], control == c.action ? 1 : 0) << control;
        EXPECT_EQ(Seen("sawA") != -1.0f, c.automatsRan);
    }
}

// Delivery is synchronous: the press's own automat update sees A pressed,
// the next frame's does not.
TEST_F(HandlerTest, AutomatsSeeAPressOnlyInsideTheUpdateItRuns)
{
    Fresh();
    // Compared as a difference, so the test does not depend on how many presses were counted
    // earlier.
    const float before = Seen("pressesSeen");
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
    EXPECT_EQ(Seen("sawA"), 1.0f);
    EXPECT_EQ(Seen("pressesSeen"), before + 1.0f);
    m_skater->UpdateScript(33);
    // The frame's update overwrites the 1 with 0: the automat did look again and found no new
    // press.
    EXPECT_EQ(Seen("sawA"), 0.0f);
    EXPECT_EQ(Seen("pressesSeen"), before + 1.0f);

    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_B));
    EXPECT_EQ(Seen("sawHoldB"), 1.0f);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_B));
    // The held bit is already gone when the release runs the automats; otherwise they would see B
    // held once more.
    EXPECT_EQ(Seen("sawHoldB"), 0.0f);
}

TEST_F(HandlerTest, ALockedPadChangesNothing)
{
    Fresh();
    m_pad.SetLocked(true);
    Raise(EvStickMove(0.0f, 1.0f));
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
    Raise(Key(KEY_W, true));
    Raise(Key(KEY_L, true));
    EXPECT_EQ(Handler().m_pressed | Handler().m_held | Handler().m_justReleased, 0);
    // The skater listens to the bus as well, so the lock has to keep its control flags still and
    // not only the handler's bits.
    for (int flag : m_skater->m_controlUpdate)
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(Seen("sawA"), -1.0f);
    m_pad.SetLocked(false);
    // No Fresh() in between: the L press dropped under the lock must not keep the same key from
    // working now.
    Raise(Key(KEY_L, true));
    EXPECT_EQ(Handler().m_held, Pad::PAD_A);
}

// Without the cheat mode only A's just-released bit outlives an update (its
// own timer ends it), and a new A press forgets it; with the mode both stay
// as the developer tools want.
TEST_F(HandlerTest, TheCheatModeSwitchesTheJustReleasedRule)
{
    for (bool cheat : { false, true }) {
        SCOPED_TRACE(cheat);
        m_cheats.on = cheat;
        Fresh();
        // Set by hand to have three bits at once; the update then keeps A's alone, or none of them
        // with the mode on.
        Handler().m_justReleased = Pad::PAD_A | Pad::PAD_B | Pad::PAD_ANYWHERE;
        m_pad.Update(0);
        EXPECT_EQ(Handler().m_justReleased, cheat ? 0 : Pad::PAD_A);

        Handler().m_justReleased = Pad::PAD_A;
        Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
        EXPECT_EQ(Handler().m_justReleased, cheat ? Pad::PAD_A : 0);
    }
}

TEST_F(HandlerTest, KeysSteerByTheirCombinedAngle)
{
    struct Case
    {
        std::vector<int> keys; // pressed in order
        float angle;
    };
    // The keys form one angle: W with A lies halfway between forward and left. Opposite keys do
    // not cancel out, so W then S points back and A then D points right.
    const Case cases[] = {
        { { KEY_W, KEY_A }, kPi / 4 },
        { { KEY_W, KEY_D }, -kPi / 4 },
        { { KEY_S, KEY_A }, 2.3387411f }, // 134 degrees, not 3pi/4
        { { KEY_S, KEY_D }, -2.3387411f },
        { { KEY_W }, 0.0f },
        { { KEY_W, KEY_S }, kPi }, // the later one wins
        { { KEY_A }, kPi / 2 },
        { { KEY_A, KEY_D }, -kPi / 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        // Also forgets the keys of the previous row, which would otherwise join in the angle.
        Fresh();
        for (int key : c.keys)
            Raise(Key(key, true));
        EXPECT_FLOAT_EQ(Handler().m_stickAngle, c.angle);
        // A diagonal is no stronger than a single key: the magnitude stays 1 with two keys down.
        EXPECT_EQ(Handler().m_stickMagnitude, 1.0f);
    }

    Fresh();
    Raise(Key(KEY_W, true));
    EXPECT_EQ(m_skater->m_controlUpdate[Skater::CONTROL_FORWARD], 1);
    Raise(Key(KEY_W, false));
    EXPECT_EQ(Handler().m_pressed, 0);
    // Letting go moves up from the pressed bits to the just-released ones, and with no key left
    // the stick returns to rest.
    EXPECT_EQ(Handler().m_justReleased, Pad::PAD_UP);
    EXPECT_TRUE(m_pad.IsJustReleasedUp());
    EXPECT_EQ(Handler().m_stickMagnitude, 0.0f);
}

TEST_F(HandlerTest, ButtonKeysRepeatTheirActionAndTheTrickKeyPlaysOnce)
{
    Fresh();
    Raise(Key(KEY_L, true));
    EXPECT_EQ(Seen("sawA"), 1.0f) << "the press runs the automats";
    // Unlike the virtual button, whose pressed bit is gone once the event is over, the key leaves
    // it set.
    EXPECT_EQ(Handler().m_pressed & Pad::PAD_A, Pad::PAD_A);
    // Wiped so that the repeat has to set the flag anew and any automat run would show.
    m_skater->ResetControlUpdate();
    m_skater->SetAutomatVariable("sawA", -1);
    Raise(Key(KEY_L, true)); // key repeat
    EXPECT_EQ(m_skater->m_controlUpdate[Skater::CONTROL_A], 1);
    // A repeat drops the pressed bit but keeps the held one, so a key kept down repeats its action
    // without counting as a new press.
    EXPECT_EQ(Handler().m_pressed, 0);
    EXPECT_EQ(Handler().m_held, Pad::PAD_A);
    EXPECT_EQ(Seen("sawA"), -1.0f);
    Raise(Key(KEY_L, false));
    EXPECT_EQ(Handler().m_held, 0);
    // Here the key differs from the virtual button again: A's released bit is still set after the
    // event.
    EXPECT_EQ(Handler().m_justReleased, Pad::PAD_A);

    Raise(Key(KEY_K, true));
    EXPECT_EQ(Seen("sawHoldB"), 1.0f);
    EXPECT_EQ(m_skater->m_controlUpdate[Skater::CONTROL_B], 1);

    // Zeroed first, so the 1 below can only come from the J press.
    m_skater->m_animPlaying = 0;
    Raise(Key(KEY_J, true));
    EXPECT_EQ(m_skater->m_animPlaying, 1);
}

} // namespace
} // namespace padtest
