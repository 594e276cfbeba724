#pragma once
// The fields of replay slices: 32-bit values, little-endian whatever the
// processor, so that a replay file reads the same everywhere.

#include <cstdint>
#include <cstring>

namespace ReplaySliceBytes {

inline void PutInt32(uint8_t* at, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline int32_t GetInt32(const uint8_t* at)
{
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

inline void PutFloat(uint8_t* at, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt32(at, bits);
}

inline float GetFloat(const uint8_t* at)
{
    const int32_t bits = GetInt32(at);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace ReplaySliceBytes
