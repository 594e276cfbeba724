/*
 * Points a node's +Z axis along the line to a target.
 */
#include "scene/SceneNodeTracking.h"

#include "scene/ISceneNode.h"

namespace engine {
namespace scene {

void turnTowards(ISceneNode& node, const core::vector3df& target)
{
    node.updateAbsolutePosition(false);
    const core::vector3df direction = target - node.getAbsolutePosition();
    core::quaternion rotation;
    // A node already at its target has no direction to take, so the default rotation is set.
    if (direction.getLengthSQ() > 0.0f)
        rotation.rotationFromTo(core::vector3df(0.0f, 0.0f, 1.0f), direction);
    node.setRotation(rotation);
}

} // namespace scene
} // namespace engine
