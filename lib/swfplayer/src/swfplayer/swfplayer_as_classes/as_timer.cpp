#include "swfplayer/swfplayer_as_classes/as_timer.h"

#include "base/finite.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/call_method.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"

namespace swfplayer {

namespace {

// The arguments from the first one to pass on.
array<as_value> args_from(const fn_call& fn, int first)
{
    array<as_value> args;
    for (int i = first; i < fn.arg_count; ++i)
        args.push_back(fn.arg(i));
    return args;
}

// setInterval(function, interval, args...), taken only where timers fire.
bool is_function_form(const fn_call& fn, const player* owner)
{
    return owner->get_interval_timers_fire() && fn.arg_count >= 2 && fn.arg(0).is_function();
}

// setInterval(object, methodName, interval, args...): the object's method,
// or a first argument that is no object itself.
as_value method_of(const fn_call& fn)
{
    as_object* object = fn.arg(0).to_object();
    if (!object)
        return fn.arg(0);
    as_value method;
    object->get_member(fn.arg(1).to_tu_stringi(), &method);
    return method;
}

// The timer setInterval asks for; null when the call names no function.
smart_ptr<as_timer> make_timer(const fn_call& fn, player* owner)
{
    if (is_function_form(fn, owner))
        return new as_timer(owner, fn.arg(0), as_value(), fn.arg(1).to_number(), args_from(fn, 2));
    if (fn.arg_count < 3)
        return nullptr;
    const as_value method = method_of(fn);
    if (!method.is_function())
        return nullptr;
    return new as_timer(owner, method, fn.arg(0), fn.arg(2).to_number(), args_from(fn, 3));
}

} // namespace

as_timer::as_timer(player* owner, const as_value& function, const as_value& this_value, double interval_ms,
                   array<as_value> args)
    : as_object(owner), m_interval(finite_float(interval_ms / 1000)), m_function(function), m_this(this_value),
      m_args(std::move(args))
{
}

void as_timer::start()
{
    if (root* r = get_root())
        r->get_listeners().add(this);
}

void as_timer::clear()
{
    m_cleared = true;
    if (root* r = get_root())
        r->get_listeners().remove(this);
}

void as_timer::advance(float seconds)
{
    const player* owner = get_player();
    if (!owner || !owner->get_interval_timers_fire() || m_cleared)
        return;
    m_elapsed += seconds;
    // A cleared timer stops at once, even inside its own backlog; one
    // without a positive interval fires once an advance.
    for (int calls = 0; calls < MAX_CALLS_PER_ADVANCE && !m_cleared && m_elapsed >= m_interval; ++calls) {
        m_elapsed -= m_interval;
        call();
        if (m_interval <= 0)
            break;
    }
    if (m_elapsed >= m_interval)
        m_elapsed = 0;
}

void as_timer::call()
{
    as_environment env(get_player());
    for (int i = m_args.size() - 1; i >= 0; --i)
        env.push(m_args[i]);
    // Copied: the call may clear the timer's own references.
    const as_value function = m_function;
    const as_value this_value = m_this;
    call_method(function, &env, this_value, m_args.size(), env.get_top_index());
}

void as_timer::trace_refs(const reference_cut& cut, array<as_object*>* pending)
{
    as_object::trace_refs(cut, pending);
    trace_value(&m_function, cut, pending);
    trace_value(&m_this, cut, pending);
    for (as_value& arg : m_args)
        trace_value(&arg, cut, pending);
}

void as_global_setinterval(const fn_call& fn)
{
    player* owner = fn.get_player();
    const smart_ptr<as_timer> timer = owner ? make_timer(fn, owner) : nullptr;
    if (timer)
        timer->start();
    if (fn.result)
        fn.result->set_as_object(timer.get_ptr());
}

void as_global_clearinterval(const fn_call& fn)
{
    as_object* object = fn.arg_count == 1 ? fn.arg(0).to_object() : nullptr;
    if (object && object->is(AS_TIMER))
        static_cast<as_timer*>(object)->clear();
}

} // namespace swfplayer
