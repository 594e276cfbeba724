#pragma once
// What the driver reports about one segment while it compiles a batch list.

namespace engine {
namespace scene {

class IMeshBuffer;

struct SCompileInfo
{
    const IMeshBuffer* MeshBuffer = nullptr; // the mesh buffer whose draw made the segment
};

} // namespace scene
} // namespace engine
