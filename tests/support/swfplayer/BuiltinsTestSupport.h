#pragma once
// Shared pieces of the built-in class tests: natives called by name through
// fn_call on a receiver (a primitive value, an object, or _global when the
// receiver is undefined), results described as text, and tables of such calls
// with the log each must write.

#include "support/swfplayer/InterpTestSupport.h"
#include "swfplayer/as_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"

#include <string>
#include <vector>

namespace builtins {

using swfplayer::as_value;

// A call and what it must give: the result described as interp::describe
// does (arrays as "n:[text]"), and the whole log it writes.
struct Call
{
    as_value receiver;
    const char* method;
    std::vector<as_value> args;
    std::string expected;
    std::string log = "";
};

inline std::string describe(const as_value& value)
{
    swfplayer::as_object* object = value.to_object();
    if (object && object->is(swfplayer::AS_ARRAY)) {
        auto* elements = static_cast<swfplayer::as_array*>(object);
        return std::to_string(elements->size()) + ":[" + elements->to_string() + "]";
    }
    return interp::describe(value);
}

class BuiltinsTest : public interp::InterpTest
{
protected:
    // The member of the receiver (of _global for undefined): a function
    // called, a property read, any other value answered as it is. With
    // other_this the function runs with that this instead (as Function.call
    // gives it).
    as_value call(const as_value& receiver, const char* method, const std::vector<as_value>& args,
                  const as_value* other_this = nullptr)
    {
        as_value member;
        if (receiver.is_undefined())
            global()->get_member(method, &member);
        else
            receiver.get_member(method, &member);
        as_value result;
        if (member.is_property()) {
            member.get_property(receiver, &result);
            return result;
        }
        swfplayer::as_function* function = member.to_function();
        if (!function)
            return member;
        swfplayer::as_environment* e = env();
        e->set_stack_size(0);
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            e->push(*it);
        const as_value& this_value = other_this ? *other_this : receiver;
        (*function)(
            swfplayer::fn_call(&result, this_value.to_object(), &this_value, e, int(args.size()), e->get_top_index()));
        e->set_stack_size(0);
        return result;
    }
    void check(const std::vector<Call>& calls)
    {
        for (const Call& c : calls) {
            ascore::LogRecorder::lines().clear();
            const std::string got = describe(call(c.receiver, c.method, c.args));
            EXPECT_EQ(c.expected, got) << describe(c.receiver) << "." << c.method << " of " << c.args.size();
            EXPECT_EQ(c.log, log_text()) << describe(c.receiver) << "." << c.method;
        }
    }
};

} // namespace builtins
