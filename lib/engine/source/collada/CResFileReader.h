#pragma once
// The streamed block reader over an engine file (not grabbed).

#include "io/IReadFile.h"
#include "res/FileReader.h"

namespace engine {
namespace collada {

class CResFileReader : public res::FileReader
{
public:
    explicit CResFileReader(io::IReadFile* file) : m_file(file) { }

    s32 read(void* buffer, u32 size) override { return m_file->read(buffer, size); }
    bool seek(long position, bool relative) override { return m_file->seek(position, relative); }
    s32 getSize() override { return m_file->getSize(); }

private:
    io::IReadFile* m_file;
};

} // namespace collada
} // namespace engine
