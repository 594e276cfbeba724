#pragma once
// The record every native and script function receives. Argument n lies on
// the caller's environment stack at first_arg_index - n: callers push the
// arguments last first, so argument 0 is the highest.

namespace swfplayer {

class as_environment;
class as_object;
class as_value;
class player;
class root;

struct fn_call
{
    fn_call(as_value* result, as_object* this_object, const as_value* this_value, as_environment* env, int arg_count,
            int first_arg_index)
        : result(result), this_object(this_object), this_value(this_value), env(env), arg_count(arg_count),
          first_arg_index(first_arg_index)
    {
    }

    // Argument n, which the caller keeps below arg_count.
    as_value& arg(int n) const;
    // Argument n, or undefined when the call did not supply it.
    const as_value& arg_or_undefined(int n) const;
    // The environment's player; null without an environment or once it is gone.
    player* get_player() const;
    root* get_root() const;

    as_value* result; // may be null: the caller drops the result
    as_object* this_object;
    const as_value* this_value;
    as_environment* env;
    int arg_count;
    int first_arg_index;
};

} // namespace swfplayer
