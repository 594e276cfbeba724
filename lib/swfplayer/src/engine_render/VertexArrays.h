#pragma once
// Four parallel vertex arrays of one capacity, allocated with the player's
// allocator: positions (x, y, z floats), texture coordinates (u, v floats,
// zero-filled like the positions), colours (bytes r, g, b, a) and 16-bit
// indices. Replacing them keeps nothing; they only grow.

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "video/S3DVertexComponentArrays.h"

namespace swfplayer {

class VertexArrays
{
public:
    static constexpr int COLOR_BYTES = 4;

    VertexArrays() = default;
    ~VertexArrays() { release(); }
    VertexArrays(const VertexArrays&) = delete;
    VertexArrays& operator=(const VertexArrays&) = delete;

    // New arrays of exactly capacity entries.
    void allocate(int capacity);
    // Allocates when capacity exceeds the current one.
    void ensure(int capacity)
    {
        if (capacity > m_capacity)
            allocate(capacity);
    }
    int capacity() const { return m_capacity; }

    // The engine's description of the arrays from vertex first on.
    engine::video::S3DVertexComponentArrays describe(int first) const;

    engine::core::vector3df* positions = nullptr;
    engine::core::vector2df* tex_coords = nullptr;
    unsigned char* colors = nullptr;
    unsigned short* indices = nullptr;

private:
    void release();

    int m_capacity = 0;
};

} // namespace swfplayer
