// Objects: case-blind members, the built-in methods, properties on the proto
// chain, watches, enumeration, target paths, instanceof and prototypes.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "support/SwfAllocCounter.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/character_def.h"
#include "swfplayer/call_method.h"
#include "swfplayer/event_id.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/standard_member.h"

#include <set>

using namespace swfplayer;
using ascore::LogRecorder;
using ascore::TestClip;

namespace {

// What the last native call saw.
struct Seen
{
    int calls = 0;
    // Kept only to be compared with an expected address; it does not hold the object.
    as_object* this_object = nullptr;
    // Arguments are stored as text, so they stay readable after the call's environment is gone.
    std::vector<std::string> args;
};
// Native functions are plain function pointers with no data of their own, so they report through
// this global. The fixture's constructor resets it for each test.
Seen g_seen;

// Adds to the call count but replaces the arguments, so args describes the last call alone. It
// leaves fn.result untouched, which is why a watch using it writes undefined.
void record_call(const fn_call& fn)
{
    ++g_seen.calls;
    g_seen.this_object = fn.this_object;
    g_seen.args.clear();
    for (int i = 0; i < fn.arg_count; ++i)
        g_seen.args.push_back(fn.arg(i).to_string());
}

// A watch is called with the name, the old value, the new value and the user data. Answering with
// argument 2 therefore accepts the write as it was asked for.
void answer_third_argument(const fn_call& fn)
{
    record_call(fn);
    *fn.result = fn.arg(2);
}

// Adds the built-in method map to the base fixture, since methods such as watch and addProperty
// are read from objects by name. Tests reach those methods through call() and look at g_seen for
// what a native received.
class AsObjectTest : public ascore::PlayerTest
{
protected:
    AsObjectTest()
    {
        g_seen = Seen();
        standard_method_map_init();
    }
    // Pairs with the init in the constructor, so the map does not last beyond the test.
    ~AsObjectTest() override { clear_standard_method_map(); }

    // Calls a method read from the object with the given arguments.
    as_value call(as_object* object, const char* name, std::vector<as_value> args)
    {
        as_value method;
        EXPECT_TRUE(object->get_member(name, &method)) << name;
        as_environment env(player());
        // Arguments are pushed last first, so the first one ends on top, where call_method is told
        // to start. For watch("a", f, "data") the order of pushes is "data", f, "a". The
        // environment ends with this call, so nothing has to be dropped.
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            env.push(*it);
        return call_method(method, &env, as_value(object), int(args.size()), env.get_top_index());
    }

    // Collects the names that enumerate pushes on the stack. The set gives tests an order-free
    // comparison but would swallow a repeated name, so its size is checked against the stack's.
    static std::set<std::string> enumerated(as_object* object)
    {
        as_environment env(nullptr);
        object->enumerate(&env);
        std::set<std::string> names;
        for (int i = 0; i < env.get_stack_size(); ++i)
            names.insert(env.bottom(i).to_string());
        EXPECT_EQ(int(names.size()), env.get_stack_size()) << "a name listed twice";
        return names;
    }
};

TEST_F(AsObjectTest, MemberNamesIgnoreCase)
{
    as_object* object = make_object();
    object->set_member("Score", as_value(1));
    as_value read;
    ASSERT_TRUE(object->get_member("score", &read));
    EXPECT_EQ(1, read.to_number());
    object->set_member("SCORE", as_value(2));
    // The write as "SCORE" replaced the entry made as "Score"; a second entry would make this 2.
    EXPECT_EQ(1, object->get_members().size());
    ASSERT_TRUE(object->get_member("sCoRe", &read));
    EXPECT_EQ(2, read.to_number());
    EXPECT_FALSE(object->get_member("scores", &read));
}

TEST_F(AsObjectTest, BuiltInMethodsWinOverOwnMembers)
{
    as_object* object = make_object();
    // The write succeeds and the 5 is stored, but reading the name still gives the built-in
    // method.
    object->set_member("watch", as_value(5));
    as_value read;
    ASSERT_TRUE(object->get_member("WATCH", &read));
    EXPECT_TRUE(read.is_function());
    // hasOwnProperty looks at stored members only. "watch" is there because of the write above,
    // while "addProperty" exists only as a built-in. Without an argument the answer is false.
    EXPECT_TRUE(call(object, "hasOwnProperty", { as_value("watch") }).to_bool());
    EXPECT_FALSE(call(object, "hasOwnProperty", { as_value("addProperty") }).to_bool());
    EXPECT_FALSE(call(object, "hasOwnProperty", { as_value("prototype") }).to_bool());
    EXPECT_FALSE(call(object, "hasOwnProperty", {}).to_bool());
}

TEST_F(AsObjectTest, PropertyOnTheProtoInterceptsWritesWithTheInstanceAsThis)
{
    as_object* proto = make_object();
    as_object* instance = make_object();
    instance->set_proto(proto);
    // The arguments are the name, the getter and the setter. Leaving the setter out, as in the
    // next call, is refused.
    ASSERT_TRUE(call(proto, "addProperty", { as_value("x"), as_value(record_call), as_value(record_call) }).to_bool());
    EXPECT_FALSE(call(proto, "addProperty", { as_value("y"), as_value(record_call) }).to_bool());

    // The instance has no member of that name, so the look-up goes on to the proto, finds the
    // property under "x" and calls its setter. The setter gets the instance as this and 9 as its
    // argument, and nothing is stored on the instance itself.
    instance->set_member("X", as_value(9));
    EXPECT_EQ(1, g_seen.calls);
    EXPECT_EQ(instance, g_seen.this_object);
    EXPECT_EQ(std::vector<std::string>{ "9" }, g_seen.args);
    EXPECT_EQ(0, instance->get_members().size());
    EXPECT_TRUE(enumerated(proto).empty()) << "addProperty stores a hidden member";
}

TEST_F(AsObjectTest, WatchDecidesTheWrittenValue)
{
    as_object* object = make_object();
    object->set_member("a", as_value(1));
    ASSERT_TRUE(call(object, "watch", { as_value("a"), as_value(record_call), as_value("data") }).to_bool());
    object->set_member("A", as_value(2));
    // The watch sees the name as the writer spelled it, "A", although it was set on "a". Then come
    // the old value 1, the new value 2 and the user data.
    EXPECT_EQ((std::vector<std::string>{ "A", "1", "2", "data" }), g_seen.args);
    as_value read;
    object->get_member("a", &read);
    EXPECT_TRUE(read.is_undefined()) << "a watch that returns nothing writes undefined";

    // A second watch on the same name takes the place of the first. This one returns the new
    // value, so the write of 3 goes through.
    object->watch("a", new as_c_function(nullptr, answer_third_argument), as_value());
    object->set_member("a", as_value(3));
    object->get_member("a", &read);
    EXPECT_EQ(3, read.to_number());

    // Unwatching ignores case as well, so the watch on "a" is gone and the second unwatch finds
    // nothing to remove.
    EXPECT_TRUE(call(object, "unwatch", { as_value("A") }).to_bool());
    EXPECT_FALSE(object->unwatch("a"));
    // A watcher that is not a function is refused.
    EXPECT_FALSE(call(object, "watch", { as_value("b"), as_value(4) }).to_bool());
}

TEST_F(AsObjectTest, ReadOnlyMemberKeepsItsValueButItsWatchRuns)
{
    as_object* object = make_object();
    as_value locked(1);
    // The flag belongs to the value, so it has to be set before the value is stored.
    locked.set_flags(as_value::READ_ONLY);
    object->set_member("locked", locked);
    object->watch("locked", new as_c_function(nullptr, answer_third_argument), as_value());
    // The result is true even though the member keeps its 1: it does not tell a caller whether the
    // value changed.
    EXPECT_TRUE(object->set_member("locked", as_value(2)));
    // The watch ran once and answered 2, but its answer was dropped. The first write does not
    // count, as it came before the watch was set.
    EXPECT_EQ(1, g_seen.calls);
    as_value read;
    object->get_member("locked", &read);
    EXPECT_EQ(1, read.to_number());
}

// A host's text set every second (a song title's window) goes into the
// member's own block; a copy held elsewhere keeps its text, and what is no
// plain own string is left to set_member.
TEST_F(AsObjectTest, SetMemberTextWritesAPlainStringInPlace)
{
    as_object* object = make_object();
    object->set_member("title", as_value("a title of twenty-four bytes"));
    // Read directly before the call, so that only set_member_text is measured. The new text is as
    // long as the old one and needs no larger block.
    const long before = testsupport::SwfAllocCounter::totalAllocations();
    EXPECT_TRUE(object->set_member_text("TITLE", "b title of twenty-four bytes"));
    EXPECT_EQ(before, testsupport::SwfAllocCounter::totalAllocations());
    as_value held;
    // Takes a copy between two writes. The next write has to leave this copy alone, whatever the
    // two share.
    object->get_member("title", &held);
    EXPECT_STREQ("b title of twenty-four bytes", held.to_tu_string().c_str());
    EXPECT_TRUE(object->set_member_text("title", "c title"));
    EXPECT_STREQ("b title of twenty-four bytes", held.to_tu_string().c_str()) << "the copy keeps its text";
    as_value now;
    object->get_member("title", &now);
    EXPECT_STREQ("c title", now.to_tu_string().c_str());

    object->set_member("count", as_value(3));
    // False means nothing was written and the caller has to use set_member. That covers a member
    // holding a number, a missing member and, below, a watched one, whose watch a direct write
    // would pass by.
    EXPECT_FALSE(object->set_member_text("count", "x"));
    EXPECT_FALSE(object->set_member_text("missing", "x"));
    object->watch("title", new as_c_function(nullptr, answer_third_argument), as_value());
    EXPECT_FALSE(object->set_member_text("title", "x"));
    object->get_member("count", &now);
    // The refused call left the number as it was.
    EXPECT_EQ(3, now.to_number());
}

TEST_F(AsObjectTest, WatchKeepsItsFunctionAlive)
{
    as_object* object = make_object();
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    // The test keeps no reference to the new function, so the one held by the watch is all that
    // keeps it alive until the write below calls it.
    object->watch("a", new as_c_function(nullptr, answer_third_argument), as_value());
    EXPECT_GT(testsupport::SwfAllocCounter::liveBlocks(), before);
    object->set_member("a", as_value(1));
    EXPECT_EQ(1, g_seen.calls);
    object->unwatch("a");
    object->set_member("a", as_value(2));
    // Still 1: after unwatch the second write reaches no function.
    EXPECT_EQ(1, g_seen.calls);
}

TEST_F(AsObjectTest, EnumerationListsVisibleOwnMembersOnly)
{
    as_object* proto = make_object();
    proto->set_member("inherited", as_value(1));
    as_object* object = make_object();
    object->set_proto(proto);
    object->set_member("shown", as_value(1));
    // builtin_member stores the value flagged as hidden from enumeration, unlike set_member.
    object->builtin_member("hidden", as_value(2));
    object->set_member("prototype", as_value(proto));
    // "inherited" belongs to the proto, "hidden" is flagged, and "prototype" is not listed
    // although it was set with set_member.
    EXPECT_EQ(std::set<std::string>{ "shown" }, enumerated(object));
    // A plain value carries no flags, and the write replaces the flags along with the value, so
    // the member becomes visible. It is listed under its first spelling, "hidden".
    object->set_member("HIDDEN", as_value(3));
    EXPECT_EQ((std::set<std::string>{ "shown", "hidden" }), enumerated(object));
}

TEST_F(AsObjectTest, FindTargetResolvesPathsByTheTable)
{
    smart_ptr<TestClip> top = new TestClip(player(), nullptr, 16384);
    TestClip* a = top->add_child("a");
    TestClip* b = a->add_child("b");
    as_object* dotted = make_object();
    // The name contains the path separator on purpose. The table expects this member to be found
    // by its whole name before the text is split into steps.
    top->set_member("a..b", as_value(dotted));

    struct Row
    {
        const char* path;
        as_object* expected;
    };
    // Dots and slashes both separate steps, and a slash at the end adds none. In "a/b/../.." the
    // steps go to a, to b, back to a and back to top. An empty path is the clip itself.
    const Row table[] = {
        { "", top.get_ptr() },
        { "a", a },
        { "a.b", b },
        { "a/b", b },
        { "a/b/", b },
        { "a..b", dotted },
        { "a/b/../..", top.get_ptr() },
        { "a/b/_parent", a },
        { "/", nullptr }, // no root is shown on the player
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(row.expected, top->find_target(as_value(row.path)));
    }
    // None of the rows may log, not even "/", which finds nothing.
    EXPECT_TRUE(LogRecorder::lines().empty());

    EXPECT_EQ(nullptr, top->find_target(as_value("a.missing.b")));
    // The message names the whole path, not just the step that failed.
    EXPECT_TRUE(LogRecorder::contains("E:can't find target a.missing.b\n"));
    EXPECT_EQ(nullptr, top->find_target(as_value("nothing")));
    // A value that already holds an object is its own target; a number names none.
    EXPECT_EQ(a, top->find_target(as_value(static_cast<as_object*>(a))));
    EXPECT_EQ(nullptr, top->find_target(as_value(3)));
}

TEST_F(AsObjectTest, InstanceOfFollowsTheProtoChainWithoutAllocating)
{
    smart_ptr<as_c_function> object_ctor = new as_c_function(nullptr, as_global_object_ctor);
    smart_ptr<as_c_function> base_ctor = new as_c_function(nullptr, record_call);
    // A second function object around the same native function as base_ctor, to show that the
    // address of the function object does not decide.
    smart_ptr<as_c_function> same_native = new as_c_function(nullptr, record_call);
    smart_ptr<as_c_function> other_ctor = new as_c_function(nullptr, answer_third_argument);
    as_object* base = make_object();
    // Only the base gets a constructor. The derived object has to reach it through its proto.
    base->set_ctor(as_value(base_ctor.get_ptr()));
    as_object* derived = make_object();
    derived->set_proto(base);

    const long before = testsupport::SwfAllocCounter::liveBlocks();
    // True although no object in the chain was given this constructor: the native object
    // constructor matches any of them.
    EXPECT_TRUE(derived->is_instance_of(object_ctor.get_ptr()));
    EXPECT_TRUE(derived->is_instance_of(base_ctor.get_ptr()));
    EXPECT_TRUE(derived->is_instance_of(same_native.get_ptr())) << "natives compare by their function";
    EXPECT_FALSE(derived->is_instance_of(other_ctor.get_ptr()));
    EXPECT_FALSE(derived->is_instance_of(nullptr));
    // The checks may leave no block allocated behind them.
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
}

TEST_F(AsObjectTest, CreateProtoCopiesTheConstructorsPrototype)
{
    as_object* prototype = make_object();
    prototype->set_member("method", as_value(1));
    smart_ptr<as_c_function> base_ctor = new as_c_function(nullptr, record_call);
    prototype->set_ctor(as_value(base_ctor.get_ptr()));
    smart_ptr<as_c_function> ctor = new as_c_function(player(), record_call);
    ctor->set_member("prototype", as_value(prototype));
    as_value read;
    ASSERT_TRUE(ctor->get_member("PROTOTYPE", &read));
    EXPECT_EQ(prototype, read.to_object());
    // The prototype can be read through get_member but is not in the member table, so code that
    // walks the table will not meet it.
    EXPECT_FALSE(ctor->get_members().get("prototype", nullptr));

    as_object* instance = make_object();
    // Makes a proto object from the constructor's prototype, sets it as the instance's proto and
    // returns it.
    as_object* proto = instance->create_proto(as_value(ctor.get_ptr()));
    EXPECT_EQ(proto, instance->get_proto());
    // Read from the instance's own table, which shows that the member was copied and not just
    // found through the chain.
    ASSERT_TRUE(instance->get_members().get("method", &read));
    EXPECT_EQ(1, read.to_number());
    // The two objects answer differently: the proto object carries the constructor of the
    // prototype, base_ctor, and the instance carries the one it was made with.
    ASSERT_TRUE(proto->get_ctor(&read));
    EXPECT_EQ(base_ctor.get_ptr(), read.to_object());
    ASSERT_TRUE(instance->get_ctor(&read));
    EXPECT_EQ(ctor.get_ptr(), read.to_object());
    EXPECT_TRUE(instance->is_instance_of(ctor.get_ptr()));
}

TEST_F(AsObjectTest, CreateProtoChainsOnToThePrototypeButNeverInACircleOrTooFar)
{
    as_object* prototype = make_object();
    smart_ptr<as_c_function> ctor = new as_c_function(player(), record_call);
    ctor->set_member("prototype", as_value(prototype));
    as_object* instance = make_object();
    as_object* proto = instance->create_proto(as_value(ctor.get_ptr()));
    EXPECT_EQ(prototype, proto->get_proto());
    // Added after create_proto, so it cannot have been copied. Only the link from the proto object
    // to the prototype can find it.
    prototype->set_member("late", as_value(2));
    as_value read;
    ASSERT_TRUE(instance->get_member("late", &read));
    EXPECT_EQ(2, read.to_number());
    // super() makes the proto object again from the superclass: the chain
    // still reaches the instance's own prototype.
    as_object* super_prototype = make_object();
    super_prototype->set_member("inherited", as_value(3));
    smart_ptr<as_c_function> super_ctor = new as_c_function(player(), record_call);
    super_ctor->set_member("prototype", as_value(super_prototype));
    // The object returned here is placed between proto and prototype. The chain becomes instance,
    // proto, new object, prototype, so members of the first prototype stay reachable.
    EXPECT_EQ(prototype, proto->create_proto(as_value(super_ctor.get_ptr()))->get_proto());
    // The superclass's members are copied into the object create_proto is called on, here proto.
    EXPECT_TRUE(proto->get_members().get("inherited", nullptr));
    EXPECT_TRUE(LogRecorder::lines().empty());

    // A prototype that is the instance, or chains the most a chain may
    // hold, is copied but not linked.
    smart_ptr<as_c_function> odd_ctor = new as_c_function(player(), record_call);
    as_object* itself = make_object();
    odd_ctor->set_member("prototype", as_value(itself));
    // Linking would close a circle: itself, its new proto object, then itself again.
    EXPECT_EQ(nullptr, itself->create_proto(as_value(odd_ctor.get_ptr()))->get_proto());
    // A look-up of a name that is nowhere has to come to an end; in a circle it would go round.
    EXPECT_FALSE(itself->get_member("missing", &read));
    as_object* chain = nullptr;
    // Two places are left free for the instance and its new proto object. With the limit of 64
    // named in the message below, 62 links and these two make exactly 64.
    for (int i = 0; i < as_object::MAX_PROTO_CHAIN - 2; ++i) {
        as_object* link = make_object();
        link->set_proto(chain);
        chain = link;
    }
    odd_ctor->set_member("prototype", as_value(chain));
    EXPECT_EQ(chain, make_object()->create_proto(as_value(odd_ctor.get_ptr()))->get_proto()) << "the longest chain";
    // One link more: 63 and the two new objects make 65, so the link is refused.
    as_object* longer = make_object();
    longer->set_proto(chain);
    odd_ctor->set_member("prototype", as_value(longer));
    EXPECT_EQ(nullptr, make_object()->create_proto(as_value(odd_ctor.get_ptr()))->get_proto());
    // One message for the circle and one for the chain that is too long. The longest allowed chain
    // logged nothing.
    EXPECT_EQ(2u, LogRecorder::lines().size());
    EXPECT_TRUE(LogRecorder::contains("E:error: a prototype that leads back to its instance or chains more than 64"));
}

TEST_F(AsObjectTest, OnEventCallsTheHandlerWithItsArgumentsInOrder)
{
    as_object* object = make_object();
    // With no handler set the event is reported as not handled.
    EXPECT_FALSE(object->on_event(event_id(event_id::PRESS)));
    // PRESS looks for its handler by name, and case does not matter there either.
    object->set_member("onpress", as_value(record_call));
    array<as_value> args;
    args.push_back(as_value("first"));
    args.push_back(as_value(2));
    // The event takes the address of the array, so the array has to live until on_event returns.
    EXPECT_TRUE(object->on_event(event_id(event_id::PRESS, &args)));
    EXPECT_EQ(object, g_seen.this_object);
    EXPECT_EQ((std::vector<std::string>{ "first", "2" }), g_seen.args);
    // An invalid event calls nothing, although the object has a handler by now.
    EXPECT_FALSE(object->on_event(event_id(event_id::INVALID)));
}

TEST_F(AsObjectTest, CopyToKeepsFlagsAndObjectCtorMakesPlainObjects)
{
    as_object* source = make_object();
    source->builtin_member("hidden", as_value(1));
    source->set_member("shown", as_value(2));
    as_object* target = make_object();
    source->copy_to(target);
    as_value read;
    // Looks in the target's own table, because enumeration would not show the hidden copy.
    ASSERT_TRUE(target->get_members().get("hidden", &read));
    EXPECT_EQ(as_value::DONT_ENUM, read.get_flags());
    EXPECT_EQ(std::set<std::string>{ "shown" }, enumerated(target));

    as_environment env(player());
    as_value made;
    // Called with no this object and no arguments, so the environment is the only place the new
    // object can get its player from.
    as_global_object_ctor(fn_call(&made, nullptr, nullptr, &env, 0, 0));
    ASSERT_TRUE(made.to_object());
    EXPECT_EQ(player(), made.to_object()->get_player());
    EXPECT_STREQ("[object Object]", made.to_string());
}

// A clip whose movie exports one definition.
class ExportingClip : public TestClip
{
public:
    // The clip shares ownership of the definition, so find_exported_resource can hand out a plain
    // pointer for as long as the clip lives.
    ExportingClip(player* owner, character_def* exported) : TestClip(owner, nullptr, 16384), m_exported(exported) { }
    character_def* find_exported_resource(const tu_string& name) override
    {
        return name == "Thing" ? m_exported.get_ptr() : nullptr;
    }

private:
    smart_ptr<character_def> m_exported;
};

TEST_F(AsObjectTest, RegisterClassSetsTheExportedDefinitionsConstructor)
{
    smart_ptr<character_def> definition = new character_def;
    smart_ptr<ExportingClip> movie = new ExportingClip(player(), definition.get_ptr());
    TestClip* child = movie->add_child("child");
    smart_ptr<as_c_function> ctor = new as_c_function(nullptr, record_call);
    as_environment env(player());
    // The target is the child, while the definition is exported by the movie above it, so the
    // search has to get from the target to its movie.
    env.set_target(child);
    as_object* object = make_object();
    as_value method;
    ASSERT_TRUE(object->get_member("registerClass", &method));

    // The class is pushed before the name, which puts the name on top as the first argument. One
    // environment serves all the calls, so the two arguments are dropped after each; the result is
    // held in a value of its own before that.
    auto register_class = [&](const char* name, const as_value& cls) {
        env.push(cls);
        env.push(as_value(name));
        const as_value result = call_method(method, &env, as_value(object), 2, env.get_top_index());
        env.drop(2);
        return result.to_bool();
    };
    EXPECT_TRUE(register_class("Thing", as_value(ctor.get_ptr())));
    EXPECT_EQ(ctor.get_ptr(), definition->get_registered_class_constructor());
    // A class that is not a function is refused, even under an exported name.
    EXPECT_FALSE(register_class("Thing", as_value(3)));
    EXPECT_FALSE(register_class("Missing", as_value(ctor.get_ptr())));
    EXPECT_TRUE(LogRecorder::contains("E:can't find exported resource 'Missing'\n"));
    // Without a target there is no movie to search, so the name that worked before now fails.
    env.set_target(nullptr);
    EXPECT_FALSE(register_class("Thing", as_value(ctor.get_ptr())));
}

// On standard output, beside the log the fixture records.
TEST_F(AsObjectTest, DumpListsMembersOfEveryKind)
{
    as_object* object = make_object();
    object->set_member("number", as_value(1));
    object->set_member("native", as_value(record_call));
    object->set_member("child", as_value(make_object()));
    // A property with a getter and an undefined setter is accepted, unlike one with the setter
    // left out.
    call(object, "addProperty", { as_value("prop"), as_value(record_call), as_value() });
    object->set_proto(make_object());
    // Clears what the setup may have logged, so the last check sees only what dump itself logs.
    LogRecorder::lines().clear();
    testsupport::StreamCapture captured(STDOUT_FILENO);
    object->dump();
    const std::string out = captured.take();
    EXPECT_NE(std::string::npos, out.find("  number: 1\n"));
    // Addresses differ from run to run, so the text is matched only as far as the "0x".
    EXPECT_NE(std::string::npos, out.find("  native: <as_c_function 0x"));
    EXPECT_NE(std::string::npos, out.find("  child: <as_object 0x"));
    EXPECT_NE(std::string::npos, out.find("  prop: <property>\n"));
    EXPECT_NE(std::string::npos, out.find("    *** object 0x")) << "the proto object, further in";
    EXPECT_TRUE(LogRecorder::lines().empty());
}

// Records the writes it is told about.
class Notified : public as_object
{
public:
    explicit Notified(player* owner) : as_object(owner) { }
    // Stores name and value as one text, at the moment of the call, so a later change to the
    // member cannot alter the record.
    void notify_set_member(const tu_stringi& name, const as_value& value) override
    {
        m_seen.push_back(std::string(name.c_str()) + "=" + value.to_string());
    }
    std::vector<std::string> m_seen;
};

TEST_F(AsObjectTest, NotifySeesTheValueAsPassedBeforeAnyWatch)
{
    Notified* object = new Notified(player());
    // This watch returns nothing, so the stored value becomes undefined. The record "a=5"
    // therefore shows that the notice carries the value as passed.
    object->watch("a", new as_c_function(nullptr, record_call), as_value());
    object->set_member("a", as_value(5));
    object->set_member("B", as_value("x"));
    EXPECT_EQ((std::vector<std::string>{ "a=5", "B=x" }), object->m_seen);
    as_value ctor(7);
    // With no constructor set, get_ctor returns false and leaves the 7 in place. A constructor
    // that is only a number, set below, counts as none.
    EXPECT_FALSE(object->get_ctor(&ctor));
    object->set_ctor(as_value(3));
    EXPECT_FALSE(object->get_ctor(&ctor));
    EXPECT_EQ(7, ctor.to_number());
}

TEST(AsObjectHeapTest, PlayerLeavesNoBlockBehindEvenWithCycles)
{
    // Characters look their member names up in the process-wide id map,
    // which earlier tests of the process may have filled: counted empty.
    clear_standard_property_map();
    // Counted before the context and player exist, so everything they allocate has to be gone
    // again at the end.
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    {
        smart_ptr<player_context> context = new player_context;
        smart_ptr<player> owner = new player(context.get_ptr());
        as_object* a = new as_object(owner.get_ptr());
        as_object* b = new as_object(owner.get_ptr());
        a->set_member("b", as_value(b));
        b->set_member("a", as_value(a));
        // a and b hold each other, a holds itself, and the clip and its child do the same below.
        // Reference counts alone would never reach zero here.
        a->set_member("self", as_value(a));
        smart_ptr<TestClip> clip = new TestClip(owner.get_ptr(), nullptr, 16384);
        clip->add_child("child")->set_member("up", as_value(clip.get_ptr()));
        EXPECT_EQ(1, context->get_players().size());
        // Releases the test's reference to the player while the clip is still alive. The context's
        // list is empty right after, so neither the context nor the clip keeps the player.
        owner = nullptr;
        EXPECT_EQ(0, context->get_players().size());
    }
    // The characters made above may have filled the map again, and its blocks would count as left
    // behind.
    clear_standard_property_map();
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
}

} // namespace
