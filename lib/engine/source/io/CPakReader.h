#pragma once
// Quake-style PAK archive reader: "PACK", the directory's offset and length,
// and 64-byte directory entries (56-byte name, offset, size). Entries are
// handed out as memory files; every offset and size is checked first.

#include "io/CArchiveReader.h"

namespace engine {
namespace io {

class CPakReader : public CArchiveReader
{
public:
    CPakReader(IReadFile* archive, bool ignoreCase, bool ignorePaths);

protected:
    bool scan() override;
    IReadFile* openEntry(u32 record, const c8* name) override;

private:
    struct SPakEntry
    {
        u32 offset;
        u32 size;
    };

    core::array<SPakEntry> m_records;
};

} // namespace io
} // namespace engine
