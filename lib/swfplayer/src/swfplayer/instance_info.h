#pragma once
// The instance side of an ActionScript 3 class: its name, base class, flags,
// interfaces, the method that constructs an instance, and its traits. Names
// are multiname indexes of the block.

#include "base/array.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/traits_info.h"

#include <cstdint>

namespace swfplayer {

class stream;

class instance_info : public ref_counted
{
public:
    enum flag : uint8_t
    {
        CLASS_SEALED = 0x1,
        CLASS_FINAL = 0x2,
        CLASS_INTERFACE = 0x4,
        CLASS_PROTECTED_NS = 0x8
    };

    // Counts are capped at the bytes left in the stream.
    void read(stream* in);

    int m_name = 0;
    int m_super_name = 0;
    uint8_t m_flags = 0;
    // Read only when the flags hold CLASS_PROTECTED_NS.
    int m_protected_ns = 0;
    array<int> m_interfaces;
    int m_initializer = 0; // method index
    array<smart_ptr<traits_info>> m_traits;
};

} // namespace swfplayer
