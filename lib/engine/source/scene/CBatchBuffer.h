#pragma once
// A mesh buffer into which the geometry of many draws is merged: one
// material, one block of packed vertices laid out for that material, and one
// block of 16-bit indices that always forms a triangle list.
//
// Geometry enters already transformed: positions by the driver's world
// matrix, normals by its rotation part, texture coordinates by the texture
// matrices, quantised input decoded, vertex colours resolved against the
// material, strips and fans turned into lists. So a whole batch draws with
// the view matrix alone, in one call. The driver keeps one as its dynamic
// batch; batch meshes keep deep copies, which may quantise themselves.
//
// The blocks are either owned (new[]) or borrowed. The appending calls that
// the driver uses check no capacity: it reserves room first. The mesh-buffer
// append slots, open to any caller, check it and refuse what does not fit.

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
    // The most vertices 16-bit indices can address.
    static constexpr u32 MaxVertices = 0x10000;

    // Where the indices are; swapped in and out whole by batched nodes that
    // draw a buffer with other index lists for a while.
    struct SIndexBlock
    {
        u16* Begin = nullptr;
        u16* End = nullptr;
        u16* Limit = nullptr;
        bool Own = false;
    };

    explicit CBatchBuffer(video::IVideoDriver* driver);
    // A deep copy for keeping: material, layout and the used vertices and
    // indices, in blocks of its own.
    explicit CBatchBuffer(const CBatchBuffer* source);
    ~CBatchBuffer() override;
    CBatchBuffer(const CBatchBuffer&) = delete;
    CBatchBuffer& operator=(const CBatchBuffer&) = delete;

    // The components a batch of this material carries: the position, the
    // renderer's attributes, the normal when lit, no colour when lit without
    // colour material, and only the texture units that have a texture.
    static u32 getMaterialVertexMask(video::IVideoDriver* driver, const video::SMaterial& material);
    // The triangle-list indices that primitiveCount primitives of type take
    // (0 for types that are not triangles).
    static u32 getTriangleIndexCount(E_PRIMITIVE_TYPE type, u32 primitiveCount);

    // Stores the mask and lays the components out for it over the vertex
    // block; data already in the block is not moved.
    void commitMaterialChanges(u32 mask);
    u32 getComponentMask() const { return ComponentMask; }
    u32 getVertexSize() const { return Vertices.Position.Stride; }

    // Replaces the vertex block: storage when given; else with own, a block
    // of capacityBytes (the current one when it is owned and just that
    // large); else none. A replaced owned block is freed. With keep the used
    // bytes and the component offsets carry over to the new block (the end
    // limited to its capacity); without, the block starts empty.
    void setVertexBuffer(void* storage, u32 capacityBytes, bool own, bool keep);
    // The same for the indices; the capacity is rounded up to whole indices.
    void setIndexBuffer(void* storage, u32 capacityBytes, bool own, bool keep);
    u32 getVertexCapacityBytes() const { return u32(VertexLimit - VertexBegin); }
    u32 getVertexBytes() const { return u32(VertexEnd - VertexBegin); }
    u32 getFreeVertexBytes() const { return u32(VertexLimit - VertexEnd); }
    u32 getIndexCapacity() const { return u32(IndexBlock.Limit - IndexBlock.Begin); }
    u32 getIndexCapacityBytes() const { return getIndexCapacity() * 2; }
    u32 getFreeIndexCount() const { return u32(IndexBlock.Limit - IndexBlock.End); }
    u8* getVertexBlock() const { return VertexBegin; }
    // Drops the contents and keeps the blocks and the layout.
    void clear();

    const SIndexBlock& getIndexBlock() const { return IndexBlock; }
    // Points the indices elsewhere without freeing anything.
    void setIndexBlock(const SIndexBlock& block) { IndexBlock = block; }

    // Converts source vertices [start, end) behind the last vertex with the
    // buffer's own material; returns the index of the first of them.
    // Nothing happens without a vertex block.
    u32 append(const video::S3DVertexComponentArrays& source, u16 start, u16 end);
    // Appends primitiveCount primitives of type as triangles, each index
    // moved by (vertex count - vertexStart): called before the matching
    // vertices are appended. Returns where the new indices begin; types
    // other than lists, strips and fans append nothing, and so do indices
    // that would leave the 16-bit range (logged).
    u32 append(const u16* indices, u16 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE type);

    // Converts source vertices [start, end) into the layout at destination
    // (inside the vertex block), writing only the components in both mask
    // and the buffer's mask; the others stay as they are. The material
    // resolves colours and texture matrices: the buffer's own means the
    // driver's current texture matrices, another its layer matrices, none
    // the identity (and the buffer's own for colours).
    void overwrite(const video::S3DVertexComponentArrays& source, u16 start, u16 end, u8* destination, u32 mask,
                   const video::SMaterial* material);
    // Writes the triangles of count source indices (lists: count indices;
    // strips: count - 2 triangles; fans: count / 3 triangles), each index
    // moved by base, and returns the number of indices written. 0, with an
    // error logged, when a result leaves the 16-bit range; other primitive
    // types write nothing.
    static u32 overwrite(const u16* source, s32 base, u32 count, E_PRIMITIVE_TYPE type, u16* destination);

    // The box of vertices [first, end): the zero box for an empty range,
    // nothing at all without a vertex block.
    void getBoundingBox(u32 first, u32 end, core::aabbox3df& box) const;

    // Re-lays the vertices compactly: positions as 16-bit steps between
    // their extremes (or floats), normals as 16- or 8-bit fractions,
    // texture coordinates as 16-bit steps; the steps and centres go into
    // the description. The mask stays; the block becomes owned.
    void quantizeComponents(bool normals16, bool positions);

    E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Vertices; }
    void* getVertices() override { return &Vertices; }
    u32 getVertexCount() const override;
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return IndexBlock.Begin; }
    u16* getIndices() override { return IndexBlock.Begin; }
    u32 getIndexCount() const override { return u32(IndexBlock.End - IndexBlock.Begin); }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void recalculateBoundingBox() override { getBoundingBox(0, getVertexCount(), Box); }
    // Components that are not stored as floats answer a scratch vector.
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;
    // vertices points at an S3DVertexComponentArrays; the largest multiple
    // of 3 of the indices is taken as a triangle list.
    void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) override;
    void append(const IMeshBuffer* other) override;
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_NEVER; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType) override;
    void setDirty(E_BUFFER_TYPE bufferType) override;
    u32 getChangedID_Vertex() const override { return ChangedVertex; }
    u32 getChangedID_Index() const override { return 0; }

private:
    void resetDescription();
    void layOut(u32 mask);
    u8* componentAddress(const video::S3DVertexComponentArrays::SAccessor& accessor, u32 i) const;
    // Appends a triangle list of a component description, checking room.
    void appendChecked(const video::S3DVertexComponentArrays& source, u32 vertexCount, const u16* indices,
                       u32 indexCount);

    video::IVideoDriver* Driver;
    video::SMaterial Material;
    video::S3DVertexComponentArrays Vertices;
    u32 ComponentMask = 1;
    core::aabbox3df Box;
    u8* VertexBegin = nullptr;
    u8* VertexEnd = nullptr;
    u8* VertexLimit = nullptr;
    SIndexBlock IndexBlock;
    bool OwnVertices = false;
    u32 ChangedVertex = 0;
    E_HARDWARE_MAPPING MappingHint = EHM_NEVER;
};

} // namespace scene
} // namespace engine
