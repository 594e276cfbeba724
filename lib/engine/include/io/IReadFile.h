#pragma once
// A readable engine file. Files held in memory can hand out their whole
// contents in place (getBuffer), so loaders need not copy them.

#include "IReferenceCounted.h"

namespace engine {
namespace io {

class IReadFile : public virtual IReferenceCounted
{
public:
    // The bytes read, at most count; 0 at the end or on failure.
    virtual s32 read(void* buffer, u32 count) = 0;
    // From the start, or from the current position when relative.
    virtual bool seek(long position, bool relative = false) = 0;
    virtual s32 getSize() const = 0;
    virtual s32 getPos() const = 0;
    virtual const c8* getFileName() const = 0;

    // The whole contents when they are in memory (and the current position
    // through the pointer when given), else null.
    virtual const void* getBuffer(long* position) { return nullptr; }
    virtual const void* getExternalBuffer(const c8* name, long* position) { return nullptr; }
    virtual bool isAllInMemory() const { return false; }
};

// A file on disk; null when it does not open.
IReadFile* createReadFile(const c8* fileName);

// A file over a memory block, which is not copied. With
// deleteMemoryWhenDropped the file owns the block, which must then come from
// new (engine::EMH_DEFAULT) u8[...].
IReadFile* createMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped);

} // namespace io
} // namespace engine
