#pragma once
// A writable engine file.

#include "IReferenceCounted.h"

namespace engine {
namespace io {

class IWriteFile : public virtual IReferenceCounted
{
public:
    // The bytes written.
    virtual s32 write(const void* buffer, u32 count) = 0;
    virtual bool seek(long position, bool relative = false) = 0;
    virtual s32 getPos() const = 0;
    virtual const c8* getFileName() const = 0;
};

// A file on disk, emptied first unless append; null when it does not open.
IWriteFile* createWriteFile(const c8* fileName, bool append);

} // namespace io
} // namespace engine
