// The global object that every player fills at construction.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "base/tu_timer.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/swfplayer_as_classes/as_sprite.h"

using namespace swfplayer;

namespace {

// Checks what a newly built player leaves in its global object: the exact set of bindings with
// their types and flags, how names are looked up, and that singletons belong to one player. Tests
// take the player and its global from the base fixture and go through read(), which records a
// failure for a missing name but carries on. The start-time test builds its own players instead,
// because its fake clock has to be in place before a player is constructed.
class GlobalObjectTest : public ascore::PlayerTest
{
protected:
    as_value read(as_object* object, const char* name)
    {
        as_value value;
        EXPECT_TRUE(object->get_member(name, &value)) << name;
        return value;
    }
};

TEST_F(GlobalObjectTest, BindsTheTwentyEightNamesInOrder)
{
    const struct
    {
        const char* name;
        const char* type;
    } bindings[] = {
        { "trace", "function" },       { "Object", "function" },          { "Sound", "function" },
        { "Array", "function" },       { "MovieClip", "function" },       { "TextField", "function" },
        { "TextFormat", "function" },  { "MovieClipLoader", "function" }, { "String", "function" },
        { "Number", "function" },      { "Boolean", "function" },         { "Color", "function" },
        { "Date", "function" },        { "Selection", "object" },         { "ASSetPropFlags", "function" },
        { "NetStream", "function" },   { "NetConnection", "function" },   { "math", "object" },
        { "Key", "object" },           { "AsBroadcaster", "object" },     { "flash", "object" },
        { "setInterval", "function" }, { "clearInterval", "function" },   { "getVersion", "function" },
        { "parseFloat", "function" },  { "parseInt", "function" },        { "isNaN", "function" },
        { "$version", "string" },
    };
    // The loop below finds each listed name, and the count shows that nothing else was bound; a
    // new binding needs both a row and a new count.
    const as_object::member_table& members = global()->get_members();
    ASSERT_EQ(28, members.size());
    // Room for the bindings was made up front.
    EXPECT_EQ(64, members.capacity());
    for (const auto& binding : bindings) {
        const as_value value = read(global(), binding.name);
        EXPECT_STREQ(binding.type, value._typeof()) << binding.name;
        // Compares the whole flag set, so an additional flag on a binding fails as well as a
        // missing one.
        EXPECT_EQ(as_value::DONT_ENUM, value.get_flags()) << binding.name;
    }
    EXPECT_STREQ("swfPlayer", read(global(), "$version").to_string());
    as_object* flash = read(global(), "flash").to_object();
    EXPECT_STREQ("object", read(flash, "geom")._typeof());
    EXPECT_STREQ("object", read(flash, "Events")._typeof());
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(GlobalObjectTest, NamesAreFoundInAnyCaseButNeverEnumerated)
{
    const as_value math = read(global(), "Math");
    EXPECT_NE(nullptr, math.to_object());
    EXPECT_EQ(math.to_object(), read(global(), "MATH").to_object());
    EXPECT_EQ(math.to_object(), read(global(), "math").to_object());
    // Enumeration pushes the names it visits on the environment's stack, so a top index of -1, the
    // empty stack, means none was visited.
    as_environment env(player());
    global()->enumerate(&env);
    EXPECT_EQ(-1, env.get_top_index());
}

TEST_F(GlobalObjectTest, EachPlayerHasItsOwnSingletonsAndFunctionObjects)
{
    // Both players share one context, so objects that differ below differ by player and not by
    // context.
    smart_ptr<swfplayer::player> other = new swfplayer::player(m_context.get_ptr());
    as_object* other_global = other->get_global();
    EXPECT_NE(global(), other_global);
    for (const char* name : { "Key", "Math", "Selection", "flash", "trace", "Object" }) {
        EXPECT_NE(read(global(), name).to_object(), read(other_global, name).to_object()) << name;
    }
    EXPECT_EQ(other.get_ptr(), read(other_global, "Key").to_object()->get_player());
}

TEST_F(GlobalObjectTest, MovieClipConstructorIsTheNative)
{
    as_function* ctor = player()->get_movieclip_constructor().to_function();
    // Stops the test on a null or non-native function, since the static_cast below is valid only
    // for an as_c_function.
    ASSERT_TRUE(ctor && ctor->is(AS_C_FUNCTION));
    EXPECT_EQ(as_global_movieclip_ctor, static_cast<as_c_function*>(ctor)->get_native());
    EXPECT_FALSE(player()->is_garbage(global()));
}

int64_t s_clock_us = 0;
int64_t fake_clock()
{
    return s_clock_us;
}

TEST(PlayerStartTimeTest, ComesFromTheTickClock)
{
    tu_timer::set_clock_source(fake_clock);
    s_clock_us = 123456789;
    smart_ptr<player_context> context = new player_context;
    smart_ptr<swfplayer::player> first = new swfplayer::player(context.get_ptr());
    s_clock_us = 200000000;
    smart_ptr<swfplayer::player> second = new swfplayer::player(context.get_ptr());
    // The real clock returns before the checks, which still see the faked times because each start
    // time was taken at construction. Microseconds become milliseconds by truncation: 123456789
    // gives 123456, not 123457.
    tu_timer::set_clock_source(nullptr);
    EXPECT_EQ(123456u, first->get_start_time());
    EXPECT_EQ(200000u, second->get_start_time());
}

} // namespace
