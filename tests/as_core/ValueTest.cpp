// Values: conversions per tag, the asymmetric equality, copies of properties
// and flags, and the member look-up of primitive values.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/swfplayer_as_classes/as_boolean.h"
#include "swfplayer/swfplayer_as_classes/as_number.h"
#include "swfplayer/swfplayer_as_classes/as_string.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/as_property.h"
#include "swfplayer/as_value.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/fn_call.h"

#include <cmath>
#include <limits>

using namespace swfplayer;

namespace {

// Checks what an as_value gives back when it is converted, compared, copied or asked for a member.
// Conversions and equality run from tables with one labelled case per row. The property tests use
// native getters and setters that report through g_getter_calls and g_set_value, so a test that
// counts calls sets the counter to zero first. Most objects here are made without a player and
// held by smart_ptr. The member look-up test fills the built-in method map itself and clears it
// again.
const double NaN = std::numeric_limits<double>::quiet_NaN();

struct Conversion
{
    // Goes into SCOPED_TRACE, so a failure names its row.
    const char* label;
    as_value value;
    bool as_bool;
    double as_number; // NaN: expect NaN
    const char* as_text;
    const char* type_name;
};

TEST(AsValueTest, ConvertsEveryTagByTheTable)
{
    // The typed null pointer selects the object constructor; a bare nullptr would fit the text
    // constructors as well.
    as_object* null_object = nullptr;
    smart_ptr<as_object> plain = new as_object(nullptr);
    // Some rows go against expectation. Any text that is not empty is true, even "0" and "false",
    // and so is NaN. "12 " converts to 0 because of its trailing blank, while " 12" gives 12. The
    // sum 0.1 + 0.2 is not exactly 0.3, but its text is rounded to "0.3".
    const Conversion table[] = {
        { "undefined", as_value(), false, NaN, "undefined", "undefined" },
        { "true", as_value(true), true, 1, "true", "boolean" },
        { "false", as_value(false), false, 0, "false", "boolean" },
        { "one third", as_value(1.0 / 3), true, 1.0 / 3, "0.33333333333333", "number" },
        { "hundred", as_value(100), true, 100, "100", "number" },
        { "1e15", as_value(1e15), true, 1e15, "1e+15", "number" },
        { "1e21", as_value(1e21), true, 1e21, "1e+21", "number" },
        { "sum", as_value(0.1 + 0.2), true, 0.1 + 0.2, "0.3", "number" },
        { "NaN", as_value(NaN), true, NaN, "NaN", "number" },
        { "minus zero", as_value(-0.0), false, -0.0, "-0", "number" },
        { "leading blank", as_value(" 12"), true, 12, " 12", "string" },
        { "trailing blank", as_value("12 "), true, 0, "12 ", "string" },
        { "exponent", as_value("1e3"), true, 1000, "1e3", "string" },
        { "empty text", as_value(""), false, 0, "", "string" },
        { "text zero", as_value("0"), true, 0, "0", "string" },
        { "text false", as_value("false"), true, 0, "false", "string" },
        { "null", as_value(null_object), false, 0, "null", "null" },
        { "object", as_value(plain.get_ptr()), true, 0, "[object Object]", "object" },
    };
    for (const Conversion& row : table) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.as_bool, row.value.to_bool());
        // NaN is unequal to itself, so EXPECT_EQ could never pass for it. Minus zero needs no such
        // care, as it equals zero; its sign shows only in the text "-0".
        if (std::isnan(row.as_number))
            EXPECT_TRUE(std::isnan(row.value.to_number()));
        else
            EXPECT_EQ(row.as_number, row.value.to_number());
        EXPECT_STREQ(row.as_text, row.value.to_string());
        EXPECT_STREQ(row.type_name, row.value._typeof());
    }
}

TEST(AsValueTest, StringToNumberNeedsTheWholeText)
{
    double number = -1;
    // A blank in front is skipped, but one at the end makes the text fail.
    EXPECT_TRUE(string_to_number(&number, " 12"));
    EXPECT_EQ(12, number);
    EXPECT_FALSE(string_to_number(&number, "12 "));
    EXPECT_EQ(12, number); // stored even when the text fails
    EXPECT_FALSE(string_to_number(&number, ""));
    // Text in hexadecimal form is read as such: 0x10 is 16.
    EXPECT_TRUE(string_to_number(&number, "0x10"));
    EXPECT_EQ(16, number);
}

TEST(AsValueTest, StringReferenceConvertsWithoutCopying)
{
    // Has to outlive the value, which refers to this string and hands back its address.
    const tu_string pooled("42");
    const as_value value(&pooled);
    EXPECT_EQ(as_value::STRING_REF, value.get_type());
    EXPECT_EQ(&pooled, &value.to_tu_string());
    EXPECT_EQ(42, value.to_number());
    EXPECT_STREQ("string", value._typeof());
    EXPECT_TRUE(value.to_tu_stringi() == "42");
}

// Left and right are kept apart because swapping them can change the result.
struct Equality
{
    const char* label;
    as_value left;
    as_value right;
    bool equal;
};

TEST(AsValueTest, EqualityIsAsymmetricByTheTable)
{
    as_object* null_object = nullptr;
    smart_ptr<as_object> a = new as_object(nullptr);
    smart_ptr<as_object> b = new as_object(nullptr);
    // The left side decides how the two are compared. With "abc" on the left, 0 becomes the text
    // "0" and they differ; with 0 on the left, "abc" becomes the number 0 and they are equal. A
    // boolean is not converted for a number on the left, so 1 == true is false.
    const Equality table[] = {
        { "text 5 == 5", as_value("5"), as_value(5), true },
        { "text true == true", as_value("true"), as_value(true), true },
        { "text undefined == undefined", as_value("undefined"), as_value(), true },
        { "text null == null", as_value("null"), as_value(null_object), true },
        { "text abc == 0", as_value("abc"), as_value(0), false },
        { "0 == text abc", as_value(0), as_value("abc"), true },
        { "null == any text", as_value(null_object), as_value("xyz"), true },
        { "undefined == text undefined", as_value(), as_value("undefined"), false },
        { "undefined == null", as_value(), as_value(null_object), false },
        { "null == null", as_value(null_object), as_value(null_object), true },
        { "1 == true", as_value(1), as_value(true), false },
        { "NaN == NaN", as_value(NaN), as_value(NaN), false },
        { "same object", as_value(a.get_ptr()), as_value(a.get_ptr()), true },
        { "other object", as_value(a.get_ptr()), as_value(b.get_ptr()), false },
        { "texts compare with case", as_value("A"), as_value("a"), false },
    };
    for (const Equality& row : table) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.equal, row.left == row.right);
    }
}

// A getter that answers 7 and counts its calls; a setter that records its argument.
int g_getter_calls = 0;
// The setter has no result to check, so it leaves its argument here.
as_value g_set_value;

void answer_seven(const fn_call& fn)
{
    ++g_getter_calls;
    *fn.result = as_value(7);
}

void record_set(const fn_call& fn)
{
    g_set_value = fn.arg(0);
}

TEST(AsValueTest, CopyReadsABoundPropertyAndCopiesAnUnboundOne)
{
    g_getter_calls = 0;
    smart_ptr<as_object> target = new as_object(nullptr);
    // Two values in the constructor, getter and setter, make a property.
    as_value property{ as_value(answer_seven), as_value(record_set) };
    ASSERT_TRUE(property.is_property());

    as_value unbound_copy = property;
    EXPECT_TRUE(unbound_copy.is_property());
    // Without a target there is no object to read from, so the copy is a property too and shares
    // the same record. The getter is not called.
    EXPECT_EQ(property.to_property(), unbound_copy.to_property());
    EXPECT_EQ(0, g_getter_calls);

    // From here on a copy reads the property: the getter runs once and the copy is the plain
    // number 7.
    property.set_property_target(target.get_ptr());
    as_value read = property;
    EXPECT_EQ(as_value::NUMBER, read.get_type());
    EXPECT_EQ(7, read.to_number());
    EXPECT_EQ(1, g_getter_calls);

    property.set_property(as_value("x"));
    EXPECT_STREQ("x", g_set_value.to_string());
    // Empties the global, so it does not carry the text on past this test.
    g_set_value.set_undefined();
}

TEST(AsValueTest, SelfAssignmentLeavesEveryTagUnchanged)
{
    smart_ptr<as_object> target = new as_object(nullptr);
    as_value bound{ as_value(answer_seven), as_value() };
    bound.set_property_target(target.get_ptr());
    as_value values[] = { as_value(), as_value(3), as_value("text"), as_value(target.get_ptr()) };
    for (as_value& value : values) {
        const as_value::type before = value.get_type();
        // Source and target are the same value. An assignment that released the old content before
        // reading the new would lose the text or the object here.
        value = *&value;
        EXPECT_EQ(before, value.get_type());
    }
    EXPECT_STREQ("text", values[2].to_string());
    // A bound property keeps its record and target (it is not read into itself).
    bound = *&bound;
    EXPECT_TRUE(bound.is_property());
    EXPECT_EQ(target.get_ptr(), bound.get_property_target());
    // Still reads through the getter, so the binding works and is not merely reported.
    EXPECT_EQ(7, bound.to_number());
}

TEST(AsValueTest, FlagsTravelWithCopiesAndUndefinedClearsThem)
{
    as_value hidden(5);
    hidden.set_flags(as_value::DONT_ENUM | as_value::READ_ONLY);
    as_value copy;
    // Assignment brings the flags along with the value, so the copy is hidden and read-only too.
    copy = hidden;
    EXPECT_EQ(as_value::DONT_ENUM | as_value::READ_ONLY, copy.get_flags());
    copy = as_value();
    EXPECT_EQ(0, copy.get_flags());
    as_value kept(1);
    kept.set_flags(as_value::DONT_ENUM);
    // set_double changes only the content, whereas assigning a fresh value, as above, replaces the
    // flags as well.
    kept.set_double(2);
    EXPECT_EQ(as_value::DONT_ENUM, kept.get_flags());
}

TEST(AsValueTest, SetStringWithNullKeepsTheText)
{
    as_value value(12);
    // Called for its effect: it forms the text "12" inside the value. set_string(nullptr) then
    // turns the value into a string and keeps that text.
    value.to_tu_string();
    value.set_string(nullptr);
    EXPECT_EQ(as_value::STRING, value.get_type());
    EXPECT_STREQ("12", value.to_string());
}

TEST(AsValueTest, PropertyWithoutFunctionsReadsUndefined)
{
    smart_ptr<as_object> target = new as_object(nullptr);
    // Neither part is a function, yet the value is still a property, one with nothing to call.
    as_value property{ as_value(3), as_value("not a function") };
    property.set_property_target(target.get_ptr());
    // Starts as an object, so that becoming undefined is a visible change.
    as_value read(target.get_ptr());
    read = property;
    EXPECT_TRUE(read.is_undefined());
    as_value slot(9);
    // Called directly, get_property leaves the result alone when there is no getter, while the
    // copy above ended as undefined.
    property.get_property(as_value(), &slot);
    EXPECT_EQ(9, slot.to_number());
}

// Uses this_value, not this_object, since the this of the call is a plain text.
void text_length(const fn_call& fn)
{
    *fn.result = as_value(fn.this_value->to_tu_string().length());
}

TEST(AsValueTest, GetPropertyCallsTheGetterWithTheGivenThis)
{
    // No target is bound. The this comes from the first argument of get_property, so the getter
    // measures "abc" and answers 3.
    const as_value length{ as_value(text_length), as_value() };
    as_value result;
    length.get_property(as_value("abc"), &result);
    EXPECT_EQ(3, result.to_number());
    as_value untouched(9);
    as_value(text_length).get_property(as_value("abc"), &untouched);
    EXPECT_EQ(9, untouched.to_number()) << "only a property has a getter";
}

TEST(AsValueTest, WideTextEncodesEachUnitAsOneCodePoint)
{
    // A takes one byte, 0xE9 takes two (C3 A9) and 0x20AC three (E2 82 AC). The closing 0 ends the
    // text.
    const wchar_t text[] = { L'A', wchar_t(0xE9), wchar_t(0x20AC), 0 };
    EXPECT_STREQ("A\xC3\xA9\xE2\x82\xAC", as_value(text).to_string());
}

TEST(AsValueTest, PrimitivesAnswerOnlyFromTheirMethodMaps)
{
    standard_method_map_init();
    as_value found;
    // The map is filled, yet a number does not fall back on the methods of objects, and undefined
    // has none. Only the object value below finds one.
    EXPECT_FALSE(as_value(1).get_member("addProperty", &found));
    EXPECT_FALSE(as_value().get_member("call", &found));
    smart_ptr<as_object> object = new as_object(nullptr);
    EXPECT_TRUE(as_value(object.get_ptr()).get_member("WATCH", &found));
    EXPECT_TRUE(found.is_function());
    clear_standard_method_map();
}

TEST(AsValueTest, PrimitivesAreInstancesOfObjectAndTheirClass)
{
    smart_ptr<as_c_function> object_ctor = new as_c_function(nullptr, as_global_object_ctor);
    smart_ptr<as_c_function> other = new as_c_function(nullptr, answer_seven);
    smart_ptr<as_c_function> number_ctor = new as_c_function(nullptr, as_global_number_ctor);
    smart_ptr<as_c_function> string_ctor = new as_c_function(nullptr, as_global_string_ctor);
    smart_ptr<as_c_function> boolean_ctor = new as_c_function(nullptr, as_global_boolean_ctor);
    EXPECT_TRUE(as_value(3).is_instance_of(number_ctor.get_ptr()));
    EXPECT_TRUE(as_value("s").is_instance_of(string_ctor.get_ptr()));
    EXPECT_TRUE(as_value(false).is_instance_of(boolean_ctor.get_ptr()));
    // The kind of the value decides, not what it could convert to: "3" is no number and 3 is no
    // string.
    EXPECT_FALSE(as_value(3).is_instance_of(string_ctor.get_ptr()));
    EXPECT_FALSE(as_value("3").is_instance_of(number_ctor.get_ptr()));
    // Numbers and strings also count as instances of the object constructor, but undefined, in the
    // last check, does not.
    EXPECT_TRUE(as_value(3).is_instance_of(object_ctor.get_ptr()));
    EXPECT_TRUE(as_value("s").is_instance_of(object_ctor.get_ptr()));
    EXPECT_FALSE(as_value(true).is_instance_of(other.get_ptr()));
    EXPECT_FALSE(as_value(3).is_instance_of(nullptr));
    EXPECT_FALSE(as_value().is_instance_of(object_ctor.get_ptr()));
}

} // namespace
