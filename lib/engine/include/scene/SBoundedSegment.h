#pragma once
// One segment of a batch: the vertex and index ranges that one draw left in
// the batch's buffer, the room it owns there, and what culling needs. Segment
// records of batch meshes derive from it (the world adds its own fields).
//
// A segment with a source mesh buffer is dynamic: the buffer is rewritten
// while the game runs, the segment holds a reference to it and uses its box.

#include "EngineTypes.h"
#include "core/aabbox3d.h"

namespace engine {
namespace scene {

class IMeshBuffer;

struct SBoundedSegment
{
    s16 RenderLayer = 0;
    u16 FirstVertex = 0;
    u16 VertexEnd = 0;
    u16 VertexCapacityEnd = 0;
    u32 FirstIndex = 0;
    u32 IndexEnd = 0;
    u32 IndexCapacityEnd = 0;
    const IMeshBuffer* Source = nullptr;
    // The source's box, or an entry of the batched node's static boxes.
    const core::aabbox3df* Box = nullptr;
    // The frame tick at which the segment last entered a visible list.
    u32 VisibleTick = 0;
    u32 Enabled = 1;

    bool isDynamic() const { return Source != nullptr; }
};

} // namespace scene
} // namespace engine
