/*
 * Runs functions defined in script bytecode. A call picks an environment, then the this object,
 * binds arguments and implicit names into a new local frame, executes the action buffer and puts
 * the environment back as it was. Two binding styles exist: plain functions use named locals only,
 * while function2 bodies also get a register block, which must be popped after the run. The
 * environment is often shared with the caller, so whatever the run pushes on it has to be undone.
 */
#include "swfplayer/as_s_function.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/call_method.h"
#include "swfplayer/character.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/player.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"

#include <cstdio>

namespace swfplayer {

namespace {

// The names every call binds, made once rather than at each call.
const tu_string s_this_name("this");
const tu_string s_super_name("super");

} // namespace

as_s_function::as_s_function(player* owner, const action_buffer* code, int start_pc,
                             const array<with_stack_entry>& with_stack)
    : as_function(owner), m_with_stack(with_stack), m_start_pc(start_pc)
{
    if (code)
        m_action_buffer = *code;
    // The function is its own this-link, which is how as_s_function_call finds what to run. The
    // link is weak, so pointing at itself does not keep the function alive.
    set_this_ptr(this);
    // Every script function of a player shares the player's one prototype object.
    if (owner)
        builtin_member("prototype", owner->get_function_prototype());
}

// Call order is binding order: the first parameter added takes argument 0. Register 0 means the
// parameter is bound by name, even in a function2 body.
void as_s_function::add_arg(int register_number, const tu_string& name)
{
    function_arg arg;
    arg.m_register = register_number;
    arg.m_name = name;
    m_args.push_back(arg);
}

bool as_s_function::get_member(const tu_stringi& name, as_value* result)
{
    // Built-in function methods come first, so a member stored under the same name is not seen by
    // reads.
    if (get_builtin(BUILTIN_FUNCTION_METHOD, name, result))
        return true;
    return as_object::get_member(name, result);
}

as_environment* as_s_function::choose_environment(const fn_call& fn, as_object* defining_target) const
{
    // Later choices override earlier ones: the caller's environment, then the this object's own,
    // then that of the defining clip. The answer is null when none of them supplies one.
    as_environment* env = fn.env;
    if (fn.this_object) {
        if (as_environment* own = fn.this_object->get_environment())
            env = own;
    }
    // Only a placed clip (not the root at depth 0) lends its own environment;
    // a function defined elsewhere runs where it is called.
    if (defining_target && defining_target->is(CHARACTER) &&
        static_cast<character*>(defining_target)->get_depth() != 0) {
        if (as_environment* own = defining_target->get_environment())
            env = own;
    }
    return env;
}

as_object* as_s_function::choose_this(const fn_call& fn, as_environment* env) const
{
    if (!fn.this_object)
        return env->get_target();
    // A this-link on the object takes precedence over the object itself.
    as_object* linked = fn.this_object->get_this_ptr();
    return linked ? linked : fn.this_object;
}

void as_s_function::operator()(const fn_call& fn)
{
    // Held strongly for the whole call, because the body may run in this target's environment and
    // may drop other references to it.
    const smart_ptr<as_object> defining_target = m_target.get_ptr();
    if (as_environment* env = choose_environment(fn, defining_target.get_ptr())) {
        run_body(fn, env);
        return;
    }
    // Called without an environment (a property getter on a primitive), the
    // body gets an empty one of its own.
    as_environment own_env(get_player());
    run_body(fn, &own_env);
}

void as_s_function::run_body(const fn_call& fn, as_environment* env)
{
    const smart_ptr<as_object> this_ptr = choose_this(fn, env);
    // Taken before the barrier is pushed, so restoring this count removes the barrier along with
    // the arguments and locals added after it.
    const int frame_count = env->get_local_frame_count();
    env->push_barrier();
    if (m_is_function2)
        bind_function2(fn, env, this_ptr.get_ptr());
    else
        bind_function(fn, env, this_ptr.get_ptr());

    // Values the body leaves behind are dropped by returning to this height: entered at 5 and
    // finished at 7, the stack goes back to 5.
    const int stack_height = env->get_stack_size();
    as_value ignored;
    m_action_buffer.execute(env, m_start_pc, m_length, fn.result ? fn.result : &ignored, m_with_stack, m_is_function2);

    env->set_stack_size(stack_height);
    env->set_local_frame_count(frame_count);
    if (m_is_function2)
        env->pop_register_block();
}

void as_s_function::bind_function(const fn_call& fn, as_environment* env, as_object* this_ptr)
{
    // Binds the smaller of the two counts: with three parameters and two arguments, the third name
    // gets no local in this frame.
    const int bound = m_args.size() < fn.arg_count ? m_args.size() : fn.arg_count;
    for (int i = 0; i < bound; ++i)
        env->add_local(m_args[i].m_name, fn.arg(i));
    env->set_local(s_this_name, as_value(this_ptr));
    if (fn.this_object)
        env->add_local(s_super_name, as_value(fn.this_object->get_proto()));
}

void as_s_function::bind_function2(const fn_call& fn, as_environment* env, as_object* this_ptr)
{
    // One slot more than the count, since numbering for parameters and preloads starts at 1: a
    // count of 4 needs 5 slots for register 4 to exist.
    env->push_register_block(m_local_register_count + 1);

    // Parameters first, then the preloads (which may overwrite a parameter register).
    const int bound = m_args.size() < fn.arg_count ? m_args.size() : fn.arg_count;
    for (int i = 0; i < bound; ++i) {
        if (m_args[i].m_register != 0)
            env->set_register(m_args[i].m_register, fn.arg(i));
        else
            env->add_local(m_args[i].m_name, fn.arg(i));
    }

    // Preloads take consecutive registers in the fixed order this, arguments, super, root, parent,
    // global, and a flag that is not set takes none. With only this and root preloaded, they land
    // in registers 1 and 2. Reordering these steps would shift the values the bytecode expects.
    int next_register = 1;
    const as_value this_value(this_ptr);
    if (m_function2_flags & PRELOAD_THIS)
        preload(env, &next_register, this_value);
    if (!(m_function2_flags & SUPPRESS_THIS))
        env->add_local(s_this_name, this_value);

    const bool want_arguments = (m_function2_flags & PRELOAD_ARGUMENTS) || !(m_function2_flags & SUPPRESS_ARGUMENTS);
    if (want_arguments) {
        // The array is built only when a register or a local will hold it, and both then refer to
        // the same one.
        const as_value arguments(make_arguments(fn, env));
        if (m_function2_flags & PRELOAD_ARGUMENTS)
            preload(env, &next_register, arguments);
        if (!(m_function2_flags & SUPPRESS_ARGUMENTS))
            env->add_local("arguments", arguments);
    }

    // Without a this object there is no super: its register stays undefined.
    const as_value super_value = fn.this_object ? as_value(fn.this_object->get_proto()) : as_value();
    // Preloaded even when undefined, so the registers after it keep their numbers.
    if (m_function2_flags & PRELOAD_SUPER)
        preload(env, &next_register, super_value);
    if (!(m_function2_flags & SUPPRESS_SUPER) && fn.this_object)
        env->add_local(s_super_name, super_value);

    if (m_function2_flags & PRELOAD_ROOT) {
        player* owner = env->get_player();
        preload(env, &next_register, as_value(owner ? owner->get_root_movie() : nullptr));
    }
    // Looked up with an empty with stack, so no enclosing with block can supply the name.
    if (m_function2_flags & PRELOAD_PARENT)
        preload(env, &next_register, env->get_variable("_parent", array<with_stack_entry>()));
    if (m_function2_flags & PRELOAD_GLOBAL)
        preload(env, &next_register, as_value(get_global()));
}

void as_s_function::preload(as_environment* env, int* next_register, const as_value& value)
{
    env->set_register((*next_register)++, value);
}

// Returns a new array that nothing holds yet; the caller must store it at once. It carries all the
// arguments passed, including those beyond the declared parameters.
as_object* as_s_function::make_arguments(const fn_call& fn, as_environment* env) const
{
    as_array* arguments = new as_array(env->get_player());
    // Named by index, not pushed: an argument read from a hidden member
    // keeps its flag, which the array's length does not count.
    for (int i = 0; i < fn.arg_count; ++i) {
        // Room for any 32-bit index: at most 11 characters and the terminator.
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        arguments->set_member(name, fn.arg(i));
    }
    return arguments;
}

// Implements a function's call method: argument 0 becomes this for the function being run, and
// argument 1, if given, is pushed as its argument.
void as_s_function_call(const fn_call& fn)
{
    if (fn.arg_count == 0 || !fn.this_object)
        return;
    as_object* function = fn.this_object->get_this_ptr();
    if (!function)
        return;
    // A fresh environment holds the pushed argument, so the caller's stack is not touched; the top
    // index tells the callee where its arguments start.
    as_environment env(fn.get_player());
    int arg_count = 0;
    if (fn.arg_count >= 2) {
        env.push(fn.arg(1));
        arg_count = 1;
    }
    const as_value this_value(fn.arg(0).to_object());
    const as_value result = call_method(as_value(function), &env, this_value, arg_count, env.get_top_index());
    if (fn.result)
        *fn.result = result;
}

} // namespace swfplayer
