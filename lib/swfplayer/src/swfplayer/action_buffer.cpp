#include "swfplayer/action_buffer.h"

#include "base/hook_allocated.h"
#include "base/tu_loadlib.h"
#include "swfplayer/action_run.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/swfplayer_stream.h"

#include <cassert>
#include <cstring>

namespace swfplayer {

// Reads the bytes of one block. Inside a tag the block ends with the tag at
// the latest: the bytes after it belong to the next tags, and reading them
// as code would make every block of a hostile movie read to the end of the
// file. Outside a tag it ends with the input.
class action_buffer::block_reader
{
public:
    explicit block_reader(stream* in)
        : m_in(in), m_position(in->get_position()), m_limit(in->in_tag() ? in->get_tag_end_position() : -1)
    {
    }

    int position() const { return m_position; }

    // One byte, or false at the end of the tag or of the input. Inside a
    // tag the input gives zeros past its end, which read as End.
    bool read(unsigned char* byte)
    {
        if (m_limit >= 0) {
            if (m_position >= m_limit)
                return false;
            *byte = m_in->read_u8();
            ++m_position;
            return true;
        }
        *byte = m_in->read_u8();
        const int after = m_in->get_position();
        if (after == m_position)
            return false;
        m_position = after;
        return true;
    }

private:
    stream* m_in;
    int m_position;
    int m_limit;
};

struct action_buffer::shared : hook_allocated
{
    // A member, not a type of an unnamed namespace: compiled in a batch, a
    // class with linkage must not hold a type without it.
    struct constant_pool
    {
        int m_offset;
        array<tu_string> m_strings;
    };

    membuf m_bytes;
    int m_ref_count = 1;
    array<constant_pool> m_pools;

    const constant_pool* find_pool(int offset) const
    {
        for (const constant_pool& pool : m_pools) {
            if (pool.m_offset == offset)
                return &pool;
        }
        return nullptr;
    }
};

action_buffer::action_buffer() : m_shared(new shared) { }

action_buffer::action_buffer(const action_buffer& other)
    : m_shared(other.m_shared), m_decl_dict_processed_at(other.m_decl_dict_processed_at),
      m_action_offset(other.m_action_offset)
{
    ++m_shared->m_ref_count;
}

action_buffer::~action_buffer()
{
    release();
}

action_buffer& action_buffer::operator=(const action_buffer& other)
{
    if (m_shared != other.m_shared) {
        ++other.m_shared->m_ref_count;
        release();
        m_shared = other.m_shared;
    }
    m_decl_dict_processed_at = other.m_decl_dict_processed_at;
    m_action_offset = other.m_action_offset;
    return *this;
}

void action_buffer::release()
{
    assert(m_shared->m_ref_count > 0);
    if (--m_shared->m_ref_count == 0)
        delete m_shared;
    m_shared = nullptr;
}

int action_buffer::get_length() const
{
    return m_shared->m_bytes.size();
}

const unsigned char* action_buffer::get_bytes() const
{
    return m_shared->m_bytes.data();
}

void action_buffer::read(stream* in)
{
    block_reader reader(in);
    membuf& bytes = m_shared->m_bytes;
    for (;;) {
        const int record_start = bytes.size();
        const int position = reader.position();
        unsigned char code;
        if (!reader.read(&code)) {
            end_truncated_block(record_start);
            break;
        }
        bytes.append(code);
        if (m_action_offset == 0 && code != ACTION_CONSTANT_POOL)
            m_action_offset = position;
        if (code >= FIRST_ACTION_WITH_DATA && !read_record_data(&reader)) {
            end_truncated_block(record_start);
            break;
        }
        if (code == ACTION_END)
            break;
    }
    bytes.shrink();
}

bool action_buffer::read_record_data(block_reader* reader)
{
    membuf& bytes = m_shared->m_bytes;
    unsigned char low;
    unsigned char high;
    if (!reader->read(&low) || !reader->read(&high))
        return false;
    bytes.append(low);
    bytes.append(high);
    const int length = low | (high << 8);
    for (int i = 0; i < length; ++i) {
        unsigned char byte;
        if (!reader->read(&byte))
            return false;
        bytes.append(byte);
    }
    return true;
}

void action_buffer::end_truncated_block(int record_start)
{
    log_error("error: action block ends without an End action; truncated at byte %d\n", record_start);
    m_shared->m_bytes.resize(record_start);
    m_shared->m_bytes.append(ACTION_END);
}

void action_buffer::process_decl_dict(int start_pc, int stop_pc)
{
    if (m_decl_dict_processed_at == start_pc)
        return;
    if (m_shared->find_pool(start_pc)) {
        m_decl_dict_processed_at = start_pc;
        return;
    }
    const unsigned char* bytes = get_bytes();
    if (stop_pc > get_length())
        stop_pc = get_length();
    if (start_pc < 0 || start_pc + 5 > stop_pc) {
        log_error("error: process_decl_dict(%d, %d): constant pool record too short\n", start_pc, stop_pc);
        return;
    }

    // Every string takes at least its terminator: a count the record cannot
    // hold is cut to the bytes there are.
    const int declared = bytes[start_pc + 3] | (bytes[start_pc + 4] << 8);
    int pc = start_pc + 5;
    const int count = declared < stop_pc - pc ? declared : stop_pc - pc;
    if (count < declared)
        log_error("error: action buffer dict length exceeded\n");

    m_shared->m_pools.resize(m_shared->m_pools.size() + 1);
    shared::constant_pool& pool = m_shared->m_pools.back();
    pool.m_offset = start_pc;
    pool.m_strings.resize(count);
    m_decl_dict_processed_at = start_pc;

    for (int i = 0; i < pool.m_strings.size(); ++i) {
        const void* terminator = pc < stop_pc ? std::memchr(bytes + pc, 0, stop_pc - pc) : nullptr;
        if (!terminator) {
            log_error("error: action buffer dict length exceeded\n");
            for (; i < pool.m_strings.size(); ++i)
                pool.m_strings[i] = "<invalid>";
            return;
        }
        const int length = int(static_cast<const unsigned char*>(terminator) - (bytes + pc));
        pool.m_strings[i] = tu_string(reinterpret_cast<const char*>(bytes + pc), length);
        pc += length + 1;
    }
}

const array<tu_string>& action_buffer::get_dictionary() const
{
    static const array<tu_string> s_empty;
    const shared::constant_pool* pool = m_shared->find_pool(m_decl_dict_processed_at);
    return pool ? pool->m_strings : s_empty;
}

void action_buffer::execute(as_environment* env)
{
    execute(env, 0, get_length(), nullptr, array<with_stack_entry>(), false);
}

void action_buffer::execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                            const array<with_stack_entry>& with_stack, bool is_function2)
{
    if (env)
        action_run(*this, env, start_pc, exec_bytes, retval, with_stack, is_function2).run();
}

void action_buffer::enumerate(as_environment* env, as_object* obj)
{
    env->push(as_value(static_cast<as_object*>(nullptr)));
    if (obj)
        obj->enumerate(env);
}

as_object* action_buffer::load_as_plugin(player* /*owner*/, const tu_string& name, const array<as_value>& /*args*/)
{
    // One loader per class name, so its message comes once. It never loads
    // a library here, so there is no entry point to call. Names a script
    // makes up without end are tried but not all remembered.
    shared_lib_table** libs = get_shared_libs();
    if (!*libs)
        *libs = new shared_lib_table;
    if ((*libs)->get(name, nullptr))
        return nullptr;
    if ((*libs)->size() < MAX_REMEMBERED_PLUGINS)
        (*libs)->add(name, new tu_loadlib(name.c_str()));
    else
        tu_loadlib attempt(name.c_str());
    return nullptr;
}

} // namespace swfplayer
