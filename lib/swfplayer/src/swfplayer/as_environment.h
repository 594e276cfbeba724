#pragma once
// The context ActionScript 2 code runs in: the operand stack, the registers,
// the local variables of the active calls, the current target and a weak link
// to the player. Every movie clip owns one; Function.call, properties, watches
// and events build temporary ones.
//
// Local frames: each call pushes a barrier (a frame with an empty name) and
// then its arguments and locals, so the innermost call's locals are the frames
// above the last barrier. Searches for reading cross barriers (a nested
// function sees its callers' locals); declaring stops at the barrier.
//
// Registers: code outside a DefineFunction2 body uses the four global
// registers; a DefineFunction2 call pushes a block of its own at the end of
// the local registers, register n at index size - n - 1. Register numbers come
// from movie bytes, so they are checked against the running block: reads out
// of range give undefined and writes are ignored, with one logged error.

#include "base/array.h"
#include "base/hook_allocated.h"
#include "base/hash.h"
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "swfplayer/as_value.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"
#include "swfplayer/with_stack_entry.h"

#include <cassert>

namespace swfplayer {

class as_object;
class character;
class player;
class root;

class as_environment : public hook_allocated
{
public:
    struct frame_slot
    {
        frame_slot() = default;
        frame_slot(const tu_string& name, const as_value& value) : m_name(name), m_value(value) { }
        tu_string m_name; // empty: a call's barrier
        as_value m_value;
    };

    enum
    {
        GLOBAL_REGISTER_COUNT = 4
    };

    explicit as_environment(player* owner = nullptr);
    ~as_environment();
    as_environment(const as_environment&) = delete;
    as_environment& operator=(const as_environment&) = delete;

    // Operand stack; element 0 is the bottom.
    void push(const as_value& value) { m_stack.push_back(value); }
    as_value pop();
    // The element dist places below the top (0 the top); the caller keeps
    // dist below the stack size.
    as_value& top(int dist) { return m_stack[m_stack.size() - 1 - dist]; }
    as_value& bottom(int index) { return m_stack[index]; }
    void drop(int count)
    {
        assert(count <= m_stack.size());
        if (count == 1 && !m_stack.empty())
            m_stack.pop_back();
        else
            drop_values(count);
    }
    int get_top_index() const { return m_stack.size() - 1; }
    int get_stack_size() const { return m_stack.size(); }
    // Releases values above height, or fills with undefined up to it.
    void set_stack_size(int height) { m_stack.resize(height); }
    // Makes the stack hold at least count values by putting undefined ones
    // under the bottom, so operands a hostile block lacks read as undefined.
    void pad_stack(int count);

    // Variables by name or path ("a.b.c", "/a/b:c").
    as_value get_variable(const tu_string& name, const array<with_stack_entry>& with_stack) const;
    void set_variable(const tu_string& name, const as_value& value, const array<with_stack_entry>& with_stack);
    as_value get_variable_raw(const tu_string& name, const array<with_stack_entry>& with_stack) const;
    void set_variable_raw(const tu_string& name, const as_value& value, const array<with_stack_entry>& with_stack);
    // Splits a variable path into target path and member name; false for a plain name.
    static bool parse_path(const tu_string& var_path, tu_string* path, tu_string* var);

    // Locals of the innermost call (names compare exactly).
    void set_local(const tu_string& name, const as_value& value);
    void declare_local(const tu_string& name);
    void add_local(const tu_string& name, const as_value& value);
    void push_barrier() { add_local(tu_string(), as_value()); }
    // Index of the last frame of that name, -1 when none; stops at the first
    // barrier unless ignore_barrier.
    int find_local(const tu_string& name, bool ignore_barrier) const;
    int get_local_frame_count() const { return m_local_frames.size(); }
    // The local frame find_local answered; the caller keeps index in range.
    void set_local_value(int index, const as_value& value) { m_local_frames[index].m_value = value; }
    // Drops every local frame from count on.
    void set_local_frame_count(int count) { m_local_frames.resize(count); }

    // Registers of the running DefineFunction2 body.
    void push_register_block(int count);
    void pop_register_block();
    as_value get_register(int n);
    void set_register(int n, const as_value& value);
    // Registers 0 to 3 of other code (inline: the interpreter's hot path);
    // any other number reads as undefined.
    const as_value& get_global_register(int n)
    {
        return is_global_register(n) ? m_global_registers[n] : undefined_value();
    }
    void set_global_register(int n, const as_value& value)
    {
        if (is_global_register(n))
            m_global_registers[n] = value;
    }

    // Members of the current target.
    bool get_member(const tu_stringi& name, as_value* result) const;
    void set_member(const tu_stringi& name, const as_value& value);
    as_object* find_target(const as_value& target) const;

    as_object* get_target_object() const { return m_target.get_ptr(); }
    // The target when it is a character, else null.
    character* get_target() const;
    void set_target(as_object* target) { m_target = target; }
    // SetTarget and SetTarget2: the empty string returns to home; a path or
    // object that does not resolve to a character keeps the current target.
    void set_target(const as_value& target, character* home);

    player* get_player() const { return m_player.get_ptr(); }
    root* get_root() const;

    // Loads the movie at url (against the player's working directory) into
    // the character that target resolves to from the current target, which
    // it replaces; "" unloads that character. Answers the new character;
    // null for anything else (other file types log or do nothing).
    character* load_file(const char* url, const as_value& target);

    // The environment's share of the garbage pass: drops every reference to
    // dying and asks every other object it reaches to do the same.
    void clear_refs(object_visit_set* visited, as_object* dying);
    // One step of the garbage walks for the holder of this environment: cuts
    // the references that cut names and appends every other object held to
    // pending.
    void trace_refs(const reference_cut& cut, array<as_object*>* pending);

private:
    void drop_values(int count);
    bool register_in_block(int n);
    bool is_global_register(int n)
    {
        if (n >= 0 && n < GLOBAL_REGISTER_COUNT)
            return true;
        report_bad_register(n);
        return false;
    }
    void report_bad_register(int n);
    static const as_value& undefined_value();
    // The standard names that resolve without a member: this, _root, _level0, _global.
    bool get_standard_variable(const tu_string& name, as_value* result) const;
    as_object* get_global_object() const;

    array<as_value> m_stack;
    as_value m_global_registers[GLOBAL_REGISTER_COUNT];
    array<as_value> m_local_registers;
    array<int> m_register_blocks; // sizes of the pushed blocks, innermost last
    smart_ptr<as_object> m_target;
    array<frame_slot> m_local_frames;
    weak_ptr<player> m_player;
    bool m_reported_bad_register = false;
};

// The URL against the working directory unless it is absolute ("/x" or "C:x").
tu_string get_full_url(const tu_string& workdir, const char* url);

enum file_type
{
    FILE_TYPE_OTHER = 0,
    FILE_TYPE_SWF = 1,
    FILE_TYPE_JPG = 2,
    FILE_TYPE_3DS = 3
};
// By the last four characters, ignoring case; URLs under 5 characters are OTHER.
int get_file_type(const char* url);

} // namespace swfplayer
