#pragma once
// A scene node that places a dynamic light.

#include "scene/ISceneNode.h"
#include "video/SLight.h"

namespace engine {
namespace scene {

class ILightSceneNode : public ISceneNode
{
public:
    using ISceneNode::ISceneNode;

    // Copies the record; derived fields follow at the next registration.
    virtual void setLightData(const video::SLight& light) = 0;
    virtual const video::SLight& getLightData() const = 0;
    // Writable: light-colour animation writes through it.
    virtual video::SLight& getLightData() = 0;
};

} // namespace scene
} // namespace engine
