// The automat runner: entry actions, transition order, junctions and switches,
// the automat stack, replacement requests and the state-change record.

#include "ScriptTestSupport.h"

#include "Game/automat/Bytecode.h"
#include "support/CapturedLog.h"
#include "support/TestResourceRegistry.h"

namespace {

using Names = std::vector<std::string>;

// Builds small automats, runs them through Update on TestObjects and compares the names of the
// states entered. Loading only puts an automat on the object's stack; Update enters states, runs
// their entry actions, searches the transitions in order and goes on until the top automat rests
// or a limit stops it. Conditions and actions work on the object's variables, which outlast an
// automat, so tests steer a run by setting a variable and read results back with Eval. Eval
// compiles its code as an automat of its own and leaves the object's automat stack alone.
Code N(float value)
{
    return Code::Number(value);
}

Code S(const char* text)
{
    return Code::Text(text);
}

// Reads a variable by name. As a condition, one that was never set does not fire.
Code Var(const char* name)
{
    return Code::Fn("Get", { S(name) });
}

class RunnerTest : public ScriptTest
{
protected:
    // Loads without replacing, so the automat goes on top of the stack. Its entry state is not
    // entered before the next Update.
    void Start(const AutomatAssembler& automat) { m_object.LoadAutomat(Install(automat), false); }

    float Eval(const Code& code) { return m_object.Execute(Compile(code)).AsFloat(); }

    TestObject m_object;
};

TEST_F(RunnerTest, EntryActionsRunInOrderAndTheFirstFiringTransitionWins)
{
    AutomatAssembler automat;
    const int entry = automat.State("entry");
    const int a = automat.State("a");
    const int b = automat.State("b");
    const int c = automat.State("c");
    automat.Action(entry, Code::Fn("Set", { S("x"), N(2) }));
    // Needs the result of the action before it: 2 * 5 = 10. In the other order x would end as 2.
    automat.Action(entry, Code::Fn("Set", { S("x"), Code::Binary(Bytecode::kMul, Var("x"), N(5)) }));
    // The 0 does not fire and x = 10 does, so the search ends before the transition to c, which
    // would fire as well.
    automat.Transition(entry, a, N(0)).Transition(entry, b, Var("x")).Always(entry, c);
    Start(automat);
    m_object.Update(33);
    EXPECT_EQ((Names{ "entry", "b" }), m_object.m_entered);
    EXPECT_EQ(10.0f, Eval(Var("x")));
}

TEST_F(RunnerTest, OnlyAnAllZeroValueWordKeepsTheStateResting)
{
    struct Case
    {
        const char* name;
        Code condition;
        bool fires;
    };
    // The value word is tested as raw bits, neither compared as a float nor cut to an integer:
    // -0.0f has its sign bit set and 0.25 is not 0. For a text or an object the word is an
    // address, so these fire whatever they hold.
    const Case cases[] = {
        { "zero", N(0), false },        { "empty code", Code(), false }, { "minus zero", N(-0.0f), true },
        { "fraction", N(0.25f), true }, { "text", S(""), true },         { "object", Code::Fn("GetThis"), true },
    };
    for (const Case& c : cases) {
        TestObject object;
        AutomatAssembler automat;
        const int entry = automat.State("entry");
        automat.Transition(entry, automat.State("next"), c.condition);
        object.LoadAutomat(Install(automat), false);
        object.Update(33);
        EXPECT_EQ(c.fires ? 2u : 1u, object.m_entered.size()) << c.name;
    }
}

TEST_F(RunnerTest, RestingStateRetestsItsTransitionsEveryUpdate)
{
    AutomatAssembler automat;
    const int entry = automat.State("entry");
    automat.Transition(entry, automat.State("go"), Var("go"));
    Start(automat);
    m_object.Update(33);
    // The variable go is still unset. Testing the transitions again must not enter the resting
    // state a second time.
    m_object.Update(33);
    EXPECT_EQ(Names{ "entry" }, m_object.m_entered);
    m_object.SetAutomatVariable("go", 1);
    m_object.Update(33);
    EXPECT_EQ((Names{ "entry", "go" }), m_object.m_entered);
}

TEST_F(RunnerTest, JunctionsAndSwitchesArePassedThroughWithBacktracking)
{
    AutomatAssembler automat;
    const int entry = automat.State("entry");
    const int junction = automat.State("junction", AutomatAssembler::kJunction);
    const int choice = automat.State("choice", AutomatAssembler::kSwitch);
    const int empty = automat.State("empty", AutomatAssembler::kSwitch);
    const int two = automat.State("two");
    const int other = automat.State("other");
    const int minusOne = automat.State("minus one");
    // The junction's own actions never run.
    automat.Action(junction, Code::Fn("Set", { S("junction ran"), N(1) }));
    // The last action's value is the one switched on: with n = 1 it is 1 + 1 = 2, which selects
    // the state two. The 1 of the first action is discarded.
    automat.Action(choice, N(1)).Action(choice, Code::Binary(Bytecode::kAdd, N(1), Var("n")));
    // The search tries entry, junction, empty, finds no match there, steps back to the junction's
    // second transition and reaches choice. States passed through on the way are not reported as
    // entered.
    automat.Always(entry, junction).Always(entry, other);
    automat.Always(junction, empty).Always(junction, choice);
    // A switch without instructions switches on -1.
    automat.Transition(empty, minusOne, N(-2)).Transition(empty, minusOne, Var("minus one"));
    automat.Transition(choice, two, N(2)).Transition(choice, other, N(3));
    Start(automat);

    m_object.SetAutomatVariable("n", 1);
    m_object.SetAutomatVariable("minus one", 0);
    m_object.Update(33);
    EXPECT_EQ((Names{ "entry", "two" }), m_object.m_entered);
    EXPECT_FALSE(m_object.Variables().FindNamed("junction ran"));

    // No switch value matches: the search falls back to the entry's next
    // transition.
    TestObject fallback;
    // 1 + 5 = 6 matches neither 2 nor 3.
    fallback.SetAutomatVariable("n", 5);
    fallback.SetAutomatVariable("minus one", 0);
    // Start installed the automat under the id before m_nextId. An Eval in between would have used
    // up another id, because Compile installs an automat too.
    fallback.LoadAutomat(m_nextId - 1, false);
    fallback.Update(33);
    EXPECT_EQ((Names{ "entry", "other" }), fallback.m_entered);

    TestObject minus;
    minus.SetAutomatVariable("n", 5);
    CallFunc set("Set");
    set.AddPositional(Token::String("minus one"));
    // The first switch now matches, so the search ends there and never needs choice, where n = 5
    // would find nothing.
    set.AddPositional(Token::Number(-1.0f));
    minus.CallScriptFn(set);
    minus.LoadAutomat(m_nextId - 1, false);
    minus.Update(33);
    EXPECT_EQ((Names{ "entry", "minus one" }), minus.m_entered);
}

TEST_F(RunnerTest, CyclesOfTransientStatesEndTheSearch)
{
    AutomatAssembler automat;
    const int entry = automat.State("entry");
    const int j1 = automat.State("j1", AutomatAssembler::kJunction);
    const int j2 = automat.State("j2", AutomatAssembler::kJunction);
    // Two ways round each junction: without a bound the search would take
    // 2^depth steps.
    automat.Always(entry, j1);
    automat.Always(j1, j2).Always(j1, j1);
    automat.Always(j2, j1).Always(j2, j2);
    Start(automat);
    testsupport::CaptureLog();
    // Reaching the limit ends the search as if no transition had fired: the problem is logged and
    // no further state is entered.
    m_object.Update(33);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("too many junctions"));
    EXPECT_EQ(Names{ "entry" }, m_object.m_entered);
}

TEST_F(RunnerTest, SearchPassesAsManyTransientStatesAsTheBudgetAllows)
{
    // A chain of exactly kMaxTransientStates junctions still reaches the end state. One more goes
    // over the budget, so the object stays in entry.
    for (const int junctions : { Scriptable::kMaxTransientStates, Scriptable::kMaxTransientStates + 1 }) {
        AutomatAssembler automat;
        int from = automat.State("entry");
        for (int i = 0; i < junctions; ++i) {
            // The junctions can share one name, since transitions refer to the index that State
            // returns.
            const int junction = automat.State("j", AutomatAssembler::kJunction);
            automat.Always(from, junction);
            from = junction;
        }
        automat.Always(from, automat.State("end"));
        TestObject object;
        object.LoadAutomat(Install(automat), false);
        testsupport::CaptureLog();
        object.Update(33);
        const bool withinBudget = junctions <= Scriptable::kMaxTransientStates;
        EXPECT_EQ(withinBudget, testsupport::CapturedLog().find("too many junctions") == std::string::npos)
            << junctions;
        EXPECT_EQ(withinBudget ? 2u : 1u, object.m_entered.size()) << junctions;
    }
}

// The game's objects replace their automats from script functions that run
// inside the automat being replaced.
class ReplaceFromInsideTest : public RunnerTest
{
protected:
    void SetUp() override
    {
        AutomatAssembler second("second");
        const int entry = second.State("entry");
        // The variable is kept on the object, so it still tells after the update whether the
        // replacement's entry actions ran.
        second.Action(entry, Code::Fn("Set", { S("second ran"), N(1) }));
        m_second = Install(second);
    }

    // The id travels as a float, which is exact for ids this small. Replace calls LoadAutomat at
    // once, in the middle of the running code, whereas RunAutomat with 1 files a request that
    // waits until the top automat rests.
    Code Replace() const { return Code::Fn("Replace", { N(static_cast<float>(m_second)) }); }

    void ExpectOnlySecondRunning()
    {
        // A failed ASSERT returns from this helper only, before top is read; the tests therefore
        // call it last.
        ASSERT_EQ(1, m_object.AutomatDepth());
        const Automat* top = m_object.TopAutomat();
        EXPECT_EQ(m_second, top->m_data->m_id);
        EXPECT_EQ(&top->m_data->m_states[0], top->m_currentState);
        // A target left over from the replaced automat would show here.
        EXPECT_EQ(nullptr, top->m_nextState);
        EXPECT_EQ(1.0f, Eval(Var("second ran")));
    }

    engine::s32 m_second = -1;
};

TEST_F(ReplaceFromInsideTest, ReplacementFromAnEntryActionRunsTheReplacementsEntry)
{
    AutomatAssembler first;
    const int entry = first.State("entry");
    first.Action(entry, Replace());
    // This transition would fire if the update went on with the automat that has just been
    // replaced.
    first.Always(entry, first.State("first again"));
    Start(first);
    m_object.Update(33);
    // Two automats were involved, but a single entry is reported because the first was replaced
    // during its entry actions.
    EXPECT_EQ(Names{ "entry" }, m_object.m_entered);
    ExpectOnlySecondRunning();
}

TEST_F(ReplaceFromInsideTest, ReplacementFromAConditionTakesNoStateOfTheOldAutomat)
{
    AutomatAssembler first;
    const int entry = first.State("entry");
    Code condition = Replace();
    // Replace pushes nothing, so the 1 is the condition's result and the transition would fire.
    // Its target belongs to the replaced automat and must not be entered.
    first.Transition(entry, first.State("old target"), condition.Then(N(1)));
    Start(first);
    m_object.Update(33);
    // One entry for each automat: the first had finished its entry actions before the condition
    // replaced it.
    EXPECT_EQ((Names{ "entry", "entry" }), m_object.m_entered);
    ExpectOnlySecondRunning();
}

TEST_F(RunnerTest, UnknownAutomatLeavesTheRunningOnesAlone)
{
    AutomatAssembler automat;
    automat.State("entry");
    Start(automat);
    // A negative id and one that was never installed. Even with replace set, the running automat
    // must still be there after the failed load.
    for (const engine::s32 id : { -1, 999999 }) {
        for (const bool replace : { true, false }) {
            testsupport::CaptureLog();
            m_object.LoadAutomat(id, replace);
            EXPECT_NE("", testsupport::CapturedLog()) << id;
            EXPECT_EQ(1, m_object.AutomatDepth()) << id << replace;
        }
    }
}

TEST_F(RunnerTest, PushedAutomatRunsInTheSameUpdateAndTheFirstResumesAfterItsExit)
{
    AutomatAssembler inner("inner");
    const int innerEntry = inner.State("entry");
    // Entering a state named exit, with either a small or a capital first letter, takes the
    // automat off the stack.
    inner.Always(innerEntry, inner.State("Exit"));
    AutomatAssembler outer("outer");
    const int entry = outer.State("entry");
    // Without a second argument RunAutomat pushes. The inner automat then runs to its end before
    // the outer one's transition is tested.
    outer.Action(entry, Code::Fn("RunAutomat", { S("Inner.graphml") }));
    outer.Always(entry, outer.State("after"));

    TestResourceRegistry registry;
    registry.Add("Inner_graphml", "Inner.graphml", inner.Build());
    registry.Add("Outer_graphml", "Outer.graphml", outer.Build());
    ASSERT_TRUE(registry.Install());
    // The name is found without its .graphml ending as well as with it, as in the action above.
    m_object.LoadAutomat(Scriptable::AutomatIdFromName("Outer"), false);
    m_object.Update(33);
    EXPECT_EQ((Names{ "entry", "entry", "Exit", "after" }), m_object.m_entered);
    EXPECT_EQ(1, m_object.AutomatDepth());
}

// Provides an automat that asks for its own replacement in its entry action, and that leaves
// through exit once the variable leave is set.
class ReplacementTest : public RunnerTest
{
protected:
    void SetUp() override
    {
        AutomatAssembler first("first");
        const int entry = first.State("entry");
        // The 1 asks for a replacement instead of a push. PendingAutomat holds the requested id
        // until it is carried out, and -1 when there is none.
        first.Action(entry, Code::Fn("RunAutomat", { S("Second"), N(1) }));
        first.Transition(entry, first.State("exit"), Var("leave"));
        AutomatAssembler second("second");
        second.State("entry");
        m_first = m_registry.Add("First_graphml", "first", first.Build());
        m_second = m_registry.Add("Second_graphml", "second", second.Build());
        ASSERT_TRUE(m_registry.Install());
    }

    TestResourceRegistry m_registry;
    int m_first = -1;
    int m_second = -1;
};

TEST_F(ReplacementTest, ReplacementTakesEffectOnceTheTopAutomatRests)
{
    m_object.LoadAutomat(m_first, false);
    // The second copy shows that a replacement clears the whole stack and not just its top.
    m_object.LoadAutomat(m_first, false);
    m_object.Update(33);
    ASSERT_EQ(1, m_object.AutomatDepth());
    EXPECT_EQ(m_second, m_object.TopAutomat()->m_data->m_id);
    EXPECT_EQ(-1, m_object.PendingAutomat());
    // The states of this update are at once the previous generation.
    EXPECT_TRUE(m_object.StateChanges().HasEntered("entry", m_first));
    m_object.Update(33);
    // The lower copy of the first automat never ran, and the replacement enters its entry state
    // only in this second update.
    EXPECT_EQ((Names{ "entry", "entry" }), m_object.m_entered);
}

TEST_F(ReplacementTest, RequestWaitsWhenTheStackEmptiesFirst)
{
    m_object.SetAutomatVariable("leave", 1);
    m_object.LoadAutomat(m_first, false);
    m_object.Update(33);
    EXPECT_EQ(0, m_object.AutomatDepth());
    // The automat went through exit without resting, so the request is still open although nothing
    // is loaded.
    EXPECT_EQ(m_second, m_object.PendingAutomat());

    AutomatAssembler resting;
    resting.State("entry");
    // Loading directly without replace keeps the open request, unlike a push by RunAutomat. The
    // request is carried out when this automat rests.
    m_object.LoadAutomat(Install(resting), false);
    m_object.Update(33);
    EXPECT_EQ(m_second, m_object.TopAutomat()->m_data->m_id);
}

TEST_F(ReplacementTest, IgnoreRunAutomatDropsReplacementsButNotPushes)
{
    // A variable on the object is the switch. While it is set, both RunAutomat's request and a
    // direct LoadAutomat with replace are dropped.
    m_object.SetAutomatVariable("IgnoreRunAutomat", 1);
    m_object.LoadAutomat(m_first, false);
    m_object.Update(33);
    EXPECT_EQ(m_first, m_object.TopAutomat()->m_data->m_id);
    EXPECT_EQ(-1, m_object.PendingAutomat());
    m_object.LoadAutomat(m_second, true);
    EXPECT_EQ(1, m_object.AutomatDepth());
    m_object.LoadAutomat(m_second, false);
    EXPECT_EQ(2, m_object.AutomatDepth());
}

TEST_F(ReplacementTest, PushWithoutReplaceCancelsAPendingRequest)
{
    AutomatAssembler automat;
    const int entry = automat.State("entry");
    automat.Action(entry, Code::Fn("RunAutomat", { S("second"), N(1) }));
    // This push withdraws the request made by the action before it. If the request stayed, it
    // would be carried out once the pushed automat rests, and the depth would end at 1.
    automat.Action(entry, Code::Fn("RunAutomat", { S("second") }));
    m_object.LoadAutomat(Install(automat), false);
    m_object.Update(33);
    EXPECT_EQ(2, m_object.AutomatDepth());
    EXPECT_EQ(-1, m_object.PendingAutomat());
}

TEST_F(RunnerTest, RunawayLoopStartsThePlayerAutomat)
{
    AutomatAssembler player("Player");
    player.State("entry");
    AutomatAssembler loop;
    const int a = loop.State("entry");
    const int b = loop.State("b");
    // Both transitions always fire, so neither state rests and only the limit on states in one
    // update ends the loop.
    loop.Always(a, b).Always(b, a);
    TestResourceRegistry registry;
    const int playerId = registry.Add("Player_graphml", "Player.graphml", player.Build());
    ASSERT_TRUE(registry.Install());
    Start(loop);
    testsupport::CaptureLog();
    m_object.Update(33);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("too many states"));
    EXPECT_EQ(static_cast<size_t>(StateChangeLog::kCapacity), m_object.m_entered.size());
    EXPECT_EQ(playerId, m_object.TopAutomat()->m_data->m_id);
}

TEST_F(RunnerTest, AutomatStackHoldsTwelve)
{
    AutomatAssembler automat;
    automat.State("entry");
    const engine::s32 id = Install(automat);
    for (int i = 0; i < Scriptable::kMaxAutomats; ++i)
        m_object.LoadAutomat(id, false);
    testsupport::CaptureLog();
    m_object.LoadAutomat(id, false);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("automat stack full"));
    EXPECT_EQ(Scriptable::kMaxAutomats, m_object.AutomatDepth());
    // Replacing works on a full stack, since it empties the stack and needs no free place.
    m_object.LoadAutomat(id, true);
    EXPECT_EQ(1, m_object.AutomatDepth());
    m_object.UnloadAutomat();
    EXPECT_EQ(0, m_object.AutomatDepth());
}

TEST_F(RunnerTest, OtherScriptsSeeTheStatesOfThePreviousUpdate)
{
    AutomatAssembler automat("watched");
    const int entry = automat.State("entry");
    automat.Transition(entry, automat.State("Moving"), Var("move"));
    Start(automat);
    TestObject watcher;
    CallFunc set("Set");
    set.AddPositional(Token::Number(0));
    set.AddPositional(Token::Object(&m_object));
    watcher.CallScriptFn(set);
    // Asks from the watcher's side: the watched object is fetched from variable 0 and passed along
    // with a state name, which is matched ignoring case.
    const auto probe = [&](const char* function, const char* state) {
        Code code = Code::Fn(function, { Code::Fn("Get", { N(0) }), S(state) });
        return watcher.Execute(Compile(code)).AsFloat();
    };
    m_object.Update(33);
    EXPECT_EQ(0.0f, probe("HasEnteredState", "ENTRY")); // the update in progress is not seen
    EXPECT_EQ(0.0f, probe("IsInState", "entry"));
    m_object.SetAutomatVariable("move", 1);
    // The object moves on to Moving in this update, while the questions are still answered from
    // the update before, in which it entered entry.
    m_object.Update(33);
    EXPECT_EQ(1.0f, probe("HasEnteredState", "entry"));
    EXPECT_EQ(1.0f, probe("IsInState", "entry"));
    EXPECT_EQ(0.0f, probe("HasLeftState", "entry"));
    // The second update is now the visible one, with entry left and Moving entered.
    m_object.Update(33);
    EXPECT_EQ(0.0f, probe("HasEnteredState", "entry"));
    EXPECT_EQ(1.0f, probe("HasEnteredState", "moving"));
    EXPECT_EQ(1.0f, probe("HasLeftState", "Entry"));
    EXPECT_EQ(1.0f, probe("IsInState", "moving"));
    m_object.Update(33);
    EXPECT_EQ(0.0f, probe("HasEnteredState", "moving"));
    EXPECT_EQ(1.0f, probe("IsInState", "moving")); // kept while nothing new is entered
}

TEST_F(RunnerTest, TimersAndStateTimeAdvanceWithTheSteps)
{
    AutomatAssembler automat;
    const int entry = automat.State("entry");
    automat.Transition(entry, automat.State("later"),
                       Code::Binary(Bytecode::kGreaterEqual, Code::Fn("GetStateTime"), N(30)));
    Start(automat);
    Eval(Code::Fn("TimerSetUpdateRate", { N(1) }, { { "speed", N(0.5f) } }));
    Eval(Code::Fn("TimerSet", {}, { { "index", N(1) }, { "time", N(10) } }));
    m_object.Update(33);
    // The state time is now 33, which passes the limit of 30. Entering the new state sets it back
    // to 0.
    m_object.Update(33);
    EXPECT_EQ((Names{ "entry", "later" }), m_object.m_entered);
    EXPECT_EQ(0, m_object.StateTime());
    EXPECT_EQ(66.0f, Eval(Code::Fn("TimerGet")));
    // Timer 1 started at 10 and runs at half speed: 10 + 16.5 + 16.5 = 43. Cutting each step to an
    // integer would give 42.
    EXPECT_EQ(43.0f, Eval(Code::Fn("TimerGet", { N(1) })));
    m_object.Update(10);
    EXPECT_EQ(10.0f, Eval(Code::Fn("GetStateTime")));
    // Timers outside 0 and 1 are ignored.
    EXPECT_EQ(5.0f, Eval(N(5).Then(Code::Fn("TimerGet", { N(2) }))));
    Eval(Code::Fn("TimerSet", { N(-1), N(3) }));
    // 66 + 10 = 76, so setting timer -1 to 3 did not land on timer 0.
    EXPECT_EQ(76.0f, m_object.TimerTime(0));
}

} // namespace
