#pragma once
// The value of the automat scripts: a type code and a value word. The value is
// 64 bits wide so that it can hold a pointer; numbers keep their float bits in
// the low 32 bits with the high bits clear.

#include "EngineTypes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

class Scriptable;

// int(x) of the scripts: the float truncated toward zero, saturated to the
// 32-bit range (NaN gives 0) as the phone's conversion instruction does.
inline engine::s32 TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<engine::s32>(value);
}

// A 32-bit word (a colour) from a script number: truncated toward zero
// through a saturated 64-bit integer (NaN gives 0), then its low 32 bits,
// so -1 gives 0xFFFFFFFF.
inline engine::u32 TruncateToWord(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0f)
        return 0xFFFFFFFFu;
    if (value <= -9223372036854775808.0f)
        return 0;
    return static_cast<engine::u32>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

struct Token
{
    enum Type : engine::s32
    {
        kNumber = 3,
        kString = 4,
        kArgName = 5,
        kObject = 6,
        kEmpty = 8,
    };

    engine::s32 m_type = kEmpty;
    engine::u64 m_value = 0;

    static Token Number(float value)
    {
        engine::u32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Token{ kNumber, bits };
    }
    static Token NumberBits(engine::u64 bits) { return Token{ kNumber, bits }; }
    static Token String(const char* text) { return Token{ kString, FromPointer(text) }; }
    static Token ArgName(const char* name) { return Token{ kArgName, FromPointer(name) }; }
    static Token Object(Scriptable* object) { return Token{ kObject, FromPointer(object) }; }

    // The value word read as a float, whatever the type (what the arithmetic
    // and logic operations do).
    float AsFloat() const
    {
        const engine::u32 bits = static_cast<engine::u32>(m_value);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Typed readers: null unless the token really holds that kind of pointer,
    // so a number is never dereferenced as text or as an object.
    const char* AsString() const { return m_type == kString ? reinterpret_cast<const char*>(m_value) : nullptr; }
    const char* AsArgName() const { return m_type == kArgName ? reinterpret_cast<const char*>(m_value) : nullptr; }
    Scriptable* AsObject() const { return m_type == kObject ? reinterpret_cast<Scriptable*>(m_value) : nullptr; }

private:
    static engine::u64 FromPointer(const void* p) { return reinterpret_cast<engine::u64>(p); }
};
