/*
 * Releases a buffer's run-time memory and clears the in-use flag, even when the mesh has no such
 * buffer.
 */
#include "scene/IColladaSkinnedMesh.h"

#include "VertexElements.h"

namespace engine {
namespace scene {

void IColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer)
{
    if (IMeshBuffer* drawn = getMeshBuffer(buffer))
        collada::releaseProcessMemory(driver, *drawn);
    ProcessBufferInUse = false;
}

} // namespace scene
} // namespace engine
