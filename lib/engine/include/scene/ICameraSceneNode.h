#pragma once
// A camera as the nodes that face it see it: where it looks from and to, its
// up direction and its view matrix.

#include "scene/ISceneNode.h"

namespace engine {
namespace scene {

class ICameraSceneNode : public ISceneNode {
public:
    using ISceneNode::ISceneNode;

    // Columns 0, 1 and 2 of the 3x3 (elements i, 4 + i, 8 + i) are the
    // view's x, y and z axes in world space.
    virtual const core::matrix4& getViewMatrix() const = 0;
    // The point looked at, in world space.
    virtual const core::vector3df& getTarget() const = 0;
    virtual const core::vector3df& getUpVector() const = 0;
};

} // namespace scene
} // namespace engine
