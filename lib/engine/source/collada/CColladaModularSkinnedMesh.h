#pragma once
// A character assembled from exchangeable modules on one skeleton: the
// scene file's categories each offer modules (skin controller instances),
// one module per slot is chosen and built as a skinned mesh, and the
// modules' first buffers are grouped by equal material and merged, so the
// character costs one draw per distinct material. A merged buffer keeps the
// modules' texture coordinates and colours interleaved in one block with
// the indices after the vertex data; at each draw every module is skinned
// straight into its slice of the buffer's process memory.
//
// Modules are chosen per slot (one per category, plus the file's
// additional slots, which have no category and hold no module). A module
// whose controller does not build a skin over a geometry is refused, and
// so is one that would take a merged buffer past 65,536 vertices (16-bit
// indices); both are logged and leave their slot without a module.
//
// CColladaModularSkinnedMesh.cpp holds the slots, the modules and the
// prepare and skin steps; CColladaModularSkinnedMesh_Merge.cpp the merge of
// the modules' buffers by material.

#include "core/array.h"
#include "scene/IColladaSkinnedMesh.h"
#include "video/SMaterial.h"

namespace engine {
namespace collada {
class IRootSceneNode;
struct SInstanceModularSkin;
struct SModularSkinCategory;
} // namespace collada
namespace scene {

class CColladaMeshBufferRef;
class CColladaSkinnedMesh;

class CColladaModularSkinnedMesh : public IColladaSkinnedMesh
{
public:
    enum
    {
        MAX_MERGED_VERTICES = 65536
    };

    // policy, dynamic and driver are accepted and change nothing: merged
    // buffers hold positions when rebuilt while run-time memory is held.
    CColladaModularSkinnedMesh(const collada::CColladaDatabase& db, collada::SInstanceModularSkin* instance,
                               collada::IRootSceneNode* root, s32 policy, bool dynamic, video::IVideoDriver* driver);
    ~CColladaModularSkinnedMesh() override;

    // Slots beyond count lose their modules; with update, a shrink rebuilds
    // the merged buffers. The rebuild's result, else 0.
    s32 setModuleCount(u32 count, bool update);
    // Module -1 empties the slot; then the merged buffers are rebuilt.
    void setCategoryModule(s32 slot, s32 module);
    // The merge: 0, or 1 when a data block cannot be had (the merged
    // buffers from that one on have no buffer).
    s32 updateBuffer(bool dynamic);

    u32 getCategoryCount() const;
    // Null for a category or module out of range.
    const c8* getCategoryName(u32 category) const;
    u32 getCategoryModuleCount(u32 category) const;
    const c8* getModuleName(u32 category, u32 module) const;
    // -1 for an empty slot or one out of range.
    s32 getCurrentModuleId(u32 slot) const;
    u32 getSlotCount() const { return m_currentModules.size(); }
    // The index within its category of the first module of that name,
    // scanning the categories in order; -1 when none.
    s32 getModuleId(const c8* name) const;
    // The index of the module of that name within one category; -1 when none.
    s32 getModuleId(u32 category, const c8* name) const;

    u32 getMeshBufferCount() const override { return m_buffers.size(); }
    // Null for a merged buffer whose block could not be had.
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    const core::aabbox3df& getBoundingBox() const override;
    E_TYPE getType() const override { return MODULAR_SKINNED; }
    void onAnimate(u32 timeMs) override;
    u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 buffer) override;
    void skin(u32 buffer) override;
    // Reaches the modules only while run-time memory is held.
    void setIsSkinningEnabled(bool enable) override;
    using IColladaSkinnedMesh::getMeshBuffer;

    // The union of the modules' world boxes.
    void computeBoundingBox() const;

protected:
    // The merged buffers' data blocks; null when none can be had.
    virtual u8* allocateBlock(u32 bytes);
    virtual void freeBlock(u8* block);

private:
    // One merged buffer: the modules of one material, in slot order.
    struct SModularMeshBuffer
    {
        ~SModularMeshBuffer();
        CColladaMeshBufferRef* Buffer = nullptr; // null until built
        video::SMaterial Material; // the group's, compared for equality
        core::array<u32> Slots;
        u32 VertexCount = 0;
        u8* Block = nullptr; // the interleaved vertices, then the indices
        u32 Capacity = 0;
    };

    const collada::SModularSkinCategory* category(u32 index) const;
    // Builds the module of the slot (none for -1), without a rebuild.
    void chooseModule(u32 slot, s32 module);
    // The module's skin when it may join a merged buffer, else null.
    CColladaSkinnedMesh* acceptModule(IColladaMesh* mesh, u32 slot, s32 module) const;
    void dropModule(u32 slot);
    void release(IColladaMesh* mesh);
    void clearMergedBuffers();
    // Groups the modules' first buffers by equal material.
    void groupModules();
    // Lays out and fills one merged buffer; false when its block cannot be
    // had.
    bool mergeModules(SModularMeshBuffer& merged, bool dynamic);
    // What a group's modules are drawn with: the scene's material of the
    // binding, else the buffer's own.
    const video::SMaterial& materialOf(collada::SMaterial* binding, IMeshBuffer& buffer) const;

    collada::SInstanceModularSkin* m_instance;
    collada::IRootSceneNode* m_root;
    core::array<s32> m_currentModules;
    core::array<CColladaSkinnedMesh*> m_modules; // held with one reference
    core::array<SModularMeshBuffer*> m_buffers;
    mutable core::aabbox3df m_box;
    mutable bool m_boxDirty = true;
};

} // namespace scene
} // namespace engine
