#pragma once
// A mesh buffer into which many draws of one material are merged: one block
// of vertices in the packed layout the material needs and one block of
// 16-bit indices that always form a triangle list. Geometry enters already
// transformed (positions by the driver's world matrix, normals by its
// rotation, texture coordinates by the texture matrices, quantised input
// decoded, colours resolved against the material, strips and fans turned
// into lists), so a whole buffer draws with one matrix and one draw call.
//
// Packed layout of a component mask: position (3 f32) at offset 0, then when
// present normal (3 f32), colour (4 bytes), texture unit 0 and 1 (2 f32
// each). The buffer checks no capacity: callers reserve room first.

#include "core/aabbox3d.h"
#include "scene/IMeshBuffer.h"
#include "video/S3DVertexComponentArrays.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace scene {

class CBatchBuffer : public IMeshBuffer
{
public:
    explicit CBatchBuffer(video::IVideoDriver* driver);
    // A deep copy that owns blocks holding exactly the source's geometry.
    explicit CBatchBuffer(const CBatchBuffer* source);
    ~CBatchBuffer() override;
    CBatchBuffer(const CBatchBuffer&) = delete;
    CBatchBuffer& operator=(const CBatchBuffer&) = delete;

    // The components a material needs: its renderer's mask, normals added
    // and colours removed for lighting without colour material, texture
    // units without a texture removed.
    static u32 getMaterialVertexMask(video::IVideoDriver* driver, const video::SMaterial& material);

    // Stores the mask and lays the descriptors out for it; data already in
    // the block is not moved.
    void commitMaterialChanges(u32 mask);
    u32 getComponentMask() const { return Mask; }
    u32 getVertexSize() const { return VertexSize; }

    // Lends (own false) or gives the buffer a block; without storage and
    // with own set a block of capacityBytes is allocated (kept when the
    // owned one already has that capacity). keep retains the contents'
    // extent, else the block starts empty.
    void setVertexBuffer(void* storage, u32 capacityBytes, bool own, bool keep);
    void setIndexBuffer(void* storage, u32 capacityBytes, bool own, bool keep);
    u8* getVertexBlock() const { return VertexBegin; }
    u32 getVertexCapacityBytes() const { return u32(VertexLimit - VertexBegin); }
    u32 getFreeVertexBytes() const { return u32(VertexLimit - VertexEnd); }
    u32 getIndexCapacityBytes() const { return u32(IndexLimit - IndexBegin) * 2; }
    u32 getFreeIndexCount() const { return u32(IndexLimit - IndexEnd); }
    // Drops the contents, keeping the blocks.
    void clear();

    // Source vertices start .. end - 1 converted after the last vertex;
    // returns the first one's index.
    u32 append(const video::S3DVertexComponentArrays& source, u16 start, u16 end);
    // Primitives turned into triangles after the last index, re-based so
    // that vertexStart maps to the next vertex appended; returns where they
    // begin. Types other than lists, strips and fans append nothing.
    u32 append(const u16* indices, u16 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE type);

    // Converts vertices into this buffer's layout at destination, writing
    // the components in both masks. material null: no colour-material
    // switch and identity texture matrices.
    void overwrite(const video::S3DVertexComponentArrays& source, u16 start, u16 end, u8* destination,
                   u32 mask, const video::SMaterial* material);
    // Writes triangles of source + base; returns the indices written.
    static u32 overwrite(const u16* source, s32 base, u32 count, E_PRIMITIVE_TYPE type, u16* destination);
    // The number of triangle-list indices a draw of these primitives takes.
    static u32 getTriangleIndexCount(E_PRIMITIVE_TYPE type, u32 primitiveCount);

    // The box of vertices first .. end - 1; zero for an empty range.
    void getBoundingBox(u32 first, u32 end, core::aabbox3df& box) const;

    E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    u32 getVertexCount() const override;
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return IndexBegin; }
    u16* getIndices() override { return IndexBegin; }
    u32 getIndexCount() const override { return u32(IndexEnd - IndexBegin); }
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void recalculateBoundingBox() override { getBoundingBox(0, getVertexCount(), BoundingBox); }
    // Components that are not float answer a shared zero value.
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;
    void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) override;
    void append(const IMeshBuffer* other) override;
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_NEVER; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType) override;
    void setDirty(E_BUFFER_TYPE bufferType) override;
    u32 getChangedID_Vertex() const override { return ChangedID; }
    u32 getChangedID_Index() const override { return 0; }

private:
    void setFloatDescription();
    void layOut(u8* base);
    void* componentAddress(const video::S3DVertexComponentArrays::SAccessor& accessor, u32 i) const;
    void appendTriangleList(const u16* indices, u32 indexCount);

    video::IVideoDriver* Driver;
    video::SMaterial Material;
    video::S3DVertexComponentArrays Arrays;
    u32 Mask = 1;
    u32 VertexSize = 12;
    core::aabbox3df BoundingBox;
    u8* VertexBegin = nullptr;
    u8* VertexEnd = nullptr;
    u8* VertexLimit = nullptr;
    u16* IndexBegin = nullptr;
    u16* IndexEnd = nullptr;
    u16* IndexLimit = nullptr;
    bool OwnsVertices = false;
    bool OwnsIndices = false;
    u32 ChangedID = 0;
    E_HARDWARE_MAPPING MappingHint = EHM_NEVER;
};

} // namespace scene
} // namespace engine
