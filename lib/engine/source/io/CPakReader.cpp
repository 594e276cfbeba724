/*
 * Loads the entries of a pak archive on demand. The scan validates the header and the directory,
 * then registers each entry's name with its index in m_records. Opening an entry takes such an
 * index, reads the recorded range into a fresh block and hands that block to a memory file, which
 * then owns it.
 */
#include "io/CPakReader.h"

#include <cstring>

namespace engine {
namespace io {

namespace {

constexpr u32 kHeaderSize = 12;
constexpr u32 kEntrySize = 64;
constexpr u32 kNameSize = 56;

} // namespace

CPakReader::CPakReader(IReadFile* archive, bool ignoreCase, bool ignorePaths)
    : CArchiveReader(archive, ignoreCase, ignorePaths)
{
}

bool CPakReader::scan()
{
    const u64 fileSize = u64(m_archive->getSize());
    u8 header[kHeaderSize];
    if (fileSize < kHeaderSize || !readAt(0, header, kHeaderSize) || std::memcmp(header, "PACK", 4) != 0)
        return refuse("Not a pak archive");
    const s32 directoryOffset = s32(readLE32(header + 4));
    const s32 directoryLength = s32(readLE32(header + 8));
    // Stored values of 2^31 and above turn negative and are refused, and the 64-bit sum cannot
    // wrap. A length of 128 means two entries; 100 is refused.
    if (directoryOffset < s32(kHeaderSize) || directoryLength < 0 || directoryLength % kEntrySize != 0 ||
        u64(directoryOffset) + u64(directoryLength) > fileSize)
        return refuse("Corrupt pak archive: bad directory");

    u8* directory = readBlock(u32(directoryOffset), u32(directoryLength));
    if (!directory)
        return false;
    bool valid = true;
    for (u32 at = 0; valid && at < u32(directoryLength); at += kEntrySize) {
        const u8* entry = directory + at;
        const s32 offset = s32(readLE32(entry + kNameSize));
        const s32 size = s32(readLE32(entry + kNameSize + 4));
        if (offset < 0 || size < 0 || u64(offset) + u64(size) > fileSize) {
            // Ending the loop instead of returning lets the directory block be released below.
            valid = refuse("Corrupt pak archive: entry outside the file");
        } else {
            m_records.push_back(SPakEntry{ u32(offset), u32(size) });
            const c8* name = reinterpret_cast<const c8*>(entry);
            // A name may fill all 56 bytes without a terminator, hence the bounded length. The
            // record is pushed first because its index is passed along.
            addEntry(name, u32(strnlen(name, kNameSize)), m_records.size() - 1);
        }
    }
    deleteBlock(directory);
    return valid;
}

IReadFile* CPakReader::openEntry(u32 record, const c8* name)
{
    const SPakEntry& entry = m_records[record];
    u8* data = readBlock(entry.offset, entry.size);
    return data ? createMemoryReadFile(data, s32(entry.size), name, true) : nullptr;
}

} // namespace io
} // namespace engine
