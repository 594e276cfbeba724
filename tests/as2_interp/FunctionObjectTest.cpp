// Script functions, calls, constructors and objects: definitions and
// re-runs, arguments, CallFunction, CallMethod, NewObject, NewMethod,
// Extends with super, GetMember with __resolve, Delete, Enumerate.

#include "support/swfplayer/InterpTestSupport.h"

#include "base/tu_loadlib.h"
#include "support/StreamCapture.h"
#include "swfplayer/as_s_function.h"

#include <set>

namespace {

using namespace swfplayer;
using interp::A;

// Shared steps for the tests below, which build action code with A, run it on the test clip and
// compare the stack, as text with the bottom value first, the log and the members left behind. The
// two static helpers append to a builder and hand it back, so they can be chained in the middle of
// a function body.
class FunctionObjectTest : public interp::InterpTest
{
protected:
    // Calls name with the arguments (pushed last first) and leaves the result.
    static A& call(A& code, const char* name, std::vector<int> args = {})
    {
        // The reverse walk leaves the first argument nearest the top, where the call takes it
        // first. For minus(5, 2) the pushes are 2, 5, then the count 2, then the name.
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            code.pushInt(*it);
        return code.pushInt(int(args.size())).pushString(name).action(A::CALL_FUNCTION);
    }
    // this.name = value, inside a body.
    static A& set_this(A& code, const char* name, int value)
    {
        // SetMember takes the value, the name and the object off the stack, so this leaves nothing
        // behind and can stand anywhere in a body.
        return code.pushString("this").getVariable().pushString(name).pushInt(value).action(A::SET_MEMBER);
    }
    // Looks up a variable that a script set on the test clip. The result of get_member is ignored,
    // so a missing name leaves value as it was constructed; tests that depend on the object check
    // the pointer for null first.
    as_object* object_named(const char* name)
    {
        as_value value;
        m_clip->get_member(name, &value);
        return value.to_object();
    }
};

TEST_F(FunctionObjectTest, ARerunKeepsTheFunctionItsRecordMade)
{
    // The body is never called here; the test is about which function object the definition makes,
    // not what it answers.
    const A code = A().defineFunction("f", {}).pushInt(1).ret().endFunction().end();
    // Both runs below execute temporary copies of this one block, so the function made in the
    // first run has to be remembered somewhere the copies share.
    const action_buffer block = block_of(code);
    action_buffer(block).execute(env());
    as_object* first = object_named("f");
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->is(AS_S_FUNCTION));
    action_buffer(block).execute(env());
    EXPECT_EQ(first, object_named("f"));
    EXPECT_EQ(0, env()->get_stack_size()) << "a named definition pushes nothing";

    // run is handed the code rather than the block, so the same bytes end up in a block of their
    // own and the definition makes a new function.
    run(code);
    EXPECT_NE(first, object_named("f")) << "the same code in another block is another function";
    // A definition without a name stores nothing and pushes the function instead, the counterpart
    // of the empty stack checked above.
    EXPECT_EQ((std::vector<std::string>{ "[function]" }),
              stack_after(A().defineFunction("", {}).pushInt(1).ret().endFunction().end()));
}

TEST_F(FunctionObjectTest, ArgumentsBindByNameAndRegister)
{
    // minus reads both parameters as variables. sum mixes the two ways of DefineFunction2: x is
    // bound to register 1, while register 0 for y means that it becomes a named local.
    A code = A().defineFunction("minus", { "a", "b" })
                 .pushString("a")
                 .getVariable()
                 .pushString("b")
                 .getVariable()
                 .action(A::SUBTRACT)
                 .ret()
                 .endFunction()
                 .defineFunction2("sum", 3, 0, { { 1, "x" }, { 0, "y" } })
                 .pushRegister(1)
                 .pushString("y")
                 .getVariable()
                 .action(A::ADD)
                 .ret()
                 .endFunction();
    // Subtraction shows the order of binding: a is 5 and b is 2, which gives 3, where swapped
    // arguments would give -3.
    call(code, "minus", { 5, 2 });
    call(code, "sum", { 2, 3 });
    // One argument short: y stays undefined, and the numeric Add of 2 and undefined gives NaN
    // rather than an error.
    call(code, "sum", { 2 });
    EXPECT_EQ((std::vector<std::string>{ "3", "5", "NaN" }), stack_after(code.end()));
    EXPECT_EQ("", log_text());
}

// Runs the same body under several DefineFunction2 flag sets, reading the arguments array from
// wherever each set puts it, and expects the same text each time.
TEST_F(FunctionObjectTest, ArgumentsIsAnArrayInItsLocalAndItsRegisters)
{
    // Where the body reads the arguments: register 0 is the local.
    const struct
    {
        uint16_t flags;
        // Preloaded values fill the registers from 1 upwards, this before arguments. Preloading
        // arguments alone puts the array in register 1; preloading this as well moves it to 2.
        uint8_t reg;
    } cases[] = {
        { 0, 0 },
        { as_s_function::PRELOAD_ARGUMENTS, 0 },
        { as_s_function::PRELOAD_ARGUMENTS, 1 },
        { as_s_function::PRELOAD_ARGUMENTS | as_s_function::SUPPRESS_ARGUMENTS, 1 },
        { as_s_function::PRELOAD_THIS | as_s_function::SUPPRESS_THIS | as_s_function::PRELOAD_ARGUMENTS |
              as_s_function::SUPPRESS_ARGUMENTS | as_s_function::SUPPRESS_SUPER,
          2 },
    };
    for (const auto& c : cases) {
        // Appends one read of the array to the body. It is used three times per body, so the way
        // of reading is chosen in one place; c is captured by reference and outlives the lambda
        // within the loop pass.
        const auto arguments = [&c](A& code) -> A& {
            return c.reg ? code.pushRegister(c.reg) : code.pushString("arguments").getVariable();
        };
        // arguments.length + "|" + arguments[1] + "|" + arguments
        A code = A().defineFunction2("f", 2, c.flags, {});
        // Each StringAdd joins the two top values, so the text grows at the bottom of the body's
        // stack: for f(4, 5, 6) it is "3|" after this line.
        arguments(code).pushString("length").action(A::GET_MEMBER).pushString("|").action(A::STRING_ADD);
        // The index counts from zero, so arguments[1] is 5 and the text becomes "3|5".
        arguments(code).pushInt(1).action(A::GET_MEMBER).action(A::STRING_ADD);
        code.pushString("|").action(A::STRING_ADD);
        // Joining the array itself turns it into its elements with commas between them, which
        // completes "3|5|4,5,6".
        arguments(code).action(A::STRING_ADD).ret().endFunction();
        // f declares no parameters, so the three values can reach the body through the arguments
        // array alone.
        call(code, "f", { 4, 5, 6 });
        EXPECT_EQ((std::vector<std::string>{ "'3|5|4,5,6'" }), stack_after(code.end())) << "flags " << c.flags;
    }
}

TEST_F(FunctionObjectTest, CallFunctionOfWhatIsNoFunction)
{
    // x holds the number 5, so the name resolves but to nothing callable. The single undefined on
    // the stack shows that the two arguments, the count and the name were still taken off.
    EXPECT_EQ((std::vector<std::string>{ "undefined" }),
              stack_after(A().pushString("x")
                              .pushInt(5)
                              .setVariable()
                              .pushInt(1)
                              .pushInt(2)
                              .pushInt(2)
                              .pushString("x")
                              .action(A::CALL_FUNCTION)
                              .end()));
    EXPECT_TRUE(logged("E:error in call_function: 'x' is not a function\n"));

    // A function value on top is called as it is; a count beyond the stack
    // takes what is there.
    A direct =
        A().pushInt(7).pushInt(1000).defineFunction("", { "a" }).pushString("a").getVariable().ret().endFunction();
    // The stack holds 7, the count 1000 and the function. After the function and the count are
    // taken, one value is left to pass, so a is 7 and nothing is read below the bottom of the
    // stack.
    EXPECT_EQ((std::vector<std::string>{ "7" }), stack_after(direct.action(A::CALL_FUNCTION).end()));
    // Drops the "not a function" line logged earlier, so that the check for an empty log covers
    // just the next run.
    ascore::LogRecorder::lines().clear();
    // Here the top value 3 is the callee and 2 is the count, with no arguments beneath. A callee
    // that is not given by name has no name to report.
    EXPECT_EQ((std::vector<std::string>{ "undefined" }),
              stack_after(A().pushInt(2).pushInt(3).action(A::CALL_FUNCTION).end()));
    EXPECT_EQ("", log_text()) << "a value that is no function calls nothing, quietly";
}

// Follows a constructor through NewObject: what it sets on this, what the new object finds on the
// prototype, and how InstanceOf and CastOp judge the result.
TEST_F(FunctionObjectTest, NewObjectOfAScriptFunction)
{
    A code = A().defineFunction("C", {});
    // The constructor also returns 7. The checks below find an object in o, so NewObject keeps the
    // object it made and discards the returned value.
    set_this(code, "x", 1).pushInt(7).ret().endFunction();
    // Sets C.prototype.kind before any object is made; o never gets a kind of its own and has to
    // find it through the prototype.
    code.pushString("C")
        .getVariable()
        .pushString("prototype")
        .action(A::GET_MEMBER)
        .pushString("kind")
        .pushString("c")
        .action(A::SET_MEMBER);
    // The variable's name goes on first, so that it lies beneath the new object when setVariable
    // takes the pair.
    code.pushString("o").pushInt(0).pushString("C").action(A::NEW_OBJECT).setVariable();
    // InstanceOf wants the object pushed first and the constructor on top; the casts below want
    // them the other way round.
    code.pushString("o").getVariable().pushString("C").getVariable().action(A::INSTANCE_OF);
    code.pushString("C").getVariable().pushString("o").getVariable().action(A::CAST_OP);
    // A number is no instance of C, so this cast gives null, where the cast of o gives the object
    // back.
    code.pushString("C").getVariable().pushInt(3).action(A::CAST_OP);
    EXPECT_EQ((std::vector<std::string>{ "true", "[object]", "null" }), stack_after(code.end()));
    as_object* o = object_named("o");
    ASSERT_NE(nullptr, o);
    EXPECT_EQ("1", member(o, "x"));
    EXPECT_EQ("'c'", member(o, "kind")) << "the prototype's members";
    as_value ctor;
    // The new object remembers the very function that built it, not a copy, hence the comparison
    // of pointers.
    ASSERT_TRUE(o->get_ctor(&ctor));
    EXPECT_EQ(object_named("C"), ctor.to_object());
    // The clip's variable still refers to o, so the collector must not count it as garbage.
    EXPECT_FALSE(player()->is_garbage(o));
}

// The refusal goes to the log each time; the native loader's note, once a
// name, to standard output.
TEST_F(FunctionObjectTest, UnknownClassesLogEveryTimeAndTheLoaderSaysSoOnce)
{
    // One argument, the count 1 and the class name. Each run should replace these three values
    // with a single undefined.
    const A code = A().pushInt(1).pushInt(1).pushString("Foo").action(A::NEW_OBJECT).end();
    // Capturing starts before the first run, because the loader writes to standard output and not
    // to the log that the recorder sees.
    testsupport::StreamCapture out(STDOUT_FILENO);
    run(code);
    run(code);
    // Forgets the failed look-up of Foo, so the count of remembered names in the second half
    // starts from nothing.
    clear_shared_libs();
    // Two runs but one line: the failed load is remembered after the first run, so the second does
    // not try the library again.
    EXPECT_EQ(out.take(), "can't load shared library 'libFoo.so'\n");
    EXPECT_EQ(2,
              std::count(ascore::LogRecorder::lines().begin(), ascore::LogRecorder::lines().end(),
                         "E:can't create object with unknown class 'Foo'\n"));
    EXPECT_FALSE(ascore::LogRecorder::contains("shared library"));
    EXPECT_EQ((std::vector<std::string>{ "undefined", "undefined" }), stack_of(env()));

    // Names made up without end are not all remembered.
    A many;
    // 70 distinct names, C0 to C69, which is more than the limit on remembered ones. Each result
    // is popped so the stack does not grow with the loop.
    for (int i = 0; i < 70; ++i)
        many.pushInt(0).pushString("C" + std::to_string(i)).action(A::NEW_OBJECT).pop();
    // The end action goes onto a copy, so many itself stays open and the next line can run the
    // same 70 names again.
    run(A(many).end());
    run(many);
    // The table fills to exactly its limit and then takes no more names, although the scripts went
    // on asking.
    EXPECT_EQ(size_t(action_buffer::MAX_REMEMBERED_PLUGINS), (*get_shared_libs())->size());
    clear_shared_libs();
    const std::string said = out.take();
    int tried = 0;
    // Counts the loader's notes by their common start; searching again from at + 1 steps past the
    // match just found.
    for (size_t at = said.find("can't load shared library 'libC"); at != std::string::npos;
         at = said.find("can't load shared library 'libC", at + 1))
        ++tried;
    // The first run tries each of the 70 names, the second just those that found no room. With a
    // limit of 64, say, that would be 70 + 6 = 76 tries.
    EXPECT_EQ(70 + 70 - action_buffer::MAX_REMEMBERED_PLUGINS, tried);
}

TEST_F(FunctionObjectTest, ExtendsAndSuperCallTheSuperclassOnTheNewObject)
{
    A code = A().defineFunction("Base", {});
    set_this(code, "a", 1).endFunction();
    // This is super(): no arguments, the super object, and undefined in place of a method name,
    // which makes CallMethod call the object itself. The pop drops its result, so that the body
    // leaves nothing.
    code.defineFunction("Derived", {})
        .pushInt(0)
        .pushString("super")
        .getVariable()
        .pushUndefined()
        .action(A::CALL_METHOD)
        .pop();
    set_this(code, "b", 2).endFunction();
    // Extends takes the subclass first and the superclass on top. It has to run before the
    // NewObject below, since it is what gives Derived a superclass to call.
    code.pushString("Derived").getVariable().pushString("Base").getVariable().action(A::EXTENDS);
    code.pushString("o").pushInt(0).pushString("Derived").action(A::NEW_OBJECT).setVariable();
    EXPECT_TRUE(stack_after(code.end()).empty());
    as_object* o = object_named("o");
    ASSERT_NE(nullptr, o);
    // a is set in Base's body alone, so finding it on o proves that super() ran Base with the new
    // object as this.
    EXPECT_EQ("1", member(o, "a"));
    EXPECT_EQ("2", member(o, "b"));
    EXPECT_EQ("", log_text());

    // Neither value is an object: both are still popped, nothing is pushed, and the refusal goes
    // to the log.
    EXPECT_TRUE(stack_after(A().pushInt(1).pushString("x").action(A::EXTENDS).end()).empty());
    EXPECT_TRUE(logged("extends of a value that is no object"));

    // Extends of a class by itself chains prototypes; member look-ups walk
    // the chain by recursion, so it stays short.
    A chain = A().defineFunction("T", {}).endFunction();
    // Each pass puts one more prototype on T's chain. A hundred passes go well beyond the limit of
    // 64, so the later ones have to be refused.
    for (int i = 0; i < 100; ++i)
        chain.pushString("T").getVariable().pushString("T").getVariable().action(A::EXTENDS);
    run(chain.end());
    EXPECT_TRUE(logged("extends would chain more than 64 prototypes"));
}

// A compiled class hierarchy: Base.prototype.f traces its name and this.id,
// Base.prototype.g answers "g"; Derived extends Base, calls super() in its
// constructor when asked, and its f traces and calls super.f().
A class_hierarchy(bool constructor_calls_super)
{
    A code = A().defineFunction("Base", {}).endFunction();
    // A prototype of its own: script functions share one until they are given one.
    code.pushString("Base").getVariable().pushString("prototype").pushInt(0).action(A::INIT_OBJECT);
    // SetMember finishes Base.prototype = {}. Without it, methods meant for Base would land on the
    // prototype that other script functions share.
    code.action(A::SET_MEMBER).defineFunction("Derived", {});
    if (constructor_calls_super)
        code.pushInt(0).pushString("super").getVariable().pushUndefined().action(A::CALL_METHOD).pop();
    code.endFunction();
    // Extends gives Derived a new prototype, so it must come before the methods are added; any set
    // earlier would stay on the old prototype.
    code.pushString("Derived").getVariable().pushString("Base").getVariable().action(A::EXTENDS);
    // Leaves the prototype and the method's name on the stack and opens an unnamed function. The
    // caller writes the body, closes it with endFunction, which leaves the function as the value,
    // and then stores it with SetMember.
    const auto method = [&code](const char* cls, const char* name) -> A& {
        return code.pushString(cls)
            .getVariable()
            .pushString("prototype")
            .action(A::GET_MEMBER)
            .pushString(name)
            .defineFunction("", {});
    };
    method("Base", "f")
        .pushString("Base.f")
        .action(A::TRACE)
        .pushString("this")
        .getVariable()
        .pushString("id")
        .action(A::GET_MEMBER)
        .action(A::TRACE)
        .endFunction()
        .action(A::SET_MEMBER);
    // Only Base has a g, so a Derived instance that answers it must have walked up the prototype
    // chain.
    method("Base", "g").pushString("g").ret().endFunction().action(A::SET_MEMBER);
    method("Derived", "f")
        .pushString("Derived.f")
        .action(A::TRACE)
        .pushInt(0)
        .pushString("super")
        .getVariable()
        .pushString("f")
        .action(A::CALL_METHOD)
        .pop()
        .endFunction()
        .action(A::SET_MEMBER);
    // The code is returned without its end action, so that a test can append its own steps before
    // running it.
    return code;
}

TEST_F(FunctionObjectTest, InstancesOfAnExtendedClassReachItsPrototypes)
{
    // Compiled constructors call super(); hand-written ones may not.
    for (const bool calls_super : { true, false }) {
        A code = class_hierarchy(calls_super);
        code.pushString("o").pushInt(0).pushString("Derived").action(A::NEW_OBJECT).setVariable();
        // Gives the instance an id before f is called. Base's f traces this.id, so "M:o" in the
        // log shows that super.f() kept the instance as this.
        code.pushString("o").getVariable().pushString("id").pushString("o").action(A::SET_MEMBER);
        // super.f() runs Base's f once, on the instance, whether super() put
        // Base's members in the super object or not.
        code.pushInt(0).pushString("o").getVariable().pushString("f").action(A::CALL_METHOD).pop();
        code.pushInt(0).pushString("o").getVariable().pushString("g").action(A::CALL_METHOD).action(A::TRACE);
        // Members the prototypes get after the instance was made.
        for (const char* cls : { "Base", "Derived" }) {
            // Base comes first on purpose: o.late is then "late Base", and Derived's nearer
            // prototype hides it in the second pass. In the other order both reads would give
            // "late Derived" and Base's member would go unnoticed.
            code.pushString(cls).getVariable().pushString("prototype").action(A::GET_MEMBER);
            code.pushString("late").pushString(std::string("late ") + cls).action(A::SET_MEMBER);
            code.pushString("o").getVariable().pushString("late").action(A::GET_MEMBER).action(A::TRACE);
        }
        // The instance counts as one of its class, its superclass and Object. Array is the
        // counterexample, which shows that InstanceOf does not say true to everything.
        for (const char* cls : { "Derived", "Base", "Object", "Array" })
            code.pushString("o").getVariable().pushString(cls).getVariable().action(A::INSTANCE_OF).action(A::TRACE);
        ascore::LogRecorder::lines().clear();
        run(code.end());
        EXPECT_EQ("M:Derived.f\nM:Base.f\nM:o\nM:g\nM:late Base\nM:late Derived\nM:true\nM:true\nM:true\nM:false\n",
                  log_text())
            << (calls_super ? "with super()" : "without super()");
    }
}

// A chain of depth classes: A, B extends A, C extends B, D extends C. Each
// constructor traces "new X" and calls super() when its bit in calls_super
// is set (bit 1 for B, 2 for C, 3 for D); each f traces "X.f" and calls
// super.f(), but A's, which traces this.id.
A class_chain(int depth, unsigned calls_super)
{
    const std::string names = std::string("ABCD").substr(0, size_t(depth));
    A code;
    for (int i = 0; i < depth; ++i) {
        code.defineFunction(names.substr(size_t(i), 1), {}).pushString("new " + names.substr(size_t(i), 1));
        code.action(A::TRACE);
        // The shift binds tighter than the &, so this tests bit i: with calls_super 4, the
        // constructor of C (i = 2) calls super() and that of B does not. A is left out, having no
        // superclass in the chain.
        if (i > 0 && (calls_super >> i & 1))
            code.pushInt(0).pushString("super").getVariable().pushUndefined().action(A::CALL_METHOD).pop();
        code.endFunction();
    }
    // A gets a prototype of its own for the same reason as Base above; the other classes get
    // theirs from Extends.
    code.pushString("A").getVariable().pushString("prototype").pushInt(0).action(A::INIT_OBJECT);
    code.action(A::SET_MEMBER);
    // From the top of the chain down: C's new prototype links to the one B has at that moment, so
    // B must already have been extended from A.
    for (int i = 1; i < depth; ++i) {
        code.pushString(names.substr(size_t(i), 1)).getVariable();
        code.pushString(names.substr(size_t(i - 1), 1)).getVariable().action(A::EXTENDS);
    }
    // A second loop, because the methods must go onto the prototypes that the Extends actions have
    // put in place.
    for (int i = 0; i < depth; ++i) {
        const std::string name = names.substr(size_t(i), 1);
        code.pushString(name).getVariable().pushString("prototype").action(A::GET_MEMBER).pushString("f");
        code.defineFunction("", {}).pushString(name + ".f").action(A::TRACE);
        // A's f ends the chain of super.f() calls and traces this.id, which shows whether the
        // instance survived as this through each level.
        if (i == 0)
            code.pushString("this").getVariable().pushString("id").action(A::GET_MEMBER).action(A::TRACE);
        else
            code.pushInt(0).pushString("super").getVariable().pushString("f").action(A::CALL_METHOD).pop();
        code.endFunction().action(A::SET_MEMBER);
    }
    return code;
}

// super.f() runs each superclass's f once, on the instance, at every depth,
// whichever constructors call super(); super() itself still runs the
// superclass's constructor only when called.
TEST_F(FunctionObjectTest, SuperReachesTheSuperclassAtEveryDepth)
{
    for (int depth = 2; depth <= 4; ++depth) {
        // Steps of two keep bit 0 clear, as A calls no super(). Depth 3 runs 0, 2, 4 and 6, which
        // are the four combinations for B and C.
        for (unsigned calls_super = 0; calls_super < 1u << depth; calls_super += 2) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", super() calls " + std::to_string(calls_super));
            const std::string top(1, "ABCD"[depth - 1]);
            A code = class_chain(depth, calls_super);
            code.pushString("o").pushInt(0).pushString(top).action(A::NEW_OBJECT).setVariable();
            code.pushString("o").getVariable().pushString("id").pushString("o").action(A::SET_MEMBER);
            code.pushInt(0).pushString("o").getVariable().pushString("f").action(A::CALL_METHOD).pop();
            std::string expected;
            // Constructors run from the newest class upwards and stop after the first one that
            // does not call super(). For depth 3 and calls_super 4 that is "new C", "new B", and
            // no "new A".
            for (int i = depth - 1; i >= 0; --i) {
                expected += std::string("M:new ") + "ABCD"[i] + "\n";
                if (!(calls_super >> i & 1))
                    break;
            }
            // The methods do not depend on calls_super: f runs once per class from the newest to
            // A, even where the constructors stopped early.
            for (int i = depth - 1; i >= 0; --i)
                expected += std::string("M:") + "ABCD"[i] + ".f\n";
            ascore::LogRecorder::lines().clear();
            run(code.end());
            EXPECT_EQ(expected + "M:o\n", log_text());
        }
    }
}

TEST_F(FunctionObjectTest, CallMethodFindsItsCalleeOnTheObject)
{
    as_object* o = make_object();
    // Scripts find o by name through the global object, which also keeps it referenced while the
    // test runs.
    global()->set_member("o", as_value(o));
    o->set_member("v", as_value(4));
    // n exists but holds a number, to set it apart from nope, which is not there at all.
    o->set_member("n", as_value(9));
    A code = A().pushString("o").getVariable().pushString("f");
    code.defineFunction("", {})
        .pushString("this")
        .getVariable()
        .pushString("v")
        .action(A::GET_MEMBER)
        .ret()
        .endFunction();
    code.action(A::SET_MEMBER);
    // Each call leaves exactly one result. f answers this.v, which is 4 only if the call passes o
    // as this.
    for (const char* name : { "f", "n", "nope" })
        code.pushInt(0).pushString("o").getVariable().pushString(name).action(A::CALL_METHOD);
    code.pushInt(0).pushString("o").getVariable().pushString("").action(A::CALL_METHOD);
    EXPECT_EQ((std::vector<std::string>{ "4", "undefined", "undefined", "undefined" }), stack_after(code.end()));
    EXPECT_EQ(1,
              std::count(ascore::LogRecorder::lines().begin(), ascore::LogRecorder::lines().end(),
                         "E:error: can't find method nope\n"));
    // The message goes on with an address that differs from run to run, so the text is compared
    // just up to its start.
    EXPECT_TRUE(logged("error: call_method can't call constructor 0x"));
    EXPECT_EQ(2u, ascore::LogRecorder::lines().size()) << "a member that is no function calls nothing, quietly";
}

TEST_F(FunctionObjectTest, NewMethodConstructsWithAMember)
{
    as_object* o = make_object();
    global()->set_member("o", as_value(o));
    // Stores a function as o.make, so that the constructor is reachable through the object and not
    // as a variable.
    A code = A().pushString("o").getVariable().pushString("make").defineFunction("", {});
    set_this(code, "m", 1).endFunction().action(A::SET_MEMBER);
    // made = new o.make(). NewMethod takes the method's name, the object and the argument count,
    // and leaves the new object above the variable's name.
    code.pushString("made")
        .pushInt(0)
        .pushString("o")
        .getVariable()
        .pushString("make")
        .action(A::NEW_METHOD)
        .setVariable();
    // A missing constructor member gives null here, unlike NewObject with an unknown class, which
    // gives undefined.
    code.pushInt(0).pushString("o").getVariable().pushString("missing").action(A::NEW_METHOD);
    EXPECT_EQ((std::vector<std::string>{ "null" }), stack_after(code.end()));
    as_object* made = object_named("made");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ("1", member(made, "m"));
    EXPECT_FALSE(player()->is_garbage(made));
}

TEST_F(FunctionObjectTest, GetMemberAsksResolveForAMissingMember)
{
    as_object* o = make_object();
    global()->set_member("o", as_value(o));
    o->set_member("present", as_value(5));
    // The handler receives the missing name as n and answers "r:" + n, so a value that came from
    // it can be told from a stored one.
    A code = A().pushString("o").getVariable().pushString("__resolve").defineFunction("", { "n" });
    code.pushString("r:").pushString("n").getVariable().action(A::ADD2).ret().endFunction().action(A::SET_MEMBER);
    code.pushString("o").getVariable().pushString("missing").action(A::GET_MEMBER);
    // Finds present despite the different case and without asking the handler, which would have
    // answered "r:PRESENT".
    code.pushString("o").getVariable().pushString("PRESENT").action(A::GET_MEMBER);
    // The owner need not be an object: a string answers its length, and a member of undefined is
    // just undefined.
    code.pushString("abc").pushString("length").action(A::GET_MEMBER);
    code.pushUndefined().pushString("x").action(A::GET_MEMBER);
    EXPECT_EQ((std::vector<std::string>{ "'r:missing'", "5", "3", "undefined" }), stack_after(code.end()));
}

TEST_F(FunctionObjectTest, DeleteLeavesUndefined)
{
    as_object* o = make_object();
    global()->set_member("o", as_value(o));
    global()->set_member("g", as_value(1));
    o->set_member("a", as_value(1));
    m_clip->set_member("t", as_value(2));
    A code;
    // Delete takes an object and a member's name, and answers whether there was something to
    // delete: true for a, false for nothing.
    code.pushString("o").getVariable().pushString("a").action(A::DELETE);
    code.pushString("o").getVariable().pushString("nothing").action(A::DELETE);
    // Delete2 takes a name alone and looks it up as a variable. The clip's t gives true; the
    // global g and the unknown none give false.
    code.pushString("t").action(A::DELETE2).pushString("g").action(A::DELETE2).pushString("none").action(A::DELETE2);
    // Inside f a local is deleted. Delete2 leaves true, the typeof on the next line gives
    // "undefined", and Add2 joins them into "trueundefined", so one result carries both answers.
    code.defineFunction("f", {}).pushString("l").pushInt(3).action(A::DEFINE_LOCAL).pushString("l").action(A::DELETE2);
    code.pushString("l").getVariable().action(A::TYPE_OF).action(A::ADD2).ret().endFunction();
    call(code, "f");
    EXPECT_EQ((std::vector<std::string>{ "true", "false", "true", "false", "false", "'trueundefined'" }),
              stack_after(code.end()));
    // Deleting overwrites the value with undefined and keeps the entry, so the member count is
    // still 1 afterwards.
    EXPECT_EQ(1, o->get_members().size()) << "the member stays";
    EXPECT_EQ("undefined", member(o, "a"));
    EXPECT_EQ("undefined", member(m_clip.get_ptr(), "t"));
    EXPECT_EQ("1", member(global(), "g")) << "a global is not deleted";
}

TEST_F(FunctionObjectTest, EnumerateListsEnumerableMembersAboveANull)
{
    as_object* o = make_object();
    o->set_member("a", as_value(1));
    o->set_member("b", as_value(2));
    // A builtin member is stored on the object but not listed, so three members give two names.
    o->builtin_member("hidden", as_value(3));
    global()->set_member("o", as_value(o));
    // Enumerate takes the name of a variable. The null goes on first and marks the end for a loop
    // that pops names until it meets it.
    const std::vector<std::string> listed = stack_after(A().pushString("o").action(A::ENUMERATE).end());
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ("null", listed[0]);
    // Compared as a set, because the order in which the names are listed is not part of what is
    // tested.
    EXPECT_EQ((std::set<std::string>{ "'a'", "'b'" }), std::set<std::string>(listed.begin() + 1, listed.end()));

    // Enumerate2 takes the object itself instead of a name; the three entries are again the null
    // and two names. A value with no members still gives the null, so a loop over it ends at once.
    EXPECT_EQ(3u, stack_after(A().pushString("o").getVariable().action(A::ENUMERATE2).end()).size());
    EXPECT_EQ((std::vector<std::string>{ "null" }), stack_after(A().pushInt(4).action(A::ENUMERATE2).end()));
    // InitObject's members are not enumerated.
    EXPECT_EQ((std::vector<std::string>{ "null" }),
              stack_after(A().pushString("k")
                              .pushInt(1)
                              .pushString("j")
                              .pushInt(2)
                              .pushInt(2)
                              .action(A::INIT_OBJECT)
                              .action(A::ENUMERATE2)
                              .end()));
}

TEST_F(FunctionObjectTest, InitObjectTakesTheTopPairFirstAndNoMoreThanTheStackHolds)
{
    // Both pairs use the key k. The top pair (k, 2) is stored first and the lower pair (k, 1) then
    // overwrites it, leaving 1. The second InitObject asks for 99 pairs with a single value on the
    // stack, which is not enough for one.
    run(A().pushString("o")
            .pushString("k")
            .pushInt(1)
            .pushString("k")
            .pushInt(2)
            .pushInt(2)
            .action(A::INIT_OBJECT)
            .setVariable()
            .pushInt(1)
            .pushInt(99)
            .action(A::INIT_OBJECT)
            .end());
    EXPECT_EQ("1", member(object_named("o"), "k")) << "the lower pair is stored last";
    // The lone 1 is left where it was, and an empty object is pushed above it.
    EXPECT_EQ((std::vector<std::string>{ "1", "[object]" }), stack_of(env())) << "99 pairs are not there";
}

TEST_F(FunctionObjectTest, FunctionBodiesStayInsideTheirBlockAndRange)
{
    // The declared body runs past the block: it ends with the block.
    run(A().action(A::DEFINE_FUNCTION, { 'f', 0, 0, 0, 0xFF, 0 }).pushInt(1).end());
    // The record names f, no parameters and a body of 255 bytes, far more than the block has left.
    // The push of 1 counts as part of the body, so defining f pushes nothing.
    EXPECT_TRUE(stack_of(env()).empty());
    // The shortened body can still be called. It pushes 1 but never returns it, so the caller gets
    // undefined.
    EXPECT_EQ((std::vector<std::string>{ "undefined" }),
              stack_after(A().pushInt(0).pushString("f").action(A::CALL_FUNCTION).end()));

    // A jump before the body's start ends the call.
    A code = A().pushString("before").defineFunction("g", {}).action(A::JUMP, { 0xF0, 0xFF }).pushInt(2).endFunction();
    // The jump's bytes 0xF0, 0xFF are -16, low byte first, counted from the end of the jump. The
    // jump is 5 bytes long and opens the body, so its target lies 11 bytes before the body's
    // start.
    call(code, "g");
    // A single 'before' shows that the jump did not run the outer code again, and the undefined
    // that the body's push of 2 was never returned.
    EXPECT_EQ((std::vector<std::string>{ "'before'", "undefined" }), stack_after(code.end()));
    EXPECT_TRUE(logged("this section starts at"));
}

} // namespace
