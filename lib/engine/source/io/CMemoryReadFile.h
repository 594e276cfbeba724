#pragma once
// A readable file over a memory block; never reads outside the block.

#include "core/string.h"
#include "io/IReadFile.h"

namespace engine {
namespace io {

class CMemoryReadFile : public IReadFile
{
public:
    CMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped);
    ~CMemoryReadFile() override;

    s32 read(void* buffer, u32 count) override;
    // Targets beyond the end or before the start are refused; the end
    // itself is allowed.
    bool seek(long position, bool relative = false) override;
    s32 getSize() const override { return m_length; }
    s32 getPos() const override { return m_position; }
    const c8* getFileName() const override { return m_fileName.c_str(); }

    const void* getBuffer(long* position) override;
    bool isAllInMemory() const override { return true; }

private:
    u8* m_buffer;
    s32 m_length;
    s32 m_position = 0;
    core::stringc m_fileName;
    bool m_deleteMemoryWhenDropped;
};

} // namespace io
} // namespace engine
