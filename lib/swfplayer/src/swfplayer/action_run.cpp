// The run loop, the records, the dispatch, Push, registers, With and Try
// blocks, branches and targets.

#include "swfplayer/action_run.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"

#include <cstring>

namespace swfplayer {

namespace {

// The runs in progress (all on the main thread) and what is left of the
// action limit of the outermost one.
struct run_nesting
{
    // How many runs are on the native call stack now. It is 0 outside any script, which is how
    // pay() knows that nobody is to be charged.
    int depth = 0;
    // The owner's limit as read when the outermost run began; 0 means that nothing is counted.
    int limit = 0;
    int actions_left = 0;
    // Set once the spent limit is logged, so the runs that unwind after it stay quiet until a new
    // outermost run begins.
    bool reported = false;
};

run_nesting s_nesting;

} // namespace

// Record data

const char* action_run::record_reader::text(int* length)
{
    // The position can stand one past the data after a text without a terminator, so it is cut
    // back before the search. With three bytes "abc" and no zero, end is 3 and m_pos becomes 4;
    // the next call then starts at 3 and returns an empty text.
    const int start = m_pos < m_length ? m_pos : m_length;
    const void* terminator = std::memchr(m_data + start, 0, m_length - start);
    const int end = terminator ? int(static_cast<const unsigned char*>(terminator) - m_data) : m_length;
    m_pos = end + 1;
    *length = end - start;
    return reinterpret_cast<const char*>(m_data + start);
}

// The run

action_run::action_run(action_buffer& code, as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                       const array<with_stack_entry>& with_stack, bool use_local_registers)
    : m_code(code), m_env(env), m_bytes(code.get_bytes()), m_length(code.get_length()), m_start_pc(start_pc),
      m_pc(start_pc), m_next_pc(start_pc), m_retval(retval), m_with_stack(with_stack),
      m_start_target(env->get_target_object()), m_use_local_registers(use_local_registers)
{
    // Summed in 64 bits so that a large exec_bytes cannot overflow before the cut to the block.
    // Start 10 with 20 bytes in a block of 25 stops at 25; a negative count is taken as 0 and
    // gives an empty range, so the run does nothing.
    const int64_t stop = int64_t(start_pc) + (exec_bytes > 0 ? exec_bytes : 0);
    m_stop_pc = int(stop < m_length ? stop : m_length);
}

// Refuses a run nested too deep, sets up the action budget if this is the outermost one, then
// loops and puts the target back. A refused run leaves the caller's return value as it was.
void action_run::run()
{
    if (s_nesting.depth >= MAX_NESTED_RUNS) {
        log_error("error: action runs nest deeper than %d; this one is skipped\n", MAX_NESTED_RUNS);
        return;
    }
    // Only the outermost run fills the budget. Nested runs draw on what is left of it, so a script
    // cannot gain actions by calling functions. Without an owning player the limit is 0 and the
    // run is not counted.
    if (s_nesting.depth == 0) {
        player* owner = m_env->get_player();
        s_nesting.limit = owner ? owner->get_action_limit() : 0;
        s_nesting.actions_left = s_nesting.limit;
        s_nesting.reported = false;
    }
    ++s_nesting.depth;
    const bool ended_by_end_action = !loop_until_done();
    --s_nesting.depth;
    // End leaves a SetTarget in force; every other way out restores the target.
    if (!ended_by_end_action)
        m_env->set_target(m_start_target.get_ptr());
}

// Each turn closes the blocks that pc has left, pays, and runs one action. m_pc stays on the
// current action until that action is done, because error messages and the constant pool use it;
// an action changes the flow by moving m_next_pc instead.
bool action_run::loop_until_done()
{
    while (in_range()) {
        // Closing a try may move pc over its catch body and out of the range, hence the second
        // range test before a byte is read.
        if (!m_tries.empty() || !m_with_stack.empty()) {
            leave_finished_blocks();
            if (!in_range())
                break;
        }
        if (s_nesting.limit != 0 && !pay(1))
            break;
        const int code = m_bytes[m_pc];
        // Codes below 0x80 are a single byte; the others carry a 16-bit length and data, which
        // read_record checks first.
        if (code < 0x80) {
            m_next_pc = m_pc + 1;
            if (code == ACTION_END)
                return false;
            do_action(code);
        } else if (!read_record(code)) {
            break;
        }
        if (m_returned)
            break;
        m_pc = m_next_pc;
    }
    return true;
}

// Takes the whole price or fails. With 3 actions left and a price of 5 the remainder drops to 0,
// so the next pay(1) in every enclosing loop fails as well and the whole nest of runs ends, not
// just the innermost one.
bool action_run::pay(int actions)
{
    // A native called while no run is in progress has no budget to draw on and is not charged.
    if (s_nesting.depth == 0 || s_nesting.limit == 0)
        return true;
    if (s_nesting.actions_left >= actions) {
        s_nesting.actions_left -= actions;
        return true;
    }
    s_nesting.actions_left = 0;
    if (!s_nesting.reported) {
        s_nesting.reported = true;
        log_error("error: the action limit of %d is spent; the run stops\n", s_nesting.limit);
    }
    return false;
}

// Tries are closed before With blocks, since skipping a catch body can carry pc past the end of a
// With around it.
void action_run::leave_finished_blocks()
{
    // A try body that reaches its end skips its catch body: nothing throws.
    while (!m_tries.empty()) {
        // Checked from the innermost outwards. For a body from 10 to 30 with a catch of 8 bytes,
        // pc 30 moves to 38 and the try closes; pc 20 is still inside and ends the search; pc 50,
        // reached by a branch, closes the try without moving. The moved pc is then tested against
        // the next try out, which may end at that very place.
        const open_try& block = m_tries.back();
        if (m_pc == block.m_end)
            m_pc += block.m_catch_size;
        else if (m_pc >= block.m_start && m_pc < block.m_end)
            break;
        m_tries.pop_back();
    }
    while (!m_with_stack.empty() && m_with_stack.back().m_block_end <= m_pc)
        m_with_stack.pop_back();
}

inline bool action_run::read_record(int code)
{
    // Three bytes of header: the code and a little-endian length. Data that starts exactly at the
    // end of the block is accepted, as a record of length 0 may stand there.
    const int data = m_pc + 3;
    if (data > m_length) {
        log_error("error: action 0x%02X at %d has no length inside the block\n", code, m_pc);
        return false;
    }
    const int length = m_bytes[m_pc + 1] | m_bytes[m_pc + 2] << 8;
    if (length > m_length - data) {
        log_error("error: action 0x%02X at %d runs past the end of its block\n", code, m_pc);
        return false;
    }
    // Set before the action runs: branches are relative to this place, and With and Try bodies
    // begin here. It also fixes where the next action starts, however much of the data the action
    // reads.
    m_next_pc = data + length;
    record_reader reader(m_bytes + data, length);
    do_record_action(code, reader);
    return true;
}

void action_run::log_todo(int code)
{
    log_error("todo opcode: %02X\n", code);
}

// The stack

void action_run::pad_operands(int count)
{
    // Read before the padding, so that the message can tell how many operands were missing.
    // operands() calls this only when the stack is too short, which keeps that number above 0.
    const int size = m_env->get_stack_size();
    log_error("error: action 0x%02X at %d: %d of its %d operands are missing and read as undefined\n", m_bytes[m_pc],
              m_pc, count - size, count);
    m_env->pad_stack(count);
}

// The old values are dropped before value is read, so value must not refer to a slot of the stack.
void action_run::replace_top(int count, const as_value& value)
{
    drop(count);
    m_env->push(value);
}

// Bounds a count that the script supplies, so that callers can loop over it. With the count at
// top(0), above 1 and a stack of 4 values, a count of 10 becomes 3 and a count of -2 becomes 0. As
// long as above is at most index + 1, the padding keeps available from going negative.
int action_run::count_operand(int index, int above)
{
    operands(index + 1);
    const int count = top(index).to_int();
    const int available = m_env->get_stack_size() - above;
    if (count <= 0)
        return 0;
    return count < available ? count : available;
}

// Push and registers

inline void action_run::push_values(record_reader& data)
{
    // The action paid for its first value; each further one costs an action too.
    for (bool first = true; !data.at_end(); first = false) {
        // A record with four values costs four actions: one paid by the loop and three here. When
        // the budget runs out, the values already pushed stay and the loop stops at its next
        // payment.
        if (!first && !pay(1))
            return;
        push_value(data);
    }
}

inline void action_run::push_value(record_reader& data)
{
    // One push for every type, which the compiler inlines.
    const int type = data.u8();
    as_value value;
    // Points at the local value unless a global register is pushed, which then needs no copy in
    // between. A value left untouched is undefined, and type 3 pushes just that.
    const as_value* pushed = &value;
    switch (type) {
    case 0: {
        // Made in its stack slot: a text pushed costs one copy of its bytes.
        int length;
        // The text lies in the record and not on the stack, so it stays valid when the push makes
        // the stack grow. The slot is looked up after the push for the same reason.
        const char* text = data.text(&length);
        m_env->push(value);
        top(0).set_string(text, length);
        return;
    }
    case 1: {
        const uint32_t bits = data.u32();
        float number;
        // The bits are copied, not converted: 0x3F800000 becomes 1.0.
        std::memcpy(&number, &bits, sizeof number);
        value.set_double(number);
        break;
    }
    case 2:
        value.set_as_object(nullptr);
        break;
    case 3:
        break;
    case 4:
        pushed = &read_register(data.u8(), &value);
        break;
    case 5:
        value.set_bool(data.u8() != 0);
        break;
    case 6: {
        // The high word comes first, although each word is little-endian: 1.0 is stored as 00 00
        // F0 3F 00 00 00 00. It is read in a statement of its own because C++ does not fix the
        // order of two reads within one expression.
        const uint64_t high = data.u32();
        const uint64_t bits = high << 32 | data.u32();
        double number;
        std::memcpy(&number, &bits, sizeof number);
        value.set_double(number);
        break;
    }
    case 7:
        // The cast to a signed type comes before the widening, so 0xFFFFFFFF is pushed as -1 and
        // not as 4294967295.
        value.set_double(double(int32_t(data.u32())));
        break;
    case 8:
    case 9:
        push_constant(type == 8 ? data.u8() : data.u16());
        return;
    default:
        return;
    }
    m_env->push(*pushed);
}

void action_run::push_constant(int index)
{
    // The text is copied (a value may outlive the block and its pool), into
    // its stack slot, with the hash the pool's string keeps.
    const array<tu_string>& pool = m_code.get_dictionary();
    if (index < pool.size()) {
        m_env->push(as_value());
        top(0).set_tu_string(pool[index]);
        return;
    }
    log_error("error: dict_lookup(%d) is out of bounds!\n", index);
    // Something is pushed even for a bad index, so that the operands of later actions keep their
    // places.
    m_env->push(as_value(0));
}

inline const as_value& action_run::read_register(int n, as_value* local)
{
    // A global register is pushed straight from where it is kept.
    if (m_use_local_registers) {
        *local = m_env->get_register(n);
        return *local;
    }
    // The register number comes from one unsigned byte, so only the upper bound needs a test. On
    // failure the caller's local is returned as it was passed in, which for Push is undefined.
    if (n >= as_environment::GLOBAL_REGISTER_COUNT) {
        log_error("push register[%d] -- register out of bounds!\n", n);
        return *local;
    }
    return m_env->get_global_register(n);
}

inline void action_run::store_register(int n)
{
    // The value is read but not dropped: it stays on the stack for the action that follows.
    operands(1);
    if (m_use_local_registers) {
        m_env->set_register(n, top(0));
    } else if (n >= as_environment::GLOBAL_REGISTER_COUNT) {
        log_error("store_register[%d] -- register out of bounds!", n);
    } else {
        m_env->set_global_register(n, top(0));
    }
}

// Blocks, branches and targets

void action_run::begin_with(record_reader& data)
{
    operands(1);
    // The size counts from the end of this record: with m_next_pc at 40 and a size of 12, the
    // block is left once pc reaches 52. At MAX_WITH_DEPTH the body still runs, only without its
    // object in scope, and the operand is dropped either way. Entries handed to the constructor
    // count towards that depth.
    const int size = data.u16();
    if (m_with_stack.size() < MAX_WITH_DEPTH)
        m_with_stack.push_back(with_stack_entry(top(0).to_object(), m_next_pc + size));
    drop(1);
}

void action_run::begin_try(record_reader& data)
{
    data.u8(); // flags: the catch's variable is never set, since nothing throws
    const int try_size = data.u16();
    const int catch_size = data.u16();
    if (m_tries.size() >= MAX_OPEN_TRIES) {
        log_error("error: more than %d try blocks open; this one's catch body runs as code\n", MAX_OPEN_TRIES);
        return;
    }
    // The body starts right after the record, so the next turn of the loop finds pc inside it. An
    // empty body has its start equal to its end and is closed at once, with its catch body
    // skipped.
    m_tries.push_back(open_try{ m_next_pc, m_next_pc + try_size, catch_size });
}

// The offset counts from the action after the branch. A Jump takes 5 bytes, so one at 20 has
// m_next_pc 25, and an offset of -5 leads back to the Jump itself. A target before the start is
// only logged here; in_range() then ends the run.
void action_run::branch(int offset)
{
    m_next_pc += offset;
    if (m_next_pc < m_start_pc)
        log_error("error: branch to offset %d -- this section starts at %d\n", m_next_pc, m_start_pc);
}

inline void action_run::branch_if(int offset)
{
    operands(1);
    // Kept in a local because the operand is dropped whether or not the branch is taken.
    const bool taken = top(0).to_bool();
    drop(1);
    if (!taken)
        return;
    branch(offset);
    // A target equal to m_stop_pc is the normal way to leave at the end, so only places beyond it
    // are logged.
    if (m_next_pc > m_stop_pc)
        log_error("branch to offset %d -- this section only runs to %d\n", m_next_pc, m_stop_pc);
}

void action_run::set_target(const as_value& target)
{
    // The home passed on is the target this run began with, not one chosen by an earlier
    // SetTarget. It is null when that object is not a character, and the type is tested before the
    // cast.
    as_object* start = m_start_target.get_ptr();
    character* home = start && start->is(CHARACTER) ? static_cast<character*>(start) : nullptr;
    m_env->set_target(target, home);
}

// The dispatch

void action_run::do_action(int code)
{
    switch (code) {
    case ACTION_TOGGLE_QUALITY:
    case ACTION_THROW:
    case ACTION_IMPLEMENTS_OP:
    case ACTION_MB_STRING_LENGTH:
    case ACTION_MB_STRING_EXTRACT:
    case ACTION_MB_ASCII_TO_CHAR:
    case ACTION_TARGET_PATH:
        log_todo(code);
        break;
    case ACTION_STOP_SOUNDS:
        // No sound handler is ever installed (the game plays its own sounds).
        break;
    case ACTION_ADD:
        number_operator([](double a, double b) { return a + b; });
        break;
    case ACTION_SUBTRACT:
        number_operator([](double a, double b) { return a - b; });
        break;
    case ACTION_MULTIPLY:
        number_operator([](double a, double b) { return a * b; });
        break;
    case ACTION_DIVIDE:
        number_operator([](double a, double b) { return a / b; });
        break;
    case ACTION_EQUALS:
    case ACTION_EQUALS2:
    case ACTION_STRICT_EQUALS:
        equals();
        break;
    case ACTION_LESS:
        compare_numbers(false);
        break;
    case ACTION_AND:
    case ACTION_OR:
        logical(code == ACTION_AND);
        break;
    case ACTION_NOT:
        operands(1);
        top(0).set_bool(!top(0).to_bool());
        break;
    case ACTION_STRING_EQUALS:
        compare_strings([](int order) { return order == 0; });
        break;
    case ACTION_STRING_LESS:
        compare_strings([](int order) { return order < 0; });
        break;
    case ACTION_STRING_GREATER:
        compare_strings([](int order) { return order > 0; });
        break;
    case ACTION_STRING_LENGTH:
        string_length();
        break;
    case ACTION_STRING_EXTRACT:
        string_extract();
        break;
    case ACTION_STRING_ADD:
        string_add();
        break;
    case ACTION_POP:
        // Tested here instead of through operands(), which would pad an empty stack with an
        // undefined value only for it to be dropped again.
        if (m_env->get_stack_size() == 0)
            log_error("error: empty stack\n");
        else
            drop(1);
        break;
    case ACTION_TO_INTEGER:
        to_integer();
        break;
    case ACTION_GET_VARIABLE:
        get_variable();
        break;
    case ACTION_SET_VARIABLE:
        set_variable();
        break;
    case ACTION_SET_TARGET2:
        operands(1);
        // Passed as a copy, so that the argument does not depend on a stack slot during the call.
        set_target(as_value(top(0)));
        drop(1);
        break;
    case ACTION_TRACE:
        trace();
        break;
    case ACTION_CAST_OP:
        cast_op();
        break;
    case ACTION_RANDOM_NUMBER:
        random_number();
        break;
    case ACTION_CHAR_TO_ASCII:
        char_to_ascii();
        break;
    case ACTION_ASCII_TO_CHAR:
        ascii_to_char();
        break;
    case ACTION_GET_TIME:
        get_time();
        break;
    case ACTION_DEFINE_LOCAL:
        define_local();
        break;
    case ACTION_DEFINE_LOCAL2:
        operands(1);
        m_env->declare_local(tu_string(top(0).to_tu_string()));
        drop(1);
        break;
    case ACTION_RETURN:
        operands(1);
        // The pointer is null when the caller wants no result; the value leaves the stack in both
        // cases. Setting m_returned makes the loop stop after this action, and unlike End this
        // restores the starting target.
        if (m_retval)
            *m_retval = top(0);
        drop(1);
        m_returned = true;
        break;
    case ACTION_MODULO:
        modulo();
        break;
    case ACTION_TYPE_OF:
        type_of();
        break;
    case ACTION_ADD2:
        add2();
        break;
    case ACTION_LESS2:
        compare_values(false);
        break;
    case ACTION_GREATER:
        compare_values(true);
        break;
    case ACTION_TO_NUMBER:
        operands(1);
        top(0).set_double(top(0).to_number());
        break;
    case ACTION_TO_STRING:
        to_string();
        break;
    case ACTION_PUSH_DUPLICATE:
        operands(1);
        m_env->push(top(0));
        break;
    case ACTION_STACK_SWAP:
        stack_swap();
        break;
    case ACTION_INCREMENT:
    case ACTION_DECREMENT:
        operands(1);
        // The slot becomes a number whatever type it held before.
        top(0).set_double(top(0).to_number() + (code == ACTION_INCREMENT ? 1 : -1));
        break;
    case ACTION_INSTANCE_OF:
        instance_of();
        break;
    case ACTION_BIT_AND:
        integer_operator([](int32_t a, int32_t b) { return a & b; });
        break;
    case ACTION_BIT_OR:
        integer_operator([](int32_t a, int32_t b) { return a | b; });
        break;
    case ACTION_BIT_XOR:
        integer_operator([](int32_t a, int32_t b) { return a ^ b; });
        break;
    case ACTION_BIT_LSHIFT:
    case ACTION_BIT_RSHIFT:
    case ACTION_BIT_URSHIFT:
        bit_shift(code);
        break;
    case ACTION_DELETE:
        delete_member();
        break;
    case ACTION_DELETE2:
        delete_variable();
        break;
    case ACTION_CALL_FUNCTION:
        call_function();
        break;
    case ACTION_NEW_OBJECT:
        new_object();
        break;
    case ACTION_INIT_ARRAY:
        init_array();
        break;
    case ACTION_INIT_OBJECT:
        init_object();
        break;
    case ACTION_ENUMERATE:
        enumerate_variable();
        break;
    case ACTION_ENUMERATE2:
        enumerate_value();
        break;
    case ACTION_GET_MEMBER:
        get_member();
        break;
    case ACTION_SET_MEMBER:
        set_member();
        break;
    case ACTION_CALL_METHOD:
        call_method();
        break;
    case ACTION_NEW_METHOD:
        new_method();
        break;
    case ACTION_EXTENDS:
        extends();
        break;
    default:
        do_clip_action(code);
        break;
    }
}

// Data shorter than an action expects reads as 0 and does not fail: an If without data still takes
// its condition off the stack and branches by 0.
inline void action_run::do_record_action(int code, record_reader& data)
{
    switch (code) {
    case ACTION_STORE_REGISTER:
        store_register(data.u8());
        break;
    case ACTION_CONSTANT_POOL:
        // Gets the place of the whole record, header included, and not the reader, so m_pc and
        // m_next_pc must still frame this action.
        m_code.process_decl_dict(m_pc, m_next_pc);
        break;
    case ACTION_DEFINE_FUNCTION2:
    case ACTION_DEFINE_FUNCTION:
        define_function(data, code == ACTION_DEFINE_FUNCTION2);
        break;
    case ACTION_TRY:
        begin_try(data);
        break;
    case ACTION_WITH:
        begin_with(data);
        break;
    case ACTION_PUSH:
        push_values(data);
        break;
    case ACTION_JUMP:
        // Read unsigned and then reinterpreted, which is what allows backward branches: 0xFFFB
        // becomes -5.
        branch(int16_t(data.u16()));
        break;
    case ACTION_IF:
        branch_if(int16_t(data.u16()));
        break;
    case ACTION_SET_TARGET:
        set_target(as_value(data.string()));
        break;
    case ACTION_GET_URL: {
        // Two statements, since the url comes first in the data and the order in which call
        // arguments are evaluated is not fixed.
        const tu_string url = data.string();
        const tu_string target = data.string();
        get_url(url.c_str(), target.c_str(), as_value(target));
        break;
    }
    default:
        // WaitForFrame and the codes no action handles pass over their data.
        do_clip_record_action(code, data);
        break;
    }
}

} // namespace swfplayer
