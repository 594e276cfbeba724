#pragma once
// Collects the vertices the engine handler produces for one material and
// draws them with one driver call when the material or the primitive type
// changes, when the arrays are full, or on request (end of frame, a host
// display callback, a mask boundary, a glyph atlas about to be rewritten).
// Strips are chained with degenerate joining triangles. Before each draw the
// glyph atlases of the player context are uploaded, so that text queued
// earlier shows the glyphs it was queued with.
//
// Indices are 16-bit and relative to the batch's first vertex: a batch never
// holds more than 65,536 vertices (a longer draw is queued in pieces).

#include "engine_render/VertexArrays.h"

#include "scene/EPrimitiveTypes.h"
#include "video/SMaterial.h"

namespace engine {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace engine

namespace swfplayer {

class player_context;

class BufferedRenderer
{
public:
    // Mode that keeps drawn vertices in the arrays (the next batch starts
    // after them); any other mode empties them after each draw.
    static constexpr int KEEP_VERTICES = 1;
    static constexpr int INITIAL_CAPACITY = 1024;
    // Vertices one batch addresses with 16-bit indices.
    static constexpr int MAX_BATCH_VERTICES = 65536;

    explicit BufferedRenderer(engine::video::IVideoDriver* driver);
    BufferedRenderer(const BufferedRenderer&) = delete;
    BufferedRenderer& operator=(const BufferedRenderer&) = delete;

    // Appends n vertices of the position, first texture-coordinate and
    // colour arrays that arrays describes (floats x, y, z; floats u, v;
    // bytes r, g, b, a). The second count is not used.
    void queueBuffer(const engine::video::S3DVertexComponentArrays& arrays, int n, int secondCount,
                     engine::scene::E_PRIMITIVE_TYPE type);
    // The material of what is queued next; culling is switched off on it.
    void setMaterial(engine::video::SMaterial& material);
    void flush();

    // Drops what is pending without drawing (a new frame).
    void discard() { m_base = m_count = 0; }
    void setWireFrame(bool on) { m_wire_frame = on; }
    void setContext(player_context* context) { m_context = context; }
    // Flushes, stores the mode, and replaces the arrays when capacity is
    // larger than the current one.
    void setBufferCapacity(int mode, int capacity);

    int getVertexCount() const { return m_count; }
    int getCapacity() const { return m_arrays.capacity(); }
    const engine::video::SMaterial& getBatchMaterial() const { return m_batch_material; }

private:
    // One piece of at most MAX_BATCH_VERTICES - 2 vertices from first on.
    void queueRange(const engine::video::S3DVertexComponentArrays& arrays, int first, int n,
                    engine::scene::E_PRIMITIVE_TYPE type);
    void appendVertex(const engine::video::S3DVertexComponentArrays& arrays, int index);
    void appendCopy(int from);

    int m_mode = 0;
    bool m_wire_frame = false;
    int m_base = 0;
    int m_count = 0;
    engine::scene::E_PRIMITIVE_TYPE m_primitive_type = engine::scene::EPT_POINTS;
    VertexArrays m_arrays;
    engine::video::SMaterial m_batch_material;
    engine::video::IVideoDriver* m_driver;
    player_context* m_context = nullptr;
};

} // namespace swfplayer
