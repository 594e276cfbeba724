#pragma once

#include "swfplayer/as_object.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

// One open With block: its object and the action-buffer position where the
// block ends. The innermost entry is the last of a with-stack.
struct with_stack_entry
{
    with_stack_entry() = default;
    with_stack_entry(as_object* object, int block_end) : m_object(object), m_block_end(block_end) { }

    smart_ptr<as_object> m_object;
    int m_block_end = 0;
};

} // namespace swfplayer
