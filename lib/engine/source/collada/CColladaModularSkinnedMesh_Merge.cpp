// The merge of the chosen modules' first buffers: grouped by equal
// material, each group laid out as one interleaved block of the components
// any of its modules has (positions and normals only when they are to be
// stored), then the group's indices, each module's raised by the vertices
// of the modules before it.
#include "CColladaModularSkinnedMesh.h"

#include "CColladaMeshBufferRef.h"
#include "CColladaSkinnedMesh.h"
#include "CMeshBufferProxy.h"
#include "MemHint.h"
#include "collada/CMaterial.h"
#include "collada/IRootSceneNode.h"
#include "os/Printer.h"

#include <cstring>

namespace engine {
namespace scene {

namespace {

using collada::SAccessor;

// The file buffer a module's first buffer stands for, whose components the
// merge copies.
const video::S3DVertexComponentArrays& sourceArraysOf(CColladaSkinnedMesh& module)
{
    // Gives the function something to return by reference when arraysOf finds no arrays. It is
    // shared, so it must stay unchanged.
    static const video::S3DVertexComponentArrays none;
    const auto* proxy = static_cast<collada::CMeshBufferProxy*>(module.getMeshBuffer(0));
    const video::S3DVertexComponentArrays* arrays = collada::arraysOf(*proxy->getSource());
    return arrays ? *arrays : none;
}

} // namespace

// Paired with freeBlock: what comes from EngineAlloc goes back through EngineFree, so an override
// of one needs an override of the other.
u8* CColladaModularSkinnedMesh::allocateBlock(u32 bytes)
{
    return static_cast<u8*>(EngineAlloc(bytes, EMH_DEFAULT));
}

void CColladaModularSkinnedMesh::freeBlock(u8* block)
{
    EngineFree(block);
}

void CColladaModularSkinnedMesh::clearMergedBuffers()
{
    for (u32 b = 0; b < m_buffers.size(); ++b) {
        // Freed before the delete, because the group holds the only pointer to its block.
        freeBlock(m_buffers[b]->Block);
        delete m_buffers[b];
    }
    m_buffers.set_used(0);
    // Emptied along with the groups: groupModules adds one binding per group, and old ones left in
    // front would shift the rest.
    MaterialBindings.set_used(0);
}

s32 CColladaModularSkinnedMesh::updateBuffer(bool dynamic)
{
    clearMergedBuffers();
    groupModules();
    // The box depends on which modules remain, and grouping may have dropped one.
    m_boxDirty = true;
    // Stops at the first failure. If the second of three groups gets no block, the first is usable
    // and the other two keep a null Buffer, which getMeshBuffer and the prepare step allow for.
    for (u32 b = 0; b < m_buffers.size(); ++b)
        if (!mergeModules(*m_buffers[b], dynamic))
            return 1;
    return 0;
}

const video::SMaterial& CColladaModularSkinnedMesh::materialOf(collada::SMaterial* binding, IMeshBuffer& buffer) const
{
    // No binding, no root and no material of that id all lead to the buffer's own material.
    collada::CMaterial* material = binding && m_root ? m_root->findMaterial(binding->id.c_str()) : nullptr;
    if (!material)
        return buffer.getMaterial();
    // Called before Material is handed out, so that grouping compares the state it leaves behind.
    material->followImage();
    return material->Material;
}

// A module that would take its group past what 16-bit indices reach is
// refused.
void CColladaModularSkinnedMesh::groupModules()
{
    // Walking the slots in order keeps each group's Slots ascending, the order in which
    // mergeModules and skin both count vertices.
    for (u32 s = 0; s < m_modules.size(); ++s) {
        CColladaSkinnedMesh* module = m_modules[s];
        if (!module)
            continue;
        IMeshBuffer* first = module->getMeshBuffer(0);
        collada::SMaterial* binding = module->MaterialBindings.empty() ? nullptr : module->MaterialBindings[0];
        const video::SMaterial& material = materialOf(binding, *first);
        const u32 vertices = collada::vertexRangeOf(*first);
        SModularMeshBuffer* group = nullptr;
        // Stops at the first equal material. A new group is made only when none matches, so no two
        // groups share a material.
        for (u32 b = 0; b < m_buffers.size() && !group; ++b)
            if (m_buffers[b]->Material == material)
                group = m_buffers[b];
        // Exactly 65,536 vertices still fit, as the highest index is then 65535. A group of 60,000
        // takes 5,536 more but refuses 6,000. The test comes before a group is made, so a refused
        // module leaves no group without slots.
        if ((group ? group->VertexCount : 0) + vertices > MAX_MERGED_VERTICES) {
            os::Printer::log("Modular skin module refused: its buffer would pass 65,536 vertices",
                             getModuleName(s, u32(m_currentModules[s])), ELL_ERROR);
            // After the log, which needs the module id that dropModule resets to -1. The module
            // may be destroyed here, so first and material must not be used afterwards.
            dropModule(s);
            continue;
        }
        // Group and binding are added together, so MaterialBindings[i] belongs to merged buffer i.
        // The binding is that of the group's first module.
        if (!group) {
            group = new SModularMeshBuffer;
            group->Material = material;
            m_buffers.push_back(group);
            MaterialBindings.push_back(binding);
        }
        group->Slots.push_back(s);
        group->VertexCount += vertices;
    }
}

namespace {

// The merged layout: one offset per component (NoComponent when absent)
// and the vertex size.
enum E_MERGED_COMPONENT : u32
{
    // The order here is the order within a merged vertex; ComponentBytes and the initialiser of
    // present in mergeModules follow it and must change with it.
    EMC_POSITION,
    EMC_NORMAL,
    EMC_TEXCOORD0,
    EMC_TEXCOORD1,
    EMC_COLOR,
    EMC_EXTRA,
    EMC_COUNT
};

// Zero cannot mark an absent component, as it is the offset of the first present one.
constexpr u32 NoComponent = 0xFFFFFFFF;
// Three floats, two floats or four bytes each. All are multiples of 4, so every float in a merged
// vertex stays aligned.
constexpr u32 ComponentBytes[EMC_COUNT] = { 12, 12, 8, 8, 4, 4 };

bool hasBytes(const SAccessor& accessor)
{
    // Other element types count as absent, since copyBytes moves four raw bytes without converting
    // them.
    return accessor.Data && accessor.Type == video::EVCT_UNSIGNED_BYTE;
}

// Whether the source arrays have each component the merge copies.
void presentComponents(const video::S3DVertexComponentArrays& arrays, bool present[EMC_COUNT])
{
    // Flags are only ever raised, so calls for several modules add up to the union of their
    // components. Positions are left alone: the caller decides on them.
    present[EMC_NORMAL] = present[EMC_NORMAL] || arrays.Normal.Data;
    present[EMC_TEXCOORD0] = present[EMC_TEXCOORD0] || arrays.TexCoord[0].Accessor.Data;
    present[EMC_TEXCOORD1] = present[EMC_TEXCOORD1] || arrays.TexCoord[1].Accessor.Data;
    present[EMC_COLOR] = present[EMC_COLOR] || hasBytes(arrays.Color);
    present[EMC_EXTRA] = present[EMC_EXTRA] || hasBytes(arrays.Extra);
}

u32 layoutOf(const bool present[EMC_COUNT], u32 offsets[EMC_COUNT])
{
    // With only the first texture coordinates and the colour present, their offsets are 0 and 8
    // and the stride is 12. With position and normal as well they are 24 and 32, and the stride is
    // 36.
    u32 size = 0;
    for (u32 c = 0; c < EMC_COUNT; ++c) {
        offsets[c] = present[c] ? size : NoComponent;
        size += present[c] ? ComponentBytes[c] : 0;
    }
    return size;
}

SAccessor mergedAccessor(u8* block, u32 offset, u32 stride, u32 type)
{
    // Null data marks an absent component, though type and stride are still filled in.
    return SAccessor{ type, offset == NoComponent ? nullptr : block + offset, stride };
}

// Texture coordinates as floats, through the layer's scale and offset.
void copyCoords(const video::S3DVertexComponentArrays::STexCoords& from, u32 v, u8* to)
{
    if (!from.Accessor.Data)
        return;
    // Applied here because modules of one group may differ in scale and offset, while the merged
    // layer has one of each. With scale 0.5 and offset 0.25, a stored 1 becomes 0.75.
    const f32 coords[2] = { from.Offset.X + from.Scale.X * collada::scalarAt(from.Accessor, v, 0),
                            from.Offset.Y + from.Scale.Y * collada::scalarAt(from.Accessor, v, 1) };
    std::memcpy(to, coords, sizeof coords);
}

void copyBytes(const SAccessor& from, u32 v, u8* to)
{
    if (hasBytes(from))
        std::memcpy(to, collada::elementAt(from, v), 4);
}

} // namespace

bool CColladaModularSkinnedMesh::mergeModules(SModularMeshBuffer& merged, bool dynamic)
{
    // Layout: components that any module has.
    bool present[EMC_COUNT] = { !dynamic, false, false, false, false, false };
    u32 indexCount = 0;
    for (u32 k = 0; k < merged.Slots.size(); ++k) {
        CColladaSkinnedMesh& module = *m_modules[merged.Slots[k]];
        presentComponents(sourceArraysOf(module), present);
        indexCount += module.getMeshBuffer(0)->getIndexCount();
    }
    // In the dynamic case skinning writes normals to process memory, so the block needs no room
    // for them even if a module has some.
    present[EMC_NORMAL] = present[EMC_NORMAL] && !dynamic;
    u32 offsets[EMC_COUNT];
    const u32 stride = layoutOf(present, offsets);
    // Rounded up to a multiple of 4, as 62 would become 64, so the indices start aligned. With the
    // present component sizes the product already is one.
    const u32 vertexBytes = (stride * merged.VertexCount + 3) & ~3u;

    // The block: zeroed, so that what a module lacks is not left as found.
    merged.Capacity = vertexBytes + 2 * indexCount;
    // Two bytes per index: 60 bytes of vertices and 12 indices make 84.
    merged.Block = allocateBlock(merged.Capacity);
    if (!merged.Block)
        return false;
    std::memset(merged.Block, 0, merged.Capacity);
    u16* indices = reinterpret_cast<u16*>(merged.Block + vertexBytes);

    // Fill, module after module.
    u32 base = 0;
    for (u32 k = 0; k < merged.Slots.size(); ++k) {
        CColladaSkinnedMesh& module = *m_modules[merged.Slots[k]];
        const video::S3DVertexComponentArrays& from = sourceArraysOf(module);
        IMeshBuffer& first = *module.getMeshBuffer(0);
        const u32 start = first.getVertexIndexStart();
        const u32 end = start + collada::vertexRangeOf(first);
        for (u32 v = start; v < end; ++v) {
            // A module starting at vertex 20 with base 100 has its vertex 23 copied to merged
            // vertex 103.
            u8* vertex = merged.Block + (base + v - start) * stride;
            // Tests the group's layout; copyCoords and copyBytes then test this module's own data,
            // so a module without the component leaves the zeros in place.
            if (offsets[EMC_TEXCOORD0] != NoComponent)
                copyCoords(from.TexCoord[0], v, vertex + offsets[EMC_TEXCOORD0]);
            if (offsets[EMC_TEXCOORD1] != NoComponent)
                copyCoords(from.TexCoord[1], v, vertex + offsets[EMC_TEXCOORD1]);
            if (offsets[EMC_COLOR] != NoComponent)
                copyBytes(from.Color, v, vertex + offsets[EMC_COLOR]);
            if (offsets[EMC_EXTRA] != NoComponent)
                copyBytes(from.Extra, v, vertex + offsets[EMC_EXTRA]);
        }
        const u16* own = first.getIndices();
        // Moved like the vertices: index 23 of a module starting at 20 becomes 103 when base is
        // 100. The cast loses nothing while groupModules keeps the group within 65,536 vertices.
        for (u32 i = 0; i < first.getIndexCount(); ++i)
            *indices++ = u16(own[i] - start + base);
        base += end - start;
    }

    // The arrays over the block.
    video::S3DVertexComponentArrays arrays;
    arrays.Position = mergedAccessor(merged.Block, offsets[EMC_POSITION], stride, video::EVCT_FLOAT);
    arrays.Normal = mergedAccessor(merged.Block, offsets[EMC_NORMAL], stride, video::EVCT_FLOAT);
    arrays.TexCoord[0].Accessor = mergedAccessor(merged.Block, offsets[EMC_TEXCOORD0], stride, video::EVCT_FLOAT);
    arrays.TexCoord[1].Accessor = mergedAccessor(merged.Block, offsets[EMC_TEXCOORD1], stride, video::EVCT_FLOAT);
    arrays.Color = mergedAccessor(merged.Block, offsets[EMC_COLOR], stride, video::EVCT_UNSIGNED_BYTE);
    arrays.Extra = mergedAccessor(merged.Block, offsets[EMC_EXTRA], stride, video::EVCT_UNSIGNED_BYTE);
    // Slots[0] exists, since groupModules gives each group a slot as it makes it.
    IMeshBuffer& first = *m_modules[merged.Slots[0]]->getMeshBuffer(0);
    // Computed again because indices has moved past the last index by now.
    u16* allIndices = reinterpret_cast<u16*>(merged.Block + vertexBytes);
    merged.Buffer =
        new CColladaMeshBufferRef(first.getMaterial(), arrays, 0, merged.VertexCount, allIndices, indexCount, m_box);
    return true;
}

} // namespace scene
} // namespace engine
