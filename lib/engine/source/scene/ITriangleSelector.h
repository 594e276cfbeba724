#pragma once
// Supplies a node's triangles to collision queries. Nodes only hold a
// reference to one; the collision code that implements selectors adds the
// queries.

#include "IReferenceCounted.h"

namespace engine {
namespace scene {

class ITriangleSelector : public virtual IReferenceCounted
{
};

} // namespace scene
} // namespace engine
