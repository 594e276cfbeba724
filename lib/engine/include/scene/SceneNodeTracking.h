#pragma once
// Turning a node to face a point: what the target-tracking camera does to
// its own rotation each frame, so that its children (a light, a flare) point
// where it looks.

#include "core/vector3d.h"

namespace engine {
namespace scene {

class ISceneNode;

// Brings node's absolute transform up to date, then sets its rotation (with
// setRotation) to the shortest turn of its local +z axis onto the direction
// from its absolute position to target. A target at the node's position
// gives the identity. The parent's rotation is not taken out: the tracker
// is meant to hang from unrotated parents.
void turnTowards(ISceneNode& node, const core::vector3df& target);

} // namespace scene
} // namespace engine
