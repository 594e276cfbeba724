#pragma once
// The plain mesh: buffers held by one reference each, a box and a
// user-property text.

#include "core/array.h"
#include "scene/IMesh.h"

namespace engine {
namespace scene {

class SMesh : public IMesh
{
public:
    ~SMesh() override;

    u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
    IMeshBuffer* getMeshBuffer(u32 index) const override { return MeshBuffers[index]; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;
    core::stringc getUserProperty() const override { return UserProperty; }

    // Takes a reference to buffer; null is ignored.
    void addMeshBuffer(IMeshBuffer* buffer);
    // The box around every buffer's box; the point (0, 0, 0) without buffers.
    void recalculateBoundingBox();

    core::stringc UserProperty;
    core::array<IMeshBuffer*> MeshBuffers;
    core::aabbox3df BoundingBox;
};

} // namespace scene
} // namespace engine
