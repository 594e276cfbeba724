#pragma once
// A file on disk opened for writing through the C library. In append mode
// every write lands at the end whatever the position.

#include "core/string.h"
#include "io/CStdioFile.h"
#include "io/IWriteFile.h"

namespace engine {
namespace io {

class CWriteFile : public IWriteFile
{
public:
    // An empty name opens nothing.
    CWriteFile(const c8* fileName, bool append);

    s32 write(const void* buffer, u32 count) override;
    bool seek(long position, bool relative = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override { return m_fileName.c_str(); }

    bool isOpen() const { return m_file.isOpen(); }

private:
    core::stringc m_fileName;
    CStdioFile m_file;
};

} // namespace io
} // namespace engine
