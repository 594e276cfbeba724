#pragma once
// One buffer of a scene-file mesh: describes the vertex streams and the
// index list inside the loaded block and hands them to the driver as they
// are (16-bit indices, quantised components with their scale and offset).
// Nothing is copied. Its own material is the engine default; nodes draw it
// only with read-only materials.

#include "CComponentArrayBuffer.h"
#include "TChangeTrackedBuffer.h"
#include "collada/ColladaRecords.h"

namespace engine {
namespace scene {

class CColladaMeshBuffer : public TChangeTrackedBuffer<collada::CComponentArrayBuffer>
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
    u32 getVertexCount() const override;
    u32 getVertexIndexStart() const override { return u32(m_record->firstVertex); }
    u32 getVertexIndexEnd() const override { return u32(m_record->lastVertex) + 1; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return m_record->indices.get(); }
    u16* getIndices() override { return m_record->indices.get(); }
    u32 getIndexCount() const override { return u32(m_record->indexCount); }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }

    // Position i as stored, whatever its type. The const form answers a
    // shared zero vector for positions that are not floats (a reference
    // cannot be null); getFloatPosition tells the two apart.
    using CComponentArrayBuffer::getPosition;
    const core::vector3df& getPosition(u32 i) const override;
    // Position i when positions are floats, else null.
    const core::vector3df* getFloatPosition(u32 i) const;
    // Texture coordinates 0 whatever the layer: file buffers keep one set
    // for both.
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;

    const collada::SMeshBuffer& getRecord() const { return *m_record; }

private:
    video::SMaterial m_material;
    const collada::SMeshBuffer* m_record;
    const collada::SMesh* m_mesh;
    core::aabbox3df m_box;
};

} // namespace scene
} // namespace engine
