#include "CForceSceneNode.h"

namespace engine {
namespace collada {
namespace particle_system {

const core::aabbox3df& CForceSceneNode::getBoundingBox() const
{
    static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
    return box;
}

} // namespace particle_system
} // namespace collada
} // namespace engine
