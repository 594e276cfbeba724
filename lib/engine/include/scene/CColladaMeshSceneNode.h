#pragma once
// Shows a scene-file mesh: registers each buffer on its own (render data =
// buffer index + 1) for the solid or the transparent pass and draws one
// buffer per render call, letting the mesh prepare the buffer before each
// registration and draw, so derived meshes make their per-frame vertices
// without the node knowing their kind. Its materials, one per buffer, are
// shared by id with every node of the same scene root. A buffer without a
// list material (no binding, or an id nothing supplies) draws with its own.

#include "core/array.h"
#include "scene/IMeshSceneNode.h"

namespace engine {
namespace collada {
class CMaterial;
class IRootSceneNode;
struct SNode;
} // namespace collada
namespace video {
class IVideoDriver;
}
namespace scene {

class IColladaMesh;
class IMeshBuffer;

class CColladaMeshSceneNode : public IMeshSceneNode
{
public:
    // No parent and no scene manager: the database attaches the node.
    CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* record, s32 id,
                          const core::vector3df& position = core::vector3df(),
                          const core::quaternion& rotation = core::quaternion(),
                          const core::vector3df& scale = core::vector3df(1.0f));
    ~CColladaMeshSceneNode() override;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    // data: the buffer index + 1 given at registration.
    void render(void* data) override;
    s32 getRenderVertexCount(void* data) override;
    const core::aabbox3df& getBoundingBox() const override;
    void setVisible(bool visible) override;
    const c8* getUID() const override;
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return m_materials.size(); }
    void notifyMaterialChanged() override { m_materialsDirty = true; }
    ESCENE_NODE_TYPE getType() const override;
    void onMaterialChanged() override;
    void notifyVisibilityChanged(bool visible) override;

    // The mesh is fixed at construction.
    void setMesh(IMesh*) override { }
    IMesh* getMesh() override;
    // Turns read-only materials on, whatever the flag.
    void setReadOnlyMaterials(bool readOnly) override;
    bool isReadOnlyMaterials() const override { return m_readOnlyMaterials; }
    IMeshBuffer* getMeshBuffer(u32 index) const;

    // Builds the material list from the mesh's bindings.
    void prepareMaterial();

    IColladaMesh* getColladaMesh() const { return m_mesh; }
    collada::SNode* getRecord() const { return m_record; }

protected:
    // The material buffer i draws with, its flip-book texture brought up to
    // date; null only for a missing buffer without list material.
    const video::SMaterial* materialOf(u32 i, IMeshBuffer* buffer);
    // The per-buffer transparency cache, rebuilt once after notifyMaterialChanged.
    void refreshMaterialCache();
    void clearShownMarks();
    void registerBuffers(video::IVideoDriver* driver);
    // Draws the buffer of render data (none for a missing one) with its
    // material: prepared for the draw first when asked, and given back
    // after it when the mesh filled run-time memory for it.
    void drawBuffer(video::IVideoDriver* driver, void* data, bool prepare);

    IColladaMesh* m_mesh;
    collada::IRootSceneNode* m_root;
    collada::SNode* m_record;
    bool m_readOnlyMaterials = false;
    bool m_materialsDirty = true;
    s32 m_transparentCount = 0;
    s32 m_solidCount = 0;
    core::array<collada::CMaterial*> m_materials;
    core::array<u8> m_transparency;
    core::aabbox3df m_noMeshBox;
};

} // namespace scene
} // namespace engine
