/*
 * Holds a reference to each of its buffers, finds them by material and joins their boxes. Adding a
 * buffer leaves the box alone, so recalculateBoundingBox must follow.
 */
#include "scene/SMesh.h"

#include "scene/IMeshBuffer.h"

namespace engine {
namespace scene {

SMesh::~SMesh()
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->drop();
}

IMeshBuffer* SMesh::getMeshBuffer(const video::SMaterial& material) const
{
    // Runs backwards, so the last added of several matching buffers wins. Testing before the
    // decrement ends the unsigned index at 0.
    for (u32 i = MeshBuffers.size(); i-- > 0;)
        if (MeshBuffers[i]->getMaterial() == material)
            return MeshBuffers[i];
    return nullptr;
}

void SMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->getMaterial().setFlag(flag, value);
}

void SMesh::addMeshBuffer(IMeshBuffer* buffer)
{
    if (!buffer)
        return;
    buffer->grab();
    MeshBuffers.push_back(buffer);
}

void SMesh::recalculateBoundingBox()
{
    if (MeshBuffers.empty()) {
        BoundingBox.reset(0.0f, 0.0f, 0.0f);
        return;
    }
    BoundingBox = MeshBuffers[0]->getBoundingBox();
    for (u32 i = 1; i < MeshBuffers.size(); ++i)
        BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
}

} // namespace scene
} // namespace engine
