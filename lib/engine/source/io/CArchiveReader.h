#pragma once
// Common ground of the packed archives (zip and pak): the sorted index of
// entry names, the name rules (ignore case, ignore paths), and checked reads
// from the archive file. A reader scans its archive once when it is opened
// and is refused as a whole when the archive is corrupt.

#include "core/array.h"
#include "core/string.h"
#include "io/IFileArchive.h"

namespace engine {
namespace io {

class CArchiveReader : public IFileArchive
{
public:
    // A reader of the given kind over the archive file, or null (logged)
    // when the archive does not scan. The reader grabs the file.
    template <class Reader>
    static IFileArchive* open(IReadFile* archive, bool ignoreCase, bool ignorePaths)
    {
        CArchiveReader* reader = new Reader(archive, ignoreCase, ignorePaths);
        if (reader->scan()) {
            reader->m_entries.sort();
            return reader;
        }
        reader->drop();
        return nullptr;
    }

    IReadFile* openFile(const c8* name) override;
    // The position of the name in the sorted index; with duplicate names
    // the one stored first in the archive wins.
    s32 findFile(const c8* name) const override;

    u32 getFileCount() const { return m_entries.size(); }
    // The index's name at the position (as the name rules made it), or null.
    const c8* getFileName(u32 index) const
    {
        return index < m_entries.size() ? m_entries[index].name.c_str() : nullptr;
    }

protected:
    CArchiveReader(IReadFile* archive, bool ignoreCase, bool ignorePaths);
    ~CArchiveReader() override;

    // Reads the directory and adds the entries; false when corrupt.
    virtual bool scan() = 0;
    // A memory file of the entry behind record, or null (logged).
    virtual IReadFile* openEntry(u32 record, const c8* name) = 0;

    // Names that come out empty under the name rules (folders) are skipped.
    void addEntry(const c8* name, u32 length, u32 record);

    // Checked read of count bytes at offset into buffer.
    bool readAt(u32 offset, void* buffer, u32 count);
    // A block of engine memory holding count bytes at offset, or null.
    u8* readBlock(u32 offset, u32 count);
    static u8* newBlock(u32 count) { return new (EMH_DEFAULT) u8[count ? count : 1]; }
    static void deleteBlock(u8* block) { operator delete[](block, EMH_DEFAULT); }

    // Logs the problem with the archive's name at error level; returns
    // false so that scans can report and fail in one step.
    bool refuse(const c8* problem) const;

    static u16 readLE16(const u8* bytes) { return u16(bytes[0] | bytes[1] << 8); }
    static u32 readLE32(const u8* bytes) { return u32(readLE16(bytes)) | u32(readLE16(bytes + 2)) << 16; }

    IReadFile* m_archive;

private:
    struct SEntry
    {
        core::stringc name;
        u32 record;
        bool operator<(const SEntry& other) const
        {
            return name < other.name || (name == other.name && record < other.record);
        }
    };

    core::stringc normalise(const c8* name, u32 length) const;

    core::array<SEntry> m_entries;
    bool m_ignoreCase;
    bool m_ignorePaths;
};

} // namespace io
} // namespace engine
