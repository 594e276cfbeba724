#pragma once
// A read-only file on disk, read through the C library.

#include "core/string.h"
#include "io/CStdioFile.h"
#include "io/IReadFile.h"

namespace engine {
namespace io {

class CReadFile : public IReadFile
{
public:
    // An empty name opens nothing.
    explicit CReadFile(const c8* fileName);

    s32 read(void* buffer, u32 count) override;
    bool seek(long position, bool relative = false) override;
    s32 getSize() const override { return m_size; }
    s32 getPos() const override;
    const c8* getFileName() const override { return m_fileName.c_str(); }

    bool isOpen() const { return m_file.isOpen(); }

private:
    core::stringc m_fileName;
    CStdioFile m_file;
    s32 m_size = 0;
};

} // namespace io
} // namespace engine
