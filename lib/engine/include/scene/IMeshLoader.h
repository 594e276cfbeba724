#pragma once
// A loader of one mesh file format.

#include "IReferenceCounted.h"

namespace engine {
namespace io {
class IReadFile;
}
namespace scene {

class IAnimatedMesh;

class IMeshLoader : public virtual IReferenceCounted
{
public:
    // fileName is lower-cased by the caller.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    // A new mesh with one reference for the caller, or null.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // namespace scene
} // namespace engine
