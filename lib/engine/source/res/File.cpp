#include "res/File.h"

#include "MemHint.h"
#include "res/FileReader.h"

#include <cstring>

namespace engine {
namespace res {

namespace {

const c8 MAGIC[4] = { 'B', 'R', 'E', 'S' };

s32 readWord(const u8* block, s64 offset)
{
    s32 value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

void writeWord(u8* block, s64 offset, s32 value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

bool isWordField(s64 offset, s64 size)
{
    return offset >= 0 && offset % 4 == 0 && offset + 4 <= size;
}

// Where a stored offset lands in the block: in place unchanged; streamed,
// offsets at or past the end of the (dropped) table move down by its size.
struct OffsetMap
{
    s64 tableEnd;
    s64 shift;
    s64 operator()(s64 stored) const { return stored < tableEnd ? stored : stored - shift; }
};

// Rewrites every listed field but entry 0 (a dummy) as a self-relative
// pointer. Every entry is checked before any field is written, so a
// refused block is left as it was. A field inside the table itself is
// refused too, since rewriting it would change entries still to be read.
bool relocate(u8* block, s64 size, const s32* table, s32 count, const OffsetMap& map, s64 tableStart,
              s64 tableEndInBlock)
{
    for (s32 i = 1; i < count; ++i) {
        const s64 field = map(table[i]);
        if (!isWordField(field, size) || (field + 4 > tableStart && field < tableEndInBlock))
            return false;
        const s64 target = map(readWord(block, field));
        if (target < 0 || target >= size)
            return false;
    }
    for (s32 i = 1; i < count; ++i) {
        const s64 field = map(table[i]);
        writeWord(block, field, s32(map(readWord(block, field)) - field));
    }
    return true;
}

SHeader* headerOf(u8* block)
{
    return reinterpret_cast<SHeader*>(block);
}

bool hasMagic(const u8* block)
{
    return std::memcmp(block, MAGIC, sizeof MAGIC) == 0;
}

} // namespace

File::~File()
{
    release();
}

void File::release()
{
    if (m_owned)
        operator delete[](m_block, EMH_DEFAULT);
    m_block = nullptr;
    m_size = 0;
    m_owned = false;
    m_valid = false;
}

s32 File::Init(void* data, u32 size)
{
    release();
    u8* block = static_cast<u8*>(data);
    if (!block || size < HEADER_SIZE || reinterpret_cast<uintptr_t>(block) % 4 || size > 0x7fffffffu ||
        !hasMagic(block))
        return -1;
    SHeader* header = headerOf(block);
    if (!(header->flags & RELOCATED)) {
        const s64 table = header->inPlaceTable;
        const s64 count = header->entryCount;
        if (count < 0 || !isWordField(table, size) || table + 4 * count > s64(size))
            return -1;
        const s32* entries = reinterpret_cast<const s32*>(block + table);
        if (!relocate(block, size, entries, s32(count), OffsetMap{ s64(size), 0 }, table, table + 4 * count))
            return -1;
        header->flags |= RELOCATED;
    }
    m_block = block;
    m_size = size;
    m_valid = true;
    return 0;
}

bool File::Init(FileReader* reader)
{
    release();
    m_valid = reader && readStreamed(reader);
    if (!m_valid)
        release();
    return !m_valid;
}

bool File::readStreamed(FileReader* reader)
{
    const s64 fileSize = reader->getSize();
    SHeader header;
    if (fileSize < HEADER_SIZE || fileSize > 0x7fffffff || reader->read(&header, HEADER_SIZE) != HEADER_SIZE ||
        !hasMagic(reinterpret_cast<u8*>(&header)))
        return false;
    const s64 count = header.entryCount;
    const s64 tableBytes = 4 * count;
    // The reader takes the table right after the header, so the file must
    // put it there.
    const bool relocated = (header.flags & RELOCATED) != 0;
    if (count < 0 || tableBytes > fileSize - HEADER_SIZE || (!relocated && header.streamedTable != HEADER_SIZE))
        return false;

    const s64 blockSize = fileSize - tableBytes;
    u8* block = static_cast<u8*>(operator new[](size_t(blockSize), EMH_DEFAULT));
    s32* table = static_cast<s32*>(operator new[](size_t(tableBytes ? tableBytes : 4), EMH_DEFAULT));
    if (!block || !table) {
        operator delete[](block, EMH_DEFAULT);
        operator delete[](table, EMH_DEFAULT);
        return false;
    }
    m_block = block;
    m_size = u32(blockSize);
    m_owned = true;
    std::memcpy(block, &header, HEADER_SIZE);
    const s64 rest = blockSize - HEADER_SIZE;
    bool ok =
        reader->read(table, u32(tableBytes)) == tableBytes && reader->read(block + HEADER_SIZE, u32(rest)) == rest;
    if (ok && !relocated) {
        const OffsetMap map{ HEADER_SIZE + tableBytes, tableBytes };
        ok = relocate(block, blockSize, table, s32(count), map, 0, 0);
        headerOf(block)->flags |= RELOCATED;
    }
    operator delete[](table, EMH_DEFAULT);
    return ok;
}

void* File::getRoot() const
{
    if (!m_valid)
        return nullptr;
    const s32 stored = readWord(m_block, ROOT_FIELD);
    const s64 target = s64(ROOT_FIELD) + stored;
    if (!stored || target < 0 || target >= s64(m_size) || target % 4)
        return nullptr;
    return m_block + target;
}

} // namespace res
} // namespace engine
