#pragma once

#include <cstdint>
#include <type_traits>

namespace swfplayer {

// Hash of an integer or pointer key over its bytes, most significant first on
// a little-endian machine.
template <class T>
struct fixed_size_hash
{
    // Strings and other owning keys have bytes that are not their value
    // (pointers, spare buffer bytes, a cached hash): they need their own functor.
    static_assert(std::is_trivially_copyable<T>::value, "fixed_size_hash hashes a key's raw bytes");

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
