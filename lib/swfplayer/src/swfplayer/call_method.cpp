#include "swfplayer/call_method.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

namespace {

// Calls the function name reaches with the values pushed on env since
// stack_base (the first argument on top), then pops them.
as_value call_pushed(as_environment* env, as_object* this_ptr, const tu_string& name, int stack_base)
{
    const int nargs = env->get_stack_size() - stack_base;
    const as_value method = env->get_variable(name, array<with_stack_entry>());
    const as_value result = call_method(method, env, as_value(this_ptr), nargs, env->get_top_index());
    env->set_stack_size(stack_base);
    return result;
}

// Pushes the value of one conversion at fmt (after its '%'); answers the
// characters it used, 0 at the end of the format.
int push_conversion(as_environment* env, const char* name, const char* format, const char* fmt, va_list& args)
{
    switch (fmt[0]) {
    case 'd':
        env->push(as_value(va_arg(args, int)));
        return 1;
    case 'f':
        env->push(as_value(va_arg(args, double)));
        return 1;
    case 's':
        env->push(as_value(va_arg(args, const char*)));
        return 1;
    case 'l':
        if (fmt[1] == 's') {
            env->push(as_value(va_arg(args, const wchar_t*)));
            return 2;
        }
        if (!fmt[1])
            return 0;
        log_error("call_method_parsed('%s','%s') -- invalid fmt '%%l%c'\n", name, format, fmt[1]);
        return 2;
    case 0:
        return 0;
    default:
        log_error("call_method_parsed('%s','%s') -- invalid fmt '%%%c'\n", name, format, fmt[0]);
        return 1;
    }
}

} // namespace

as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs, int first_arg)
{
    as_value result;
    if (as_function* function = method.to_function()) {
        // The call may overwrite the value that held the function.
        smart_ptr<as_function> hold(function);
        (*function)(fn_call(&result, this_value.to_object(), &this_value, env, nargs, first_arg));
    }
    return result;
}

tu_string call_method(as_environment* env, as_object* this_ptr, const tu_string& name, const as_value* args, int nargs)
{
    const int stack_base = env->get_stack_size();
    for (int i = nargs - 1; i >= 0; --i)
        env->push(args[i]);
    return call_pushed(env, this_ptr, name, stack_base).to_tu_string();
}

const char* call_method_parsed(as_environment* env, as_object* this_ptr, const char* name, const char* fmt,
                               va_list args)
{
    static tu_string s_answer;
    const int stack_base = env->get_stack_size();
    va_list rest;
    va_copy(rest, args);
    for (const char* p = fmt; *p;) {
        if (*p == '%') {
            const int used = push_conversion(env, name, fmt, p + 1, rest);
            if (used == 0)
                break;
            p += 1 + used;
            continue;
        }
        if (*p != ' ' && *p != '\t' && *p != ',')
            log_error("call_method_parsed('%s','%s') -- invalid char '%c'\n", name, fmt, *p);
        ++p;
    }
    va_end(rest);
    // Pushed in format order; the first argument goes on top.
    for (int low = stack_base, high = env->get_top_index(); low < high; ++low, --high) {
        const as_value lower = env->bottom(low);
        env->bottom(low) = env->bottom(high);
        env->bottom(high) = lower;
    }
    s_answer = call_pushed(env, this_ptr, name, stack_base).to_tu_string();
    return s_answer.c_str();
}

} // namespace swfplayer
