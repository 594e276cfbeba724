#pragma once
// An ActionScript 3 method of a DoABC block: its method_info and body, and a
// small interpreter for the instructions a class constructor uses (constants,
// scopes, property look-up and assignment, calls without a result, return).
// Any other instruction ends the method with a message. The bytecode comes
// from a file: an operand past the code, a pool index out of range, a pop
// from an empty stack or a register above the local count ends the method
// with a logged error.

#include "base/array.h"
#include "base/membuf.h"
#include "swfplayer/abc_def.h"
#include "swfplayer/as_function.h"
#include "swfplayer/except_info.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/traits_info.h"
#include "swfplayer/weak_ptr.h"

#include <cstdint>

namespace swfplayer {

class stream;

// Decodes one variable-length unsigned value of at most five bytes (seven
// bits each, least significant first; the fifth gives its whole byte at bit
// 28) from the available bytes. Answers the bytes used, 0 when the input ends
// inside the value (out is then 0).
int read_vu30(int& out, const unsigned char* bytes, int available);

// Shut-down hook of the opcode-name table, which this player never builds.
void clear_disasm();

class as_3_function : public as_function
{
public:
    struct option_detail
    {
        int m_value = 0;
        uint8_t m_kind = 0;
    };
    enum method_flag : uint8_t
    {
        HAS_OPTIONAL = 0x08,
        HAS_PARAM_NAMES = 0x80
    };

    as_3_function(abc_def* abc, int method_index, player* owner);
    ~as_3_function() override;

    bool is(int class_code) const override { return class_code == AS_3_FUNCTION || as_function::is(class_code); }
    void operator()(const fn_call& fn) override;

    // Reads one method_info record.
    void read(stream* in);
    // Reads the method_body_info fields that follow the method index, in
    // place of any body read before.
    void read_body(stream* in);
    // Drops the body: the method then does nothing.
    void clear_body();
    void execute(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope, as_value* result);

    int get_local_count() const { return m_local_count; }
    const membuf& get_code() const { return m_code; }

private:
    class code_cursor;

    // One instruction at the cursor; false when the method ends there.
    bool step(code_cursor& code, array<as_value>& registers, array<as_value>& stack, array<as_value>& scope,
              as_value* result);
    void call_property_void(const tu_string& name, int arg_count, array<as_value>& stack);

    // The block owns its methods.
    weak_ptr<abc_def> m_abc;
    int m_return_type = 0;
    array<int> m_param_types;
    int m_name_index = 0;
    uint8_t m_flags = 0;
    array<option_detail> m_options;
    int m_method_index;
    int m_max_stack = 0;
    int m_local_count = 0;
    int m_init_scope_depth = 0;
    int m_max_scope_depth = 0;
    membuf m_code;
    array<smart_ptr<except_info>> m_exceptions;
    array<smart_ptr<traits_info>> m_traits;
};

} // namespace swfplayer
