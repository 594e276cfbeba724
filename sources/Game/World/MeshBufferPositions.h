#pragma once
// The vertex positions of a mesh buffer as floats, whatever their stored
// component type: quantised positions stand for offset + scale x stored
// value (the buffer's own getPosition answers only float positions). Vertex
// i is the i-th vertex of the buffer's position stream, as indices count.

#include "core/vector3d.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace scene {
class IMeshBuffer;
}
} // namespace engine

class MeshBufferPositions
{
public:
    explicit MeshBufferPositions(const engine::scene::IMeshBuffer& buffer);

    // False when the buffer has no positions of a known type.
    bool IsValid() const { return m_size != 0; }
    unsigned Count() const { return m_count; }
    // i below Count().
    engine::core::vector3df operator[](unsigned i) const;

private:
    float Scalar(const unsigned char* at) const;

    engine::video::S3DVertexComponentArrays m_arrays;
    unsigned m_count = 0;
    unsigned m_stride = 0;
    int m_size = 0;
};
