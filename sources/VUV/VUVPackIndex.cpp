/*
 * Loads the pack table of "textures" into a static vector, which find searches by exact name. A
 * load fills a local vector and publishes it once every entry has passed, so a refusal leaves an
 * empty index, not a partial one. Pointers from find lead into the static vector and are valid
 * until the next ReadPackIndex or FreePackIndex.
 */
#include "VUV/VUVPackIndex.h"

#include "VUV/VUVFiles.h"
#include "VUV/VUVRecords.h"
#include "VUV/VUVTrace.h"

#include <cstring>
#include <memory>

namespace vuv {

int32_t VUVPackIndex::s_packCount = 0;
std::vector<VUVPackIndex::Entry> VUVPackIndex::s_packs;

namespace {

constexpr size_t kStoredNameSize = 15;
constexpr long kEntrySize = kStoredNameSize + 4;

bool refuseIndex(const char* why)
{
    trace(1, "textures: %s\n", why);
    VUVPackIndex::FreePackIndex();
    return false;
}

bool readEntry(std::FILE* file, long fileSize, VUVPackIndex::Entry& entry)
{
    // Clears all 16 bytes, so the one beyond the 15 read is a terminator.
    std::memset(entry.name, 0, sizeof entry.name);
    if (std::fread(entry.name, 1, kStoredNameSize, file) != kStoredNameSize || !readInt32(file, entry.offset))
        return false;
    return std::memchr(entry.name, 0, kStoredNameSize) && isSafeDataName(entry.name, kStoredNameSize - 1) &&
        entry.offset >= 0 && entry.offset < fileSize;
}

} // namespace

bool VUVPackIndex::ReadPackIndex()
{
    FreePackIndex();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFile("textures"), std::fclose);
    if (!file)
        return refuseIndex("missing");
    std::fseek(file.get(), 0, SEEK_END);
    const long fileSize = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    int32_t count;
    // Bounds the count before memory is reserved for it: a file of 100 bytes has room for 96 / 19
    // = 5 entries.
    if (!readInt32(file.get(), count) || count < 0 || count > (fileSize - 4) / kEntrySize)
        return refuseIndex("pack count out of range");
    std::vector<Entry> packs(static_cast<size_t>(count));
    for (Entry& entry : packs) {
        if (!readEntry(file.get(), fileSize, entry))
            return refuseIndex("bad index entry");
    }
    s_packs = std::move(packs);
    s_packCount = count;
    return true;
}

void VUVPackIndex::FreePackIndex()
{
    s_packs.clear();
    // clear alone would keep the capacity.
    s_packs.shrink_to_fit();
    s_packCount = 0;
}

const VUVPackIndex::Entry* VUVPackIndex::find(const char* name)
{
    for (const Entry& entry : s_packs) {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace vuv
