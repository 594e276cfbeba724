#pragma once
// The part shared by the scene-file mesh buffers described by component
// arrays of their own (file buffers, proxies of them, merged modular
// buffers): components read through the arrays, every texture-coordinate
// layer included. Their boxes and geometry belong to the file or to
// another buffer, so nothing is appended or recomputed.

#include "scene/IMeshBuffer.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace collada {

class CComponentArrayBuffer : public scene::IMeshBuffer
{
public:
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &m_vertices; }
    void* getVertices() override { return &m_vertices; }
    void setBoundingBox(const core::aabbox3df&) override { }
    void recalculateBoundingBox() override { }
    void append(const void*, u32, const u16*, u32) override { }
    void append(const IMeshBuffer*) override { }
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    // Texture coordinates of the layer asked for.
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;

    video::S3DVertexComponentArrays& getArrays() { return m_vertices; }
    const video::S3DVertexComponentArrays& getArrays() const { return m_vertices; }

protected:
    video::S3DVertexComponentArrays m_vertices;
};

} // namespace collada
} // namespace engine
