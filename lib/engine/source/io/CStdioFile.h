#pragma once
// An open C stream shared by the engine's disk files: opening through the
// file system's single entry point, seeking, the position, and closing.

#include "EngineTypes.h"

#include <cstdio>

namespace engine {
namespace io {

class CStdioFile
{
public:
    // An empty name opens nothing.
    CStdioFile(const c8* fileName, const c8* mode);
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    std::FILE* get() const { return m_file; }
    void close();

    // False when not open or when the seek failed.
    bool seek(long position, bool relative);
    // 0 when not open.
    s32 tell() const;

private:
    std::FILE* m_file = nullptr;
};

} // namespace io
} // namespace engine
