/*
 * Loads ActionScript 3 methods from an ABC stream and interprets their bytecode. The signature and
 * the body are read separately, and a call then sets up registers, an operand stack and a scope
 * stack that live only for that call. The instructions run one at a time over these three, with
 * strings, numbers and names taken by index from the ABC pools. A cursor over the code reads
 * operands and reports errors; a failed read, a bad index or a short stack ends the run without
 * raising anything to the caller.
 */
#include "swfplayer/as_3_function.h"

#include "swfplayer/abc_encoding.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/call_method.h"
#include "swfplayer/character.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/swfplayer_stream.h"

#include <algorithm>

namespace swfplayer {

namespace {

// getlocal_0 to getlocal_3 are the only register reads this interpreter has.
constexpr int HIGHEST_REGISTER_READ = 3;

// The values are the instruction bytes of the bytecode format and cannot be renumbered. The two
// getlocal entries mark the ends of a consecutive range, which step turns into a register number
// by subtraction.
enum opcode : uint8_t
{
    OP_PUSHBYTE = 0x24,
    OP_PUSHSTRING = 0x2C,
    OP_PUSHINT = 0x2D,
    OP_PUSHDOUBLE = 0x2F,
    OP_PUSHSCOPE = 0x30,
    OP_RETURNVOID = 0x47,
    OP_CONSTRUCTSUPER = 0x49,
    OP_CALLPROPVOID = 0x4F,
    OP_FINDPROPSTRICT = 0x5D,
    OP_FINDPROPERTY = 0x5E,
    OP_GETLEX = 0x60,
    OP_GETPROPERTY = 0x66,
    OP_INITPROPERTY = 0x68,
    OP_GETLOCAL_0 = 0xD0,
    OP_GETLOCAL_3 = 0xD3
};

// The innermost scope object with a member of that name, and the member.
as_object* find_in_scope(const array<as_value>& scope, const tu_string& name, as_value* value)
{
    // The last entry is the innermost scope. Entries that hold no object are skipped, which lets
    // an undefined value stay on the scope stack.
    for (int i = scope.size() - 1; i >= 0; --i) {
        as_object* object = scope[i].to_object();
        if (object && object->get_member(name, value))
            return object;
    }
    return nullptr;
}

} // namespace

// Decodes a variable-length integer and returns the number of bytes used, or 0 if the bytes run
// out before the last one. Each byte carries 7 bits, lowest first, and a set top bit means another
// follows: 0xAC 0x02 gives 0x2C + (2 << 7) = 300 and returns 2.
int read_vu30(int& out, const unsigned char* bytes, int available)
{
    uint32_t value = 0;
    for (int i = 0; i < 5 && i < available; ++i) {
        const uint32_t byte = bytes[i];
        // The fifth byte always ends the number, so its top bit is not treated as a continuation
        // mark; whatever does not fit into 32 bits is shifted out.
        value |= (i == 4 ? byte : byte & 0x7F) << (7 * i);
        if (i == 4 || !(byte & 0x80)) {
            out = int(value);
            return i + 1;
        }
    }
    out = 0;
    return 0;
}

void clear_disasm()
{
    // No opcode-name table exists to release.
}

// Reads the operands of one method's code and reports where it went wrong.
class as_3_function::code_cursor
{
public:
    code_cursor(const membuf& code, int method_index) : m_code(code), m_method_index(method_index) { }

    bool at_end() const { return m_position >= m_code.size(); }
    // Must not be called at the end of the code, which execute checks before each step. The
    // opcode's offset is kept so that an error in an operand is reported at the instruction it
    // belongs to.
    uint8_t next_opcode()
    {
        m_opcode_position = m_position;
        return m_code[m_position++];
    }
    bool read_byte(uint8_t* byte)
    {
        if (at_end())
            return fail("operand past the end of the code");
        *byte = m_code[m_position++];
        return true;
    }
    // The clamp compares as unsigned because a decoded 0xFFFFFFFF is -1 as an int; a signed
    // minimum would let it through as a negative index.
    bool read_u30(int* value)
    {
        const int used = read_vu30(*value, m_code.data() + m_position, m_code.size() - m_position);
        if (used == 0)
            return fail("operand past the end of the code");
        m_position += used;
        // Wider than 30 bits it is no index or count: clamped, it fails their range checks.
        *value = int(std::min(uint32_t(*value), ABC_U30_MAX));
        return true;
    }
    // The result is false in every case, so that a caller can report and stop with a single
    // return.
    bool fail(const char* what) const
    {
        log_error("error: ActionScript 3 method %d: %s at offset %d\n", m_method_index, what, m_opcode_position);
        return false;
    }
    bool fail_index(const char* pool, int index) const
    {
        log_error("error: ActionScript 3 method %d: %s index %d out of range at offset %d\n", m_method_index, pool,
                  index, m_opcode_position);
        return false;
    }
    // Checks that the stack holds count values.
    bool require(const array<as_value>& stack, int count) const
    {
        return stack.size() >= count || fail("operand stack too short");
    }

private:
    // Refers to the method's own buffer, so a cursor must not outlive the method.
    const membuf& m_code;
    int m_method_index;
    int m_position = 0;
    int m_opcode_position = 0;
};

// Each function gets a prototype object of its own, and is its own this pointer from the start.
as_3_function::as_3_function(abc_def* abc, int method_index, player* owner)
    : as_function(owner), m_abc(abc), m_method_index(method_index)
{
    set_this_ptr(this);
    builtin_member("prototype", as_value(new as_object(owner)));
}

as_3_function::~as_3_function() = default;

// The fields follow one another without any lengths or markers, so every one must be consumed in
// this order, or all that comes after is misread.
void as_3_function::read(stream* in)
{
    const int param_count = read_abc_count(in);
    m_return_type = read_abc_u30(in);
    for (int i = 0; i < param_count; ++i)
        m_param_types.push_back(read_abc_u30(in));
    m_name_index = read_abc_u30(in);
    m_flags = in->read_u8();
    if (m_flags & HAS_OPTIONAL) {
        const int option_count = read_abc_count(in);
        for (int i = 0; i < option_count; ++i) {
            option_detail option;
            option.m_value = read_abc_u30(in);
            option.m_kind = in->read_u8();
            m_options.push_back(option);
        }
    }
    if (m_flags & HAS_PARAM_NAMES) {
        // The parameter names are not kept, but they have to be read to leave the stream at the
        // next record.
        for (int i = 0; i < param_count; ++i)
            read_abc_u30(in);
    }
}

// Old contents are cleared first because exceptions and traits are appended: reading a second body
// would otherwise add to the first.
void as_3_function::read_body(stream* in)
{
    clear_body();
    m_max_stack = read_abc_u30(in);
    m_local_count = read_abc_u30(in);
    m_init_scope_depth = read_abc_u30(in);
    m_max_scope_depth = read_abc_u30(in);
    const int code_length = read_abc_count(in);
    m_code.resize(code_length);
    for (int i = 0; i < code_length; ++i)
        m_code[i] = in->read_u8();
    const int exception_count = read_abc_count(in);
    for (int i = 0; i < exception_count; ++i) {
        smart_ptr<except_info> exception = new except_info;
        exception->read(in);
        m_exceptions.push_back(exception);
    }
    traits_info::read_list(in, &m_traits);
}

// Only the body goes; the signature filled in by read stays.
void as_3_function::clear_body()
{
    m_code.resize(0);
    m_exceptions.resize(0);
    m_traits.resize(0);
}

void as_3_function::operator()(const fn_call& fn)
{
    // The method's own objects may drop their last reference to it while it runs.
    smart_ptr<as_3_function> keep(this);
    as_environment* env = fn.env;
    // The object's own environment takes precedence over the caller's.
    if (fn.this_object && fn.this_object->get_environment())
        env = fn.this_object->get_environment();
    as_object* this_ptr = fn.this_object;
    // An object that names another as its this pointer is replaced by that one. Only a call
    // without any object falls back to the environment's target.
    if (this_ptr && this_ptr->get_this_ptr())
        this_ptr = this_ptr->get_this_ptr();
    else if (!this_ptr && env)
        this_ptr = env->get_target();

    // Registers the code cannot read are never made: local_count comes from the file.
    array<as_value> registers;
    // A local count of 10 gives 4 registers and a count of 0 still gives 1, so register 0 exists
    // for this.
    registers.resize(std::min(m_local_count, HIGHEST_REGISTER_READ) + 1);
    registers[0] = as_value(this_ptr);
    array<as_value> stack;
    array<as_value> scope;
    as_object* global = get_global();
    // The global object is outermost and flash.Events comes next, so names from that package are
    // found without qualification. If the package is missing, the entry is undefined and look-ups
    // pass over it.
    scope.push_back(as_value(global));
    as_value flash;
    as_value events;
    if (global && global->get_member("flash", &flash) && flash.to_object())
        flash.to_object()->get_member("Events", &events);
    scope.push_back(events);
    execute(registers, stack, scope, fn.result);
}

void as_3_function::execute(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope,
                            as_value* result)
{
    code_cursor code(m_code, m_method_index);
    // The loop must end: every step consumes at least the opcode byte, and no instruction handled
    // here moves the cursor back.
    while (!code.at_end() && step(code, registers, stack, scope, result)) {
    }
}

// Runs one instruction; false ends the run. Operands are read and the stack depth is checked
// before any value is popped, so a failing instruction leaves the stacks as they were.
bool as_3_function::step(code_cursor& code, array<as_value>& registers, array<as_value>& stack, array<as_value>& scope,
                         as_value* result)
{
    const uint8_t op = code.next_opcode();
    int index = 0;
    int count = 0;
    switch (op) {
    case OP_PUSHBYTE: {
        uint8_t byte = 0;
        if (!code.read_byte(&byte))
            return false;
        // The byte is signed: 0xFF pushes -1.
        stack.push_back(as_value(int(int8_t(byte))));
        return true;
    }
    case OP_PUSHSTRING: {
        if (!code.read_u30(&index))
            return false;
        const tu_string* text = m_abc ? m_abc->get_string(index) : nullptr;
        if (!text)
            return code.fail_index("string", index);
        stack.push_back(as_value(*text));
        return true;
    }
    case OP_PUSHINT: {
        int value = 0;
        if (!code.read_u30(&index))
            return false;
        if (!m_abc || !m_abc->get_integer(index, &value))
            return code.fail_index("integer", index);
        stack.push_back(as_value(value));
        return true;
    }
    case OP_PUSHDOUBLE: {
        double value = 0;
        if (!code.read_u30(&index))
            return false;
        if (!m_abc || !m_abc->get_double(index, &value))
            return code.fail_index("double", index);
        stack.push_back(as_value(value));
        return true;
    }
    case OP_PUSHSCOPE:
        if (!code.require(stack, 1))
            return false;
        scope.push_back(stack.back());
        stack.pop_back();
        return true;
    case OP_RETURNVOID:
        if (result)
            result->set_undefined();
        return true;
    case OP_CONSTRUCTSUPER:
        // The count has at most 30 bits after read_u30, so count + 1 cannot overflow.
        if (!code.read_u30(&count) || !code.require(stack, count + 1))
            return false;
        stack.resize(stack.size() - count - 1);
        return true;
    default:
        break;
    }
    if (op >= OP_GETLOCAL_0 && op <= OP_GETLOCAL_3) {
        const int n = op - OP_GETLOCAL_0;
        // Fails when the method declares fewer locals than the instruction asks for.
        if (n >= registers.size())
            return code.fail("register above the local count");
        stack.push_back(registers[n]);
        return true;
    }
    // An unknown instruction ends the run because the length of its operands is unknown too, and
    // the next opcode could not be located. This has to precede the multiname read below, which
    // would take those bytes for an index.
    if (op != OP_CALLPROPVOID && op != OP_FINDPROPSTRICT && op != OP_FINDPROPERTY && op != OP_GETLEX &&
        op != OP_GETPROPERTY && op != OP_INITPROPERTY) {
        log_msg("TODO opcode 0x%02X\n", op);
        return false;
    }

    // The rest name a multiname.
    if (!code.read_u30(&index))
        return false;
    const tu_string* name = m_abc ? m_abc->get_multiname_name(index) : nullptr;
    if (!name)
        return code.fail_index("multiname", index);
    as_value value;
    switch (op) {
    case OP_CALLPROPVOID:
        if (!code.read_u30(&count) || !code.require(stack, count + 1))
            return false;
        call_property_void(*name, count, stack);
        return true;
    case OP_FINDPROPSTRICT:
    case OP_FINDPROPERTY:
        // A null object is pushed if no scope has the name, so the instructions that follow still
        // find a value in this place.
        stack.push_back(as_value(find_in_scope(scope, *name, &value)));
        return true;
    case OP_GETLEX:
        if (!find_in_scope(scope, *name, &value))
            value.set_undefined();
        stack.push_back(value);
        return true;
    case OP_GETPROPERTY: {
        if (!code.require(stack, 1))
            return false;
        as_object* object = stack.back().to_object();
        if (!object)
            stack.back().set_undefined();
        else if (object->get_member(*name, &value))
            stack.back() = value;
        return true;
    }
    default: { // OP_INITPROPERTY
        if (!code.require(stack, 2))
            return false;
        // The value lies above its object and is copied out before the pop uncovers the object. If
        // that is no object, both are dropped and nothing is set.
        value = stack.back();
        stack.pop_back();
        if (as_object* object = stack.back().to_object())
            object->set_member(*name, value);
        stack.pop_back();
        return true;
    }
    }
}

// Needs arg_count + 1 values on the stack, which step has checked. They are removed even if the
// receiver has no such method, and a result is dropped.
void as_3_function::call_property_void(const tu_string& name, int arg_count, array<as_value>& stack)
{
    // The first argument ends highest, as every call expects.
    as_environment env(get_player());
    // Moving the values one by one reverses them: an operand stack of receiver, a, b becomes b, a
    // in the new environment, with a on top at get_top_index.
    for (int i = 0; i < arg_count; ++i) {
        env.push(stack.back());
        stack.pop_back();
    }
    const as_value receiver = stack.back();
    stack.pop_back();
    as_object* object = receiver.to_object();
    as_value method;
    if (object && object->get_member(name, &method))
        call_method(method, &env, receiver, arg_count, env.get_top_index());
}

} // namespace swfplayer
