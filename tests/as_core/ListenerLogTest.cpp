// Listener lists (weak entries, slot reuse, snapshots) and the log.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "support/StreamCapture.h"
#include "swfplayer/event_id.h"
#include "swfplayer/listener.h"

#include <cstdint>
#include <string>

using namespace swfplayer;
using ascore::LogRecorder;

namespace {

// An object that counts its events and can act on the list from inside one.
class Listening : public as_object
{
public:
    // The list is kept as a raw pointer, so it must outlive each event. With no player behind the
    // object, the test's own smart_ptr decides how long it lives.
    explicit Listening(listener* list) : as_object(nullptr), m_list(list) { }

    // Counts first, then edits the very list that is calling it, which is what the snapshot test
    // needs. Neither switch is cleared afterwards, so a second event removes or adds again.
    bool on_event(const event_id&) override
    {
        ++m_events;
        if (m_remove_self)
            m_list->remove(this);
        if (m_add)
            m_list->add(m_add);
        return true;
    }
    void advance(float seconds) override { m_advanced += seconds; }

    listener* m_list;
    int m_events = 0;
    float m_advanced = 0;
    bool m_remove_self = false;
    as_object* m_add = nullptr;
};

TEST(ListenerTest, AddsOnceAndReusesTheLastFreeSlot)
{
    listener list;
    smart_ptr<Listening> a = new Listening(&list);
    smart_ptr<Listening> b = new Listening(&list);
    smart_ptr<Listening> c = new Listening(&list);
    smart_ptr<Listening> filler1 = new Listening(&list);
    smart_ptr<Listening> filler2 = new Listening(&list);
    list.add(a.get_ptr());
    list.add(filler1.get_ptr());
    list.add(b.get_ptr());
    list.add(filler2.get_ptr());
    // A second add of the same object and an add of null change nothing: the size stays 4.
    list.add(a.get_ptr());
    list.add(nullptr);
    EXPECT_EQ(4, list.size());

    // A, _, B, _ : C lands in the fourth slot, after B.
    list.remove(filler1.get_ptr());
    list.remove(filler2.get_ptr());
    list.add(c.get_ptr());
    ASSERT_EQ(3, list.size());
    // The index counts live entries and skips empty slots, so B is at 1 though it sits in the
    // third slot. Had C taken the first free slot, list[1] would be C.
    EXPECT_EQ(a.get_ptr(), list[0]);
    EXPECT_EQ(b.get_ptr(), list[1]);
    EXPECT_EQ(c.get_ptr(), list[2]);
    EXPECT_EQ(nullptr, list[3]);
    EXPECT_EQ(nullptr, list[-1]);
    EXPECT_EQ(b.get_ptr(), list[tu_stringi("1")]);
    // A name that is no number reads as index 0, hence A.
    EXPECT_EQ(a.get_ptr(), list[tu_stringi("x")]);
}

TEST(ListenerTest, FreedObjectsAreNotCounted)
{
    listener list;
    smart_ptr<Listening> kept = new Listening(&list);
    smart_ptr<Listening> freed = new Listening(&list);
    list.add(freed.get_ptr());
    list.add(kept.get_ptr());
    // Drops the only strong reference. The list holds a weak entry, which now counts as empty.
    freed = nullptr;
    ASSERT_EQ(1, list.size());
    EXPECT_EQ(kept.get_ptr(), list[0]);
    as_environment env(nullptr);
    list.enumerate(&env);
    ASSERT_EQ(1, env.get_stack_size());
    // The one key pushed is 0, although the kept object was added second: keys follow the live
    // entries too.
    EXPECT_EQ(0, env.top(0).to_number());
    list.notify(event_id(event_id::PRESS));
    list.advance(0.5f);
    EXPECT_EQ(1, kept->m_events);
    EXPECT_EQ(0.5f, kept->m_advanced);
}

TEST(ListenerTest, NotifyWorksOnASnapshot)
{
    listener list;
    smart_ptr<Listening> leaving = new Listening(&list);
    smart_ptr<Listening> adding = new Listening(&list);
    smart_ptr<Listening> late = new Listening(&list);
    // During the first notify, leaving removes itself and adding puts late on the list. Walking
    // the live list could skip adding or reach late too early.
    leaving->m_remove_self = true;
    adding->m_add = late.get_ptr();
    list.add(leaving.get_ptr());
    list.add(adding.get_ptr());
    list.notify(event_id(event_id::PRESS));
    EXPECT_EQ(1, leaving->m_events);
    EXPECT_EQ(1, adding->m_events);
    EXPECT_EQ(0, late->m_events) << "added during the call, heard from the next";
    list.notify(event_id(event_id::PRESS));
    EXPECT_EQ(1, leaving->m_events);
    // Late hears this call once, although adding adds it again in the middle of it.
    EXPECT_EQ(1, late->m_events);
}

TEST(LogTest, CutsLongMessagesAndReadsNothingWithoutACallback)
{
    {
        // The inner block ends the recorder, so the second half runs with no callback set.
        LogRecorder log;
        const std::string long_text(600, 'x');
        log_error("%s", long_text.c_str());
        log_msg("%s\n", "trace");
        ASSERT_EQ(2u, LogRecorder::lines().size());
        // Of the 600 characters 499 are kept, and no newline is put on the end.
        EXPECT_EQ("E:" + std::string(499, 'x'), LogRecorder::lines()[0]);
        EXPECT_EQ("M:trace\n", LogRecorder::lines()[1]);
    }
    // Formatting this pointer would crash: without a callback nothing is
    // formatted, and nothing prints.
    const char* unreadable = reinterpret_cast<const char*>(uintptr_t(1));
    testsupport::OutputCapture captured;
    log_msg("%s", unreadable);
    log_error("%s", unreadable);
    EXPECT_EQ(captured.out.take(), "");
    EXPECT_EQ(captured.err.take(), "");
}

// The ready-made sink, installed by a host: each text unchanged, errors on
// standard error and the rest on standard output.
TEST(LogTest, TheStandardLoggerWritesErrorsToStandardErrorAndTheRestToStandardOutput)
{
    testsupport::OutputCapture captured;
    register_log_callback(standard_logger);
    log_error("can't find target %s\n", "_root.menu");
    log_msg("%s\n", "a script's trace");
    // The callback outlives the test unless it is taken out here.
    register_log_callback(nullptr);
    EXPECT_EQ(captured.err.take(), "can't find target _root.menu\n");
    EXPECT_EQ(captured.out.take(), "a script's trace\n");
}

// Holds the order of the calls and also guards the recursion: only an empty list makes the
// callback log.
std::vector<std::string> g_nested;

// "outer" is pushed before log_msg, so the nested call finds the list filled, pushes "inner" and
// returns. Then the outer call pushes its own text, which would read "inner" if both calls shared
// one buffer.
void logging_callback(bool, const char* text)
{
    if (g_nested.empty()) {
        g_nested.push_back("outer");
        log_msg("inner");
    }
    g_nested.push_back(text);
}

TEST(LogTest, CallbackThatLogsKeepsItsOwnText)
{
    g_nested.clear();
    register_log_callback(logging_callback);
    log_error("outer text %d", 1);
    register_log_callback(nullptr);
    EXPECT_EQ((std::vector<std::string>{ "outer", "inner", "outer text 1" }), g_nested);
}

} // namespace
