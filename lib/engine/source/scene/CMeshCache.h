/*
 * Declares the cache as an array of name and mesh pairs, where a mesh's index is its place in the
 * array.
 */
#pragma once
// The engine's mesh cache: a short list searched in order.

#include "core/array.h"
#include "core/string.h"
#include "scene/IMeshCache.h"

namespace engine {
namespace scene {

class CMeshCache : public IMeshCache
{
public:
    ~CMeshCache() override;

    void addMesh(const c8* name, IAnimatedMesh* mesh) override;
    void removeMesh(const IAnimatedMesh* mesh) override;
    u32 getMeshCount() const override { return m_meshes.size(); }
    s32 getMeshIndex(const IAnimatedMesh* mesh) const override;
    IAnimatedMesh* getMeshByIndex(u32 index) override;
    IAnimatedMesh* getMeshByFilename(const c8* name) override;
    const c8* getMeshFilename(u32 index) const override;
    // Goes through the name lookup, so a null name counts as not loaded.
    bool isMeshLoaded(const c8* name) override { return getMeshByFilename(name) != nullptr; }
    void clear() override;

private:
    struct SEntry
    {
        core::stringc name;
        IAnimatedMesh* mesh;
    };

    // Removing an entry moves the later ones down, so an index holds only until the next removal.
    core::array<SEntry> m_meshes;
};

} // namespace scene
} // namespace engine
