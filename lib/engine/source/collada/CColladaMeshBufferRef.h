#pragma once
// A mesh buffer over memory that belongs to someone else: the material,
// the vertex data the arrays point into and the 16-bit indices stay its
// owner's (the merged buffers of a modular skin). Its vertices are skinned
// for every draw, so it is marked dynamic.

#include "CComponentArrayBuffer.h"
#include "TChangeTrackedBuffer.h"

namespace engine {
namespace scene {

class CColladaMeshBufferRef : public TChangeTrackedBuffer<collada::CComponentArrayBuffer>
{
public:
    // The arrays are copied, the rest referenced.
    CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
                          u32 vertexEnd, u16* indices, u32 indexCount, const core::aabbox3df& box);

    E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return *m_material; }
    const video::SMaterial& getMaterial() const override { return *m_material; }
    u32 getVertexCount() const override { return m_vertexEnd - m_vertexStart; }
    u32 getVertexIndexStart() const override { return m_vertexStart; }
    u32 getVertexIndexEnd() const override { return m_vertexEnd; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return m_indices; }
    u16* getIndices() override { return m_indices; }
    u32 getIndexCount() const override { return m_indexCount; }
    const core::aabbox3df& getBoundingBox() const override { return *m_box; }

private:
    video::SMaterial* m_material;
    u32 m_vertexStart;
    u32 m_vertexEnd;
    u16* m_indices;
    u32 m_indexCount;
    const core::aabbox3df* m_box;
};

} // namespace scene
} // namespace engine
