#pragma once
// One buffer of a scene-file mesh: describes the vertex streams and the
// index list inside the loaded block and hands them to the driver as they
// are (16-bit indices, quantised components with their scale and offset).
// Nothing is copied. Its own material is the engine default; nodes draw it
// only with read-only materials.

#include "SBufferChanges.h"
#include "collada/ColladaRecords.h"
#include "scene/IMeshBuffer.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace scene {

class CColladaMeshBuffer : public IMeshBuffer
{
public:
    // The record must pass findFault.
    CColladaMeshBuffer(const collada::SMeshBuffer& record, const collada::SMesh& mesh);

    // Why the records of a buffer do not hold together (an unknown
    // primitive or component type, an index outside the buffer's vertex
    // range, a range beyond a stream), or null when they do. The block
    // checks have already placed every byte inside the block.
    static const c8* findFault(const collada::SMeshBuffer& record, const collada::SMesh& mesh);

    E_PRIMITIVE_TYPE getPrimitiveType() const override;
    video::SMaterial& getMaterial() override { return m_material; }
    const video::SMaterial& getMaterial() const override { return m_material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &m_vertices; }
    void* getVertices() override { return &m_vertices; }
    u32 getVertexCount() const override;
    u32 getVertexIndexStart() const override { return u32(m_record->firstVertex); }
    u32 getVertexIndexEnd() const override { return u32(m_record->lastVertex) + 1; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return m_record->indices.get(); }
    u16* getIndices() override { return m_record->indices.get(); }
    u32 getIndexCount() const override { return u32(m_record->indexCount); }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    // The box and the geometry belong to the file.
    void setBoundingBox(const core::aabbox3df&) override { }
    void recalculateBoundingBox() override { }
    void append(const void*, u32, const u16*, u32) override { }
    void append(const IMeshBuffer*) override { }

    // Position i as stored, whatever its type. The const form answers a
    // shared zero vector for positions that are not floats (a reference
    // cannot be null); getFloatPosition tells the two apart.
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    // Position i when positions are floats, else null.
    const core::vector3df* getFloatPosition(u32 i) const;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    // Texture coordinates 0 whatever the layer: file buffers keep one set
    // for both.
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return m_changes.VertexHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return m_changes.IndexHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType) override
    {
        m_changes.setHint(hint, bufferType);
    }
    void setDirty(E_BUFFER_TYPE bufferType) override { m_changes.markChanged(bufferType); }
    u32 getChangedID_Vertex() const override { return m_changes.VertexChanges; }
    u32 getChangedID_Index() const override { return m_changes.IndexChanges; }

    const collada::SMeshBuffer& getRecord() const { return *m_record; }

private:
    video::SMaterial m_material;
    video::S3DVertexComponentArrays m_vertices;
    const collada::SMeshBuffer* m_record;
    const collada::SMesh* m_mesh;
    core::aabbox3df m_box;
    SBufferChanges m_changes;
};

} // namespace scene
} // namespace engine
