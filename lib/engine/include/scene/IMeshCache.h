#pragma once
// The meshes loaded or generated so far, by name (compared ignoring ASCII
// case, as the game's file names are).

#include "IReferenceCounted.h"

namespace engine {
namespace scene {

class IAnimatedMesh;

class IMeshCache : public virtual IReferenceCounted
{
public:
    // Grabs the mesh (null ignored).
    virtual void addMesh(const c8* name, IAnimatedMesh* mesh) = 0;
    virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
    virtual u32 getMeshCount() const = 0;
    // -1 when the mesh is not in the cache.
    virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const = 0;
    // Null for an index past the end or a name not in the cache.
    virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;
    virtual IAnimatedMesh* getMeshByFilename(const c8* name) = 0;
    virtual const c8* getMeshFilename(u32 index) const = 0;
    virtual bool isMeshLoaded(const c8* name) = 0;
    // Drops every mesh.
    virtual void clear() = 0;
};

} // namespace scene
} // namespace engine
