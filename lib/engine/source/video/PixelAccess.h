#pragma once
// Loads and stores of single pixels over possibly unaligned memory. Every
// pixel travels as a 32-bit value: 16- and 32-bit words as they are, 24-bit
// pixels (bytes red, green, blue) as 0x00RRGGBB.

#include "EngineTypes.h"

#include <cstring>

namespace engine {
namespace video {
namespace pixel {

struct Bits16
{
    static constexpr u32 Size = 2;
    static u32 load(const u8* p)
    {
        u16 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(u8* p, u32 v)
    {
        const u16 w = u16(v);
        std::memcpy(p, &w, sizeof w);
    }
};

struct Bits24
{
    static constexpr u32 Size = 3;
    static u32 load(const u8* p) { return (u32(p[0]) << 16) | (u32(p[1]) << 8) | p[2]; }
    static void store(u8* p, u32 v)
    {
        p[0] = u8(v >> 16);
        p[1] = u8(v >> 8);
        p[2] = u8(v);
    }
};

struct Bits32
{
    static constexpr u32 Size = 4;
    static u32 load(const u8* p)
    {
        u32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(u8* p, u32 v) { std::memcpy(p, &v, sizeof v); }
};

} // namespace pixel
} // namespace video
} // namespace engine
