// String, Number and Boolean: the global conversions and parsers, the string
// methods counting characters of UTF-8 texts, split into arrays, number texts
// in a radix and the boolean methods.

#include "support/swfplayer/BuiltinsTestSupport.h"

#include <cmath>

namespace {

using builtins::Call;
using interp::A;
using swfplayer::as_value;

const as_value U; // the receiver _global
// Used both as an argument of isNaN and as a receiver of toString. The rows compare result texts,
// since a NaN is unequal even to itself.
const as_value NaN(std::nan(""));

class StringNumberBooleanTest : public builtins::BuiltinsTest
{
};

TEST_F(StringNumberBooleanTest, GlobalConversionsAndParsers)
{
    // A row holds the receiver, the name, the arguments, the expected result text with strings in
    // quotes and, where a message is due, the expected log. String gives '' for two arguments as
    // it does for none, and parseFloat gives NaN for two. The number parsers take whole texts, so
    // "3.5px" and "4.2" for parseInt end as NaN instead of giving their leading digits, and
    // 99999999999 is clamped to 2147483647. isNaN does not convert a text first: "x" is false,
    // while a missing argument is true.
    check({
        { U, "String", { 1, 2 }, "''" },
        { U, "String", {}, "''" },
        { U, "String", { 12 }, "'12'" },
        { U, "Number", {}, "0" },
        { U, "Number", { "7.5" }, "7.5" },
        { U, "Boolean", {}, "false" },
        { U, "Boolean", { 2 }, "true" },
        { U, "parseFloat", { "3.5" }, "3.5" },
        { U, "parseFloat", { "3.5px" }, "NaN" },
        { U, "parseFloat", { "" }, "NaN" },
        { U, "parseFloat", { "1", "2" }, "NaN" },
        { U, "parseInt", { "42" }, "42" },
        { U, "parseInt", { "42", 16 }, "42", "E:parseInt: radix is not yet supported\n" },
        { U, "parseInt", { "4.2" }, "NaN" },
        { U, "parseInt", {}, "NaN" },
        { U, "parseInt", { "99999999999" }, "2147483647" },
        { U, "isNaN", {}, "true" },
        { U, "isNaN", { "12" }, "false" },
        { U, "isNaN", { "x" }, "false" },
        { U, "isNaN", { NaN }, "true" },
    });
}

TEST_F(StringNumberBooleanTest, StringMethodsCountCharacters)
{
    const as_value abc("abc");
    // The é takes the two bytes C3 A9, so the text has 6 bytes but 5 characters. Any method that
    // counted bytes would give 6 for length and 3 for the first "l".
    const as_value hello("h\xC3\xA9llo");
    const as_value abcabc("abcabc");
    // Negative positions differ by method on "abc": slice(-2) counts from the end and gives 'bc',
    // substr(-2) starts at 0 and gives 'abc', and substring(-5, 9) clamps both ends. substring
    // also swaps reversed bounds, where slice(2, 1) is empty. The second argument of lastIndexOf
    // is the lowest position a match may start at: in "abcabc" the "a" stands at 0 and 3, so from
    // 1 the answer is 3 and from 4 it is -1.
    check({
        { abc, "toString", {}, "'abc'" },
        { abc, "substr", { 3 }, "undefined" },
        { abc, "substr", { 1, 0 }, "undefined" },
        { abc, "substr", { -2 }, "'abc'" },
        { abc, "substr", { 1, 5 }, "'bc'" },
        { abc, "substr", {}, "undefined" },
        { abc, "slice", { -2 }, "'bc'" },
        { abc, "slice", { 2, 1 }, "''" },
        { abc, "slice", {}, "'abc'" },
        { abc, "slice", { 0, -1 }, "'ab'" },
        { abc, "substring", { 2, 0 }, "'ab'" },
        { abc, "substring", { -5, 9 }, "'abc'" },
        { abc, "substring", {}, "'abc'" },
        { abc, "indexOf", { "" }, "0" },
        { abc, "indexOf", { "c" }, "2" },
        { abc, "indexOf", { "a", 1 }, "-1" },
        { abc, "indexOf", { "a", -9 }, "0" },
        { abc, "indexOf", { "", 99 }, "3" },
        { abc, "indexOf", {}, "-1" },
        { abcabc, "lastIndexOf", { "b" }, "4" },
        { abcabc, "lastIndexOf", { "b", 2 }, "4" },
        { abcabc, "lastIndexOf", { "a", 1 }, "3" },
        { abcabc, "lastIndexOf", { "a", 4 }, "-1" },
        { abcabc, "lastIndexOf", { "" }, "6" },
        { abcabc, "lastIndexOf", { "abcabcd" }, "-1" },
        { abcabc, "lastIndexOf", {}, "-1" },
        { abc, "concat", { 1, "x", true }, "'abc1xtrue'" },
        { abc, "toUpperCase", {}, "'ABC'" },
        { as_value("AbC"), "toLowerCase", {}, "'abc'" },
        { abc, "fromCharCode", { 104, 233, 0x3042 }, "'h\xC3\xA9\xE3\x81\x82'" },
        { abc, "fromCharCode", {}, "''" },
        { abc, "charCodeAt", { 1 }, "98" },
        { abc, "charCodeAt", { 3 }, "NaN" },
        { abc, "charCodeAt", {}, "97" },
        { abc, "charAt", {}, "'a'" },
        { abc, "charAt", { -1 }, "undefined" },
        { hello, "length", {}, "5" },
        { hello, "charAt", { 1 }, "'\xC3\xA9'" },
        { hello, "charAt", { 4 }, "'o'" },
        { hello, "charAt", { 5 }, "undefined" },
        { hello, "charCodeAt", { 1 }, "233" },
        { hello, "indexOf", { "l" }, "2" },
        { hello, "lastIndexOf", { "l" }, "3" },
        { hello, "substr", { 1, 2 }, "'\xC3\xA9l'" },
        { hello, "slice", { -4, -2 }, "'\xC3\xA9l'" },
    });
}

TEST_F(StringNumberBooleanTest, SplitIntoArrays)
{
    // The expected text is the element count, then the elements, which tells one empty string,
    // "1:[]", from no element, "0:[]". An empty piece between separators is kept, but one after
    // the last separator is dropped: "a,b," gives two elements and "," gives one. A missing
    // separator acts like an empty one and splits into characters, so é must come out as one
    // element of two bytes. The second argument caps the count.
    check({
        { "a,b,c", "split", { "," }, "3:[a,b,c]" },
        { "a,b,", "split", { "," }, "2:[a,b]" },
        { "a,,b", "split", { "," }, "3:[a,,b]" },
        { ",", "split", { "," }, "1:[]" },
        { "abc", "split", { "" }, "3:[a,b,c]" },
        { "abc", "split", {}, "3:[a,b,c]" },
        { "abc", "split", { "", 2 }, "2:[a,b]" },
        { "a,b,c,d", "split", { ",", 2 }, "2:[a,b]" },
        { "a,b,c", "split", { ",", 0 }, "0:[]" },
        { "", "split", { "," }, "0:[]" },
        { "abc", "split", { "x" }, "1:[abc]" },
        { "a::b", "split", { "::" }, "2:[a,b]" },
        { "h\xC3\xA9\xC3\xA9o", "split", { "" }, "4:[h,\xC3\xA9,\xC3\xA9,o]" },
        { "h\xC3\xA9o", "split", { "\xC3\xA9" }, "2:[h,o]" },
    });
}

TEST_F(StringNumberBooleanTest, NumberAndBooleanTexts)
{
    // A radix outside 2 to 36 gives an empty text, and a fraction is cut before conversion, so 7.9
    // in base 2 is 7, '111'. The sign is written in front of the magnitude; -2147483648 is the
    // edge case, as its magnitude does not fit a signed 32-bit integer. Without a radix, 1/3 shows
    // 14 digits.
    check({
        { 255, "toString", { 16 }, "'FF'" },
        { 35, "toString", { 36 }, "'Z'" },
        { 0, "toString", { 2 }, "'0'" },
        { 7.9, "toString", { 2 }, "'111'" },
        { 10, "toString", { 1 }, "''" },
        { 10, "toString", { 37 }, "''" },
        { -10, "toString", { 2 }, "'-1010'" },
        { -2147483648.0, "toString", { 16 }, "'-80000000'" },
        { 1.5, "toString", {}, "'1.5'" },
        { NaN, "toString", {}, "'NaN'" },
        { 1.0 / 3, "toString", {}, "'0.33333333333333'" },
        { 5, "valueOf", {}, "undefined" },
        { true, "toString", {}, "'true'" },
        { false, "toString", {}, "'false'" },
        { true, "valueOf", {}, "undefined" },
    });
}

TEST_F(StringNumberBooleanTest, ScriptsReachTheMethodsThroughMembers)
{
    // s = "a-b"; s.split("-").length, s.toUpperCase(), (255).toString(16), "héllo".length
    A code;
    // CALL_METHOD takes the method name from the top of the stack, then the object, the argument
    // count and the arguments. The pushes therefore run the other way round. The resulting array
    // stays on the stack for the GET_MEMBER that follows.
    code.pushString("-").pushInt(1).pushString("a-b").pushString("split").action(A::CALL_METHOD);
    code.pushString("length").action(A::GET_MEMBER);
    // The name in capitals still finds toUpperCase, as method names ignore case here.
    code.pushInt(0).pushString("a-b").pushString("TOUPPERCASE").action(A::CALL_METHOD);
    code.pushInt(16).pushInt(1).pushInt(255).pushString("toString").action(A::CALL_METHOD);
    code.pushString("h\xC3\xA9llo").pushString("length").action(A::GET_MEMBER);
    // The stack is listed from the bottom, so the results stand in the order the four expressions
    // ran.
    EXPECT_EQ((std::vector<std::string>{ "2", "'A-B'", "'FF'", "5" }), stack_after(code.end()));
    EXPECT_EQ("", log_text());
}

} // namespace
