/*
 * Holds a list of meshes indexed by frame, with a reference to each. Buffer look-ups go to the
 * first mesh alone, while material flags go to all of them. After addMesh the box is out of date
 * until recalculateBoundingBox runs.
 */
#include "scene/SAnimatedMesh.h"

namespace engine {
namespace scene {

SAnimatedMesh::SAnimatedMesh(IMesh* mesh, s32 type) : Type(type)
{
    addMesh(mesh);
    recalculateBoundingBox();
}

SAnimatedMesh::~SAnimatedMesh()
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->drop();
}

IMesh* SAnimatedMesh::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
    (void)detailLevel;
    (void)startFrameLoop;
    (void)endFrameLoop;
    // With three meshes, frames 0 to 2 are valid; others give null and are not clamped.
    return frame >= 0 && u32(frame) < Meshes.size() ? Meshes[u32(frame)] : nullptr;
}

u32 SAnimatedMesh::getMeshBufferCount() const
{
    return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount();
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(u32 index) const
{
    return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(index);
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(const video::SMaterial& material) const
{
    return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(material);
}

void SAnimatedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->setMaterialFlag(flag, value);
}

void SAnimatedMesh::addMesh(IMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    Meshes.push_back(mesh);
}

void SAnimatedMesh::recalculateBoundingBox()
{
    if (Meshes.empty())
        return;
    // Starting from the first mesh instead of the old box lets the result shrink as well as grow.
    Box = Meshes[0]->getBoundingBox();
    for (u32 i = 1; i < Meshes.size(); ++i)
        Box.addInternalBox(Meshes[i]->getBoundingBox());
}

} // namespace scene
} // namespace engine
