#pragma once
// The plain animated mesh: one mesh per frame, held by one reference each.

#include "core/array.h"
#include "scene/IAnimatedMesh.h"

namespace engine {
namespace scene {

class SAnimatedMesh : public IAnimatedMesh
{
public:
    // Takes a reference to mesh (when not null) as the first frame.
    explicit SAnimatedMesh(IMesh* mesh = nullptr, s32 type = 0);
    ~SAnimatedMesh() override;

    u32 getFrameCount() const override { return Meshes.size(); }
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    s32 getMeshType() const override { return Type; }

    // The first frame's buffers; 0 and null without frames.
    u32 getMeshBufferCount() const override;
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    // On every frame.
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;

    // Takes a reference to mesh and appends it as a frame; null is ignored.
    void addMesh(IMesh* mesh);
    // The first frame's box grown by every further frame's.
    void recalculateBoundingBox();

    core::array<IMesh*> Meshes;
    core::aabbox3df Box;
    s32 Type;
};

} // namespace scene
} // namespace engine
