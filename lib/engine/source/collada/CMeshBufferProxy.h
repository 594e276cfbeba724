#pragma once
// A mesh buffer that stands for another one: it shares the source's
// indices, material and primitive type but has vertex arrays of its own,
// whose positions and normals the owning mesh points at run-time memory
// while it computes the buffer (a blend, a skin). The source is not
// grabbed: the creating mesh keeps it alive. Its vertices change every
// frame, so it is marked dynamic.

#include "CComponentArrayBuffer.h"

namespace engine {
namespace collada {

class CMeshBufferProxy : public CComponentArrayBuffer
{
public:
    // The arrays start as a copy of the source's; box belongs to the mesh.
    CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box);

    scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return m_source->getPrimitiveType(); }
    video::SMaterial& getMaterial() override { return m_source->getMaterial(); }
    const video::SMaterial& getMaterial() const override { return m_source->getMaterial(); }
    u32 getVertexCount() const override { return m_source->getVertexCount(); }
    u32 getVertexIndexStart() const override { return m_source->getVertexIndexStart(); }
    u32 getVertexIndexEnd() const override { return m_source->getVertexIndexEnd(); }
    video::E_INDEX_TYPE getIndexType() const override { return m_source->getIndexType(); }
    const u16* getIndices() const override { return m_source->getIndices(); }
    u16* getIndices() override { return m_source->getIndices(); }
    u32 getIndexCount() const override { return m_source->getIndexCount(); }
    const core::aabbox3df& getBoundingBox() const override { return *m_box; }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override;
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override;
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE bufferType) override;
    void setDirty(scene::E_BUFFER_TYPE bufferType) override;
    u32 getChangedID_Vertex() const override { return m_source->getChangedID_Vertex(); }
    u32 getChangedID_Index() const override { return m_source->getChangedID_Index(); }

    scene::IMeshBuffer* getSource() const { return m_source; }
    // No position or normal data: nothing is computed into the proxy.
    void clearComputedData();

private:
    scene::IMeshBuffer* m_source;
    const core::aabbox3df* m_box;
};

} // namespace collada
} // namespace engine
