#include "swfplayer/as_property.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/as_object.h"
#include "swfplayer/fn_call.h"

#include <cassert>

namespace swfplayer {

as_property::as_property(const as_value& getter, const as_value& setter)
    : m_getter(getter.to_function()), m_setter(setter.to_function())
{
}

as_property::~as_property() = default;

void as_property::get(as_object* target, as_value* result) const
{
    assert(target);
    if (!m_getter)
        return;
    // Held for the call: the getter may replace the property that owns this record.
    smart_ptr<as_function> getter = m_getter;
    as_environment env(target->get_player());
    as_value this_value(target);
    (*getter)(fn_call(result, target, &this_value, &env, 0, 0));
}

void as_property::set(as_object* target, const as_value& value)
{
    assert(target);
    as_environment env(target->get_player());
    env.push(value);
    if (!m_setter)
        return;
    smart_ptr<as_function> setter = m_setter;
    as_value this_value(target);
    // The setter's result is dropped; a slot of our own spares natives a null check.
    as_value ignored;
    (*setter)(fn_call(&ignored, target, &this_value, &env, 1, env.get_top_index()));
}

void as_property::call_getter(const as_value& this_value, as_value* result) const
{
    smart_ptr<as_function> getter = m_getter;
    if (getter)
        (*getter)(fn_call(result, this_value.to_object(), &this_value, nullptr, 0, 0));
}

} // namespace swfplayer
