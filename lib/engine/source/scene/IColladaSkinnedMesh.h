#pragma once
// The meshes a skeleton deforms (skinned and modular skinned). Right before
// a buffer is drawn its vertices are skinned into world space, in process
// memory the driver grants for the draw and gets back after it. With
// skinning off a skinned mesh draws its source as it is, placed by its node.

#include "scene/IColladaMesh.h"

namespace engine {
namespace scene {

class IColladaSkinnedMesh : public IColladaMesh
{
public:
    explicit IColladaSkinnedMesh(const collada::CColladaDatabase& database) : IColladaMesh(database) { }

    // Skins one buffer into its present process memory.
    virtual void skin(u32 buffer) = 0;
    virtual void setIsSkinningEnabled(bool enable) { SkinningEnabled = enable; }
    bool isSkinningEnabled() const { return SkinningEnabled; }

    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    // The box follows the skeleton.
    void setBoundingBox(const core::aabbox3df&) override { }
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override { }
    // Gives back the scratch memory buffer i was skinned into.
    void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) override;
    using IColladaMesh::getMeshBuffer;

protected:
    bool SkinningEnabled = true;
};

} // namespace scene
} // namespace engine
