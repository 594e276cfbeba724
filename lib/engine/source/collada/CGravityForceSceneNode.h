#pragma once
// The gravity force of a scene file: a force node of its own kind.

#include "CForceSceneNode.h"

namespace engine {
namespace collada {
namespace particle_system {

class CGravityForceSceneNode : public CForceSceneNode
{
public:
    using CForceSceneNode::CForceSceneNode;
};

} // namespace particle_system
} // namespace collada
} // namespace engine
