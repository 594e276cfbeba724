// Math, Date and the global functions trace, getVersion and ASSetPropFlags.

#include "support/swfplayer/BuiltinsTestSupport.h"

#include "base/tu_random.h"
#include "base/tu_timer.h"
#include "packkit/SwfWriter.h"
#include "swfplayer/root.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

using builtins::Call;
using interp::A;
using namespace swfplayer;

const as_value NaN(std::nan(""));

// Time for the fake clock, in microseconds. It moves only when a test changes it, so a Date made
// at one value can be compared with one made later.
int64_t g_microseconds = 0;
int64_t fake_clock()
{
    return g_microseconds;
}

// Gives the tests member lookup by name and for..in listing; the property flag tests derive from
// it to use both on their own objects.
class MathDateGlobalTest : public builtins::BuiltinsTest
{
protected:
    as_value math() { return member_value(global(), "Math"); }
    // A name that is not found leaves the value undefined, so a caller that needs an object has to
    // check for one.
    static as_value member_value(as_object* object, const char* name)
    {
        as_value value;
        object->get_member(name, &value);
        return value;
    }
    // The names for..in lists on the object.
    std::vector<std::string> enumerated(const char* global_name)
    {
        A code;
        // The name is looked up as a script variable, so members of the clip such as "o" work as
        // well as globals.
        code.pushString(global_name).getVariable().action(A::ENUMERATE2);
        std::vector<std::string> names = stack_after(code.end());
        names.erase(names.begin()); // the null that ends the names
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(MathDateGlobalTest, MathConstantsAndFunctions)
{
    const as_value m = math();
    ASSERT_TRUE(m.to_object());
    // Names are matched without regard to case, so "math" finds the same object and not a second
    // copy.
    EXPECT_EQ(m.to_object(), member_value(global(), "math").to_object());
    EXPECT_TRUE(enumerated("Math").empty()) << "constants and functions are not enumerated";
    EXPECT_EQ(64, m.to_object()->get_members().capacity()) << "sized once for every member";
    // Rounding sends halves upwards: 2.5 gives 3 but -2.5 gives -2. A comparison with NaN is false
    // and then the second argument is returned, so max(NaN, 1) is 1 and max(1, NaN) is NaN. A
    // third argument is ignored, and a missing one counts as NaN. Numbers print with up to 14
    // significant digits.
    check({
        { m, "PI", {}, "3.1415926535898" },
        { m, "pi", {}, "3.1415926535898" },
        { m, "SQRT1_2", {}, "0.70710678118655" },
        { m, "LOG10E", {}, "0.43429448190325" },
        { m, "round", { 2.5 }, "3" },
        { m, "round", { -2.5 }, "-2" },
        { m, "round", {}, "NaN" },
        { m, "max", { NaN, 1 }, "1" },
        { m, "max", { 1, NaN }, "NaN" },
        { m, "max", { 3, 2 }, "3" },
        { m, "min", { 3, 2, 1 }, "2" },
        { m, "min", { 1 }, "NaN" },
        { m, "abs", { -0.5 }, "0.5" },
        { m, "floor", { -1.5 }, "-2" },
        { m, "ceil", { 1.2 }, "2" },
        { m, "sqrt", { -1 }, "NaN" },
        { m, "pow", { 2, 10 }, "1024" },
        { m, "atan2", { 1, 0 }, "1.5707963267949" },
        { m, "exp", { 0 }, "1" },
        { m, "log", { 1 }, "0" },
        { m, "cos", {}, "NaN" },
        { m, "sin", { 0 }, "0" },
        { m, "tan", { 0 }, "0" },
        { m, "acos", { 1 }, "0" },
        { m, "asin", { 0 }, "0" },
        { m, "atan", { 0 }, "0" },
    });
}

TEST_F(MathDateGlobalTest, RandomDrawsStayBelowOne)
{
    // Resetting before both draws makes them the same draw, so the values can be compared exactly.
    // Dividing by 2^32 keeps the result below 1.
    tu_random::reset_generator();
    const as_value first = call(math(), "random", {});
    tu_random::reset_generator();
    EXPECT_EQ(tu_random::next_random() / 4294967296.0, first.to_number()) << "the shared generator";
    double low = 1;
    double high = 0;
    // With a million draws, the chance that an even spread misses the lowest or the highest
    // thousandth is negligible, and the reset above makes the sequence the same in each run.
    for (int i = 0; i < 1000000; ++i) {
        const double r = call(math(), "random", {}).to_number();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_GE(low, 0.0);
    EXPECT_LT(high, 1.0);
    EXPECT_GT(high, 0.999);
    EXPECT_LT(low, 0.001);
}

TEST_F(MathDateGlobalTest, DateReadsTheClockInLocalTime)
{
    // The getters report local time, so the zone is pinned to keep getHours at 12 on any machine.
    // tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    tu_timer::set_clock_source(fake_clock);
    g_microseconds = 1263558896LL * 1000000 + 999999; // 2010-01-15 12:34:56.999 UTC, a Friday
    const as_value date = call(as_value(), "Date", {});
    // The clock moves on five seconds after the Date was made. The getters must still report 56
    // seconds, which shows that a Date keeps its moment and does not read the clock again.
    g_microseconds += 5000000;
    ASSERT_TRUE(date.to_object() && date.to_object()->is(AS_DATE));
    // The year counts from 1900, months from 0 and weekdays from Sunday as 0. The fraction .999999
    // is cut off, not rounded, so the milliseconds are 0 and the time ends in 000.
    check({
        { date, "getYear", {}, "110" },
        { date, "getFullYear", {}, "2010" },
        { date, "getMonth", {}, "0" },
        { date, "getDate", {}, "15" },
        { date, "getDay", {}, "5" },
        { date, "getHours", {}, "12" },
        { date, "getMinutes", {}, "34" },
        { date, "getSeconds", {}, "56" },
        { date, "getMilliseconds", {}, "0" },
        { date, "getTime", {}, "1263558896000" },
    });
    // The argument is reported and then ignored: 1263558896 + 5 seconds gives 1263558901000
    // milliseconds.
    const as_value with_arguments = call(as_value(), "Date", { 1 });
    EXPECT_EQ("E:Additional parameters are not supported yet\n", log_text());
    EXPECT_EQ(1263558901000.0, call(with_arguments, "getTime", {}).to_number()) << "the current time still";

    // A getter reached with another this (Function.call) answers nothing.
    A code;
    // The stack is built from the bottom up for new Date().getTime.call(new Object()): first the
    // object that becomes this, then the argument count 1, then the function, and last the method
    // name.
    code.pushInt(0).pushString("Object").action(A::NEW_OBJECT).pushInt(1);
    code.pushInt(0).pushString("Date").action(A::NEW_OBJECT).pushString("getTime").action(A::GET_MEMBER);
    code.pushString("call").action(A::CALL_METHOD);
    EXPECT_EQ((std::vector<std::string>{ "undefined" }), stack_after(code.end()));
    // The clock source is shared by the whole process, so the fake one is taken out again before
    // other tests run.
    tu_timer::set_clock_source(nullptr);
}

TEST_F(MathDateGlobalTest, TraceAndGetVersion)
{
    // Only the first argument is written; without one, the text is the same as for an undefined
    // value.
    check({
        { as_value(), "trace", { as_value() }, "undefined", "M:undefined\n" },
        { as_value(), "trace", { "a", "b" }, "undefined", "M:a\n" },
        { as_value(), "trace", {}, "undefined", "M:undefined\n" },
        { as_value(), "getVersion", {}, "'LINUX'" },
    });
}

// A fresh o for each test starts with flags of 0, and flags() shows the three members at once, so
// a change that reaches an unlisted member is seen too.
class AsSetPropFlagsTest : public MathDateGlobalTest
{
protected:
    // o = {a: 1, b: 2, c: 3} on the clip, with a name list ["a", "x"] as "list".
    void SetUp() override
    {
        as_object* o = new as_object(player());
        o->set_member("a", 1);
        o->set_member("b", 2);
        o->set_member("c", 3);
        m_clip->set_member("o", o);
        as_array* names = new as_array(player());
        names->push("a");
        names->push("x");
        m_clip->set_member("list", names);
    }
    // The flags of o's members a, b and c, as "a1 b0 c0".
    std::string flags()
    {
        as_object* o = member_value(m_clip.get_ptr(), "o").to_object();
        std::string text;
        for (const char* name : { "a", "b", "c" }) {
            // The result is used without a check for the end of the table, so a, b and c must
            // still be members of o.
            auto found = o->get_members().find(name);
            text += std::string(text.empty() ? "" : " ") + name + std::to_string(found->second.get_flags());
        }
        return text;
    }
    void set_flags(std::vector<as_value> args)
    {
        // The arguments are taken by value, so o can be put in front of them; tests list only what
        // follows the object.
        args.insert(args.begin(), member_value(m_clip.get_ptr(), "o"));
        call(as_value(), "ASSetPropFlags", args);
    }
    as_value list() { return member_value(m_clip.get_ptr(), "list"); }
};

TEST_F(AsSetPropFlagsTest, NamedAndAllMembers)
{
    // The flags build up from call to call, so the order matters. Here a gains 4, while x is not a
    // member of o and is not created.
    set_flags({ list(), 4 });
    EXPECT_EQ("a4 b0 c0", flags()) << "only the listed members that exist";
    // The third number clears bits and the second sets them: a goes from 4 to 1.
    set_flags({ list(), 1, 4 });
    EXPECT_EQ("a1 b0 c0", flags());
    // The new bits are added to those present: a becomes 1 | 6 = 7, the other two 0 | 6 = 6.
    set_flags({ as_value(), 6 });
    EXPECT_EQ("a7 b6 c6", flags()) << "without a list, every member";
    set_flags({ "a", 0, 7 });
    EXPECT_EQ("a0 b0 c0", flags()) << "a string is no list";
    set_flags({ 9.0, 2 });
    EXPECT_EQ("a2 b2 c2", flags()) << "set is masked to the three bits";
    // Bit 1 is added to the 2 already there, giving 3, and for..in then lists none of the members.
    set_flags({ list(), 0, 0 });
    EXPECT_EQ("a3 b3 c3", flags()) << "set and clear 0 hide every member, whatever the list";
    EXPECT_EQ("", log_text());
    EXPECT_EQ((std::vector<std::string>{}), enumerated("o"));

    // The string "o" is not resolved to the object of that name, so it is reported just like a
    // missing argument.
    call(as_value(), "ASSetPropFlags", { "o", list(), 1 });
    call(as_value(), "ASSetPropFlags", {});
    EXPECT_EQ("E:error: assetpropflags for NULL object\nE:error: assetpropflags for NULL object\n", log_text());
}

TEST_F(AsSetPropFlagsTest, ThreeArgumentsClearEveryBitInAVersion5Movie)
{
    set_flags({ as_value(), 6 });
    set_flags({ list(), 1 });
    EXPECT_EQ("a7 b6 c6", flags()) << "no movie: nothing cleared";
    // Version 6 has to come first: it leaves a at 7, whereas version 5 clears the three bits
    // before setting 1. In the other order a would already be 1 when version 6 was tried.
    for (int version : { 6, 5 }) {
        packkit::SwfWriter w;
        // A single empty frame is enough, since only the version in the header matters here.
        w.frame({ 0, 400, 0, 400 }, 0x1E00, 1);
        w.showFrame();
        const std::string name = "v" + std::to_string(version) + ".swf";
        m_opener.add(name, w.end().finish(version, false));
        const smart_ptr<root> movie = player()->load_file(name.c_str());
        ASSERT_TRUE(movie != nullptr);
        // The version that counts is that of the player's current root, so the movie must be
        // installed before the flags are set.
        player()->set_root(movie.get_ptr());
        set_flags({ list(), 1 });
        EXPECT_EQ(version == 5 ? "a1 b6 c6" : "a7 b6 c6", flags()) << "version " << version;
    }
}

} // namespace
