/*
 * Supplies float positions and normals whatever form the buffer stores them in. The constructor
 * converts quantised components once; positions() and normals() then look at the buffer's arrays
 * again at each call and let current() choose between the converted copy, the stored floats and an
 * accessor without data.
 */
#include "CFloatComponents.h"

namespace engine {
namespace collada {

namespace {

// GL's mapping of a normalised signed or unsigned integer to [-1, 1].
f32 normalised(u32 type, f32 value)
{
    // The signed forms reach both ends exactly: byte 127 gives 255 / 255 = 1 and -128 gives -255 /
    // 255 = -1, while 0 gives 1 / 255, not 0. Types not listed are divided by 65535.
    switch (type) {
    case video::EVCT_BYTE:
        return (2.0f * value + 1.0f) / 255.0f;
    case video::EVCT_UNSIGNED_BYTE:
        return value / 255.0f;
    case video::EVCT_SHORT:
        return (2.0f * value + 1.0f) / 65535.0f;
    default:
        return value / 65535.0f;
    }
}

bool isQuantised(const SAccessor& accessor)
{
    return accessor.Data && accessor.Type != video::EVCT_FLOAT && video::getVertexComponentSize(accessor.Type) != 0;
}

// Positions stand for offset + scale x stored value; normals are normalised.
void convert(const SAccessor& from, u32 first, u32 end, const core::vector3df* scale, const core::vector3df* offset,
             core::array<f32>& to)
{
    // Output starts at the first vertex of the range: for 10 to 12 it holds 6 floats, and vertex
    // 11 starts at float 3.
    to.set_used(3 * (end - first));
    for (u32 v = first; v < end; ++v) {
        f32* out = to.pointer() + 3 * (v - first);
        for (u32 k = 0; k < 3; ++k) {
            const f32 value = scalarAt(from, v, k);
            // A non-null scale marks a position and needs an offset with it; normals pass null for
            // both.
            out[k] = scale ? (&offset->X)[k] + (&scale->X)[k] * value : normalised(from.Type, value);
        }
    }
}

} // namespace

CFloatComponents::CFloatComponents(const scene::IMeshBuffer* buffer) : m_buffer(buffer)
{
    const video::S3DVertexComponentArrays* arrays = buffer ? arraysOf(*buffer) : nullptr;
    if (!arrays)
        return;
    m_first = buffer->getVertexIndexStart();
    const u32 end = buffer->getVertexIndexEnd();
    // An empty or reversed range converts nothing; going on would make the unsigned end - first
    // wrap.
    if (end <= m_first)
        return;
    if (isQuantised(arrays->Position))
        convert(arrays->Position, m_first, end, &arrays->PositionScale, &arrays->PositionOffset, m_positions);
    if (isQuantised(arrays->Normal))
        convert(arrays->Normal, m_first, end, nullptr, nullptr, m_normals);
}

SAccessor CFloatComponents::current(const SAccessor& stored, const core::array<f32>& converted) const
{
    // Callers index by the buffer's own vertex numbers, so the base is moved back by the skipped
    // vertices: with m_first 10 it lies 120 bytes earlier and vertex 10 meets the first converted
    // float. The signed cast keeps the negative offset from wrapping.
    if (!converted.empty())
        return SAccessor{ video::EVCT_FLOAT, video::detail::rebased(converted.const_pointer(), -s64(m_first) * 12),
                          12 };
    // Not float and not converted, so there are no floats to offer.
    if (stored.Type != video::EVCT_FLOAT)
        return SAccessor{ video::EVCT_FLOAT, nullptr, 12 };
    return stored;
}

SAccessor CFloatComponents::positions() const
{
    const video::S3DVertexComponentArrays* arrays = m_buffer ? arraysOf(*m_buffer) : nullptr;
    return arrays ? current(arrays->Position, m_positions) : SAccessor{ video::EVCT_FLOAT, nullptr, 12 };
}

SAccessor CFloatComponents::normals() const
{
    const video::S3DVertexComponentArrays* arrays = m_buffer ? arraysOf(*m_buffer) : nullptr;
    return arrays ? current(arrays->Normal, m_normals) : SAccessor{ video::EVCT_FLOAT, nullptr, 12 };
}

} // namespace collada
} // namespace engine
