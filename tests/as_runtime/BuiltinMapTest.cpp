// Built-in member maps, standard member ids and SWF property numbers.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "support/SwfAllocCounter.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_property.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/property_numbers.h"
#include "swfplayer/standard_member.h"
#include "swfplayer/swfplayer_as_classes/as_number.h"
#include "swfplayer/swfplayer_as_classes/as_sprite.h"

using namespace swfplayer;

namespace {

// Checks the shared tables that turn names into built-in methods, standard member ids and property
// numbers. Values such as numbers and strings find their methods through the map of their kind, so
// the tests look both in the maps directly and through get_member. The method maps must be built
// by standard_method_map_init before a lookup succeeds and stay empty once cleared, whereas the
// standard member table comes back at the next lookup. The fixture builds the method maps for each
// test and clears both tables afterwards, since they are not tied to one player.
class BuiltinMapTest : public ascore::PlayerTest
{
protected:
    BuiltinMapTest() { standard_method_map_init(); }
    ~BuiltinMapTest() override
    {
        clear_standard_method_map();
        clear_standard_property_map();
    }
};

// Gives null for a value that holds no function or a function of another type, so the cast is
// reached just for an as_c_function.
native_function native_of(const as_value& value)
{
    as_function* function = value.to_function();
    return function && function->is(AS_C_FUNCTION) ? static_cast<as_c_function*>(function)->get_native() : nullptr;
}

TEST_F(BuiltinMapTest, EveryKindHasItsEntriesFoundInAnyLetterCase)
{
    const struct
    {
        builtin_object kind;
        // The exact size of the map. The eight counts add up to the 61 checked at the end, so
        // adding a built-in means changing both.
        int count;
        const char* name;
    } kinds[] = {
        { BUILTIN_OBJECT_METHOD, 6, "ADDPROPERTY" },      { BUILTIN_SPRITE_METHOD, 31, "gotoandplay" },
        { BUILTIN_NUMBER_METHOD, 2, "VALUEOF" },          { BUILTIN_BOOLEAN_METHOD, 2, "tostring" },
        { BUILTIN_STRING_METHOD, 14, "CharCodeAT" },      { BUILTIN_FUNCTION_METHOD, 1, "CALL" },
        { BUILTIN_TEXTFIELD_METHOD, 2, "settextformat" }, { BUILTIN_ARRAY_METHOD, 3, "PUSH" },
    };
    int total = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.count, get_builtin_count(kind.kind));
        as_value entry;
        EXPECT_TRUE(get_builtin(kind.kind, kind.name, &entry));
        EXPECT_TRUE(entry.is_function());
        // A null output pointer asks just whether the entry exists.
        EXPECT_TRUE(get_builtin(kind.kind, kind.name, nullptr));
        total += get_builtin_count(kind.kind);
    }
    EXPECT_EQ(61, total);
    as_value entry;
    EXPECT_TRUE(get_builtin(BUILTIN_SPRITE_METHOD, "ADDFRAMESCRIPT", &entry));
    // Compares the native function pointer, which shows that the name leads to the intended
    // function and not merely to some entry.
    EXPECT_EQ(sprite_add_script, native_of(entry));
}

TEST_F(BuiltinMapTest, NumbersFindOnlyTheirOwnMethods)
{
    as_value method;
    EXPECT_TRUE(as_value(4.5).get_member("TOSTRING", &method));
    // The name is found regardless of case, but a number searches its own kind: "push" belongs to
    // arrays and "length" to strings, so both fail below.
    EXPECT_EQ(as_number_to_string, native_of(method));
    EXPECT_FALSE(as_value(4.5).get_member("push", &method));
    EXPECT_FALSE(as_value(4.5).get_member("length", &method));
}

TEST_F(BuiltinMapTest, StringLengthIsAGetterOnlyPropertyCountingBytes)
{
    const as_value text("abc");
    as_value length;
    // get_member hands back the property object itself. The length is worked out when get_property
    // runs the getter on the text, giving 3 for "abc".
    ASSERT_TRUE(text.get_member("LENGTH", &length));
    ASSERT_TRUE(length.is_property());
    as_value read;
    length.get_property(text, &read);
    EXPECT_EQ(3.0, read.to_number());
    EXPECT_EQ(nullptr, length.to_property()->get_setter());
}

TEST_F(BuiltinMapTest, ClearedMapsFindNothingUntilBuiltAgain)
{
    clear_standard_method_map();
    // The loop casts plain integers to kinds, so the kinds have to be numbered from 0 without gaps
    // up to BUILTIN_KIND_COUNT.
    for (int kind = 0; kind < BUILTIN_KIND_COUNT; ++kind)
        EXPECT_EQ(0, get_builtin_count(builtin_object(kind)));
    EXPECT_FALSE(get_builtin(BUILTIN_OBJECT_METHOD, "watch", nullptr));
    // The string's "length" lives in the same maps, so it disappears with the methods.
    EXPECT_FALSE(as_value("abc").get_member("length", nullptr));
    standard_method_map_init();
    EXPECT_TRUE(get_builtin(BUILTIN_OBJECT_METHOD, "watch", nullptr));
    EXPECT_EQ(14, get_builtin_count(BUILTIN_STRING_METHOD));
}

// The maps' functions are shared by every player; clearing the maps frees
// them even where a script tied one to itself.
TEST_F(BuiltinMapTest, ClearingFreesSharedFunctionsInCycles)
{
    // The fixture has already built the maps, so they are cleared before the baseline is taken;
    // otherwise their blocks would be part of it.
    clear_standard_method_map();
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    standard_method_map_init();
    as_value index_of;
    ASSERT_TRUE(get_builtin(BUILTIN_STRING_METHOD, "indexOf", &index_of));
    // The first cycle is a function that holds itself as a member.
    index_of.to_object()->set_member("self", index_of);
    as_value prototype;
    index_of.to_object()->get_member("prototype", &prototype);
    // The second cycle runs from the function to its prototype and back through "back".
    prototype.to_object()->set_member("back", index_of);
    // The local values hold references too. Unless they are dropped first, the objects would
    // outlive the clearing and the block counts would differ.
    index_of.set_undefined();
    prototype.set_undefined();
    clear_standard_method_map();
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
    standard_method_map_init();
}

TEST(StandardMemberTest, IdsByNameInAnyCase)
{
    const struct
    {
        const char* name;
        // -1 stands for a name without an id, the empty name included. "_this" and "this" are
        // separate entries, 32 and 33.
        int id;
    } cases[] = {
        { "_x", 0 },       { "_X", 0 },          { "_YMOUSE", 20 },
        { "_parent", 21 }, { "htmltext", 23 },   { "backgroundColor", 31 },
        { "_this", 32 },   { "THIS", 33 },       { "_root", 34 },
        { ".", 35 },       { "..", 36 },         { "_LEVEL0", 37 },
        { "_global", 38 }, { "Enabled", 39 },    { "unknown", -1 },
        { "", -1 },        { "@@ mystery", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, get_standard_member(c.name)) << c.name;
    clear_standard_property_map();
    // The lookup works right after clearing, so this table is rebuilt on demand, without an init
    // call.
    EXPECT_EQ(33, get_standard_member("this"));
    clear_standard_property_map();
}

class PropertyNumberTest : public ascore::PlayerTest
{
};

TEST_F(PropertyNumberTest, NumbersReadAndWriteTheMembersTheyName)
{
    as_object* target = make_object();
    // Number 13 stands for "_name": the value written by number is found under that name, in
    // another letter case too.
    set_property(target, 13, as_value("clip"));
    EXPECT_STREQ("clip", get_property(target, 13).to_string());
    as_value named;
    EXPECT_TRUE(target->get_member("_NAME", &named));
    // An unset member reads as undefined without a log line, unlike a number outside the table.
    EXPECT_TRUE(get_property(target, 19).is_undefined());
    set_property(target, 19, as_value(7));
    EXPECT_EQ(7.0, get_property(target, 19).to_number());
    EXPECT_TRUE(target->get_member("@@ mystery", &named));
    // 21 is the last valid number and means "_ymouse", whose standard member id is 20. The two
    // numberings differ and can't be exchanged.
    set_property(target, 21, as_value(2));
    EXPECT_TRUE(target->get_member("_ymouse", &named));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(PropertyNumberTest, NumbersOutsideTheTableLogAndDoNothing)
{
    as_object* target = make_object();
    target->set_member("_x", as_value(1));
    // 22 is the first number past the end and -1 the nearest one below the start.
    EXPECT_TRUE(get_property(target, 22).is_undefined());
    EXPECT_TRUE(get_property(target, -1).is_undefined());
    set_property(target, 22, as_value(5));
    set_property(target, -1, as_value(5));
    // Just "_x" is there, so the refused writes created no member.
    EXPECT_EQ(1, target->get_members().size());
    const std::vector<std::string> expected = {
        "E:error: invalid property query, property number 22\n",
        "E:error: invalid property query, property number -1\n",
        "E:error: invalid set_property, property number 22\n",
        "E:error: invalid set_property, property number -1\n",
    };
    EXPECT_EQ(expected, m_log.lines());
}

} // namespace
