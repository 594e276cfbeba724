#pragma once
// One block of ActionScript 2 byte code as a movie stores it (a DoAction
// body, a button condition, a clip event handler), with the constant pools
// that its ConstantPool actions fill.
//
// Records: one code byte; codes 0x80 and above carry a little-endian u16
// length and that many data bytes; code 0x00 (End) ends the block. Copies of
// a block (the functions defined in it) share one record of bytes and pools;
// each copy remembers which pool is in force for its own runs. The shared
// record keeps one dictionary per pool offset, so a block with two
// ConstantPool actions reads each pool's strings after that pool.

#include "base/array.h"
#include "base/membuf.h"
#include "base/tu_string.h"
#include "swfplayer/with_stack_entry.h"

namespace swfplayer {

class as_environment;
class as_object;
class as_value;
class player;
class stream;

class action_buffer
{
public:
    enum
    {
        ACTION_END = 0x00,
        ACTION_CONSTANT_POOL = 0x88,
        FIRST_ACTION_WITH_DATA = 0x80,
        // The native-class names whose failed loads are remembered.
        MAX_REMEMBERED_PLUGINS = 64
    };

    action_buffer();
    action_buffer(const action_buffer& other);
    ~action_buffer();
    action_buffer& operator=(const action_buffer& other);

    // Appends one block, End included, from the stream. A block ends with
    // the open tag at the latest, else with the input; one cut short drops
    // the unfinished record and ends the block there.
    void read(stream* in);

    // Makes the pool of the ConstantPool record at start_pc (ending at
    // stop_pc) the one in force, reading its strings on first use.
    void process_decl_dict(int start_pc, int stop_pc);

    // Runs the whole block with the global registers.
    void execute(as_environment* env);
    // Runs exec_bytes from start_pc until an End or a Return: the body of a
    // script function with the with-stack of its definition and, for a
    // DefineFunction2 body, the local registers. Return stores its value in
    // retval unless that is null.
    void execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                 const array<with_stack_entry>& with_stack, bool is_function2);

    // Pushes null, then the names of obj's enumerable members.
    static void enumerate(as_environment* env, as_object* obj);
    // The object of the native extension class name; this platform loads
    // no extension, so always null (each of the first 64 names said once on
    // standard output, later ones each time).
    static as_object* load_as_plugin(player* owner, const tu_string& name, const array<as_value>& args);

    int get_length() const;
    const unsigned char* get_bytes() const;
    // The strings of the pool in force; empty before any.
    const array<tu_string>& get_dictionary() const;
    int get_decl_dict_processed_at() const { return m_decl_dict_processed_at; }
    // Stream position of the block's first action that is not a ConstantPool.
    int get_action_offset() const { return m_action_offset; }
    // Clip-event handlers record where their event record starts instead.
    void set_action_offset(int offset) { m_action_offset = offset; }
    // Whether two buffers share their bytes.
    bool shares_bytes_with(const action_buffer& other) const { return m_shared == other.m_shared; }

private:
    struct shared;
    class block_reader;

    void release();
    // Drops the unfinished record from record_start and ends the block.
    void end_truncated_block(int record_start);
    bool read_record_data(block_reader* reader);

    shared* m_shared;
    int m_decl_dict_processed_at = -1;
    int m_action_offset = 0;
};

} // namespace swfplayer
