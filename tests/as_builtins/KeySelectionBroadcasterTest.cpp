// Key, Selection, AsBroadcaster with its _listeners object, and the event
// names of flash.Events.

#include "support/swfplayer/BuiltinsTestSupport.h"

#include <algorithm>

namespace {

using builtins::Call;
using interp::A;
using namespace swfplayer;

// What the listeners' native "ping" saw: "<name>:<arguments>" per call.
std::vector<std::string>& pings()
{
    // The list is shared by the whole process and outlives a test, so a test that reads it has to
    // clear it before broadcasting.
    static std::vector<std::string> s_pings;
    return s_pings;
}

// The arguments are joined without a separator, so listener "a" called with 1 and "x" records
// "a:1x". The record is made before the list is changed, and its order is therefore the order of
// the calls.
void ping(const fn_call& fn)
{
    as_value name;
    fn.this_object->get_member("name", &name);
    std::string text = std::string(name.to_string()) + ":";
    for (int i = 0; i < fn.arg_count; ++i)
        text += fn.arg(i).to_string();
    pings().push_back(text);
    // The first listener takes the second off the list while it is called.
    as_value broadcaster;
    as_value second;
    // Only a listener that carries both members does this; one without them just records the call.
    if (fn.this_object->get_member("broadcaster", &broadcaster) && fn.this_object->get_member("drop", &second)) {
        as_value remove;
        broadcaster.to_object()->get_member("removeListener", &remove);
        // A native call finds its arguments on the environment's stack, by count and by the index
        // of the first. The value is pushed for that purpose and dropped afterwards, so the
        // interrupted broadcast finds the stack as it left it.
        fn.env->push(second);
        (*remove.to_function())(
            fn_call(nullptr, broadcaster.to_object(), &broadcaster, fn.env, 1, fn.env->get_top_index()));
        fn.env->drop(1);
    }
}

// Tests reach the objects in two ways: natively, through call and get_member, and by running small
// action scripts whose variable paths start at the clip. Anything a script has to name must
// therefore be stored on m_clip first.
class KeySelectionBroadcasterTest : public builtins::BuiltinsTest
{
protected:
    as_value global_value(const char* name)
    {
        as_value value;
        global()->get_member(name, &value);
        return value;
    }
    // The names for..in lists on what the variable path reaches, sorted.
    std::vector<std::string> enumerated(const char* path)
    {
        // The entries are described text, which is why string names carry single quotes in the
        // expectations. Sorting makes the result independent of the order in which the member
        // table yields them.
        std::vector<std::string> names = stack_after(A().pushString(path).getVariable().action(A::ENUMERATE2).end());
        names.erase(names.begin()); // the null that ends the names
        std::sort(names.begin(), names.end());
        return names;
    }
    as_value listener_named(const char* name)
    {
        as_object* object = make_object();
        object->set_member("name", name);
        object->set_member("ping", as_value(ping));
        // Storing the object on the clip under its own name lets a script reach it, as the
        // identity check on "a" does, and holds a reference to it.
        m_clip->set_member(name, object);
        return object;
    }
};

TEST_F(KeySelectionBroadcasterTest, KeyConstantsAndAKeyStateNobodyFeeds)
{
    // Only the constants are enumerated; methods such as isDown can be called but do not appear in
    // the list.
    const as_value key = global_value("Key");
    EXPECT_EQ((std::vector<std::string>{ "'BACKSPACE'", "'CAPSLOCK'", "'CONTROL'", "'DELETEKEY'", "'DOWN'", "'END'",
                                         "'ENTER'", "'ESCAPE'", "'HOME'", "'INSERT'", "'LEFT'", "'PGDN'", "'PGUP'",
                                         "'RIGHT'", "'SHIFT'", "'SPACE'", "'TAB'", "'UP'" }),
              enumerated("Key"));
    EXPECT_EQ(64, key.to_object()->get_members().capacity()) << "sized once for every member";
    // This ordinary object serves twice: as an acceptable listener in the table, and as the wrong
    // this in the loop after it.
    const as_value plain(make_object());
    // The fifth field of a row, where there is one, is the text the call must log. A null object
    // pointer and the number 5 lead to the same message, since neither yields an object, whereas a
    // missing argument has a message of its own.
    check({
        { key, "PGDN", {}, "33" },
        { key, "pgup", {}, "34" },
        { key, "DELETEKEY", {}, "46" },
        { key, "isDown", { 37 }, "false" },
        { key, "isDown", { 223 }, "false" },
        { key, "isDown", { -1 }, "false" },
        { key, "isDown", {}, "undefined", "E:key_is_down needs one argument (the key code)\n" },
        { key, "getCode", {}, "0" },
        { key, "getAscii", {}, "undefined" },
        { key, "isToggled", { 20 }, "false" },
        { key,
          "addListener",
          { as_value(static_cast<as_object*>(nullptr)) },
          "undefined",
          "E:key_add_listener passed a NULL object; ignored\n" },
        { key, "addListener", { 5 }, "undefined", "E:key_add_listener passed a NULL object; ignored\n" },
        { key, "addListener", {}, "undefined", "E:key_add_listener needs one argument (the listener object)\n" },
        { key, "removeListener", {}, "undefined", "E:key_remove_listener needs one argument (the listener object)\n" },
        { key, "addListener", { plain }, "undefined" },
        { key, "removeListener", { plain }, "undefined" },
    });
    // Reached with another this through Function.call, the methods answer nothing.
    for (const char* method : { "isDown", "getCode", "isToggled", "addListener" }) {
        // The recorder still holds the messages of the table above, so it is emptied to show that
        // this method alone logs nothing.
        ascore::LogRecorder::lines().clear();
        EXPECT_EQ("undefined", builtins::describe(call(key, method, { 1 }, &plain))) << method;
        EXPECT_EQ("", log_text()) << method;
    }
}

TEST_F(KeySelectionBroadcasterTest, SetFocusSendsTheEventToADisplayObject)
{
    // The child has to exist before the script runs, because the script looks up "kid" to attach
    // the handler.
    m_clip->add_child("kid");
    // kid.onSetFocus = function () { focused = "yes"; } (focused lands on the defining clip)
    run(A().pushString("kid")
            .getVariable()
            .pushString("onSetFocus")
            .defineFunction("", {})
            .pushString("focused")
            .pushString("yes")
            .setVariable()
            .endFunction()
            .action(A::SET_MEMBER)
            .end());
    const as_value selection = global_value("Selection");
    const as_value plain(make_object());
    // A path that resolves to a display object sends the event and returns true. A missing
    // argument and a plain object fail silently, and only a name that cannot be found is logged.
    check({
        { selection, "setFocus", { "kid" }, "true" },
        { selection, "setFocus", {}, "false" },
        { selection, "setFocus", { plain }, "false" },
        { selection, "setFocus", { "nowhere" }, "false", "E:can't find target nowhere\n" },
    });
    // The variable proves that the handler really ran, which the return value of setFocus alone
    // would not.
    EXPECT_EQ("'yes'", member(m_clip.get_ptr(), "focused"));
    // With a this of another class the answer is undefined, not the false of a failed focus
    // change.
    EXPECT_EQ("undefined", builtins::describe(call(selection, "setFocus", { "kid" }, &plain)));
}

TEST_F(KeySelectionBroadcasterTest, BroadcasterListsAndMessages)
{
    const as_value o(make_object());
    m_clip->set_member("o", o);
    // Initializing puts the three methods and the empty list straight onto o, and there they are
    // enumerable like members set by a script.
    call(global_value("AsBroadcaster"), "initialize", { o });
    EXPECT_EQ((std::vector<std::string>{ "'_listeners'", "'addListener'", "'broadcastMessage'", "'removeListener'" }),
              enumerated("o"));
    const as_value a = listener_named("a");
    const as_value b = listener_named("b");
    // A listener already on the list is not added again and a null object is not added at all, so
    // three calls leave a length of 1. Slot 0 is a itself, and slot 1, past the end, reads null.
    call(o, "addListener", { a });
    call(o, "addListener", { a });
    call(o, "addListener", { static_cast<as_object*>(nullptr) });
    EXPECT_EQ((std::vector<std::string>{ "1", "true", "null" }),
              stack_after(A().pushString("o._listeners.length")
                              .getVariable()
                              .pushString("o._listeners.0")
                              .getVariable()
                              .pushString("a")
                              .getVariable()
                              .action(A::STRICT_EQUALS)
                              .pushString("o._listeners.1")
                              .getVariable()
                              .end()));
    // With two entries for..in lists just the indices; length does not show up.
    call(o, "addListener", { b });
    EXPECT_EQ((std::vector<std::string>{ "0", "1" }), enumerated("o._listeners"));

    // a takes b off the list during the first message: b still hears it.
    a.to_object()->set_member("broadcaster", o);
    // These two members switch on the removal in ping, which makes a shorten the list while the
    // broadcast is walking it. A walk that followed the live list would skip b.
    a.to_object()->set_member("drop", b);
    pings().clear();
    // The message name matches the method "ping" whatever its case, and the remaining arguments
    // are passed on. In the second broadcast b is gone, so only a records, with nothing after the
    // colon.
    call(o, "broadcastMessage", { "PING", 1, "x" });
    call(o, "broadcastMessage", { "ping" });
    // A message that no listener has a method for, and a broadcast without a name, pass without a
    // call or a log line.
    call(o, "broadcastMessage", { "absent", 2 });
    call(o, "broadcastMessage", {});
    EXPECT_EQ((std::vector<std::string>{ "a:1x", "b:1x", "a:" }), pings());
    EXPECT_EQ("", log_text());
}

TEST_F(KeySelectionBroadcasterTest, InitializeWantsOneObject)
{
    const as_value o(make_object());
    // Two arguments, or one that is not an object, must leave o without a single member, which the
    // size check confirms.
    call(global_value("AsBroadcaster"), "initialize", { o, o });
    call(global_value("AsBroadcaster"), "initialize", { "o" });
    EXPECT_EQ(0, o.to_object()->get_members().size());
    // Methods moved to an object without _listeners do nothing.
    as_value add;
    call(global_value("AsBroadcaster"), "initialize", { o });
    o.to_object()->get_member("addListener", &add);
    const as_value other(make_object());
    other.to_object()->set_member("addListener", add);
    call(other, "addListener", { o });
    // The only member is the borrowed method itself: a missing list is not created on demand.
    EXPECT_EQ(1, other.to_object()->get_members().size());
    // Nor do they with a _listeners that a script replaced, or without an argument.
    as_object* replaced = make_object();
    // The replacement is a plain object and not an array, so addListener must not write an index
    // or a length into it.
    o.to_object()->set_member("_listeners", replaced);
    call(o, "addListener", { other });
    call(o, "broadcastMessage", { "ping" });
    EXPECT_EQ(0, replaced->get_members().size());
    const as_value fresh(make_object());
    call(global_value("AsBroadcaster"), "initialize", { fresh });
    // A missing argument must not be stored as an undefined entry, so the length stays 0.
    call(fresh, "addListener", {});
    call(fresh, "removeListener", {});
    as_value list;
    fresh.to_object()->get_member("_listeners", &list);
    EXPECT_EQ("0", member(list.to_object(), "length"));
}

TEST_F(KeySelectionBroadcasterTest, MouseEventNames)
{
    // The dotted path is resolved member by member from flash, and the event name is a plain
    // string. The typeof shows that flash.Events is itself an object.
    EXPECT_EQ((std::vector<std::string>{ "'click'", "'object'" }),
              stack_after(A().pushString("flash.Events.MouseEvent.CLICK")
                              .getVariable()
                              .pushString("flash.Events")
                              .getVariable()
                              .action(A::TYPE_OF)
                              .end()));
}

} // namespace
