/*
 * Keeps a list of named meshes and holds one reference on each for as long as its entry stays.
 * Entries are found by a linear scan, by pointer or by name regardless of case, and the first
 * match wins. Lookups return the mesh without adding a reference.
 */
#include "scene/CMeshCache.h"

#include "scene/IAnimatedMesh.h"

namespace engine {
namespace scene {

CMeshCache::~CMeshCache()
{
    clear();
}

void CMeshCache::addMesh(const c8* name, IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    m_meshes.push_back(SEntry{ core::stringc(name ? name : ""), mesh });
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
    const s32 index = getMeshIndex(mesh);
    if (index < 0)
        return;
    // The pointer is saved before the erase destroys the entry, and the drop comes last because it
    // may delete the mesh.
    IAnimatedMesh* removed = m_meshes[u32(index)].mesh;
    m_meshes.erase(u32(index));
    removed->drop();
}

s32 CMeshCache::getMeshIndex(const IAnimatedMesh* mesh) const
{
    for (u32 i = 0; i < m_meshes.size(); ++i)
        if (m_meshes[i].mesh == mesh)
            return s32(i);
    return -1;
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
    return index < m_meshes.size() ? m_meshes[index].mesh : nullptr;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const c8* name)
{
    if (!name)
        return nullptr;
    const core::stringc wanted(name);
    for (u32 i = 0; i < m_meshes.size(); ++i)
        if (m_meshes[i].name.equals_ignore_case(wanted))
            return m_meshes[i].mesh;
    return nullptr;
}

const c8* CMeshCache::getMeshFilename(u32 index) const
{
    return index < m_meshes.size() ? m_meshes[index].name.c_str() : nullptr;
}

void CMeshCache::clear()
{
    for (u32 i = 0; i < m_meshes.size(); ++i)
        m_meshes[i].mesh->drop();
    m_meshes.clear();
}

} // namespace scene
} // namespace engine
