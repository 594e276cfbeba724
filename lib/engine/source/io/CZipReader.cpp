/*
 * Indexes a zip archive once and unpacks its entries on demand. The scan finds the end record,
 * loads the central directory it points to, and registers each usable record under its position in
 * m_records. Opening an entry takes that position, reads the local header to find the data,
 * unpacks it and compares the checksum before a memory file is made. The scan must come first,
 * since it sets the directory offset that bounds entry data in both phases.
 */
#include "io/CZipReader.h"

#include "os/Printer.h"

#include <climits>
#include <zlib.h>

namespace engine {
namespace io {

namespace {

constexpr u32 kLocalHeaderSignature = 0x04034b50;
constexpr u32 kCentralHeaderSignature = 0x02014b50;
constexpr u32 kEndSignature = 0x06054b50;
constexpr u32 kLocalHeaderSize = 30;
constexpr u32 kCentralHeaderSize = 46;
constexpr u32 kEndRecordSize = 22;
constexpr u32 kMaxCommentSize = 0xFFFF;
constexpr u16 kStored = 0;
constexpr u16 kDeflated = 8;
// Deflate cannot expand data more than about 1032 to 1; larger claims are
// corrupt and would only ask for a huge block.
constexpr u64 kMaxDeflateRatio = 1032;

} // namespace

CZipReader::CZipReader(IReadFile* archive, bool ignoreCase, bool ignorePaths)
    : CArchiveReader(archive, ignoreCase, ignorePaths)
{
}

bool CZipReader::scan()
{
    const s32 endOffset = findEndOfCentralDirectory();
    if (endOffset < 0)
        return refuse("Not a zip archive: no end of central directory");
    u8 end[kEndRecordSize];
    if (!readAt(u32(endOffset), end, kEndRecordSize))
        return refuse("Could not read the zip archive");
    const u16 disk = readLE16(end + 4);
    const u16 directoryDisk = readLE16(end + 6);
    const u16 entriesOnDisk = readLE16(end + 8);
    const u16 entries = readLE16(end + 10);
    const u32 directorySize = readLE32(end + 12);
    m_centralDirectoryOffset = readLE32(end + 16);
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != entries)
        return refuse("Multi-volume zip archives are not supported");
    // The sum is taken in 64 bits because in 32 an offset of 0xFFFFFFF0 with a size of 0x20 would
    // wrap to 0x10 and pass.
    if (u64(m_centralDirectoryOffset) + directorySize > u64(endOffset))
        return refuse("Corrupt zip archive: central directory outside the file");

    u8* directory = readBlock(m_centralDirectoryOffset, directorySize);
    if (!directory)
        return false;
    const bool scanned = scanCentralDirectory(directory, directorySize, entries);
    deleteBlock(directory);
    return scanned;
}

s32 CZipReader::findEndOfCentralDirectory()
{
    const u32 fileSize = u32(m_archive->getSize());
    if (fileSize < kEndRecordSize)
        return -1;
    // The record can start at most 22 + 65535 = 65557 bytes before the end, so no more than that
    // is read; a shorter file is read whole.
    const u32 tailSize = fileSize < kEndRecordSize + kMaxCommentSize ? fileSize : kEndRecordSize + kMaxCommentSize;
    const u32 tailOffset = fileSize - tailSize;
    core::array<u8> tail;
    tail.set_used(tailSize);
    if (!readAt(tailOffset, tail.pointer(), tailSize))
        return -1;
    // The record is followed only by its comment; search from the end.
    for (u32 at = tailSize - kEndRecordSize + 1; at-- > 0;) {
        const u8* record = tail.const_pointer() + at;
        // The signature alone could be chance bytes, so the comment length stated at the candidate
        // must also fit in the rest of the tail. Bytes left over after the comment are tolerated.
        if (readLE32(record) == kEndSignature && at + kEndRecordSize + readLE16(record + 20) <= tailSize)
            return s32(tailOffset + at);
    }
    return -1;
}

bool CZipReader::scanCentralDirectory(const u8* directory, u32 directorySize, u32 count)
{
    u32 at = 0;
    for (u32 i = 0; i < count; ++i) {
        // The position never exceeds directorySize, so the subtraction cannot wrap; adding to the
        // position instead could.
        if (directorySize - at < kCentralHeaderSize || readLE32(directory + at) != kCentralHeaderSignature)
            return refuse("Corrupt zip archive: bad central directory record");
        const u8* header = directory + at;
        const u32 nameLength = readLE16(header + 28);
        // Three 16-bit lengths and the fixed part come to 196651 at most, far from overflowing.
        const u32 recordSize = kCentralHeaderSize + nameLength + readLE16(header + 30) + readLE16(header + 32);
        if (directorySize - at < recordSize)
            return refuse("Corrupt zip archive: central directory record outside the directory");
        if (!addRecord(header, reinterpret_cast<const c8*>(header + kCentralHeaderSize), nameLength))
            return false;
        at += recordSize;
    }
    return true;
}

// Returns false only for a record that condemns the whole archive. An entry that is merely
// unsupported is logged and left out, and the scan goes on.
bool CZipReader::addRecord(const u8* header, const c8* name, u32 nameLength)
{
    const SZipEntry entry{ readLE32(header + 42), readLE32(header + 20), readLE32(header + 24), readLE32(header + 16),
                           readLE16(header + 10) };
    const u16 flags = readLE16(header + 8);
    // This is the least room the entry needs: the local header's own name and extra lengths are
    // not known yet, so openEntry checks again with them.
    if (u64(entry.localHeaderOffset) + kLocalHeaderSize + entry.packedSize > m_centralDirectoryOffset)
        return refuse("Corrupt zip archive: entry outside the file");
    // The size must fit the s32 that openEntry passes on, and it decides how much unpack
    // allocates. Ten packed bytes, for instance, may claim at most 10 * 1032 + 64 = 10384.
    if (entry.size > u32(INT_MAX) || (entry.method == kStored && entry.packedSize != entry.size) ||
        (entry.method == kDeflated && entry.size > u64(entry.packedSize) * kMaxDeflateRatio + 64))
        return refuse("Corrupt zip archive: impossible entry size");
    if ((flags & 1) || (entry.method != kStored && entry.method != kDeflated)) {
        os::Printer::log("Skipped encrypted or unsupported zip entry", m_archive->getFileName(), ELL_WARNING);
        return true;
    }
    m_records.push_back(entry);
    addEntry(name, nameLength, m_records.size() - 1);
    return true;
}

IReadFile* CZipReader::openEntry(u32 record, const c8* name)
{
    const SZipEntry& entry = m_records[record];
    u8 local[kLocalHeaderSize];
    if (!readAt(entry.localHeaderOffset, local, kLocalHeaderSize) || readLE32(local) != kLocalHeaderSignature) {
        refuse("Corrupt zip archive: bad local header");
        return nullptr;
    }
    // The variable lengths come from the local header, as they may differ from those in the
    // central directory.
    const u64 dataOffset =
        u64(entry.localHeaderOffset) + kLocalHeaderSize + readLE16(local + 26) + readLE16(local + 28);
    if (dataOffset + entry.packedSize > m_centralDirectoryOffset) {
        refuse("Corrupt zip archive: entry data outside the file");
        return nullptr;
    }
    // The cast loses nothing, because the offset was just found to be no greater than a 32-bit
    // one.
    u8* data = unpack(entry, u32(dataOffset));
    if (!data)
        return nullptr;
    if (crc32(crc32(0, nullptr, 0), data, entry.size) != entry.crc) {
        deleteBlock(data);
        refuse("Corrupt zip archive: entry checksum mismatch");
        return nullptr;
    }
    return createMemoryReadFile(data, s32(entry.size), name, true);
}

// For a stored entry addRecord has made sure that both sizes are equal, so the block is read as it
// is. For a deflated one the packed block is freed on success and failure alike, and the output
// block is kept only on success.
u8* CZipReader::unpack(const SZipEntry& entry, u32 dataOffset)
{
    if (entry.method == kStored)
        return readBlock(dataOffset, entry.size);

    u8* packed = readBlock(dataOffset, entry.packedSize);
    if (!packed)
        return nullptr;
    u8* data = newBlock(entry.size);
    // Zeroing the stream also selects zlib's default allocators, which inflateInit2 looks up.
    z_stream stream{};
    stream.next_in = packed;
    stream.avail_in = entry.packedSize;
    stream.next_out = data;
    stream.avail_out = entry.size;
    // Negative window bits: a raw deflate stream without zlib header.
    bool inflated = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    if (inflated) {
        // One call is enough since the output has room for the full size. A longer stream cannot
        // reach its end and a shorter one misses the total, so both fail.
        inflated = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == entry.size;
        inflateEnd(&stream);
    }
    deleteBlock(packed);
    if (inflated)
        return data;
    deleteBlock(data);
    refuse("Corrupt zip archive: entry does not inflate");
    return nullptr;
}

} // namespace io
} // namespace engine
