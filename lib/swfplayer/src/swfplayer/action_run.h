#pragma once
// One run of the ActionScript 2 interpreter over a stretch of an action
// block, against one environment: the dispatch over every action code, the
// typed values of Push, registers, With blocks, branches, targets and the
// skipped catch bodies of Try. The operators are in action_run_operators.cpp,
// functions and objects in action_run_objects.cpp, the actions on clips and
// URLs in action_run_clips.cpp.
//
// Movie bytes are not trusted: every read stays inside the block (a record
// whose data runs past it ends the run), the run ends when pc leaves its
// range (before its start included), and operands missing from the stack
// read as undefined. Runs nest (calls, events) at most MAX_NESTED_RUNS deep,
// and a player's action limit bounds each top-level run with everything it
// calls.
//
// The environment's stack may grow (and move) during any call that runs
// script, so no reference into it is kept across a call.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/with_stack_entry.h"

#include <cstdint>
#include <cstring>

namespace swfplayer {

class as_object;
class character;

enum action_code : uint8_t
{
    ACTION_END = 0x00,
    ACTION_NEXT_FRAME = 0x04,
    ACTION_PREV_FRAME = 0x05,
    ACTION_PLAY = 0x06,
    ACTION_STOP = 0x07,
    ACTION_TOGGLE_QUALITY = 0x08,
    ACTION_STOP_SOUNDS = 0x09,
    ACTION_ADD = 0x0A,
    ACTION_SUBTRACT = 0x0B,
    ACTION_MULTIPLY = 0x0C,
    ACTION_DIVIDE = 0x0D,
    ACTION_EQUALS = 0x0E,
    ACTION_LESS = 0x0F,
    ACTION_AND = 0x10,
    ACTION_OR = 0x11,
    ACTION_NOT = 0x12,
    ACTION_STRING_EQUALS = 0x13,
    ACTION_STRING_LENGTH = 0x14,
    ACTION_STRING_EXTRACT = 0x15,
    ACTION_POP = 0x17,
    ACTION_TO_INTEGER = 0x18,
    ACTION_GET_VARIABLE = 0x1C,
    ACTION_SET_VARIABLE = 0x1D,
    ACTION_SET_TARGET2 = 0x20,
    ACTION_STRING_ADD = 0x21,
    ACTION_GET_PROPERTY = 0x22,
    ACTION_SET_PROPERTY = 0x23,
    ACTION_CLONE_SPRITE = 0x24,
    ACTION_REMOVE_SPRITE = 0x25,
    ACTION_TRACE = 0x26,
    ACTION_START_DRAG = 0x27,
    ACTION_END_DRAG = 0x28,
    ACTION_STRING_LESS = 0x29,
    ACTION_THROW = 0x2A,
    ACTION_CAST_OP = 0x2B,
    ACTION_IMPLEMENTS_OP = 0x2C,
    ACTION_RANDOM_NUMBER = 0x30,
    ACTION_MB_STRING_LENGTH = 0x31,
    ACTION_CHAR_TO_ASCII = 0x32,
    ACTION_ASCII_TO_CHAR = 0x33,
    ACTION_GET_TIME = 0x34,
    ACTION_MB_STRING_EXTRACT = 0x35,
    ACTION_MB_ASCII_TO_CHAR = 0x37,
    ACTION_DELETE = 0x3A,
    ACTION_DELETE2 = 0x3B,
    ACTION_DEFINE_LOCAL = 0x3C,
    ACTION_CALL_FUNCTION = 0x3D,
    ACTION_RETURN = 0x3E,
    ACTION_MODULO = 0x3F,
    ACTION_NEW_OBJECT = 0x40,
    ACTION_DEFINE_LOCAL2 = 0x41,
    ACTION_INIT_ARRAY = 0x42,
    ACTION_INIT_OBJECT = 0x43,
    ACTION_TYPE_OF = 0x44,
    ACTION_TARGET_PATH = 0x45,
    ACTION_ENUMERATE = 0x46,
    ACTION_ADD2 = 0x47,
    ACTION_LESS2 = 0x48,
    ACTION_EQUALS2 = 0x49,
    ACTION_TO_NUMBER = 0x4A,
    ACTION_TO_STRING = 0x4B,
    ACTION_PUSH_DUPLICATE = 0x4C,
    ACTION_STACK_SWAP = 0x4D,
    ACTION_GET_MEMBER = 0x4E,
    ACTION_SET_MEMBER = 0x4F,
    ACTION_INCREMENT = 0x50,
    ACTION_DECREMENT = 0x51,
    ACTION_CALL_METHOD = 0x52,
    ACTION_NEW_METHOD = 0x53,
    ACTION_INSTANCE_OF = 0x54,
    ACTION_ENUMERATE2 = 0x55,
    ACTION_BIT_AND = 0x60,
    ACTION_BIT_OR = 0x61,
    ACTION_BIT_XOR = 0x62,
    ACTION_BIT_LSHIFT = 0x63,
    ACTION_BIT_RSHIFT = 0x64,
    ACTION_BIT_URSHIFT = 0x65,
    ACTION_STRICT_EQUALS = 0x66,
    ACTION_GREATER = 0x67,
    ACTION_STRING_GREATER = 0x68,
    ACTION_EXTENDS = 0x69,
    ACTION_GOTO_FRAME = 0x81,
    ACTION_GET_URL = 0x83,
    ACTION_STORE_REGISTER = 0x87,
    ACTION_CONSTANT_POOL = 0x88,
    ACTION_SET_TARGET = 0x8B,
    ACTION_GOTO_LABEL = 0x8C,
    ACTION_WAIT_FOR_FRAME2 = 0x8D,
    ACTION_DEFINE_FUNCTION2 = 0x8E,
    ACTION_TRY = 0x8F,
    ACTION_WITH = 0x94,
    ACTION_PUSH = 0x96,
    ACTION_JUMP = 0x99,
    ACTION_GET_URL2 = 0x9A,
    ACTION_DEFINE_FUNCTION = 0x9B,
    ACTION_IF = 0x9D,
    ACTION_CALL = 0x9E,
    ACTION_GOTO_FRAME2 = 0x9F
};

// Hidden: the class is the player library's own, so the calls between its
// parts bind inside the library and the compiler may inline them where the
// library is a shared one.
class __attribute__((visibility("hidden"))) action_run
{
public:
    enum
    {
        MAX_WITH_DEPTH = 8,
        MAX_OPEN_TRIES = 8,
        // Calls and events nest runs; deeper ones are refused before the
        // native stack runs out.
        MAX_NESTED_RUNS = 200,
        // Texts the string actions build are cut to this many bytes, so a
        // doubling loop cannot exhaust memory; under an action limit each
        // TEXT_BYTES_PER_ACTION bytes built cost one more action.
        MAX_TEXT_LENGTH = 64 * 1024,
        TEXT_BYTES_PER_ACTION = 1024
    };

    // stop_pc is start_pc + exec_bytes, cut to the block.
    action_run(action_buffer& code, as_environment* env, int start_pc, int exec_bytes, as_value* retval,
               const array<with_stack_entry>& with_stack, bool use_local_registers);
    action_run(const action_run&) = delete;
    action_run& operator=(const action_run&) = delete;

    // Runs until the range is done, an End, a Return, or the action limit.
    void run();

    // Natives that make many things at once pay for them in actions of the
    // run in progress: false (logged once) when its action limit cannot.
    static bool pay(int actions);

private:
    // Reads one record's data: past its end numbers read 0 and texts end.
    class record_reader
    {
    public:
        record_reader(const unsigned char* data, int length) : m_data(data), m_length(length) { }

        bool at_end() const { return m_pos >= m_length; }
        uint8_t u8() { return m_pos < m_length ? m_data[m_pos++] : 0; }
        uint16_t u16()
        {
            const int low = u8();
            return uint16_t(low | u8() << 8);
        }
        uint32_t u32()
        {
            const uint32_t low = u16();
            return low | uint32_t(u16()) << 16;
        }
        // Up to the terminator, or to the end of the record without one.
        tu_string string()
        {
            int length;
            const char* start = text(&length);
            return tu_string(start, length);
        }
        // The same bytes where they lie in the record.
        const char* text(int* length);

    private:
        const unsigned char* m_data;
        int m_length;
        int m_pos = 0;
    };

    struct open_try
    {
        int m_start;
        int m_end;
        int m_catch_size;
    };

    // The loop. The members marked inline run at every action; they are
    // defined in action_run.cpp, the only file that calls them.
    bool in_range() const { return m_pc >= m_start_pc && m_pc < m_stop_pc; }
    // False when an End action ended the run.
    bool loop_until_done();
    void leave_finished_blocks();
    inline bool read_record(int code);
    void do_action(int code);
    inline void do_record_action(int code, record_reader& data);
    void log_todo(int code);

    // The stack: top(0) is the top value, top(1) the one under it.
    as_value& top(int dist) { return m_env->top(dist); }
    void drop(int count)
    {
        const int size = m_env->get_stack_size();
        m_env->drop(count < size ? count : size);
    }
    // Pads the stack so that count operands are there (missing ones undefined).
    void operands(int count)
    {
        if (m_env->get_stack_size() < count)
            pad_operands(count);
    }
    void pad_operands(int count);
    // Replaces the top count values with value.
    void replace_top(int count, const as_value& value);
    // The integer at top(index), at least 0 and at most the values below
    // the top `above` ones.
    int count_operand(int index, int above);

    // Push, registers, blocks, branches, targets
    inline void push_values(record_reader& data);
    inline void push_value(record_reader& data);
    void push_constant(int index);
    // Register n: a global one where it is kept, a local one copied into
    // local (undefined out of range).
    inline const as_value& read_register(int n, as_value* local);
    inline void store_register(int n);
    void begin_with(record_reader& data);
    void begin_try(record_reader& data);
    void branch(int offset);
    inline void branch_if(int offset);
    void set_target(const as_value& target);

    // Operators (action_run_operators.cpp but the templates)
    template <class op>
    void number_operator(op operation);
    template <class op>
    void integer_operator(op operation);
    template <class op>
    void compare_strings(op test);
    void equals();
    void compare_numbers(bool greater);
    // Less2 and Greater: strings when a is one, else numbers.
    void compare_values(bool greater);
    void logical(bool is_and);
    void add2();
    void string_add();
    void string_length();
    void string_extract();
    void to_integer();
    void to_string();
    void type_of();
    void stack_swap();
    void instance_of();
    void bit_shift(int code);
    void modulo();
    void random_number();
    void char_to_ascii();
    void ascii_to_char();
    void get_time();
    void cast_op();
    // Charges a joined text's building; one beyond MAX_TEXT_LENGTH bytes is
    // cut at a character boundary (logged).
    void settle_joined_text(as_value& joined);

    // Variables, functions and objects (action_run_objects.cpp)
    void get_variable();
    void set_variable();
    void define_local();
    void define_function(record_reader& data, bool function2);
    // Whether the target holds the function this very record made on an
    // earlier run, which a re-run keeps.
    bool is_defined_already(const tu_string& name, int body_start) const;
    void call_function();
    void call_method();
    // CallMethod of an empty or "undefined" name: obj's constructor on obj.
    as_value call_constructor(as_object* obj, const tu_string& name, int nargs, int first_arg);
    void new_object();
    void new_method();
    // A new object made by the script function ctor (its constructor value
    // stored when store_ctor).
    as_value construct(const as_value& ctor, int nargs, int first_arg, bool store_ctor);
    void init_object();
    void init_array();
    void extends();
    void get_member();
    void set_member();
    void delete_member();
    void delete_variable();
    void enumerate_variable();
    void enumerate_value();
    void enumerate(as_object* obj);
    void trace();
    as_value call(const as_value& function, const as_value& this_value, int nargs, int first_arg);

    // Clips and URLs (action_run_clips.cpp)
    void do_clip_action(int code);
    void do_clip_record_action(int code, record_reader& data);
    void goto_frame2(record_reader& data);
    void call_frame();
    void get_clip_property();
    void set_clip_property();
    void clone_sprite();
    void remove_sprite();
    void start_drag();
    void end_drag();
    void get_url(const char* url, const char* target_text, const as_value& target);
    void get_url2();
    // The current target when it is a character, held by the caller.
    character* target_character() const;
    // What path resolves to from the current target when it is a character.
    character* find_character(const as_value& path) const;

    action_buffer& m_code;
    as_environment* m_env;
    const unsigned char* m_bytes;
    int m_length;
    int m_start_pc;
    int m_stop_pc;
    int m_pc;
    int m_next_pc;
    as_value* m_retval;
    array<with_stack_entry> m_with_stack;
    array<open_try> m_tries;
    smart_ptr<as_object> m_start_target;
    bool m_use_local_registers;
    bool m_returned = false;
};

// The operators that the dispatch inlines

template <class op>
void action_run::number_operator(op operation)
{
    operands(2);
    as_value& a = top(1);
    a.set_double(operation(a.to_number(), top(0).to_number()));
    drop(1);
}

template <class op>
void action_run::integer_operator(op operation)
{
    operands(2);
    as_value& a = top(1);
    a.set_double(operation(int32_t(a.to_int()), int32_t(top(0).to_int())));
    drop(1);
}

template <class op>
void action_run::compare_strings(op test)
{
    operands(2);
    as_value& a = top(1);
    const int order = std::strcmp(a.to_tu_string().c_str(), top(0).to_tu_string().c_str());
    a.set_bool(test(order));
    drop(1);
}

} // namespace swfplayer
