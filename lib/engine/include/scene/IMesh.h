#pragma once
// A mesh: a list of mesh buffers, each one material with its geometry.

#include "IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "core/string.h"
#include "video/EMaterialFlags.h"

namespace engine {
namespace video {
class SMaterial;
}
namespace scene {

class IMeshBuffer;

class IMesh : public virtual IReferenceCounted
{
public:
    virtual u32 getMeshBufferCount() const = 0;
    // No bounds check: callers stay below getMeshBufferCount().
    virtual IMeshBuffer* getMeshBuffer(u32 index) const = 0;
    // The last buffer whose material equals material, or null.
    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    // Sets the flag on the material of every buffer.
    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) = 0;
    virtual core::stringc getUserProperty() const { return core::stringc(); }
};

} // namespace scene
} // namespace engine
