// NetConnection and NetStream stand-ins, and the interval timers: dormant by
// default, firing where the player lets them.

#include "LoadersTestSupport.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/swfplayer_as_classes/as_timer.h"

namespace {

using namespace swfplayer;
using builtins::Call;

// Checks connection objects and setInterval timers through script calls, with timer callbacks
// writing into the shared s_ticks list. The fixture puts record_tick on an object as "tick", so
// the same function can be timed as a method or as a bare function. Time moves when a test
// advances m_root, which holds running timers among its listeners, so a test first creates timers,
// then advances, then reads s_ticks. The firing tests switch firing on with
// set_interval_timers_fire before they create a timer.
std::vector<std::string> s_ticks;

// Records "<this> <arguments>" per call.
void record_tick(const fn_call& fn)
{
    // The prefix tells the two timer forms apart: a method timer logs "[object] 1", a bare
    // function without a this logs "- 'f'".
    std::string line = fn.this_object ? "[object]" : "-";
    for (int i = 0; i < fn.arg_count; ++i)
        line += " " + interp::describe(fn.arg(i));
    s_ticks.push_back(line);
}

// A function that counts its live instances.
class CountedFunction : public as_function
{
public:
    // Counts up here and down in the destructor, so live() shows whether a sweep really destroyed
    // the function.
    explicit CountedFunction(swfplayer::player* owner) : as_function(owner) { ++live(); }
    ~CountedFunction() override { --live(); }
    void operator()(const fn_call&) override { }
    static int& live()
    {
        // Kept across tests in the process, so a test compares with a count taken at its start and
        // not with zero.
        static int s_live = 0;
        return s_live;
    }
};

class NetAndTimerTest : public loaders::LoadersTest
{
protected:
    NetAndTimerTest() : m_object(make_object()), m_tick(native_value(player(), record_tick))
    {
        // The list is a global that outlives each fixture, so ticks of an earlier test would
        // otherwise be counted here.
        s_ticks.clear();
        m_object->set_member("tick", m_tick);
    }
    // Advances the root by seconds in steps.
    void advance(float seconds, float step)
    {
        // Adding 0.5 rounds to the nearest whole step, so a quotient just under 6 for 0.3 / 0.05
        // still gives six steps and not five.
        for (int i = 0; i < int(seconds / step + 0.5f); ++i)
            m_root->advance(step, false);
    }

    smart_ptr<as_object> m_object;
    as_value m_tick;
};

TEST_F(NetAndTimerTest, NetConnectionConnectsOnlyToNull)
{
    const as_value connection = call(as_value(), "NetConnection", {});
    ASSERT_TRUE(connection.to_object() && connection.to_object()->is(AS_NETCONNECTION));
    const as_value null(static_cast<as_object*>(nullptr));
    // A single null argument is what makes connect answer true: no argument, a URL and even two
    // nulls give false. The last row expects a log line as well as the undefined result.
    check({ { connection, "connect", { null }, "true" },
            { connection, "connect", {}, "false" },
            { connection, "connect", { as_value("rtmp://x") }, "false" },
            { connection, "connect", { null, null }, "false" },
            { as_value(), "NetStream", {}, "undefined", "E:video requires FFMPEG library\n" } });
    // connect is an ordinary member, so a for-in sees it.
    as_value connect;
    ASSERT_TRUE(connection.to_object()->get_member("connect", &connect));
    EXPECT_FALSE(connect.get_flags() & as_value::DONT_ENUM);
}

TEST_F(NetAndTimerTest, TimersAreMadeForAMethodButNeverFire)
{
    const as_value o(m_object.get_ptr());
    const as_value timer = call(as_value(), "setInterval", { o, as_value("tick"), as_value(100), as_value("a") });
    ASSERT_TRUE(timer.to_object() && timer.to_object()->is(AS_TIMER));
    // setInterval takes milliseconds and the timer keeps seconds, so 100 becomes 0.1.
    EXPECT_FLOAT_EQ(0.1f, static_cast<as_timer*>(timer.to_object())->get_interval());
    // With firing off, the bare function form is refused with null. The other rows lack the
    // interval, name a member the object doesn't have, or pass a string where the object belongs.
    check({ { as_value(), "setInterval", { m_tick, as_value(100) }, "null" },
            { as_value(), "setInterval", { o, as_value("tick") }, "null" },
            { as_value(), "setInterval", { o, as_value("missing"), as_value(100) }, "null" },
            { as_value(), "setInterval", { as_value("tick"), as_value("tick"), as_value(100) }, "null" } });
    // Just the successful call has registered a timer; the four refused ones left nothing on the
    // root.
    EXPECT_EQ(1, root_listeners().size());
    advance(10, 0.1f);
    EXPECT_TRUE(s_ticks.empty());
    // clearInterval ignores an object that is no timer, and also a real timer when a second
    // argument comes with it, so the listener stays until the single-argument call below.
    check({ { as_value(), "clearInterval", { o }, "undefined" },
            { as_value(), "clearInterval", { timer, timer }, "undefined" } });
    EXPECT_EQ(1, root_listeners().size());
    call(as_value(), "clearInterval", { timer });
    EXPECT_EQ(0, root_listeners().size());
}

TEST_F(NetAndTimerTest, FiringTimersCallOncePerIntervalUntilCleared)
{
    player()->set_interval_timers_fire(true);
    const as_value o(m_object.get_ptr());
    const as_value method = call(as_value(), "setInterval", { o, as_value("tick"), as_value(100), as_value(1) });
    const as_value function = call(as_value(), "setInterval", { m_tick, as_value(100), as_value("f") });
    ASSERT_TRUE(function.to_object() && function.to_object()->is(AS_TIMER));
    // Six steps of 0.05 s make 0.3 s, which is three intervals of 0.1 s for both timers. In each
    // interval they fire in the order they were created.
    advance(0.3f, 0.05f);
    EXPECT_EQ((std::vector<std::string>{ "[object] 1", "- 'f'", "[object] 1", "- 'f'", "[object] 1", "- 'f'" }),
              s_ticks);
    call(as_value(), "clearInterval", { method });
    call(as_value(), "clearInterval", { function });
    // Twenty more steps would be ten intervals, so a timer still running would push the count past
    // six.
    advance(1, 0.05f);
    EXPECT_EQ(6u, s_ticks.size());
}

// Cycles through a timer's this and through its function, each closed by the
// object or function keeping the timer as a member.
TEST_F(NetAndTimerTest, CyclesThroughAClearedTimerAreSwept)
{
    player()->set_interval_timers_fire(true);
    // Baselines taken before the block, because other instances may already be alive.
    const int objects = ascore::CountedObject::live();
    const int functions = CountedFunction::live();
    {
        const smart_ptr<as_object> o = new ascore::CountedObject(player());
        o->set_member("tick", m_tick);
        const as_value by_method =
            call(as_value(), "setInterval", { as_value(o.get_ptr()), as_value("tick"), as_value(100) });
        // Closes the first cycle: the object holds the timer as "id", and the timer holds the
        // object as its this.
        o->set_member("id", by_method);
        const smart_ptr<as_function> f = new CountedFunction(player());
        const as_value by_function = call(as_value(), "setInterval", { as_value(f.get_ptr()), as_value(100) });
        f->set_member("id", by_function);
        // Clearing takes the timers off the root, so that after the block nothing but the cycles
        // keeps the objects.
        call(as_value(), "clearInterval", { by_method });
        call(as_value(), "clearInterval", { by_function });
    }
    // Reference counting can't free a cycle, so one object and one function outlive the local
    // pointers.
    EXPECT_EQ(objects + 1, ascore::CountedObject::live());
    EXPECT_EQ(functions + 1, CountedFunction::live());
    // One advance of 2.5 s is longer than the root's two-second sweep period, so the sweep happens
    // within it.
    m_root->advance(2.5f, false); // sweeps
    EXPECT_EQ(objects, ascore::CountedObject::live());
    EXPECT_EQ(functions, CountedFunction::live());
}

TEST_F(NetAndTimerTest, AFiringTimersBacklogIsBounded)
{
    player()->set_interval_timers_fire(true);
    // Held by nothing but the root's list, which the garbage sweep of this long advance keeps.
    call(as_value(), "setInterval", { m_tick, as_value(100) });
    // Five seconds hold fifty intervals of 100 ms, but a single advance stops calling at
    // MAX_CALLS_PER_ADVANCE.
    m_root->advance(5, false);
    EXPECT_EQ(size_t(as_timer::MAX_CALLS_PER_ADVANCE), s_ticks.size());
    // The backlog is dropped: the next call comes a whole interval later.
    m_root->advance(0.05f, false);
    // Half an interval has passed since the long advance, so nothing is due; the second 0.05 s
    // completes it and adds one call.
    EXPECT_EQ(size_t(as_timer::MAX_CALLS_PER_ADVANCE), s_ticks.size());
    m_root->advance(0.05f, false);
    EXPECT_EQ(size_t(as_timer::MAX_CALLS_PER_ADVANCE + 1), s_ticks.size());
    // One without a positive interval fires once an advance.
    call(as_value(), "setInterval", { m_tick, as_value(0) });
    s_ticks.clear();
    // 0.01 s is far too short for the 100 ms timer that has just fired, so the one tick comes from
    // the zero interval timer.
    m_root->advance(0.01f, false);
    EXPECT_EQ(1u, s_ticks.size());
}

} // namespace
