#pragma once
// Zip archive reader: finds the entries through the central directory and
// hands out memory files of stored and deflated entries. Every offset and
// size is checked against the archive before use.

#include "io/CArchiveReader.h"

namespace engine {
namespace io {

class CZipReader : public CArchiveReader
{
public:
    CZipReader(IReadFile* archive, bool ignoreCase, bool ignorePaths);

protected:
    bool scan() override;
    IReadFile* openEntry(u32 record, const c8* name) override;

private:
    struct SZipEntry
    {
        u32 localHeaderOffset;
        u32 packedSize;
        u32 size;
        u32 crc;
        u16 method;
    };

    // The end-of-central-directory record's offset, or -1.
    s32 findEndOfCentralDirectory();
    // Adds the central directory's count records; false when corrupt.
    bool scanCentralDirectory(const u8* directory, u32 directorySize, u32 count);
    bool addRecord(const u8* header, const c8* name, u32 nameLength);
    // The unpacked entry in engine memory, or null (logged).
    u8* unpack(const SZipEntry& entry, u32 dataOffset);

    core::array<SZipEntry> m_records;
    u32 m_centralDirectoryOffset = 0; // entry data must end before it
};

} // namespace io
} // namespace engine
