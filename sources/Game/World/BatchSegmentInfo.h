#pragma once
// One level-of-detail piece of an area's static geometry: the batch segments
// drawn from one node of the area's batch-source scene (or an area's
// low-resolution mesh), switched on and off by the level-of-detail code.
// The world's per-area lists own the records; compiled segments point at
// them (MySegment::m_value).

#include "core/aabbox3d.h"
#include "core/vector3d.h"

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

struct BatchSegmentInfo
{
    // The node it was made from; not used once the batch is compiled.
    engine::scene::ISceneNode* m_sourceNode = nullptr;
    engine::core::aabbox3df m_box{ -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    engine::core::vector3df m_centre{ 0.0f, 0.0f, 0.0f };
    // From the node's "lod=" and "maxlod=".
    float m_minDistance = 0.0f;
    float m_maxDistance = 0.0f;
    int m_reserved = 0;
    // The running number of the world's segments.
    int m_number = 0;
    bool m_enabled = false;
    // The node's "helicopter=" value; -1 for none.
    int m_helicopter = -1;
};
