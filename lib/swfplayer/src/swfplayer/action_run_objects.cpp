// Variables, script functions, calls, constructors, objects and their
// members, enumeration and trace.
//
// Values that come from member and variable look-ups may be bound
// properties, whose copy runs their getter (possibly on this environment):
// they are read into a plain value before anything goes onto the stack.

#include "swfplayer/action_run.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/call_method.h"
#include "swfplayer/character.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"
#include "swfplayer/swfplayer_as_classes/as_global.h"

namespace swfplayer {

namespace {

// The value itself, a property read through its getter.
as_value plain_value(const as_value& value)
{
    as_value plain;
    plain = value;
    return plain;
}

// Both a null owner and a value that holds no object are accepted; nothing is marked then.
void mark_alive(player* owner, const as_value& value)
{
    if (owner && value.to_object())
        owner->set_alive(value.to_object());
}

} // namespace

// The arguments already lie on m_env's stack: the first at absolute index first_arg, the second at
// first_arg - 1 and so on downwards. Nothing is popped here, so the calling handler has to remove
// them itself once it has the result, which the handlers below do through replace_top.
as_value action_run::call(const as_value& function, const as_value& this_value, int nargs, int first_arg)
{
    return plain_value(swfplayer::call_method(function, m_env, this_value, nargs, first_arg));
}

// Variables

void action_run::get_variable()
{
    operands(1);
    const tu_string name = top(0).to_tu_string();
    const as_value value = plain_value(m_env->get_variable(name, m_with_stack));
    top(0) = value;
}

void action_run::set_variable()
{
    operands(2);
    const tu_string name = top(1).to_tu_string();
    const as_value value = top(0);
    m_env->set_variable(name, value, m_with_stack);
    drop(2);
}

// Unlike set_variable this passes no with stack, so the name is not looked for in the objects of
// enclosing with blocks.
void action_run::define_local()
{
    operands(2);
    const tu_string name = top(1).to_tu_string();
    const as_value value = top(0);
    m_env->set_local(name, value);
    drop(2);
}

// Deleting means overwriting with undefined, and the name's slot on the stack becomes the boolean
// answer. A variable whose value is already undefined counts as absent, so deleting the same local
// twice gives true and then false.
void action_run::delete_variable()
{
    operands(1);
    const tu_string name = top(0).to_tu_string();
    bool deleted = false;
    if (!plain_value(m_env->get_variable_raw(name, m_with_stack)).is_undefined()) {
        const int local = m_env->find_local(name, true);
        as_value member;
        // A local hides a member of the same name, so it is tried first and the member is then
        // left alone. A name that neither look-up finds keeps its value and the answer stays
        // false.
        if (local >= 0) {
            m_env->set_local_value(local, as_value());
            deleted = true;
        } else if (m_env->get_member(tu_stringi(name), &member)) {
            m_env->set_member(tu_stringi(name), as_value());
            deleted = true;
        }
    }
    top(0).set_bool(deleted);
}

// Functions

void action_run::define_function(record_reader& data, bool function2)
{
    const tu_string name = data.string();
    const int arg_count = data.u16();
    const int register_count = function2 ? data.u8() : 0;
    const int flags = function2 ? data.u16() : 0;
    array<as_s_function::function_arg> args;
    // The count comes from the data and can be as high as 65535; at_end stops the loop when the
    // record holds fewer arguments than it claims.
    for (int i = 0; i < arg_count && !data.at_end(); ++i) {
        args.resize(args.size() + 1);
        args.back().m_register = function2 ? data.u8() : 0;
        args.back().m_name = data.string();
    }
    const int declared_size = data.u16();
    const int body_start = m_next_pc;
    // The body cannot reach past the end of the code: with m_length 100, body_start 90 and a
    // declared size of 50, the size becomes 10.
    const int body_size = declared_size < m_length - body_start ? declared_size : m_length - body_start;
    // This must come before the early return below. The body follows the definition directly, and
    // without the jump it would run at once as part of the surrounding code.
    m_next_pc += body_size;
    if (!name.empty() && is_defined_already(name, body_start))
        return;

    // The function is told where its body lies in m_code, with the size following in set_length,
    // and gets the with stack in force at the point of definition.
    as_s_function* function = new as_s_function(m_env->get_player(), &m_code, body_start, m_with_stack);
    const as_value value(function);
    function->set_target(m_env->get_target());
    if (function2) {
        function->set_is_function2();
        function->set_local_register_count(uint8_t(register_count));
        function->set_function2_flags(uint16_t(flags));
    }
    for (const as_s_function::function_arg& arg : args)
        function->add_arg(arg.m_register, arg.m_name);
    function->set_length(body_size);
    // A function without a name is an expression, so its value stays on the stack for the next
    // action; a named one is stored as a member and leaves the stack as it was.
    if (name.empty())
        m_env->push(value);
    else
        m_env->set_member(tu_stringi(name), value);
}

// True if the name already holds the function made from this very definition, as happens when a
// definition inside a loop runs again. The same start in the same bytes identifies it.
// define_function then keeps the existing object, along with whatever members were set on it.
bool action_run::is_defined_already(const tu_string& name, int body_start) const
{
    as_value existing;
    if (!m_env->get_member(tu_stringi(name), &existing))
        return false;
    as_object* object = existing.to_object();
    if (!object || !object->is(AS_S_FUNCTION))
        return false;
    const as_s_function* function = static_cast<const as_s_function*>(object);
    // The start alone would not do, since functions from different code buffers can begin at the
    // same offset.
    return function->get_action_buffer().shares_bytes_with(m_code) && function->get_start_pc() == body_start;
}

// From the top the stack holds the function or its name, the argument count, then the arguments.
// The first argument is therefore top(2), at absolute index size - 3: with 7 values that is index
// 4.
void action_run::call_function()
{
    operands(2);
    const int nargs = count_operand(1, 2);
    as_value function = top(0);
    if (function.is_string()) {
        const tu_string name = function.to_tu_string();
        function = plain_value(m_env->get_variable(name, m_with_stack));
        as_object* object = function.to_object();
        as_value ctor;
        // A name can stand for an object that carries a constructor; the constructor is what gets
        // called then.
        if (object && object->get_ctor(&ctor))
            function = ctor;
        if (!function.is_function())
            log_error("error in call_function: '%s' is not a function\n", name.c_str());
    }
    const as_value result = call(function, as_value(false), nargs, m_env->get_stack_size() - 3);
    replace_top(2 + nargs, result);
}

// From the top the stack holds the method name, the object, the argument count and the arguments,
// which puts the first argument at size - 4. Whichever branch runs, all 3 + nargs values are
// replaced by one result, undefined if no method was found, so the stack stays balanced.
void action_run::call_method()
{
    operands(3);
    const int nargs = count_operand(2, 3);
    const tu_string name = top(0).to_tu_string();
    const as_value object = top(1);
    const int first_arg = m_env->get_stack_size() - 4;
    as_value method;
    as_value result;
    // The member look-up goes first, so the empty name and "undefined" mean a constructor call
    // only if the object has no member of that name.
    if (object.get_member(tu_stringi(name), &method))
        result = call(plain_value(method), object, nargs, first_arg);
    else if (name.empty() || name == "undefined")
        result = call_constructor(object.to_object(), name, nargs, first_arg);
    else
        log_error("error: can't find method %s\n", name.c_str());
    replace_top(3 + nargs, result);
}

// Runs obj's own constructor on obj itself, creating no new object. An obj that is null or has no
// this pointer is refused with an error, and one without a constructor gives undefined silently.
as_value action_run::call_constructor(as_object* obj, const tu_string& name, int nargs, int first_arg)
{
    if (!obj || !obj->get_this_ptr()) {
        if (obj)
            obj->set_this_ptr(nullptr);
        log_error("error: call_method can't call constructor 0x%p.%s\n", static_cast<void*>(obj), name.c_str());
        return as_value();
    }
    as_value ctor;
    if (!obj->get_ctor(&ctor))
        return as_value();
    // The prototype has to be in place before the call, since the constructor's code may already
    // use inherited members.
    obj->create_proto(ctor);
    return call(ctor, as_value(obj), nargs, first_arg);
}

// Constructors

as_value action_run::construct(const as_value& ctor, int nargs, int first_arg, bool store_ctor)
{
    as_object* obj = new as_object(m_env->get_player());
    const as_value self(obj);
    obj->create_proto(ctor)->set_this_ptr(obj);
    call(ctor, self, nargs, first_arg);
    obj->complete_super(ctor);
    if (store_ctor)
        obj->set_ctor(ctor);
    return self;
}

// Finds the class by name. A native function is called and returns the object itself, a script
// function gets a fresh object from construct, and for anything else the name is tried as a
// plugin. If that fails too, undefined takes the place of the arguments.
void action_run::new_object()
{
    operands(2);
    const tu_string name = top(0).to_tu_string();
    const int nargs = count_operand(1, 2);
    drop(2);
    const as_value ctor = plain_value(m_env->get_variable(name, m_with_stack));
    // With the name and the count dropped, the first argument is on top: for 5 remaining values
    // and nargs 3 the arguments are at 4, 3 and 2.
    const int first_arg = m_env->get_stack_size() - 1;
    as_object* function = ctor.to_object();
    as_value created;
    if (function && function->is(AS_C_FUNCTION)) {
        created = call(ctor, as_value(false), nargs, first_arg);
    } else if (function && function->is(AS_S_FUNCTION)) {
        created = construct(ctor, nargs, first_arg, true);
    } else {
        array<as_value> args;
        for (int i = 0; i < nargs; ++i)
            args.push_back(m_env->bottom(first_arg - i));
        if (as_object* plugin = action_buffer::load_as_plugin(m_env->get_player(), name, args))
            created = as_value(plugin);
        else
            log_error("can't create object with unknown class '%s'\n", name.c_str());
    }
    mark_alive(m_env->get_player(), created);
    replace_top(nargs, created);
}

// The top value is either the constructor itself or the name of a member of the object below it.
// The second reading is tried only if the value is not a function. When no function is found the
// result is a null object, not undefined as in new_object.
void action_run::new_method()
{
    operands(3);
    const as_value method = top(0);
    const as_value object = top(1);
    const int nargs = count_operand(2, 3);
    drop(3);
    const int first_arg = m_env->get_stack_size() - 1;
    as_value ctor = method;
    as_object* function = ctor.to_object();
    if (!function || !(function->is(AS_C_FUNCTION) || function->is(AS_S_FUNCTION))) {
        as_value member;
        as_object* obj = object.to_object();
        ctor = obj && obj->get_member(method.to_tu_stringi(), &member) ? plain_value(member) : as_value();
        function = ctor.to_object();
    }
    as_value created(static_cast<as_object*>(nullptr));
    // Passing the result through to_object turns a native return value that is no object into
    // null.
    if (function && function->is(AS_C_FUNCTION))
        created = as_value(call(ctor, as_value(false), nargs, first_arg).to_object());
    else if (function && function->is(AS_S_FUNCTION))
        created = construct(ctor, nargs, first_arg, false);
    mark_alive(m_env->get_player(), created);
    replace_top(nargs, created);
}

void action_run::init_object()
{
    operands(1);
    // The count takes up one slot itself, and each pair needs two. With 6 values on the stack and
    // a count of 9, (6 - 1) / 2 leaves 2 pairs, so the loop cannot pop below the bottom.
    const int available_pairs = (m_env->get_stack_size() - 1) / 2;
    int pairs = top(0).to_int();
    pairs = pairs < 0 ? 0 : pairs < available_pairs ? pairs : available_pairs;
    drop(1);
    const as_value object(new as_object(m_env->get_player()));
    for (int i = 0; i < pairs; ++i) {
        const tu_string name = top(1).to_tu_string();
        const as_value value = top(0);
        object.to_object()->builtin_member(tu_stringi(name), value);
        drop(2);
    }
    m_env->push(object);
}

// The count is left in place and -1 is passed for both the argument count and the first argument;
// this handler pops neither the count nor the elements itself.
void action_run::init_array()
{
    operands(1);
    as_value result;
    const as_value this_value(false);
    as_global_array_ctor(fn_call(&result, nullptr, &this_value, m_env, -1, -1));
    m_env->push(result);
}

// Links two classes through a new object that becomes the subclass's prototype. Its own prototype
// is the superclass's prototype and its constructor is the superclass. The superclass is on top of
// the stack, the subclass below it.
void action_run::extends()
{
    operands(2);
    const as_value super_class = top(0);
    const as_value sub_class = top(1);
    drop(2);
    as_object* super_object = super_class.to_object();
    as_object* sub_object = sub_class.to_object();
    if (!super_object || !sub_object) {
        log_error("error: extends of a value that is no object; nothing is set\n");
        return;
    }
    as_value prototype;
    super_object->get_member("prototype", &prototype);
    prototype = plain_value(prototype);
    // Checked before anything is created or set, so a refused extends leaves the subclass with its
    // old prototype.
    if (!as_object::chain_fits(prototype.to_object(), nullptr, as_object::MAX_PROTO_CHAIN)) {
        log_error("error: extends would chain more than %d prototypes; nothing is set\n", as_object::MAX_PROTO_CHAIN);
        return;
    }
    as_object* derived = new as_object(m_env->get_player());
    const as_value derived_value(derived);
    derived->set_proto(prototype.to_object());
    derived->set_ctor(super_class);
    sub_object->set_member("prototype", derived_value);
}

// Members

void action_run::get_member()
{
    operands(2);
    const tu_stringi name(top(0).to_tu_string());
    const as_value object = top(1);
    as_value value;
    if (as_object* obj = object.to_object()) {
        if (!obj->get_member(name, &value)) {
            as_value resolver;
            // An object without the member may supply it through __resolve. The name is still on
            // top of the stack at this point and serves as the call's single argument, which is
            // why the operands are removed only at the end.
            if (obj->get_member("__resolve", &resolver))
                value = call(plain_value(resolver), object, 1, m_env->get_stack_size() - 1);
        }
    } else if (object.get_member(name, &value) && value.is_property()) {
        // A property found on a value that is no object is read with that value as its this, so
        // the getter sees what the script named.
        as_value read;
        value.get_property(object, &read);
        value = read;
    }
    replace_top(2, plain_value(value));
}

void action_run::set_member()
{
    operands(3);
    const as_value value = top(0);
    const tu_stringi name(top(1).to_tu_string());
    const as_value object = top(2);
    // Assigning to a member of something that is no object does nothing, but the three operands
    // are still dropped.
    if (as_object* obj = object.to_object())
        obj->set_member(name, value);
    drop(3);
}

// As with variables, the member is set to undefined, and the answer tells whether a member of that
// name was found.
void action_run::delete_member()
{
    operands(2);
    const tu_stringi name(top(0).to_tu_string());
    const as_value object = top(1);
    bool deleted = false;
    as_value existing;
    if (as_object* obj = object.to_object()) {
        if (obj->get_member(name, &existing)) {
            obj->set_member(name, as_value());
            deleted = true;
        }
    }
    replace_top(2, as_value(deleted));
}

void action_run::enumerate_variable()
{
    operands(1);
    const tu_string name = top(0).to_tu_string();
    const as_value value = plain_value(m_env->get_variable(name, m_with_stack));
    drop(1);
    enumerate(value.to_object());
}

void action_run::enumerate_value()
{
    operands(1);
    const as_value value = top(0);
    drop(1);
    enumerate(value.to_object());
}

// Both enumerating actions drop their operand before coming here, so the names take its place on
// the stack.
void action_run::enumerate(as_object* obj)
{
    // Each name pushed costs an action, as a Push of it would.
    const int height = m_env->get_stack_size();
    action_buffer::enumerate(m_env, obj);
    // One pushed value is free: if the stack grows from 4 to 10, six values were added and five
    // are paid for.
    pay(m_env->get_stack_size() - height - 1);
}

void action_run::trace()
{
    operands(1);
    // The value is handed over by its stack index, so it can be dropped only after the call.
    as_global_trace(fn_call(nullptr, nullptr, nullptr, m_env, 1, m_env->get_top_index()));
    drop(1);
}

} // namespace swfplayer
