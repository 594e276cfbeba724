#pragma once

#include <cstdint>

namespace swfplayer {

// Hash of an integer or pointer key over its bytes, most significant first on
// a little-endian machine.
template <class T>
struct fixed_size_hash {
    int operator()(const T& key) const
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&key);
        uint32_t h = 5381;
        for (int i = static_cast<int>(sizeof(T)) - 1; i >= 0; --i)
            h = h * 65599 + bytes[i];
        return static_cast<int>(h);
    }
};

} // namespace swfplayer
