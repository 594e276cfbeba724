// The built-in script functions of every script object.

#include "ScriptTestSupport.h"

#include "support/CapturedLog.h"
#include "support/TestResourceRegistry.h"

#include <string>

namespace {

Code N(float value)
{
    return Code::Number(value);
}

Code S(const char* text)
{
    return Code::Text(text);
}

// Runs script expressions against one object. Its variables and texts last from one Eval() to the
// next within a test, and each test gets a fresh object.
class BuiltinsTest : public ScriptTest
{
protected:
    // The result is the last value left on the stack. Tests use this to detect a call that yields
    // nothing: in N(9).Then(call) the 9 comes back if the call pushed no value.
    Token Eval(const Code& code) { return m_object.Execute(Compile(code)); }
    float Number(const Code& code) { return Eval(code).AsFloat(); }
    std::string Text(int slot) { return m_object.Text(slot); }

    TestObject m_object;
};

TEST_F(BuiltinsTest, NamedAndNumberedVariables)
{
    // Stored as "Speed" and read as "SPEED": variable names ignore case.
    Eval(Code::Fn("Set", { S("Speed"), N(3) }));
    EXPECT_EQ(3.0f, Number(Code::Fn("Get", { S("SPEED") })));
    EXPECT_TRUE(m_object.LastGetFound());
    // Get pushes nothing for an unknown name, so the 9 put there beforehand is the result.
    EXPECT_EQ(9.0f, Number(N(9).Then(Code::Fn("Get", { S("missing") }))));
    EXPECT_FALSE(m_object.LastGetFound());

    // A slot number is truncated, so 2.9 means slot 2. A slot can hold text as well as a number.
    Eval(Code::Fn("Set", { N(2.9f), S("text") }));
    EXPECT_STREQ("text", Eval(Code::Fn("Get", { N(2) })).AsString());
    EXPECT_EQ(Token::kEmpty, Eval(Code::Fn("Get", { N(15) })).m_type); // never set, still found
    EXPECT_TRUE(m_object.LastGetFound());
    // Slots run from 0 to 15. Setting 16 is ignored, and reading 16 or -1 pushes nothing, unlike
    // the empty value of an unset slot in range.
    Eval(Code::Fn("Set", { N(16), N(1) }));
    EXPECT_EQ(9.0f, Number(N(9).Then(Code::Fn("Get", { N(16) }))));
    EXPECT_EQ(9.0f, Number(N(9).Then(Code::Fn("Get", { N(-1) }))));
    Eval(Code::Fn("Set", { S("only name") })); // both arguments required
    EXPECT_FALSE(m_object.Variables().FindNamed("only name"));

    // Without a second argument the step is 1, so 3 becomes 4.
    Eval(Code::Fn("Inc", { S("speed") }));
    EXPECT_EQ(4.0f, Number(Code::Fn("Get", { S("speed") })));
    // The step is truncated: 2.7 counts as 2 and 4 becomes 6.
    Eval(Code::Fn("Inc", { S("speed"), N(2.7f) }));
    EXPECT_EQ(6.0f, Number(Code::Fn("Get", { S("speed") })));
    // A step that is not a number falls back to 1, so 6 becomes 5.
    Eval(Code::Fn("Dec", { S("speed"), S("not a number") }));
    EXPECT_EQ(5.0f, Number(Code::Fn("Get", { S("speed") })));
    Eval(Code::Fn("Inc", { N(2) })); // holds text: unchanged
    EXPECT_STREQ("text", Eval(Code::Fn("Get", { N(2) })).AsString());

    // A numbered slot is emptied and can still be read, while a named variable disappears and is
    // no longer found.
    Eval(Code::Fn("Unset", { N(2) }));
    EXPECT_EQ(Token::kEmpty, Eval(Code::Fn("Get", { N(2) })).m_type);
    Eval(Code::Fn("Unset", { S("SPEED") }));
    EXPECT_FALSE(m_object.Variables().FindNamed("speed"));
}

TEST_F(BuiltinsTest, UnsetWithoutArgumentFreesTheLowestSlotOnly)
{
    m_object.SetAutomatVariable("a", 1);
    m_object.SetAutomatVariable("b", 2);
    // "a" was set first and took the lowest slot, so it is the one that goes.
    Eval(Code::Fn("Unset"));
    EXPECT_FALSE(m_object.Variables().FindNamed("a"));
    EXPECT_TRUE(m_object.Variables().FindNamed("b"));
    // The freed slot is the one a new name takes.
    m_object.SetAutomatVariable("c", 3);
    EXPECT_TRUE(m_object.Variables().FindNamed("c"));
}

TEST_F(BuiltinsTest, NamedVariablesAreLimitedToSixtyFour)
{
    // One name more than there is room for; the loop below fills the table with the first 64 and
    // keeps "v64" for the refused call.
    static char names[ScriptVariables::kNumNamed + 1][8];
    for (int i = 0; i <= ScriptVariables::kNumNamed; ++i)
        std::snprintf(names[i], sizeof names[i], "v%d", i);
    for (int i = 0; i < ScriptVariables::kNumNamed; ++i)
        m_object.SetAutomatVariable(names[i], i);
    testsupport::CaptureLog();
    m_object.SetAutomatVariable(names[ScriptVariables::kNumNamed], 1);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("every named variable"));
    EXPECT_FALSE(m_object.Variables().FindNamed(names[ScriptVariables::kNumNamed]));
    // With the table full, a known name must be matched before a free slot is looked for, or this
    // change would be refused too.
    m_object.SetAutomatVariable(names[3], 99); // existing names still change
    EXPECT_EQ(99.0f, m_object.Variables().FindNamed("V3")->AsFloat());
}

TEST_F(BuiltinsTest, SetStrFormatsEachValueByItsConversion)
{
    // A null `expected` means the text is too long to spell out, and only its length is checked.
    struct Case
    {
        const char* name;
        Code call;
        const char* expected;
    };
    std::string longFormat(300, 'x');
    // Values are converted to what each conversion asks for: 42.9 prints as 42 under %d, and 300
    // prints as 12c under %hhx, where a real hh modifier would cut it to 2c. A value of the wrong
    // type prints nothing, and so does a missing one. An empty value is passed over, so in "empty
    // values are not supplied" the 5 moves up to the first %d and the second prints nothing.
    const Case cases[] = {
        { "integers truncate", Code::Fn("SetStr", { N(0), S("%d|%03i|%x|%c"), N(42.9f), N(-7), N(255), N(65) }),
          "42|-07|ff|A" },
        { "floats and texts", Code::Fn("SetStr", { N(0), S("%.2f %5s%%"), N(2.5f), S("ab") }), "2.50    ab%" },
        { "length modifiers are ours", Code::Fn("SetStr", { N(0), S("%lld %hhx %Lf"), N(3), N(300), N(1) }),
          "3 12c 1.000000" },
        { "text asked of a number", Code::Fn("SetStr", { N(0), S("[%s]"), N(12345) }), "[]" },
        { "number asked of a text", Code::Fn("SetStr", { N(0), S("[%d]"), S("x") }), "[]" },
        { "unknown conversions stay", Code::Fn("SetStr", { N(0), S("%n%p%q"), N(1), N(2) }), "%n%p%q" },
        { "missing values print nothing", Code::Fn("SetStr", { N(0), S("%d-%d"), N(1) }), "1-" },
        { "empty values are not supplied", Code::Fn("SetStr", { N(0), S("%d %d"), Code::Fn("Get", { N(9) }), N(5) }),
          "5 " },
        { "huge widths are capped", Code::Fn("SetStr", { N(0), S("%999999999d"), N(1) }), nullptr },
        { "long output is cut", Code::Fn("SetStr", { N(0), S(longFormat.c_str()) }), nullptr },
        { "no format", Code::Fn("SetStr", { N(0), N(3) }), "" },
        { "trailing percent stays", Code::Fn("SetStr", { N(0), S("50%") }), "50%" },
    };
    // The cases share slot 0, so their order matters a little: "no format" follows the long text,
    // and its empty result shows that the slot was cleared rather than left alone.
    for (const Case& c : cases) {
        Eval(c.call);
        if (c.expected)
            EXPECT_EQ(c.expected, Text(0)) << c.name;
        else
            EXPECT_EQ(static_cast<size_t>(Scriptable::kStringSize - 1), Text(0).size()) << c.name;
    }
}

// Slot 31, the last one, is both source and destination. The result has to be complete before it
// replaces the old text; writing in place would destroy "ab" before the second %s reads it.
TEST_F(BuiltinsTest, SetStrMayReadTheSlotItWrites)
{
    Eval(Code::Fn("SetStr", { N(31), S("ab") }));
    Eval(Code::Fn("SetStr", { N(31), S("%s-%s"), Code::Fn("GetStr", { N(31) }), Code::Fn("GetStr", { N(31) }) }));
    EXPECT_EQ("ab-ab", Text(31));
    // Here the slot's own text is the format. It has no conversions, so the extra value goes
    // unused.
    Eval(Code::Fn("SetStr", { N(31), Code::Fn("GetStr", { N(31) }), N(1) }));
    EXPECT_EQ("ab-ab", Text(31));
    EXPECT_STREQ("ab-ab", Eval(Code::Fn("GetStr", { N(31) })).AsString());
    // Slots outside 0 to 31 are ignored.
    Eval(Code::Fn("SetStr", { N(32), S("x") }));
    Eval(Code::Fn("SetStr", { N(-1), S("x") }));
    // GetStr on a slot out of range pushes nothing, so the 7 is left as the result.
    EXPECT_EQ(7.0f, Number(N(7).Then(Code::Fn("GetStr", { N(32) }))));
}

TEST_F(BuiltinsTest, RandFollowsTheGameSequence)
{
    // The tests pin the seed because the results must be repeatable: from 0 the next seed is
    // 177149, and 177149 rem 100 gives 49.
    Random::s_seed = 0;
    EXPECT_EQ(49.0f, Number(Code::Fn("Rand", { N(0), N(100) })));
    EXPECT_EQ(177149, Random::s_seed);
    // An empty range returns its lower bound without drawing, so the seed stays put and later
    // numbers are not shifted.
    EXPECT_EQ(3.0f, Number(Code::Fn("Rand", { N(3), N(3) })));
    EXPECT_EQ(177149, Random::s_seed);
    for (int i = 0; i < 20; ++i) {
        // The lower bound defaults to 0 and the upper one is exclusive, so a max of 2 gives 0 or
        // 1.
        const float r = Number(Code::Fn("Rand", {}, { { "max", N(2) } }));
        EXPECT_TRUE(r == 0.0f || r == 1.0f) << r;
    }
    // A negative seed gives a negative remainder. Its absolute value is what gets added to the
    // lower bound, 10 + 6, so the result stays in range.
    Random::s_seed = -5;
    EXPECT_EQ(16.0f, Number(Code::Fn("Rand", { N(10), N(20) }))); // |-118106 rem 10| = 6
    EXPECT_EQ(-118106, Random::s_seed);
    // The full default range does not overflow.
    EXPECT_LE(0.0f, Number(Code::Fn("Rand")));
    // Both bounds lie outside the 32-bit integers, and the result must still be no lower than the
    // smallest of them.
    EXPECT_LE(-2147483648.0f, Number(Code::Fn("Rand", { N(-3e9f), N(3e9f) })));
}

TEST_F(BuiltinsTest, RunAutomatFindsTheResourceByGraphName)
{
    AutomatAssembler outro("outro");
    outro.State("entry");
    TestResourceRegistry registry;
    const int id = registry.Add("Outro_graphml", "Outro.graphml", outro.Build());
    ASSERT_TRUE(registry.Install());
    // The resource is called "Outro_graphml". The dotted file name, the bare graph name and the
    // resource name in another case must lead to the same id.
    for (const char* name : { "Outro.graphml", "Outro", "outro_graphml" })
        EXPECT_EQ(id, Scriptable::AutomatIdFromName(name)) << name;

    // Once with a positional argument and once with the name "file". The second load stacks on the
    // first, even for the same automat, hence a depth of 2.
    Eval(Code::Fn("RunAutomat", { S("Outro.graphml") }));
    Eval(Code::Fn("RunAutomat", {}, { { "file", S("Outro") } }));
    EXPECT_EQ(2, m_object.AutomatDepth());

    const std::string tooLong(60, 'a');
    // An unknown name, one of 60 characters and an empty one must each log an error and leave the
    // stack as it was.
    for (const char* name : { "Missing", tooLong.c_str(), "" }) {
        testsupport::CaptureLog();
        Eval(Code::Fn("RunAutomat", { S(name) }));
        EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR")) << name;
    }
    EXPECT_EQ(2, m_object.AutomatDepth());
    // With the second argument given, a failed lookup must not leave an automat pending either.
    Eval(Code::Fn("RunAutomat", { S("Missing"), N(1) }));
    EXPECT_EQ(-1, m_object.PendingAutomat());
}

TEST_F(BuiltinsTest, StateQuestionsAndTheObjectItself)
{
    AutomatAssembler a("a");
    a.State("Entry");
    AutomatAssembler b("b");
    b.State("entry");
    TestResourceRegistry registry;
    registry.Add("A_graphml", "a", a.Build());
    registry.Add("B_graphml", "b", b.Build());
    ASSERT_TRUE(registry.Install());

    // No automat is loaded yet, and the answer is an empty string rather than no value.
    EXPECT_STREQ("", Eval(Code::Fn("GetStateName")).AsString());
    m_object.LoadAutomat(Scriptable::AutomatIdFromName("A"), false);
    m_object.Update(33);
    m_object.Update(33);
    EXPECT_STREQ("Entry", Eval(Code::Fn("GetStateName")).AsString());
    EXPECT_EQ(&m_object, Eval(Code::Fn("GetThis")).AsObject());

    // This is code, not a value: GetThis runs again inside each call that takes `self` as an
    // argument.
    const Code self = Code::Fn("GetThis");
    // Both names are matched loosely: "entry" finds the state "Entry", and "a.graphml" finds the
    // automat "a".
    EXPECT_EQ(1.0f, Number(Code::Fn("HasEnteredState", { self, S("entry"), S("a.graphml") })));
    EXPECT_EQ(0.0f, Number(Code::Fn("HasEnteredState", { self, S("entry"), S("B") })));
    // An empty automat name asks about every automat.
    EXPECT_EQ(1.0f, Number(Code::Fn("HasEnteredState", { self, S("entry"), S("") })));
    // Leaving the automat name out works like passing an empty one.
    EXPECT_EQ(1.0f, Number(Code::Fn("HasEnteredState", {}, { { "who", self }, { "state", S("entry") } })));
    // Missing or wrong-typed arguments answer 0.
    EXPECT_EQ(0.0f, Number(Code::Fn("HasEnteredState", { N(1), S("entry") })));
    // The object is given but not the state, so the question cannot be asked and the answer is 0,
    // not an absent result.
    EXPECT_EQ(0.0f, Number(Code::Fn("HasLeftState", { self })));
    EXPECT_EQ(0.0f, Number(Code::Fn("IsInState", { self })));
    EXPECT_EQ(1.0f, Number(Code::Fn("IsInState", {}, { { "state", S("ENTRY") }, { "who", self } })));
}

TEST_F(BuiltinsTest, CallScriptFnDispatchesBuiltinsByName)
{
    // Calls the dispatcher directly with hand-built arguments, without compiling any code. The
    // return value tells whether the object handled the name.
    CallFunc set("set");
    set.AddPositional(Token::String("x"));
    set.AddPositional(Token::Number(4));
    EXPECT_TRUE(m_object.CallScriptFn(set));
    CallFunc get("GET");
    get.AddPositional(Token::String("x"));
    EXPECT_TRUE(m_object.CallScriptFn(get));
    // Get leaves its result on the object's stack, the newest value at position 0.
    EXPECT_EQ(4.0f, m_object.Stack().At(0).AsFloat());
    EXPECT_FALSE(m_object.CallScriptFn(CallFunc("Echo")));
    // This name is in the function table, as the next test shows, yet the object does not handle
    // it: being registered is not enough to be dispatched.
    EXPECT_FALSE(m_object.CallScriptFn(CallFunc("Scriptabledummy_fn")));
    EXPECT_EQ(-2, m_object.GetType());
}

TEST_F(BuiltinsTest, FunctionNamesRegisterOnceIgnoringCase)
{
    const int global = Automat::FindFunction("Scriptabledummy_fn");
    EXPECT_LE(0, global);
    // Pins the order of the table: the built-in comes directly after the global function.
    EXPECT_EQ(global + 1, Automat::FindFunction("runautomat"));
    static const char name[] = "RUNAUTOMAT";
    // Registering a known name in another case returns the existing index instead of adding an
    // entry.
    EXPECT_EQ(global + 1, Automat::RegisterFunction(name));
    EXPECT_EQ(-1, Automat::FindFunction("never registered"));

    // Static, so the texts stay valid after the test returns. Each needs its own buffer, as one
    // reused buffer would change the earlier names.
    static char names[300][12];
    int last = 0;
    testsupport::CaptureLog();
    for (int i = 0; i < 300; ++i) {
        std::snprintf(names[i], sizeof names[i], "f%d", i);
        last = Automat::RegisterFunction(names[i]);
    }
    // The table cannot take 300 more names. A registration that finds it full logs this and
    // returns -1, which is what the last call gets.
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("no room"));
    EXPECT_EQ(-1, last);
}

} // namespace
