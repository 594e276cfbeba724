/*
 * Checks the event bus with receivers that write to one shared log: who hears an event, in which
 * order, and when a change of receivers takes effect. attach and detach queue requests that the
 * next raise applies before it delivers, while _attach and _detach act at once and report whether
 * they changed something. A delivery under way keeps the receivers it began with, whatever those
 * receivers request or raise meanwhile. The last tests cover text copied into an event and the
 * table of pressed keys.
 */
#include "EventManager/EventManager.h"
#include "EventManager/EventRegister.h"
#include "EventManager/Events/EvShowChallengeTrickList.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/IEventReceiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs "<name>:<id>" for every event and runs an optional action after.
class Receiver : public IEventReceiver
{
public:
    Receiver(const char* name, Log& log) : m_name(name), m_log(log) { }

    void onEvent(const IEvent* event, const EventManager*) override
    {
        m_log.push_back(m_name + ":" + std::to_string(event->getEventID()));
        if (m_action)
            m_action(*event);
    }

    std::string m_name;
    Log& m_log;
    std::function<void(const IEvent&)> m_action;
};

class EventManagerTest : public ::testing::Test
{
protected:
    void raise(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_bus.raise(EvStickMove(0.5f, 1.0f));
    }

    EventManager m_bus;
    // Declared before the receivers because they keep a reference to it. Sharing one log is what
    // makes the order between receivers visible.
    Log m_log;
    Receiver m_a{ "a", m_log };
    Receiver m_b{ "b", m_log };
    Receiver m_c{ "c", m_log };
};

TEST_F(EventManagerTest, DeliversInAttachOrderToTheEventsIdOnly)
{
    m_bus.attach(EV_STICK_MOVE, &m_b);
    m_bus.attach(EV_STICK_MOVE, &m_a);
    m_bus.attach(EV_STICK_RELEASED, &m_c);
    raise();
    // b comes first because it was attached first, and c listens to another id. The 8 is the
    // numeric value of EV_STICK_MOVE, so renumbering the ids changes these texts.
    EXPECT_EQ(m_log, (Log{ "b:8", "a:8" }));
}

TEST_F(EventManagerTest, RequestsWaitForTheNextRaiseAndApplyInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<bool> attaches; // true attach, false detach, of m_a
        bool heard;
    };
    // The last request of a case decides the outcome. A double attach still counts as one
    // receiver, and detaching an unknown one changes nothing.
    const Case cases[] = {
        { "attach", { true }, true },
        { "attach twice", { true, true }, true },
        { "attach then detach", { true, false }, false },
        { "detach then attach", { false, true }, true },
        { "detach unknown", { false }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bus for each case, so that no receiver or waiting request is left over from the
        // case before.
        EventManager bus;
        m_log.clear();
        for (bool attach : c.attaches)
            attach ? bus.attach(EV_STICK_MOVE, &m_a) : bus.detach(EV_STICK_MOVE, &m_a);
        EXPECT_EQ(bus.getReceiverCount(EV_STICK_MOVE), 0) << "applied before a raise";
        bus.raise(EvStickMove(0.0f, 0.0f));
        EXPECT_EQ(m_log, c.heard ? Log{ "a:8" } : Log{});
        EXPECT_EQ(bus.getReceiverCount(EV_STICK_MOVE), c.heard ? 1 : 0);
    }
}

TEST_F(EventManagerTest, DetachDuringDeliveryTakesEffectAtTheNextRaise)
{
    m_bus.attach(EV_STICK_MOVE, &m_a);
    m_bus.attach(EV_STICK_MOVE, &m_b);
    // All three requests are made in the middle of a delivery, so b still hears the first event
    // and c does not. The second raise applies them before delivering, which leaves c alone.
    m_a.m_action = [this](const IEvent&) {
        m_bus.detach(EV_STICK_MOVE, &m_a);
        m_bus.detach(EV_STICK_MOVE, &m_b);
        m_bus.attach(EV_STICK_MOVE, &m_c);
    };
    raise();
    m_a.m_action = nullptr;
    raise();
    EXPECT_EQ(m_log, (Log{ "a:8", "b:8", "c:8" }));
}

TEST_F(EventManagerTest, NestedRaiseDoesNotDisturbTheOuterDelivery)
{
    Receiver nested("n", m_log);
    m_bus.attach(EV_STICK_MOVE, &m_a);
    m_bus.attach(EV_STICK_MOVE, &m_b);
    m_bus.attach(EV_STICK_MOVE, &m_c);
    m_bus.attach(EV_TRICK_BAIL, &nested);
    m_a.m_action = [this](const IEvent& event) {
        if (event.getEventID() != EV_STICK_MOVE)
            return;
        // The nested raise applies these at once, while the outer walk holds b and c.
        m_bus.detach(EV_STICK_MOVE, &m_b);
        m_bus.detach(EV_STICK_MOVE, &m_c);
        m_bus.raise(EvTrickBail());
    };
    raise();
    EXPECT_EQ(m_log, (Log{ "a:8", "n:18", "b:8", "c:8" }));
    m_log.clear();
    m_a.m_action = nullptr;
    // Only a is left, which shows that the nested detaches were really applied and merely spared
    // the walk already under way.
    raise();
    EXPECT_EQ(m_log, (Log{ "a:8" }));
}

TEST_F(EventManagerTest, ClearEventsForgetsReceiversButKeepsRequests)
{
    m_bus.attach(EV_STICK_MOVE, &m_a);
    raise();
    m_bus.attach(EV_STICK_MOVE, &m_b);
    // a was already in the receiver list and is forgotten. b was still a waiting request, so the
    // next raise attaches it and only b hears that event.
    m_bus.clearEvents();
    raise();
    EXPECT_EQ(m_log, (Log{ "a:8", "b:8" }));
}

TEST_F(EventManagerTest, ImmediateFormsReportWhatChanged)
{
    EXPECT_TRUE(m_bus._attach(EV_TIMER, &m_a));
    // A duplicate, a null receiver, a receiver that was not attached and an id without receivers
    // all return false and leave the lists unchanged.
    EXPECT_FALSE(m_bus._attach(EV_TIMER, &m_a));
    EXPECT_FALSE(m_bus._attach(EV_TIMER, nullptr));
    EXPECT_FALSE(m_bus._detach(EV_TIMER, &m_b));
    EXPECT_FALSE(m_bus._detach(EV_HIDE_TIMER, &m_a));
    EXPECT_TRUE(m_bus._detach(EV_TIMER, &m_a));
    EXPECT_EQ(m_bus.getReceiverCount(EV_TIMER), 0);
    m_bus.update(33.0);
    m_bus.raise(EvHideTimer());
    EXPECT_TRUE(m_log.empty());
}

// The bus is main thread only: a worker's raise, attach or detach stops a
// Debug build at the call instead of racing the frame's delivery.
TEST_F(EventManagerTest, ADebugBuildStopsAWorkersRaiseAttachAndDetach)
{
    // This style runs the test program afresh for each death check instead of continuing in a
    // plain fork, which matters here because the calls start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, std::function<void()>> calls[] = {
        { "raise", [this] { raise(); } },
        { "_attach", [this] { m_bus._attach(EV_TIMER, &m_a); } },
        { "_detach", [this] { m_bus._detach(EV_TIMER, &m_a); } },
    };
    // Without debug checks the macro simply runs the call and expects no death. The join lets each
    // worker finish before the next call touches the bus.
    for (const auto& [name, call] : calls)
        EXPECT_DEBUG_DEATH(std::thread(call).join(), std::string(name) + " runs off the main thread") << name;
}

TEST(EventTextTest, MovesAreCopiedCutAndTerminated)
{
    const std::string longMove(300, 'x');
    const char* const moves[kEventMoveCount] = { "ollie", longMove.c_str(), nullptr, "", "kickflip" };
    const EvShowChallengeTrickList event(moves, true);
    EXPECT_STREQ(event.m_moves[0], "ollie");
    // The 300 characters are cut to leave one place for the terminator, and the null pointer
    // becomes an empty text.
    EXPECT_EQ(std::strlen(event.m_moves[1]), static_cast<size_t>(kEventTextSize - 1));
    EXPECT_STREQ(event.m_moves[2], "");
    EXPECT_STREQ(event.m_moves[4], "kickflip");
    EXPECT_EQ(event.getEventID(), EV_SHOW_CHALLENGE_TRICK_LIST);
}

TEST(EventRegisterTest, KeepsPressedStatesAndIgnoresCharactersOutsideTheTable)
{
    EventRegister keys;
    keys.SetPressed('a', true);
    // kSize is the first index past the table and -1 the one before it. Writes there are dropped,
    // so the reads below give false.
    keys.SetPressed(EventRegister::kSize, true);
    keys.SetPressed(-1, true);
    EXPECT_TRUE(keys.IsPressed('a'));
    EXPECT_FALSE(keys.IsPressed('b'));
    EXPECT_FALSE(keys.IsPressed(EventRegister::kSize));
    EXPECT_FALSE(keys.IsPressed(-1));
}

} // namespace
