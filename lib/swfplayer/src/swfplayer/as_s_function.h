#pragma once
// A function defined by the movie's own ActionScript 2 code (DefineFunction
// and DefineFunction2). It keeps a copy of the block it was defined in (which
// shares the block's bytes and constant pool), the with-stack active at its
// definition, and a weak link to the target it was defined on.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_function.h"
#include "swfplayer/weak_ptr.h"
#include "swfplayer/with_stack_entry.h"

#include <cstdint>

namespace swfplayer {

class as_environment;

class as_s_function : public as_function
{
public:
    // DefineFunction2 flags.
    enum
    {
        PRELOAD_THIS = 0x0001,
        SUPPRESS_THIS = 0x0002,
        PRELOAD_ARGUMENTS = 0x0004,
        SUPPRESS_ARGUMENTS = 0x0008,
        PRELOAD_SUPER = 0x0010,
        SUPPRESS_SUPER = 0x0020,
        PRELOAD_ROOT = 0x0040,
        PRELOAD_PARENT = 0x0080,
        PRELOAD_GLOBAL = 0x0100
    };

    struct function_arg
    {
        int m_register = 0; // 0: the parameter is a named local
        tu_string m_name;
    };

    as_s_function(player* owner, const action_buffer* code, int start_pc, const array<with_stack_entry>& with_stack);

    bool is(int class_code) const override { return class_code == AS_S_FUNCTION || as_function::is(class_code); }
    // "call" first, then the members of a plain object.
    bool get_member(const tu_stringi& name, as_value* result) override;
    void operator()(const fn_call& fn) override;

    void set_target(as_object* target) { m_target = target; }
    void set_is_function2() { m_is_function2 = true; }
    void set_local_register_count(uint8_t count) { m_local_register_count = count; }
    void set_function2_flags(uint16_t flags) { m_function2_flags = flags; }
    void add_arg(int register_number, const tu_string& name);
    void set_length(int length) { m_length = length; }
    const action_buffer& get_action_buffer() const { return m_action_buffer; }
    int get_length() const { return m_length; }
    int get_start_pc() const { return m_start_pc; }

private:
    // The environment the body runs in: the defining clip's while that clip
    // lives, else the this object's clip, else the caller's.
    as_environment* choose_environment(const fn_call& fn, as_object* defining_target) const;
    as_object* choose_this(const fn_call& fn, as_environment* env) const;
    // Binds the arguments, runs the body in env and unwinds what it bound.
    void run_body(const fn_call& fn, as_environment* env);
    void bind_function2(const fn_call& fn, as_environment* env, as_object* this_ptr);
    void bind_function(const fn_call& fn, as_environment* env, as_object* this_ptr);
    // The next preload register; numbers follow the order of the flags.
    void preload(as_environment* env, int* next_register, const as_value& value);
    // The call's arguments as a new Array.
    as_object* make_arguments(const fn_call& fn, as_environment* env) const;

    action_buffer m_action_buffer;
    array<with_stack_entry> m_with_stack;
    int m_start_pc;
    int m_length = 0;
    array<function_arg> m_args;
    bool m_is_function2 = false;
    uint8_t m_local_register_count = 0;
    uint16_t m_function2_flags = 0;
    weak_ptr<as_object> m_target;
};

// Function.call: runs this function with argument 0 as this and argument 1,
// if given, as its only argument.
void as_s_function_call(const fn_call& fn);

} // namespace swfplayer
