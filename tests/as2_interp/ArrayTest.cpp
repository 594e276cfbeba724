// Array: the text form in name order, the constructor's three forms, push,
// pop and length, and arrays that hold themselves.

#include "support/swfplayer/InterpTestSupport.h"

#include "swfplayer/builtin_method_map.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"

namespace {

using namespace swfplayer;
using interp::A;

// Counts how often its text is asked for.
struct TextCounter : as_object
{
    explicit TextCounter(player* owner) : as_object(owner) { }
    // The returned text is a single byte, so asking for it often barely adds to the length of the
    // array's text.
    const char* to_string() override
    {
        ++texts;
        return "c";
    }
    int texts = 0;
};

class ArrayTest : public interp::InterpTest
{
protected:
    // The text of Array(args...) called as a function.
    std::string text_of_array(std::vector<int> args)
    {
        // The arguments are pushed in reverse so that the first one lies directly under the count:
        // for 1, 2 the stack is 2, 1, 2, "Array".
        A code;
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            code.pushInt(*it);
        code.pushInt(int(args.size())).pushString("Array").action(A::CALL_FUNCTION).action(A::TO_STRING);
        const std::vector<std::string> stack = stack_after(code.end());
        // The "?" stands for a call that left more or less than one value; it equals none of the
        // expected texts, so such a call fails the comparison.
        return stack.size() == 1 ? stack[0] : "?";
    }
    // a = new Array() in the clip, then the code.
    std::vector<std::string> with_array(A code)
    {
        // The given code is appended behind this as raw bytes and the End added last, so it must
        // not bring an End of its own, which would stop the run early.
        A made = A().pushString("a").pushInt(0).pushString("Array").action(A::NEW_OBJECT).setVariable();
        made.raw(code.bytes());
        return stack_after(made.end());
    }
    // Appends a method call on the variable a and leaves its result on the stack. The order is
    // fixed: arguments in reverse, their count, the object, then the method's name.
    static A& call_on_a(A& code, const char* method, std::vector<int> args = {})
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            code.pushInt(*it);
        return code.pushInt(int(args.size())).pushString("a").getVariable().pushString(method).action(A::CALL_METHOD);
    }
};

TEST_F(ArrayTest, TheConstructorsFormsAndTheTextForm)
{
    // A single number is a size, two or more are the elements themselves. Sizes of 0 and below
    // give an empty array without a message.
    EXPECT_EQ("'undefined,undefined,undefined'", text_of_array({ 3 }));
    EXPECT_EQ("'1,2'", text_of_array({ 1, 2 }));
    EXPECT_EQ("''", text_of_array({ 0 }));
    EXPECT_EQ("''", text_of_array({ -1 }));
    EXPECT_EQ("''", text_of_array({}));
    // Eleven elements are the fewest that show the order: the name "10" sorts between "1" and "2",
    // so 10 is printed third.
    EXPECT_EQ("'0,1,10,2,3,4,5,6,7,8,9'", text_of_array({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })) << "names sort as texts";
    EXPECT_EQ("", log_text());
}

TEST_F(ArrayTest, InitArrayTakesTheCountAndTheElementsOffTheStack)
{
    // The count is on top, then the elements from the first on: 7 becomes element 0 and 8 element
    // 1. The "a" below them is left for setVariable.
    run(A().pushString("a").pushInt(8).pushInt(7).pushInt(2).action(A::INIT_ARRAY).setVariable().end());
    as_value a;
    m_clip->get_member("a", &a);
    ASSERT_TRUE(a.to_object() && a.to_object()->is(AS_ARRAY));
    EXPECT_EQ("7", member(a.to_object(), "0"));
    EXPECT_EQ("8", member(a.to_object(), "1"));
    EXPECT_STREQ("7,8", a.to_object()->to_string());
    // A count of 1000 over one value makes an array of one element, so the count alone can't make
    // a large array.
    EXPECT_EQ((std::vector<std::string>{ "'5'" }),
              stack_after(A().pushInt(5).pushInt(1000).action(A::INIT_ARRAY).action(A::TO_STRING).end()))
        << "no more elements than the stack holds";
}

// The array has one counted element after push(7, 8), as the 8 is not stored. The first pop takes
// the 7 and the second finds nothing. With only "5" set, the count is 1 but no member lies under
// index 0, so the third pop gives undefined and the length stays 1.
TEST_F(ArrayTest, PushStoresItsFirstArgumentAndPopTakesTheLastByCount)
{
    A code;
    call_on_a(code, "push", { 7, 8 });
    code.pushString("a").getVariable().pushString("length").action(A::GET_MEMBER);
    call_on_a(code, "pop");
    call_on_a(code, "pop");
    code.pushString("a").getVariable().pushString("5").pushString("x").action(A::SET_MEMBER);
    call_on_a(code, "pop");
    code.pushString("a").getVariable().pushString("length").action(A::GET_MEMBER);
    EXPECT_EQ((std::vector<std::string>{ "1", "1", "7", "undefined", "undefined", "1" }), with_array(code));
}

TEST_F(ArrayTest, LengthCountsEveryEnumerableMember)
{
    // With foo set the length is already 1, so the pushed value goes under "1" and push returns 2.
    // That name sorts before "foo", which gives '1,3'. The length is also found when written in
    // capitals.
    A code = A().pushString("a").getVariable().pushString("foo").pushInt(3).action(A::SET_MEMBER);
    call_on_a(code, "push", { 1 });
    code.pushString("a").getVariable().action(A::TO_STRING);
    code.pushString("a").getVariable().pushString("LENGTH").action(A::GET_MEMBER);
    code.pushString("a").getVariable().action(A::ENUMERATE2);
    const std::vector<std::string> stack = with_array(code);
    EXPECT_EQ((std::vector<std::string>{ "2", "'1,3'", "2" }),
              std::vector<std::string>(stack.begin(), stack.begin() + 3))
        << "push stores under the length, which foo raised";
    // Only the number of values is checked here, so the order in which the names are enumerated
    // stays open.
    EXPECT_EQ(6u, stack.size()) << "null and the two names: length is not enumerated";
}

TEST_F(ArrayTest, SizedArraysAreCapped)
{
    // The lower pushInt is the size asked for, the 1 above it the argument count.
    run(A().pushString("a")
            .pushInt(2000000000)
            .pushInt(1)
            .pushString("Array")
            .action(A::NEW_OBJECT)
            .setVariable()
            .end());
    as_value a;
    m_clip->get_member("a", &a);
    ASSERT_TRUE(a.to_object());
    EXPECT_EQ(as_array::MAX_SIZED_LENGTH, static_cast<as_array*>(a.to_object())->size());
    EXPECT_TRUE(logged("error: Array(2000000000) makes only 65536 elements\n"));
}

// With two references to itself each level of text would ask for two more, so the work doubles
// with depth unless it is bounded.
TEST_F(ArrayTest, AnArrayHoldingItselfPrintsABoundedText)
{
    smart_ptr<as_array> a = new as_array(player());
    a->push(as_value(a.get_ptr()));
    a->push(as_value(a.get_ptr()));
    a->push(as_value("x"));
    const std::string text = a->to_string();
    EXPECT_LT(text.size(), size_t(as_array::MAX_TEXT_WORK));
    // The outer text still reaches its last member after the nested ones have been cut off.
    EXPECT_EQ(",x", text.substr(text.size() - 2));

    // A wide array of itself: every nested text looks at all its members,
    // which the work bound counts, so few nested texts are made.
    smart_ptr<as_array> wide = new as_array(player());
    for (int i = 0; i < 500; ++i)
        wide->push(as_value(wide.get_ptr()));
    smart_ptr<TextCounter> counter = new TextCounter(player());
    wide->push(as_value(counter.get_ptr()));
    EXPECT_LT(std::string(wide->to_string()).size(), size_t(as_array::MAX_TEXT_WORK));
    // The counter is the last of 501 members and is asked at most once for each full pass, so the
    // bound divided by 500 limits the number of passes.
    EXPECT_LE(counter->texts, as_array::MAX_TEXT_WORK / 500);

    // The cycles are cut so that the arrays go.
    as_value cut;
    // An array that holds itself keeps its own reference count above zero. Popping until the size
    // is 0 removes those references, so the smart pointers can release the arrays.
    for (as_array* array : { a.get_ptr(), wide.get_ptr() }) {
        while (array->size() > 0)
            array->pop(&cut);
    }
}

TEST_F(ArrayTest, NativesOnAnotherObjectDoNothing)
{
    as_object* other = make_object();
    const as_value this_value(other);
    // Each native is called directly with an object that is no array. One value is pushed first so
    // that the argument count of 1 is true, and it is dropped afterwards so that the calls don't
    // build on each other.
    for (native_function native : { as_array_tostring, as_array_push, as_array_pop, as_array_length }) {
        as_value result;
        env()->push(as_value(1));
        native(fn_call(&result, other, &this_value, env(), 1, env()->get_top_index()));
        env()->drop(1);
        EXPECT_TRUE(result.is_undefined());
    }
    // InitArray's form on an empty stack makes an empty array.
    env()->set_stack_size(0);
    as_value made;
    as_global_array_ctor(fn_call(&made, nullptr, nullptr, env(), -1, -1));
    EXPECT_STREQ("", made.to_string());

    as_value push;
    ASSERT_TRUE(get_builtin(BUILTIN_ARRAY_METHOD, "push", &push));
    as_object* plain = make_object();
    // The same refusal by way of a script call: push is found as a member of a plain object and
    // called on it.
    plain->set_member("push", push);
    global()->set_member("o", as_value(plain));
    EXPECT_EQ(
        (std::vector<std::string>{ "undefined" }),
        stack_after(
            A().pushInt(4).pushInt(1).pushString("o").getVariable().pushString("push").action(A::CALL_METHOD).end()));
    // The one member is push itself, so the 4 was not stored.
    EXPECT_EQ(1, plain->get_members().size());
}

} // namespace
