#pragma once
// A source of named files that the file system asks before the disk.

#include "io/IReadFile.h"

namespace engine {
namespace io {

class IFileArchive : public virtual IReferenceCounted
{
public:
    // A new readable file (the caller holds its reference), or null.
    virtual IReadFile* openFile(const c8* name) = 0;
    // An index of the file, or -1 when the archive lacks it.
    virtual s32 findFile(const c8* name) const = 0;
};

} // namespace io
} // namespace engine
