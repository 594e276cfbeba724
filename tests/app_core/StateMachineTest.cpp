/*
 * Checks the order in which a stack of states is entered, paused, resumed and ended by comparing a
 * log that all states write to. States are created with new and handed over to the machine, which
 * calls dtor on a state and then deletes it, so a state must not be used after it was popped or
 * switched away. The ctor and dtor methods are ordinary virtual calls, separate from the C++
 * constructor and destructor. Other tests cover a state that replaces itself during its update,
 * the observer of entries and the refusal of a state already on the stack.
 */
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Records every call as "<name>.<operation>".
class RecordingState : public StateBase
{
public:
    RecordingState(const char* name, Log& log) : m_name(name), m_log(log) { }
    // Logged by the real destructor, so the log tells the deletion apart from the dtor call before
    // it. Tests declare the log before the machine, because the machine's end still writes to it.
    ~RecordingState() override { record("destroyed"); }

    void ctor(const StateMachine*) override { record("ctor"); }
    void dtor(const StateMachine*) override { record("dtor"); }
    void pause(const StateMachine*) override { record("pause"); }
    void resume(const StateMachine*) override { record("resume"); }
    void update(StateMachine*) override { record("update"); }
    void draw(const StateMachine*) override { record("draw"); }
    void Draw2D(const StateMachine*) override { record("Draw2D"); }
    void sleep(const StateMachine*) override { record("sleep"); }
    void wakeup(const StateMachine*) override { record("wakeup"); }
    const char* GetName() const override { return m_name.c_str(); }

protected:
    void record(const char* operation) { m_log.push_back(m_name + "." + operation); }

    std::string m_name;
    Log& m_log;
};

// Switches to a new state from inside its own update, as the game's states do.
class SwitchingState : public RecordingState
{
public:
    using RecordingState::RecordingState;

    void update(StateMachine* machine) override
    {
        record("update");
        // m_log is a member of this object, which the switch deletes, so the reference is copied
        // to a local first.
        Log& log = m_log;
        machine->_switchState(new RecordingState("next", log));
        // This state is gone now; only the captured log may be touched.
        log.push_back("returned");
    }
};

TEST(StateMachineTest, EmptyStackForwardsNothing)
{
    StateMachine machine;
    machine.update(33.0);
    machine.draw();
    machine.Draw2D();
    machine.popState();
    machine.sleep();
    machine.wakeup();
    EXPECT_TRUE(machine.isEmpty());
    // An empty stack has no layer to draw, which is reported as -1.
    EXPECT_EQ(machine.getDrawingLayer(), -1);
}

TEST(StateMachineTest, SwitchEndsTheOldStateBeforeEnteringTheNewOne)
{
    Log log;
    StateMachine machine;
    machine._switchState(new RecordingState("a", log));
    machine._switchState(new RecordingState("b", log));
    // The old state is already deleted when the new one is entered, so b's ctor cannot rely on a
    // still being there.
    EXPECT_EQ(log, (Log{ "a.ctor", "a.dtor", "a.destroyed", "b.ctor" }));
}

TEST(StateMachineTest, PushPausesAndPopResumes)
{
    Log log;
    StateMachine machine;
    machine._pushState(new RecordingState("a", log));
    machine._pushState(new RecordingState("b", log));
    machine.update(33.0);
    machine.draw();
    machine.Draw2D();
    machine.sleep();
    machine.wakeup();
    machine.popState();
    // Updates and drawing reach only the top state. Sleep runs from the top down and wakeup from
    // the bottom up, so b sleeps first and wakes last. The pop deletes b before a resumes.
    EXPECT_EQ(log,
              (Log{ "a.ctor", "a.pause", "b.ctor", "b.update", "b.draw", "b.Draw2D", "b.sleep", "a.sleep", "a.wakeup",
                    "b.wakeup", "b.dtor", "b.destroyed", "a.resume" }));
}

TEST(StateMachineTest, StateSwitchesFromInsideItsOwnUpdate)
{
    Log log;
    StateMachine machine;
    machine._switchState(new SwitchingState("first", log));
    machine.update(33.0);
    machine.update(33.0);
    // The switch is complete before _switchState returns: "next.ctor" stands ahead of "returned".
    // The second update then goes to the new state.
    EXPECT_EQ(
        log,
        (Log{ "first.ctor", "first.update", "first.dtor", "first.destroyed", "next.ctor", "returned", "next.update" }));
}

// The shell names each state as it is entered, by push or switch, from
// inside an update too, before the state's entry work; a resumed state is
// no entry.
TEST(StateMachineTest, TheEntryObserverHearsOfEachStateEntered)
{
    Log log;
    StateMachine::SetEntryObserver(
        [&log](const StateBase& state) { log.push_back(std::string("entered ") + state.GetName()); });
    {
        StateMachine machine;
        machine._pushState(new RecordingState("a", log));
        machine._pushState(new SwitchingState("b", log));
        machine.popState();
        machine._pushState(new SwitchingState("c", log));
        machine.update(33.0);
        // The observer is static and holds a reference to this test's log, so it must be removed
        // before the log goes away. The switch after it shows that a state is then entered without
        // a report.
        StateMachine::SetEntryObserver(nullptr);
        machine._switchState(new RecordingState("unheard", log));
    }
    // Keeps only the reports and the ctor lines, so that pauses, resumes and deletions do not
    // clutter the order being compared.
    const Log entries = [&] {
        Log e;
        std::copy_if(log.begin(), log.end(), std::back_inserter(e), [](const std::string& line) {
            return line.rfind("entered", 0) == 0 || line.find(".ctor") != std::string::npos;
        });
        return e;
    }();
    // Popping b resumes a without a second "entered a". The state that c switches to inside its
    // update is reported like the others.
    EXPECT_EQ(entries,
              (Log{ "entered a", "a.ctor", "entered b", "b.ctor", "entered c", "c.ctor", "entered next", "next.ctor",
                    "unheard.ctor" }));
}

TEST(StateMachineTest, DestructionEndsEveryStateFromTheTop)
{
    Log log;
    {
        StateMachine machine;
        machine._pushState(new RecordingState("a", log));
        machine._pushState(new RecordingState("b", log));
        // Drops the lines from entering the states, so only what the machine's destructor does is
        // compared.
        log.clear();
    }
    EXPECT_EQ(log, (Log{ "b.dtor", "b.destroyed", "a.dtor", "a.destroyed" }));
}

// A state the stack owns already would be deleted twice: pushing it again,
// or switching to it, is refused and the stack stays as it was.
TEST(StateMachineTest, AStateOnTheStackIsNotEnteredAgain)
{
    Log log;
    StateMachine machine;
    // The pointer is kept to offer the same state twice. The machine owns it from the first push
    // on, so the test does not delete it.
    auto* a = new RecordingState("a", log);
    machine._pushState(a);
    machine._pushState(new RecordingState("b", log));
    log.clear();
    testsupport::CaptureLog();
    machine._pushState(a);
    machine._switchState(a);
    const std::string output = testsupport::CapturedLog();
    // Neither call left a trace: b was not paused by the push or ended by the switch, and a was
    // not entered again.
    EXPECT_EQ(log, Log{});
    EXPECT_NE(output.find("ERROR: state a is on the stack already"), std::string::npos) << output;
    machine.popState();
    // Popping b brings a back to the top, so the refused calls neither added a second entry nor
    // removed the first.
    EXPECT_EQ(machine.getTop(), a);
}

} // namespace
