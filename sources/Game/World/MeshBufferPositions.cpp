/*
 * Reads positions out of a vertex buffer on demand and turns them into floats. The constructor
 * works out component size, vertex count and stride; operator[] finds the vertex with them, has
 * Scalar read its three components and undoes the quantisation. The vertices are not copied, so
 * the memory behind m_arrays must stay valid while this object is in use.
 */
#include "Game/World/MeshBufferPositions.h"

#include "scene/IMeshBuffer.h"

#include <cassert>
#include <cstdint>
#include <cstring>

MeshBufferPositions::MeshBufferPositions(const engine::scene::IMeshBuffer& buffer)
{
    m_arrays.assign(buffer.getVertices(), buffer.getVertexType());
    if (!m_arrays.Position.Data)
        return;
    m_size = engine::video::getVertexComponentSize(m_arrays.Position.Type);
    m_count = m_size ? buffer.getVertexCount() : 0;
    // A stride of 0 stands for tightly packed positions: three shorts take 3 * 2 = 6 bytes.
    m_stride = m_arrays.Position.Stride ? m_arrays.Position.Stride : 3u * unsigned(m_size);
}

float MeshBufferPositions::Scalar(const unsigned char* at) const
{
    switch (m_arrays.Position.Type) {
    case engine::video::EVCT_BYTE:
        return float(int8_t(*at));
    case engine::video::EVCT_UNSIGNED_BYTE:
        return float(*at);
    case engine::video::EVCT_SHORT: {
        int16_t value;
        // Copied bytewise because the address need not be aligned for the type.
        std::memcpy(&value, at, sizeof value);
        return float(value);
    }
    case engine::video::EVCT_UNSIGNED_SHORT: {
        uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return float(value);
    }
    default: {
        float value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

engine::core::vector3df MeshBufferPositions::operator[](unsigned i) const
{
    assert(i < m_count);
    const unsigned char* vertex = static_cast<const unsigned char*>(m_arrays.Position.Data) + size_t(i) * m_stride;
    engine::core::vector3df p(Scalar(vertex), Scalar(vertex + m_size), Scalar(vertex + 2 * m_size));
    if (m_arrays.Position.Type == engine::video::EVCT_FLOAT)
        return p;
    const engine::core::vector3df& scale = m_arrays.PositionScale;
    const engine::core::vector3df& offset = m_arrays.PositionOffset;
    // With offset 10 and scale 0.5, a stored 4 gives 10 + 0.5 * 4 = 12.
    return engine::core::vector3df(offset.X + scale.X * p.X, offset.Y + scale.Y * p.Y, offset.Z + scale.Z * p.Z);
}
