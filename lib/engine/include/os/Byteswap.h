#pragma once
// Byte-order reversal of the engine's scalar types.

#include "EngineTypes.h"

#include <cstring>

namespace engine {
namespace os {

class Byteswap
{
public:
    static u16 byteswap(u16 value) { return __builtin_bswap16(value); }
    static s16 byteswap(s16 value) { return s16(__builtin_bswap16(u16(value))); }
    static u32 byteswap(u32 value) { return __builtin_bswap32(value); }
    static s32 byteswap(s32 value) { return s32(__builtin_bswap32(u32(value))); }

    // Reverses the bytes of the float's bit pattern.
    static f32 byteswap(f32 value)
    {
        u32 bits;
        std::memcpy(&bits, &value, sizeof(bits));
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

} // namespace os
} // namespace engine
