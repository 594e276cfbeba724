/*
 * Gathers successive draws into shared vertex arrays so that many small shapes reach the driver as
 * one indexed draw. Pending vertices lie between m_base and m_count: queueBuffer splits long
 * input, queueRange makes room and appends, and flush draws the range. A change of material or
 * primitive type also ends the batch, so setMaterial has to come before the vertices it applies
 * to.
 */
#include "engine_render/BufferedRenderer.h"

#include "swfplayer/texture_cache.h"

#include "video/IVideoDriver.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace swfplayer {

using namespace engine;

namespace {

constexpr int COLOR_BYTES = VertexArrays::COLOR_BYTES;
// The two joining copies a strip adds.
constexpr int JOINS = 2;
// Longest piece of one draw: even, so that a strip piece keeps its winding;
// a multiple of 3 for lists.
constexpr int STRIP_PIECE = BufferedRenderer::MAX_BATCH_VERTICES - JOINS;
// 65534 / 3 * 3 gives 65532 vertices, so no triangle of a list is split between pieces.
constexpr int LIST_PIECE = (STRIP_PIECE / 3) * 3;

} // namespace

BufferedRenderer::BufferedRenderer(video::IVideoDriver* driver) : m_driver(driver)
{
    m_arrays.allocate(INITIAL_CAPACITY);
}

void BufferedRenderer::setBufferCapacity(int mode, int capacity)
{
    // Pending vertices must be drawn first, because allocate frees the arrays that hold them.
    flush();
    m_mode = mode;
    if (capacity <= m_arrays.capacity())
        return;
    m_arrays.allocate(capacity);
    // Under KEEP_VERTICES the flush left both marks past the drawn vertices, while the new arrays
    // are filled from the start.
    discard();
}

void BufferedRenderer::queueBuffer(const video::S3DVertexComponentArrays& arrays, int n, int /*secondCount*/,
                                   scene::E_PRIMITIVE_TYPE type)
{
    if (n <= 0)
        return;
    const bool strip = type == scene::EPT_TRIANGLE_STRIP;
    const int piece = strip ? STRIP_PIECE : LIST_PIECE;
    // Strip pieces overlap by two vertices so that no triangle is lost.
    const int step = strip ? piece - 2 : piece;
    // A strip of 100000 vertices becomes a piece of 65534 from 0 and one of 34468 from 65532.
    for (int first = 0;; first += step) {
        const int count = std::min(piece, n - first);
        queueRange(arrays, first, count, type);
        if (first + count >= n)
            break;
    }
}

void BufferedRenderer::queueRange(const video::S3DVertexComponentArrays& arrays, int first, int n,
                                  scene::E_PRIMITIVE_TYPE type)
{
    if (m_arrays.capacity() <= m_count + n + JOINS || type != m_primitive_type ||
        m_count - m_base + n + JOINS > MAX_BATCH_VERTICES)
        flush();
    // Whenever this test holds, the one above has already flushed, so replacing the arrays loses
    // no pending vertex. In KEEP_VERTICES mode m_count is still above zero after that flush and
    // has to be part of the new size.
    if (m_arrays.capacity() < m_count + n + JOINS)
        m_arrays.allocate(m_count + n + JOINS);
    m_primitive_type = type;

    const bool strip = type == scene::EPT_TRIANGLE_STRIP;
    // Each strip ends with a copy of its last vertex, and a following one starts with its first
    // vertex twice. Two strips of four thus fill 0 to 4 and 5 to 10, and the triangles across the
    // join have no area.
    if (strip && m_count > m_base)
        appendVertex(arrays, first);
    for (int i = 0; i < n; ++i)
        appendVertex(arrays, first + i);
    if (strip)
        appendCopy(m_count - 1);
    assert(m_count - m_base <= MAX_BATCH_VERTICES && m_count <= m_arrays.capacity());
}

void BufferedRenderer::appendVertex(const video::S3DVertexComponentArrays& arrays, int index)
{
    const auto* position = static_cast<const char*>(arrays.Position.Data) + size_t(index) * arrays.Position.Stride;
    const video::S3DVertexComponentArrays::SAccessor& uv = arrays.TexCoord[0].Accessor;
    const auto* tex_coord = static_cast<const char*>(uv.Data) + size_t(index) * uv.Stride;
    const auto* color = static_cast<const char*>(arrays.Color.Data) + size_t(index) * arrays.Color.Stride;
    std::memcpy(&m_arrays.positions[m_count], position, sizeof(core::vector3df));
    std::memcpy(&m_arrays.tex_coords[m_count], tex_coord, sizeof(core::vector2df));
    std::memcpy(&m_arrays.colors[m_count * COLOR_BYTES], color, COLOR_BYTES);
    // Relative to m_base because flush passes the driver arrays that start there; the batch limit
    // makes 65535 the highest index.
    m_arrays.indices[m_count] = static_cast<unsigned short>(m_count - m_base);
    ++m_count;
}

void BufferedRenderer::appendCopy(int from)
{
    m_arrays.positions[m_count] = m_arrays.positions[from];
    m_arrays.tex_coords[m_count] = m_arrays.tex_coords[from];
    std::memcpy(&m_arrays.colors[m_count * COLOR_BYTES], &m_arrays.colors[from * COLOR_BYTES], COLOR_BYTES);
    m_arrays.indices[m_count] = static_cast<unsigned short>(m_count - m_base);
    ++m_count;
}

void BufferedRenderer::setMaterial(video::SMaterial& material)
{
    material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    material.updateHashValue();
    m_batch_material.updateHashValue();
    // The flush must precede the assignment, since the queued vertices belong to the old material.
    // That one may have been edited by a wire-frame flush, hence its refreshed hash.
    if (material != m_batch_material)
        flush();
    m_batch_material = material;
}

void BufferedRenderer::flush()
{
    if (m_count > m_base) {
        texture_cache::unlock_all(m_context);
        const u32 n = u32(m_count - m_base);
        // The closing copy counts too: a lone strip of four vertices has n = 5 and draws three
        // triangles, the last one empty.
        const u32 primitives = m_primitive_type == scene::EPT_TRIANGLE_STRIP ? n - 2 : n / 3;
        if (m_wire_frame) {
            m_driver->setColorMask(true, true, true, true);
            m_batch_material.setMaterialType(video::EMT_SOLID);
            m_batch_material.setFlag(video::EMF_ZBUFFER, false);
            m_batch_material.setTexture(0, nullptr);
            m_batch_material.setFlag(video::EMF_WIREFRAME, true);
        }
        const video::S3DVertexComponentArrays arrays = m_arrays.describe(m_base);
        m_driver->setMaterial(m_batch_material);
        m_driver->drawVertexPrimitiveList(&arrays, &m_arrays.indices[m_base], 0, n, primitives,
                                          video::EVT_COMPONENT_ARRAYS, m_primitive_type, video::EIT_16BIT, nullptr);
    }
    if (m_mode == KEEP_VERTICES)
        m_base = m_count;
    else
        m_count = 0;
}

} // namespace swfplayer
