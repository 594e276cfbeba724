#pragma once
// A mesh with frames: each frame is a whole mesh. As a mesh it answers for
// its first frame.

#include "scene/IMesh.h"

namespace engine {
namespace scene {

class IAnimatedMesh : public IMesh
{
public:
    virtual u32 getFrameCount() const = 0;
    // The mesh of a frame, null when there is no such frame; detail and
    // loop range are for kinds that blend frames.
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;
    // The kind of animated mesh; 0 unless a kind says otherwise.
    virtual s32 getMeshType() const { return 0; }
    core::stringc getUserProperty() const override { return UserProperty; }

    core::stringc UserProperty;
};

} // namespace scene
} // namespace engine
