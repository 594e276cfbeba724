#pragma once
// The positions and normals of a mesh buffer as floats, for the meshes that
// compute vertices from other buffers (blends, skins). Float components are
// read where they are at the time of use, since a derived buffer points
// them at new memory for each draw; quantised ones are converted to floats
// once, over the buffer's vertex range (positions through their scale and
// offset, normals as GL normalises them).

#include "VertexElements.h"
#include "core/array.h"

namespace engine {
namespace collada {

class CFloatComponents
{
public:
    // No buffer: neither component is present.
    explicit CFloatComponents(const scene::IMeshBuffer* buffer = nullptr);

    const scene::IMeshBuffer* getBuffer() const { return m_buffer; }
    // Float accessors as the buffer now stands; no data when absent.
    SAccessor positions() const;
    SAccessor normals() const;

private:
    SAccessor current(const SAccessor& stored, const core::array<f32>& converted) const;

    const scene::IMeshBuffer* m_buffer;
    u32 m_first = 0;
    // Converted components from the buffer's first vertex, three floats a
    // vertex; empty when the buffer's own are floats.
    core::array<f32> m_positions;
    core::array<f32> m_normals;
};

} // namespace collada
} // namespace engine
