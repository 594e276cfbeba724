#pragma once
// The world's segment record of its batch meshes: the engine's bounded
// segment, the scene node whose drawing made it and the batch-segment record
// of that node's parent (what the level-of-detail code switches). Both are
// null when the segment is added; MyCallback fills them during the compile.

#include "scene/SBoundedSegment.h"

struct BatchSegmentInfo;

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

struct MySegment : engine::scene::SBoundedSegment
{
    // Not grabbed: the node lives only while its batch compiles.
    engine::scene::ISceneNode* m_node = nullptr;
    BatchSegmentInfo* m_value = nullptr;
};
