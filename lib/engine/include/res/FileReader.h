#pragma once
// Where a streamed scene-file block comes from.

#include "EngineTypes.h"

namespace engine {
namespace res {

class FileReader
{
public:
    virtual ~FileReader() = default;
    // The bytes read, at most size.
    virtual s32 read(void* buffer, u32 size) = 0;
    virtual bool seek(long position, bool relative) = 0;
    virtual s32 getSize() = 0;
};

} // namespace res
} // namespace engine
