// Slots, modules and their names, and the prepare and skin steps; the merge
// of the modules' buffers is in CColladaModularSkinnedMesh_Merge.cpp.
#include "CColladaModularSkinnedMesh.h"

#include "CColladaMeshBufferRef.h"
#include "CColladaSkinnedMesh.h"
#include "CMeshBufferProxy.h"
#include "collada/IRootSceneNode.h"
#include "os/Printer.h"
#include "video/IMaterialRenderer.h"

#include <cstring>

namespace engine {
namespace scene {

namespace {

// Slots beyond the categories hold no module; a file may ask for a few.
const s32 MaxAdditionalSlots = 64;

} // namespace

// Block is not freed here: clearMergedBuffers passes it to freeBlock, a virtual of the mesh,
// before it deletes the group.
CColladaModularSkinnedMesh::SModularMeshBuffer::~SModularMeshBuffer()
{
    if (Buffer)
        Buffer->drop();
}

// Slots come first, then one module per category, then a single merge for all of them. Slot c
// belongs to category c, and the additional slots follow the categories.
CColladaModularSkinnedMesh::CColladaModularSkinnedMesh(const collada::CColladaDatabase& db,
                                                       collada::SInstanceModularSkin* instance,
                                                       collada::IRootSceneNode* root, s32, bool, video::IVideoDriver*)
    : IColladaSkinnedMesh(db), m_instance(instance), m_root(root)
{
    const u32 categories = getCategoryCount();
    if (instance->additionalSlots > MaxAdditionalSlots)
        os::Printer::log("Modular skin asks for more additional slots than it may have", ELL_WARNING);
    // The clamp works on the signed value, before the cast: with 5 categories, a request for 100
    // additional slots gives 69 slots and one for -3 gives 5. update is false because the one
    // merge comes below.
    setModuleCount(categories + u32(core::clamp(instance->additionalSlots, 0, MaxAdditionalSlots)), false);
    // A default name that matches no module gives -1, which the slot already holds, so
    // chooseModule returns at once and the slot stays empty.
    for (u32 c = 0; c < categories; ++c)
        chooseModule(c, getModuleId(c, category(c)->defaultModule.c_str()));
    // The argument is true while no process memory is held; the merge then lays out no positions
    // or normals.
    updateBuffer(!ProcessBufferInUse);
    // After the merge, because grouping can still drop a module and updateBuffer marks the box
    // dirty.
    computeBoundingBox();
}

// The root may be gone by now: its lists are left as they are.
CColladaModularSkinnedMesh::~CColladaModularSkinnedMesh()
{
    clearMergedBuffers();
    for (u32 s = 0; s < m_modules.size(); ++s)
        if (m_modules[s])
            m_modules[s]->drop();
}

// Categories and modules ----------------------------------------------------------

const collada::SModularSkinCategory* CColladaModularSkinnedMesh::category(u32 index) const
{
    // Null for the additional slots too, which is how they come to have no name and a module count
    // of 0.
    return index < getCategoryCount() ? m_instance->categories.get() + index : nullptr;
}

u32 CColladaModularSkinnedMesh::getCategoryCount() const
{
    // A negative count reads as 0; cast directly, -1 would become 4294967295.
    return u32(core::max_(m_instance->categoryCount, 0));
}

const c8* CColladaModularSkinnedMesh::getCategoryName(u32 index) const
{
    const collada::SModularSkinCategory* found = category(index);
    return found ? found->name.c_str() : nullptr;
}

u32 CColladaModularSkinnedMesh::getCategoryModuleCount(u32 index) const
{
    const collada::SModularSkinCategory* found = category(index);
    return found ? u32(core::max_(found->moduleCount, 0)) : 0;
}

// A module's name is its controller instance's reference.
const c8* CColladaModularSkinnedMesh::getModuleName(u32 index, u32 module) const
{
    // This also covers a category out of range, whose count is 0, so category(index) below is not
    // null. A module without an instance is named "" rather than null, so getModuleId can pass the
    // name to strcmp.
    if (module >= getCategoryModuleCount(index))
        return nullptr;
    const collada::SInstanceController* instance = category(index)->modules.get()[module].instance.get();
    return instance ? instance->url.c_str() : "";
}

s32 CColladaModularSkinnedMesh::getCurrentModuleId(u32 slot) const
{
    return slot < m_currentModules.size() ? m_currentModules[slot] : -1;
}

s32 CColladaModularSkinnedMesh::getModuleId(const c8* name) const
{
    // The result does not say which category matched: a name found at module 2 of category 0 and
    // at module 0 of category 1 gives 2.
    for (u32 c = 0; c < getCategoryCount(); ++c) {
        const s32 module = getModuleId(c, name);
        if (module >= 0)
            return module;
    }
    return -1;
}

s32 CColladaModularSkinnedMesh::getModuleId(u32 index, const c8* name) const
{
    // A null name ends the loop before its first pass and gives -1. Of equal names the lowest
    // index wins.
    for (u32 m = 0; name && m < getCategoryModuleCount(index); ++m)
        if (std::strcmp(getModuleName(index, m), name) == 0)
            return s32(m);
    return -1;
}

// Slots ------------------------------------------------------------------------------

// Merged buffers never name a dropped module: dropping one rebuilds them
// whatever update says.
s32 CColladaModularSkinnedMesh::setModuleCount(u32 count, bool update)
{
    const u32 previous = m_modules.size();
    bool dropped = false;
    for (u32 s = count; s < previous; ++s) {
        // Read before dropModule, which sets the entry to null. The slots are emptied while the
        // arrays still have their old length.
        dropped = dropped || m_modules[s];
        dropModule(s);
    }
    m_currentModules.set_used(count);
    m_modules.set_used(count);
    for (u32 s = previous; s < count; ++s) {
        m_currentModules[s] = -1;
        m_modules[s] = nullptr;
    }
    // && binds before ||, so a dropped module forces the rebuild, while update matters only when
    // the slots cut off were all empty. Growing adds empty slots and returns 0 even with update.
    return (update && count < previous) || dropped ? updateBuffer(!ProcessBufferInUse) : 0;
}

void CColladaModularSkinnedMesh::setCategoryModule(s32 slot, s32 module)
{
    // The sign is tested before the casts. Asking for the module already in the slot costs no
    // rebuild.
    if (slot < 0 || u32(slot) >= m_currentModules.size() || m_currentModules[u32(slot)] == module)
        return;
    chooseModule(u32(slot), module);
    // Needed even when the new module was refused: the old one is gone by then, and the merged
    // buffers still list its slot.
    updateBuffer(!ProcessBufferInUse);
}

// A slot without category, or a module past its category's, stays empty.
void CColladaModularSkinnedMesh::chooseModule(u32 slot, s32 module)
{
    if (m_currentModules[slot] == module)
        return;
    // The old module goes before the new one is checked, so a refusal leaves the slot empty. Until
    // updateBuffer runs, a merged group may still list this slot, and skin would follow a null
    // module; callers must rebuild before the next draw.
    dropModule(slot);
    if (module < 0)
        return;
    // A slot without category has a module count of 0, so every module asked of it ends here.
    if (u32(module) >= getCategoryModuleCount(slot)) {
        const c8* name = getCategoryName(slot);
        os::Printer::log("Modular skin slot has no such module", name ? name : "a slot without category", ELL_ERROR);
        return;
    }
    collada::SInstanceController* instance = category(slot)->modules.get()[module].instance.get();
    IColladaMesh* mesh = m_database.constructController(instance, m_root);
    CColladaSkinnedMesh* skin = acceptModule(mesh, slot, module);
    // The slot keeps the reference that came with the mesh; a refused mesh gives it up in release,
    // which also takes a null mesh.
    if (!skin) {
        release(mesh);
        return;
    }
    m_modules[slot] = skin;
    m_currentModules[slot] = module;
}

// Modules are skins over geometry (a blend would need preparing first),
// with a first buffer to merge.
CColladaSkinnedMesh* CColladaModularSkinnedMesh::acceptModule(IColladaMesh* mesh, u32 slot, s32 module) const
{
    // A cast of null gives null, so a controller that built nothing is logged as "not a skin" as
    // well. The later tests rely on skin not being null.
    CColladaSkinnedMesh* skin = dynamic_cast<CColladaSkinnedMesh*>(mesh);
    const c8* fault = !skin                                           ? "not a skin"
        : skin->getSource() && skin->getSource()->getType() != STATIC ? "a skin of a morph"
        : skin->getMeshBufferCount() == 0 || !skin->getMeshBuffer(0)  ? "without geometry"
                                                                      : nullptr;
    if (fault)
        os::Printer::log((core::stringc("Modular skin module refused: ") + fault).c_str(),
                         getModuleName(slot, u32(module)), ELL_ERROR);
    return fault ? nullptr : skin;
}

void CColladaModularSkinnedMesh::dropModule(u32 slot)
{
    // release accepts the null of a slot that is already empty. The module and its id are reset
    // together, as the two arrays must agree.
    release(m_modules[slot]);
    m_modules[slot] = nullptr;
    m_currentModules[slot] = -1;
}

// The root's lists stop naming the mesh and, for a skin, its source.
void CColladaModularSkinnedMesh::release(IColladaMesh* mesh)
{
    if (!mesh)
        return;
    // Before the drop, which may destroy the mesh: the cast and getSource still need it.
    if (m_root) {
        m_root->removeMesh(mesh);
        if (auto* skin = dynamic_cast<CColladaSkinnedMesh*>(mesh))
            m_root->removeMesh(skin->getSource());
    }
    mesh->drop();
}

// Boxes, preparing and skinning ---------------------------------------------------------

IMeshBuffer* CColladaModularSkinnedMesh::getMeshBuffer(u32 index) const
{
    // index is not checked and must be below getMeshBufferCount.
    return m_buffers[index]->Buffer;
}

void CColladaModularSkinnedMesh::computeBoundingBox() const
{
    // The first module's box replaces m_box and the others extend it, so the previous frame's box
    // does not linger in the union. With no modules m_box keeps its former value.
    bool found = false;
    for (u32 s = 0; s < m_modules.size(); ++s) {
        if (!m_modules[s])
            continue;
        if (found)
            m_box.addInternalBox(m_modules[s]->getBoundingBox());
        else
            m_box = m_modules[s]->getBoundingBox();
        found = true;
    }
    m_boxDirty = false;
}

const core::aabbox3df& CColladaModularSkinnedMesh::getBoundingBox() const
{
    if (m_boxDirty)
        computeBoundingBox();
    return m_box;
}

void CColladaModularSkinnedMesh::onAnimate(u32 timeMs)
{
    for (u32 s = 0; s < m_modules.size(); ++s)
        if (m_modules[s])
            m_modules[s]->onAnimate(timeMs);
    // The union is not taken here but at the next getBoundingBox.
    m_boxDirty = true;
}

u32 CColladaModularSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                            u32 buffer)
{
    // An index out of range and a group whose block could not be had both end up as null and are
    // not drawn.
    CColladaMeshBufferRef* merged = buffer < m_buffers.size() ? m_buffers[buffer]->Buffer : nullptr;
    if (!SkinningEnabled || !merged)
        return video::EPBR_NONE;
    // Normals are requested, and so skinned, only for a lit material.
    const u32 mask = merged->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVA_POSITION | video::EVA_NORMAL
                                                                        : video::EVA_POSITION;
    const video::E_PROCESS_BUFFER_TYPE type = step == EPBS_REGISTER ? video::EPBT_PERSISTENT : video::EPBT_SCRATCH;
    const u32 result = collada::grantProcessMemory(driver, *merged, mask, type, false);
    // Only a grant that reports EPBR_PROCESSED is followed by skinning, which finds the memory
    // through the merged buffer's arrays.
    if (result & EPBR_PROCESSED) {
        ProcessBufferInUse = true;
        skin(buffer);
    }
    return result;
}

namespace {

// The part of merged memory from vertex base on, addressed by the module
// buffer's own vertex indices (its first vertex lands at base).
collada::SAccessor sliceOf(const collada::SAccessor& merged, u32 base, u32 first)
{
    // With base 100, first 20 and stride 24 the pointer moves on by 80 * 24 = 1920 bytes, so the
    // module's index 20 lands on merged vertex 100. The difference is signed because first may
    // exceed base: base 0 moves it back by 480 bytes.
    void* data = merged.Data ? video::detail::rebased(merged.Data, (s64(base) - s64(first)) * merged.Stride) : nullptr;
    return collada::SAccessor{ video::EVCT_FLOAT, data, merged.Stride };
}

} // namespace

// Each module's first buffer is pointed at its slice of the merged memory,
// skinned there, and pointed back.
void CColladaModularSkinnedMesh::skin(u32 buffer)
{
    const SModularMeshBuffer& group = *m_buffers[buffer];
    if (!group.Buffer)
        return;
    const video::S3DVertexComponentArrays& merged = group.Buffer->getArrays();
    u32 base = 0;
    for (u32 k = 0; k < group.Slots.size(); ++k) {
        CColladaSkinnedMesh* module = m_modules[group.Slots[k]];
        auto& proxy = *static_cast<collada::CMeshBufferProxy*>(module->getMeshBuffer(0));
        video::S3DVertexComponentArrays& arrays = proxy.getArrays();
        // Copies, since arrays is a reference and its accessors are overwritten below. They are
        // put back so that the module does not keep pointing into memory granted to the merged
        // buffer.
        const collada::SAccessor ownPositions = arrays.Position;
        const collada::SAccessor ownNormals = arrays.Normal;
        const u32 first = proxy.getVertexIndexStart();
        arrays.Position = sliceOf(merged.Position, base, first);
        arrays.Normal = sliceOf(merged.Normal, base, first);
        module->skin(0);
        arrays.Position = ownPositions;
        arrays.Normal = ownNormals;
        // Same slot order and same vertex count as in mergeModules, so each slice lines up with
        // the merged indices. A change to one needs the same change in the other.
        base += collada::vertexRangeOf(proxy);
    }
}

void CColladaModularSkinnedMesh::setIsSkinningEnabled(bool enable)
{
    // Without process memory the call changes nothing, this mesh's own flag included.
    if (!ProcessBufferInUse)
        return;
    for (u32 s = 0; s < m_modules.size(); ++s)
        if (m_modules[s])
            m_modules[s]->setIsSkinningEnabled(enable);
    IColladaSkinnedMesh::setIsSkinningEnabled(enable);
}

} // namespace scene
} // namespace engine
