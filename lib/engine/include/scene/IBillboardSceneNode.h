#pragma once
// A textured quad that always faces the active camera, with one colour along
// its top edge and one along its bottom edge.

#include "core/dimension2d.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace engine {
namespace scene {

class IBillboardSceneNode : public ISceneNode
{
public:
    using ISceneNode::ISceneNode;

    virtual void setSize(const core::dimension2df& size) = 0;
    virtual const core::dimension2df& getSize() const = 0;
    virtual void setColor(const video::SColor& color) = 0;
    virtual void setColor(const video::SColor& top, const video::SColor& bottom) = 0;
    virtual void getColor(video::SColor& top, video::SColor& bottom) const = 0;
};

} // namespace scene
} // namespace engine
