#pragma once
// The entries of one folder.

#include "IReferenceCounted.h"

namespace engine {
namespace io {

class IFileList : public virtual IReferenceCounted
{
public:
    virtual u32 getFileCount() const = 0;
    // Null for an index out of range.
    virtual const c8* getFileName(u32 index) const = 0;
    virtual const c8* getFullFileName(u32 index) const = 0;
    virtual bool isDirectory(u32 index) const = 0;
};

} // namespace io
} // namespace engine
