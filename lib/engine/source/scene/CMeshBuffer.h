#pragma once
// The plain mesh buffer over one vertex type: a material, a vertex array,
// a 16-bit index array drawn as a triangle list, and a bounding box. The
// arrays are public so that builders fill them directly; whoever changes
// them after the driver bound the buffer calls setDirty.

#include "core/array.h"
#include "os/Printer.h"
#include "scene/IMeshBuffer.h"

#include <type_traits>

namespace engine {
namespace scene {

template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
    // 16-bit indices reach this many vertices.
    static constexpr u32 MaxVertexCount = 65536;

    E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override;
    const void* getVertices() const override { return Vertices.const_pointer(); }
    void* getVertices() override { return Vertices.pointer(); }
    u32 getVertexCount() const override { return Vertices.size(); }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Indices.const_pointer(); }
    u16* getIndices() override { return Indices.pointer(); }
    u32 getIndexCount() const override { return Indices.size(); }
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    // The box around every vertex; the point (0, 0, 0) without vertices.
    void recalculateBoundingBox() override;
    const core::vector3df& getPosition(u32 i) const override { return Vertices[i].Pos; }
    core::vector3df& getPosition(u32 i) override { return Vertices[i].Pos; }
    const core::vector3df& getNormal(u32 i) const override { return Vertices[i].Normal; }
    core::vector3df& getNormal(u32 i) override { return Vertices[i].Normal; }
    // The first texture coordinates whatever the layer.
    const core::vector2df& getTCoords(u32 i, u32 layer) const override
    {
        (void)layer;
        return Vertices[i].TCoords;
    }
    core::vector2df& getTCoords(u32 i, u32 layer) override
    {
        (void)layer;
        return Vertices[i].TCoords;
    }

    // Appends vertices of type T and indices counted from the first new
    // vertex; the box grows around the new positions (an empty buffer's
    // box starts at the first of them). Refused with a
    // warning when the buffer would pass MaxVertexCount vertices or an index
    // would point past the new vertices. The buffer's own vertex block is
    // ignored. Callers call setDirty when the buffer is already bound.
    void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) override;
    // Buffers are not merged into one another.
    void append(const IMeshBuffer* other) override { (void)other; }

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHintVertex; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHintIndex; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType) override;
    void setDirty(E_BUFFER_TYPE bufferType) override;
    u32 getChangedID_Vertex() const override { return ChangedIDVertex; }
    u32 getChangedID_Index() const override { return ChangedIDIndex; }

    u32 ChangedIDVertex = 1;
    u32 ChangedIDIndex = 1;
    E_HARDWARE_MAPPING MappingHintVertex = EHM_NEVER;
    E_HARDWARE_MAPPING MappingHintIndex = EHM_NEVER;
    video::SMaterial Material;
    core::array<T> Vertices;
    core::array<u16> Indices;
    core::aabbox3df BoundingBox;

private:
    bool acceptsAppend(u32 vertexCount, const u16* indices, u32 indexCount) const;
};

template <class T>
video::E_VERTEX_TYPE CMeshBuffer<T>::getVertexType() const
{
    if constexpr (std::is_same_v<T, video::S3DVertexTangents>)
        return video::EVT_TANGENTS;
    else if constexpr (std::is_same_v<T, video::S3DVertex2TCoords>)
        return video::EVT_2TCOORDS;
    else
        return video::EVT_STANDARD;
}

template <class T>
void CMeshBuffer<T>::recalculateBoundingBox()
{
    if (Vertices.empty()) {
        BoundingBox.reset(0.0f, 0.0f, 0.0f);
        return;
    }
    BoundingBox.reset(Vertices[0].Pos);
    for (u32 i = 1; i < Vertices.size(); ++i)
        BoundingBox.addInternalPoint(Vertices[i].Pos);
}

template <class T>
bool CMeshBuffer<T>::acceptsAppend(u32 vertexCount, const u16* indices, u32 indexCount) const
{
    // The vertex array is public and may already hold more than the limit.
    if (Vertices.size() > MaxVertexCount || vertexCount > MaxVertexCount - Vertices.size()) {
        os::Printer::log("Mesh buffer refused geometry beyond 65536 vertices", ELL_WARNING);
        return false;
    }
    for (u32 i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            os::Printer::log("Mesh buffer refused an index past the appended vertices", ELL_WARNING);
            return false;
        }
    }
    return true;
}

template <class T>
void CMeshBuffer<T>::append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount)
{
    if (vertices == Vertices.const_pointer() || (vertexCount && !vertices) || (indexCount && !indices))
        return;
    if (!acceptsAppend(vertexCount, indices, indexCount))
        return;
    const u32 first = Vertices.size();
    const T* source = static_cast<const T*>(vertices);
    // An empty buffer's box says nothing yet: it starts at the first vertex.
    if (first == 0 && vertexCount > 0)
        BoundingBox.reset(source[0].Pos);
    for (u32 i = 0; i < vertexCount; ++i) {
        Vertices.push_back(source[i]);
        BoundingBox.addInternalPoint(source[i].Pos);
    }
    for (u32 i = 0; i < indexCount; ++i)
        Indices.push_back(u16(indices[i] + first));
    Vertices.set_sorted(false);
    Indices.set_sorted(false);
}

template <class T>
void CMeshBuffer<T>::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType)
{
    if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
        MappingHintVertex = hint;
    if (bufferType == EBT_INDEX || bufferType == EBT_VERTEX_AND_INDEX)
        MappingHintIndex = hint;
}

template <class T>
void CMeshBuffer<T>::setDirty(E_BUFFER_TYPE bufferType)
{
    if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
        ++ChangedIDVertex;
    if (bufferType == EBT_INDEX || bufferType == EBT_VERTEX_AND_INDEX)
        ++ChangedIDIndex;
}

using SMeshBuffer = CMeshBuffer<video::S3DVertex>;
using SMeshBufferLightMap = CMeshBuffer<video::S3DVertex2TCoords>;
using SMeshBufferTangents = CMeshBuffer<video::S3DVertexTangents>;

} // namespace scene
} // namespace engine
