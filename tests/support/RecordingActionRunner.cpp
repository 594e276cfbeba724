/*
 * Installs a small bytecode interpreter as the action buffers' runner for the lifetime of one
 * object. The static callback has no object of its own, so it finds its recorder through s_active.
 * Each call first logs its arguments and then steps through the records, decoding push data with
 * record_reader and working on the environment's stack and registers. A constant pool record must
 * run before pushes that refer to its dictionary.
 */
#include "support/RecordingActionRunner.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"

#include <cstdint>
#include <cstring>

using namespace swfplayer;

namespace testsupport {

namespace {

RecordingActionRunner* s_active = nullptr;

// Reads inside one record's data; past its end every read is 0.
class record_reader
{
public:
    record_reader(const unsigned char* data, int length) : m_data(data), m_length(length) { }

    // Reads past the end still advance the position, so this stays true once a truncated entry has
    // overrun the data.
    bool at_end() const { return m_pos >= m_length; }
    uint8_t u8() { return m_pos < m_length ? m_data[m_pos++] : (m_pos++, 0); }
    uint32_t u32()
    {
        // Assembled low byte first: 2C 01 00 00 gives 300.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(u8()) << (8 * i);
        return value;
    }
    tu_string string()
    {
        const int start = m_pos;
        // A missing terminator ends the string at the end of the data.
        while (m_pos < m_length && m_data[m_pos])
            ++m_pos;
        tu_string text(reinterpret_cast<const char*>(m_data + start), m_pos - start);
        ++m_pos;
        return text;
    }

private:
    const unsigned char* m_data;
    int m_length;
    int m_pos = 0;
};

as_value read_register(as_environment* env, int reg, bool is_function2)
{
    // Function2 code reads its registers through get_register, other code through the global ones;
    // action 0x87 makes the same split when storing.
    return is_function2 ? env->get_register(reg) : env->get_global_register(reg);
}

// Decodes one type byte and its payload. At least that byte is consumed each time, so the caller's
// loop always finishes.
as_value read_push_entry(record_reader* in, action_buffer& code, as_environment* env, bool is_function2)
{
    const uint8_t type = in->u8();
    switch (type) {
    case 0:
        return as_value(in->string());
    case 1: {
        const uint32_t bits = in->u32();
        float value;
        std::memcpy(&value, &bits, 4);
        return as_value(value);
    }
    case 2:
        return as_value(static_cast<as_object*>(nullptr));
    case 4:
        return read_register(env, in->u8(), is_function2);
    case 5:
        return as_value(in->u8() != 0);
    case 6: {
        // The high word comes first, though each word is low byte first: 00 00 F0 3F 00 00 00 00
        // is 1.0.
        const uint64_t high = in->u32();
        const uint64_t bits = high << 32 | in->u32();
        double value;
        std::memcpy(&value, &bits, 8);
        return as_value(value);
    }
    case 7:
        return as_value(int32_t(in->u32()));
    case 8:
    case 9: {
        int index = in->u8();
        if (type == 9)
            index |= in->u8() << 8;
        const array<tu_string>& pool = code.get_dictionary();
        // An index beyond the dictionary yields a default value instead of reading outside the
        // pool.
        return index < pool.size() ? as_value(&pool[index]) : as_value();
    }
    default:
        return as_value();
    }
}

} // namespace

RecordingActionRunner::RecordingActionRunner()
{
    // Set before the callback is installed, because run dereferences it unchecked; the destructor
    // undoes both in reverse.
    s_active = this;
    action_buffer::set_runner(run);
}

RecordingActionRunner::~RecordingActionRunner()
{
    action_buffer::set_runner(nullptr);
    s_active = nullptr;
}

void RecordingActionRunner::run(action_buffer& code, as_environment* env, int start_pc, int exec_bytes,
                                as_value* retval, const array<with_stack_entry>& with_stack, bool is_function2)
{
    // Logged before any action executes, so the stack height is the one on entry.
    s_active->m_runs.push_back({ env, start_pc, exec_bytes, is_function2, with_stack.size(), env->get_stack_size() });

    const unsigned char* bytes = code.get_bytes();
    const int stop = start_pc + exec_bytes < code.get_length() ? start_pc + exec_bytes : code.get_length();
    int pc = start_pc;
    while (pc >= 0 && pc < stop) {
        const uint8_t action = bytes[pc];
        int length = 0;
        // Actions from 0x80 up carry a two-byte length, low byte first; lower ones have no data.
        // With 96 05 00 at pc 10, data is 13 and next is 18. A header cut off by stop gets a
        // length that pushes next past stop, which ends the run below.
        if (action >= 0x80)
            length = pc + 2 < stop ? bytes[pc + 1] | (bytes[pc + 2] << 8) : stop;
        const int data = pc + (action >= 0x80 ? 3 : 1);
        const int next = data + length;
        if (next > stop)
            return;
        record_reader in(bytes + data, length);
        switch (action) {
        case 0x00:
            return;
        case 0x17:
            env->drop(env->get_stack_size() > 0 ? 1 : 0);
            break;
        case 0x1C:
            env->push(env->get_variable(env->pop().to_tu_string(), with_stack));
            break;
        case 0x3E:
            *retval = env->get_stack_size() > 0 ? env->pop() : as_value();
            return;
        case 0x87:
            // The value is copied from the top and stays on the stack.
            if (env->get_stack_size() > 0) {
                const int reg = in.u8();
                if (is_function2)
                    env->set_register(reg, env->top(0));
                else
                    env->set_global_register(reg, env->top(0));
            }
            break;
        case 0x88:
            code.process_decl_dict(pc, next);
            break;
        case 0x96:
            while (!in.at_end())
                env->push(read_push_entry(&in, code, env, is_function2));
            break;
        default:
            break;
        }
        pc = next;
    }
}

} // namespace testsupport
