#pragma once
// The getter and setter pair behind a property value (addProperty, and the
// built-in "length" of strings). Every value copied from the one that made the
// record shares it.

#include "swfplayer/as_value.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class as_function;
class as_object;

class as_property : public ref_counted
{
public:
    // A side that is not a function is left out.
    as_property(const as_value& getter, const as_value& setter);
    ~as_property() override;

    // Calls the getter on target in a fresh environment of the target's
    // player; without a getter result is left untouched.
    void get(as_object* target, as_value* result) const;
    // Calls the setter with value as its one argument; its result is dropped.
    void set(as_object* target, const as_value& value);
    // Calls the getter with this_value as this and no environment.
    void call_getter(const as_value& this_value, as_value* result) const;

    as_function* get_getter() const { return m_getter.get_ptr(); }
    as_function* get_setter() const { return m_setter.get_ptr(); }

private:
    smart_ptr<as_function> m_getter;
    smart_ptr<as_function> m_setter;
};

} // namespace swfplayer
