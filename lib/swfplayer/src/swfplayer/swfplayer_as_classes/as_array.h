#pragma once
// The script Array: an ordinary object whose elements are its own members
// named by their index text ("0", "1", ... "10"), with a "length" property,
// push, pop and toString, and the global Array constructor.
//
// Length counts every enumerable member (one named "foo" too), not the
// highest index plus one, and is counted again at each use. The text form
// lists the members in the order of their names as texts ("10" before
// "2"), joined by commas.

#include "base/tu_string.h"
#include "swfplayer/as_object.h"

namespace swfplayer {

struct fn_call;

class as_array : public as_object
{
public:
    enum
    {
        // Array(n) makes at most this many elements.
        MAX_SIZED_LENGTH = 1 << 16,
        // One text form (nested arrays included) stops after this many
        // members looked at and bytes written, and at this depth: an array
        // may hold itself, or another one many times.
        MAX_TEXT_WORK = 64 * 1024,
        MAX_TEXT_DEPTH = 32,
        // Under an action limit, this much of that work costs an action.
        TEXT_WORK_PER_ACTION = 16
    };

    explicit as_array(player* owner);

    bool is(int class_code) const override { return class_code == AS_ARRAY || as_object::is(class_code); }
    // Valid until the next call on this array.
    const char* to_string() override;
    // The Array methods, then the members.
    bool get_member(const tu_stringi& name, as_value* result) override;

    // Removes the element named by the length minus one into out; out
    // keeps its value when there is none.
    void pop(as_value* out);
    // Stores value under the name of the length.
    void push(const as_value& value);
    // The enumerable members.
    int size() const;

private:
    tu_string m_text;
};

void as_array_tostring(const fn_call& fn);
void as_array_push(const fn_call& fn);
void as_array_pop(const fn_call& fn);
// The getter of "length".
void as_array_length(const fn_call& fn);
// Array(): with argument count and first index -1 (InitArray) the count and
// the elements come off the caller's stack; one argument n makes n
// undefined elements; any other count makes the arguments the elements.
void as_global_array_ctor(const fn_call& fn);

} // namespace swfplayer
